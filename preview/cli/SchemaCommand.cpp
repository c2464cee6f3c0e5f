/*
 * Sends the same schema bytes one of two ways: to standard output when no file is named, otherwise
 * to the named file. The bytes are built after the arguments are accepted, so a wrong command line
 * writes no schema.
 */
#include "SchemaCommand.h"

#include "CheckedFile.h"
#include "CommandLine.h"
#include "ConfigSchema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

namespace SchemaCommand {

namespace {

struct Text
{
    Q_DECLARE_TR_FUNCTIONS(SchemaCommand)
};

} // namespace

int run(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    CommandLine::installTranslation();
    const QString command = QStringLiteral("bgw-preview schema");
    QCommandLineParser parser;
    parser.setApplicationDescription(Text::tr("Prints the configuration file's JSON Schema (draft 2020-12)."));
    parser.addPositionalArgument(QStringLiteral("schema"), Text::tr("The schema command."));
    parser.addPositionalArgument(QStringLiteral("output"), Text::tr("Write it to this file instead."),
                                 QStringLiteral("[output]"));
    int exit = CommandLine::Success;
    // False means the run ends here, with the exit code that parseOrAnswer() was given to fill in.
    if (!CommandLine::parseOrAnswer(parser, command, &exit))
        return exit;
    // The word schema itself is at 0, so the output path is at 1 and a third word is one too many.
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 2)
        return CommandLine::usageError(command, Text::tr("unexpected argument %1").arg(positional.at(2)));

    const QByteArray schema = QJsonDocument(ConfigSchema::document()).toJson(QJsonDocument::Indented);
    if (positional.size() < 2) {
        QTextStream out(stdout);
        out << schema;
        return CommandLine::written(out, command, CommandLine::Success);
    }
    QString error;
    if (!CheckedFile::write(CommandLine::nativeWord(positional.at(1), argc, argv), schema, &error)) {
        QTextStream(stderr) << command << ": " << error << '\n';
        return CommandLine::UsageError;
    }
    return CommandLine::Success;
}

} // namespace SchemaCommand
