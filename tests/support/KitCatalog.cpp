/*
 * Loads a catalog into a translator owned by the application, and deletes it again if loading or
 * installing fails.
 */
#include "KitCatalog.h"

#include <QCoreApplication>
#include <QTranslator>

QTranslator *installKitCatalog(const QString &name)
{
    auto *catalog = new QTranslator(QCoreApplication::instance());
    if (catalog->load(name, QStringLiteral(BGW_CATALOG_DIR)) && QCoreApplication::installTranslator(catalog))
        return catalog;
    delete catalog;
    return nullptr;
}
