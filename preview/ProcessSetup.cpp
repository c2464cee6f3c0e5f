#include "ProcessSetup.h"

#include "HostOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace ProcessSetup {

bool wantsOffscreen(const HostOptions &options)
{
    return !options.screenshot.isEmpty()
        || (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

void provideRuntimeDirectory()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray user = qEnvironmentVariableIsEmpty("USER") ? QByteArray::number(::geteuid()) : qgetenv("USER");
    const QByteArray dir = QFile::encodeName(QDir::tempPath()) + "/runtime-" + user;
    struct stat status{};
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST)
        return;
    // Only a folder of this user's that no one else may enter is a runtime folder.
    if (::lstat(dir.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & 0777) == 0700)
        qputenv("XDG_RUNTIME_DIR", dir);
}

bool installTranslation(QTranslator &translator, const QString &lang, QString *error)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../../translations");
    if (!translator.load(QStringLiteral("ButtonGroupWidget_") + lang, dir)) {
        *error = QCoreApplication::translate("ProcessSetup", "--lang: no translation %1 in %2").arg(lang, QDir::cleanPath(dir));
        return false;
    }
    QCoreApplication::installTranslator(&translator);
    return true;
}

} // namespace ProcessSetup
