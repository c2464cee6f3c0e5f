#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;
class QTextStream;
class QTranslator;

// What every command of bgw-preview promises on its command line: --help and -h print
// usage on stdout, --version prints the version, and a word it does not take is a usage
// error with exit status 2. Exit status 1 is left to "the file has warnings".
namespace CommandLine {

enum Exit { Success = 0, Warnings = 1, UsageError = 2, Failed = 2 };

enum class Outcome { Run, Help, Version, Error };

// "bgw-preview 1.0.0 (Qt 5.15.8)": the project's version and the Qt it runs on.
QString versionLine();

// Installs the kit's catalog for the user's language, as Qt reads it from the locale
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), from translations/ two levels above the program, where
// both the build and an installation put it. The application object must exist and owns the
// catalog; null where none matches (English is the source language). Deleting it takes the
// catalog out again, for output that a program reads.
QTranslator *installTranslation();

// Adds --help, -h and --version to parser and reads words (the program name first, as
// QCommandLineParser expects). error receives the parser's message on Error.
[[nodiscard]] Outcome parse(QCommandLineParser &parser, const QStringList &words, QString *error);

// Prints the answer to --help or --version and gives the exit status; the application
// object must exist.
int answer(Outcome outcome, const QString &helpText);

// Reads the command's words (the application's arguments) with parser; false with the exit
// status in exit when the run ends here: a usage error, or the answer to --help or --version.
[[nodiscard]] bool parseOrAnswer(QCommandLineParser &parser, const QString &command, int *exit);

// "bgw-preview check: message" on stderr, then where the options are listed; exit status 2.
int usageError(const QString &command, const QString &message);

// exit, once what went to stdout through out is written; else, as a full disk under a
// redirection leaves a short report, says so on stderr and gives Failed.
int written(QTextStream &out, const QString &command, int exit);

// The words after the command's own name, decoded as the terminal gave them.
QStringList words(int argc, char *argv[]);

// A word the parser gave, as a name of the bytes it was typed as (alone, or as an option's
// value in --option=VALUE): a name that is not UTF-8 still names its file
// (NativePath::fromArgument).
QString nativeWord(const QString &parsed, int argc, char *argv[]);

} // namespace CommandLine
