#include "DataDirectory.h"

#include "CFileUtil.h"

namespace DataDirectory {

QDir subdirectory(const QString &leaf)
{
    QDir dir(QString::fromStdString(ovra_public::CFileUtil::getCurModuleDir()));
    dir.cdUp();
    dir.cdUp();
    dir.cd(QStringLiteral("data"));
    dir.cd(leaf);
    return dir;
}

QString configFilePath()
{
    return subdirectory(QStringLiteral("model")).filePath(QStringLiteral("ButtonGroupWidget.json"));
}

} // namespace DataDirectory
