/*
 * Sorts the words after "edit" into one file name, a dry-run flag and a list of operations kept in
 * typing order. parse() makes a single pass from left to right, and its errors go through fail(),
 * which keeps the message for error(). Only the shape of the words is judged here: an operation's
 * argument stays one unsplit string, which apply() in EditCommand.cpp takes apart. The members are
 * filled and not reset, so use one object for one parse.
 */
#include "EditArguments.h"

QString EditArguments::usage()
{
    return tr("usage: bgw-preview edit FILE [--set KEY.MEMBER=VALUE]... [--separator=VALUE] [--add KEY=OBJECT]...\n"
              "                            [--remove KEY]... [--rename OLD=NEW]... [--swap KEY=KEY]...\n"
              "                            [--move KEY=POSITION]... [--dry-run]\n"
              "A text member and the separator take VALUE as text (a JSON string literal is taken as that string);\n"
              "a number member takes a whole number; OBJECT is a JSON object of members the module reads.\n"
              "--swap and --move trade the entries' values and leave the keys where they are, so that a file in key\n"
              "order stays in it; POSITION is a place in the bar counted from 0 (a hidden entry's, among all entries).\n"
              "The operations apply in the order given, all or nothing; --dry-run prints the diff instead.\n"
              "A result equal to the file is not written (\"nothing to change\").\n"
              "Exit status: 0 written (or shown with --dry-run, or nothing to change), 2 on any error, with the file\n"
              "untouched.\n");
}

CommandLine::Outcome EditArguments::fail(const QString &error)
{
    m_error = error;
    return CommandLine::Outcome::Error;
}

CommandLine::Outcome EditArguments::parse(const QStringList &words)
{
    static const QStringList takesArgument{QStringLiteral("--set"), QStringLiteral("--separator"),
                                           QStringLiteral("--add"), QStringLiteral("--remove"),
                                           QStringLiteral("--rename"), QStringLiteral("--swap"),
                                           QStringLiteral("--move")};
    // "--" ends the options: what follows is FILE, whatever it starts with.
    const int end = words.indexOf(QStringLiteral("--"));
    const QStringList options = end < 0 ? words : QStringList(words.mid(0, end));
    // Asked before the loop, so help and version win over an error in any other word. Whole words
    // are compared: "--separator=--help" is still an operation.
    if (options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("-h")))
        return CommandLine::Outcome::Help;
    if (options.contains(QStringLiteral("--version")))
        return CommandLine::Outcome::Version;
    bool ended = false;
    for (int i = 0; i < words.size(); ++i) {
        const QString &word = words.at(i);
        const int equals = word.indexOf(QLatin1Char('='));
        // "--set=a.b=c" is cut at its first "=" into --set and "a.b=c". A FILE such as "a=b" has
        // no leading dashes and stays whole.
        const QString option = word.startsWith(QLatin1String("--")) && equals > 0 ? word.left(equals) : word;
        if (ended) {
            if (!m_file.isEmpty())
                return fail(tr("unexpected argument %1: give one FILE").arg(word));
            m_file = word;
        } else if (word == QLatin1String("--")) {
            ended = true;
        } else if (word == QLatin1String("--dry-run")) {
            m_dryRun = true;
        } else if (takesArgument.contains(option)) {
            // option equals word only when no value is attached, so "--separator=" passes with an
            // empty value.
            if (option == word && i + 1 >= words.size())
                return fail(tr("%1 needs a value").arg(option));
            // ++i consumes the value here, so one that starts with a dash is not read as an
            // option.
            m_operations << Operation{option, option == word ? words.at(++i) : word.mid(equals + 1)};
        } else if (word.startsWith(QLatin1Char('-')) && word.size() > 1) {
            return fail(tr("Unknown option '%1'.").arg(word.mid(word.startsWith(QLatin1String("--")) ? 2 : 1)));
        } else if (m_file.isEmpty()) {
            m_file = word;
        } else {
            return fail(tr("unexpected argument %1: give one FILE").arg(word));
        }
    }
    // An empty word given as FILE leaves m_file empty too, and ends here.
    if (m_file.isEmpty())
        return fail(tr("give the configuration file to edit"));
    if (m_operations.isEmpty())
        return fail(tr("give at least one operation"));
    return CommandLine::Outcome::Run;
}
