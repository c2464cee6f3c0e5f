#pragma once

#include <QString>

class QTranslator;

// Installs one of the kit's catalogs, as built, in the running test's application: the tools'
// English plural forms ("1 entry") by default, as bgw-preview installs them under every
// language. The application owns it, and deleting it takes it out again; null where it
// cannot be loaded.
[[nodiscard]] QTranslator *installKitCatalog(const QString &name = QStringLiteral("bgw-preview_en"));
