#include "FuzzDataTree.h"

#include "DataDirectory.h"
#include "Logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <cstdlib>

void prepareFuzzDataTree()
{
    const QDir data(QCoreApplication::applicationDirPath() + QStringLiteral("/../../data"));
    if (!QDir().mkpath(data.absoluteFilePath(QStringLiteral("model")))
        || !QDir().mkpath(data.absoluteFilePath(QStringLiteral("back_pixmap"))))
        std::abort();
    QImage icon(8, 8, QImage::Format_RGB32);
    icon.fill(Qt::darkCyan);
    if (!icon.save(DataDirectory::subdirectory(QStringLiteral("back_pixmap")).absoluteFilePath(QStringLiteral("i.png"))))
        std::abort();
    // Not written for every input.
    bool ok = false;
    ovra_public::getLogger(ok).removeAllAppenders();
}
