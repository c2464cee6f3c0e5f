#include "DataDirectory.h"

#include "CFileUtil.h"

#include <QFileInfo>

namespace DataDirectory {

QDir subdirectory(const QString &leaf)
{
    // Each step's result is ignored on purpose: a step that cannot be taken is skipped and
    // the walk goes on from where it is.
    QDir dir(QString::fromStdString(ovra_public::CFileUtil::getCurModuleDir()));
    dir.cdUp();
    dir.cdUp();
    // cppcheck-suppress ignoredReturnValue
    dir.cd(QStringLiteral("data"));
    // cppcheck-suppress ignoredReturnValue
    dir.cd(leaf);
    return dir;
}

QString imageDirBeside(const QString &configFile)
{
    return QDir::cleanPath(QFileInfo(configFile).absoluteDir().absoluteFilePath(QStringLiteral("../back_pixmap")));
}

QString configFilePath()
{
    return subdirectory(QStringLiteral("model")).filePath(QStringLiteral("ButtonGroupWidget.json"));
}

} // namespace DataDirectory
