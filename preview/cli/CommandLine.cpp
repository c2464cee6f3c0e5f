/*
 * Holds what the commands share on their command line: parsing with --help and --version, usage
 * errors, and the exit status once the output is written. parseOrAnswer() joins the first two, so
 * a caller goes on only when it returns true. The functions keep no state; those that read the
 * application's arguments need the application object. nativeWord() leads from a decoded word back
 * to the bytes in argv.
 */
#include "CommandLine.h"

#include "NativePath.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace CommandLine {

QString versionLine()
{
    // BGW_VERSION is fixed when the program is built, while qVersion() names the Qt library loaded
    // at run time.
    return QStringLiteral("bgw-preview %1 (Qt %2)").arg(QStringLiteral(BGW_VERSION), QLatin1String(qVersion()));
}

// Adds its two options to the parser, so a parser goes through here once and must not define them
// itself.
Outcome parse(QCommandLineParser &parser, const QStringList &words, QString *error)
{
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    // Before the error: "--help" beside a typo still answers the question asked.
    const bool parsed = parser.parse(words);
    if (parser.isSet(help))
        return Outcome::Help;
    if (parser.isSet(version))
        return Outcome::Version;
    if (!parsed) {
        *error = parser.errorText();
        return Outcome::Error;
    }
    return Outcome::Run;
}

namespace {

// Qt's usage line names the program as it was started, a build path say; the name alone
// reads right, whichever link or folder it was started from.
QString withProgramName(const QString &helpText)
{
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.isEmpty())
        return helpText;
    const QString usage = QStringLiteral("Usage: ");
    const QString started = usage + arguments.first();
    // A text with another beginning is returned as it is, such as the edit command's, which starts
    // with a lower-case "usage:".
    if (!helpText.startsWith(started))
        return helpText;
    // "Usage: /tmp/build/bgw-preview [options]" becomes "Usage: bgw-preview [options]".
    return usage + QStringLiteral("bgw-preview") + helpText.mid(started.size());
}

} // namespace

int answer(Outcome outcome, const QString &helpText)
{
    QTextStream out(stdout);
    out << (outcome == Outcome::Version ? versionLine() + QLatin1Char('\n') : withProgramName(helpText));
    return Success;
}

bool parseOrAnswer(QCommandLineParser &parser, const QString &command, int *exit)
{
    QString error;
    const Outcome outcome = parse(parser, QCoreApplication::arguments(), &error);
    if (outcome == Outcome::Run)
        return true;
    *exit = outcome == Outcome::Error ? usageError(command, error) : answer(outcome, parser.helpText());
    return false;
}

int usageError(const QString &command, const QString &message)
{
    // The temporary stream flushes when it is destroyed at the end of the statement.
    QTextStream(stderr) << command << ": " << message << "\n(" << command << " --help lists the options)\n";
    return UsageError;
}

int written(QTextStream &out, const QString &command, int exit)
{
    // Qt's flush may meet the error first and leave nothing for the C library's to fail on.
    errno = 0;
    out.flush();
    // Kept now, because errno is cleared again for fflush(). The C library's reason is preferred
    // below, and this one is used when fflush() gives none.
    const int whyOut = errno;
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int why = !flushed && errno != 0 ? errno : whyOut;
    // ferror() also catches a write that failed earlier, which a last flush with nothing left to
    // write would not show.
    if (flushed && out.status() == QTextStream::Ok && !std::ferror(stdout))
        return exit;
    QTextStream(stderr) << command << ": cannot write the output: "
                        << (why != 0 ? QString::fromLocal8Bit(std::strerror(why)) : QStringLiteral("the write failed")) << '\n';
    return Failed;
}

QStringList words(int argc, char *argv[])
{
    QStringList list;
    // Starts at 0: the program name is included, as QCommandLineParser expects.
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

QString nativeWord(const QString &parsed, int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        // Compared in decoded form, since that is all the parser kept; the match then gives the
        // raw bytes.
        if (QString::fromLocal8Bit(argv[i]) == parsed)
            return NativePath::fromArgument(argv[i]);
        // An option's value given in its word: --config=FILE.
        const char *equals = std::strncmp(argv[i], "--", 2) == 0 ? std::strchr(argv[i], '=') : nullptr;
        // strchr() stops at the first '=', so "--config=a=b.json" gives "a=b.json".
        if (equals && QString::fromLocal8Bit(equals + 1) == parsed)
            return NativePath::fromArgument(equals + 1);
    }
    return parsed;
}

} // namespace CommandLine
