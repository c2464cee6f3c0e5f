#include "ProcessSetup.h"

#include "HostOptions.h"
#include "PathWalk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>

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
    // Not in a temporary folder that another user may change (every user may write it
    // without the sticky bit): that user could put a folder of its own in its place.
    for (const QByteArray &base : {QFile::encodeName(QDir::tempPath()), QByteArray("/tmp")}) {
        PathWalk::Options options;
        options.policy = PathWalk::Policy::Private;
        options.make = true;
        PathWalk::Result made;
        PathWalk::Failure failure;
        if (!PathWalk::walk(base + "/runtime-" + user, options, nullptr, &made, &failure))
            continue;
        struct stat status{};
        // Only a folder of this user's that no one else may enter is a runtime folder.
        const bool own = ::fstat(made.folder, &status) == 0 && status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700;
        ::close(made.folder);
        if (own)
            qputenv("XDG_RUNTIME_DIR", base + "/runtime-" + user);
        return;
    }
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
