#include "CommandLine.h"

#include "NativePath.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace CommandLine {

namespace {

struct Text
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// Qt's own texts in the usage and errors of its parser, in the kit's catalog: Qt's catalogs are
// seldom installed beside a tool.
[[maybe_unused]] const char *const parserTexts[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Usage: %1"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Options:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Arguments:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "[options]"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
};

} // namespace

QString versionLine()
{
    // BGW_VERSION is fixed when the program is built, while qVersion() names the Qt library loaded
    // at run time.
    return QStringLiteral("bgw-preview %1 (Qt %2)").arg(QStringLiteral(BGW_VERSION), QLatin1String(qVersion()));
}

QTranslator *installTranslation()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../../translations");
    // The source language's plural forms ("1 entry", "2 entries") under every language; a
    // translator installed later is asked first.
    const QString plurals = QStringLiteral("bgw-preview_en");
    if (!QCoreApplication::instance()->findChild<QTranslator *>(plurals, Qt::FindDirectChildrenOnly)) {
        auto *english = new QTranslator(QCoreApplication::instance());
        english->setObjectName(plurals);
        if (!english->load(plurals, dir) || !QCoreApplication::installTranslator(english))
            delete english;
    }
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), QStringLiteral("bgw-preview"), QStringLiteral("_"), dir)
        && translator->language() != QLatin1String("en") && QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

Outcome parse(QCommandLineParser &parser, const QStringList &words, QString *error)
{
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, Text::tr("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"), Text::tr("Show the version and exit."));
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
    const QString usage = QCoreApplication::translate("QCommandLineParser", "Usage: %1");
    const QString started = usage.arg(arguments.first());
    if (!helpText.startsWith(started))
        return helpText;
    return usage.arg(QStringLiteral("bgw-preview")) + helpText.mid(started.size());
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
    QTextStream(stderr) << command << ": " << message << '\n' << Text::tr("(%1 --help lists the options)").arg(command) << '\n';
    return UsageError;
}

int written(QTextStream &out, const QString &command, int exit)
{
    // Qt's flush may meet the error first and leave nothing for the C library's to fail on.
    errno = 0;
    out.flush();
    const int whyOut = errno;
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int why = !flushed && errno != 0 ? errno : whyOut;
    if (flushed && out.status() == QTextStream::Ok && !std::ferror(stdout))
        return exit;
    QTextStream(stderr) << command << ": "
                        << Text::tr("cannot write the output: %1")
                               .arg(why != 0 ? QString::fromLocal8Bit(std::strerror(why)) : Text::tr("the write failed"))
                        << '\n';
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
