#pragma once

#include <QString>

struct HostOptions;
class QTranslator;

// What the preview sets up in its process before and just after the application object is
// made: the platform, the runtime folder Qt wants, the translation.
namespace ProcessSetup {

// No display, or a screenshot asked for: the bar is rendered offscreen.
bool wantsOffscreen(const HostOptions &options);

// Without XDG_RUNTIME_DIR (as for root, or under cron) Qt's platform set-up falls back to
// <tmp>/runtime-<user> and warns on every run. That folder, made as Qt would make it, is
// given to Qt instead, so that a clean run prints only its own lines.
void provideRuntimeDirectory();

// The module's catalog for lang from the program's own tree, installed in the application;
// false with why not.
[[nodiscard]] bool installTranslation(QTranslator &translator, const QString &lang, QString *error);

} // namespace ProcessSetup
