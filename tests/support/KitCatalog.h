#pragma once

#include <QString>

// Installs one of the kit's catalogs, as built, in the running test's application: the tools'
// English plural forms ("1 entry") by default, as bgw-preview installs them under every
// language. False where it cannot be loaded.
[[nodiscard]] bool installKitCatalog(const QString &name = QStringLiteral("bgw-preview_en"));
