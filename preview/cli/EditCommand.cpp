#include "EditCommand.h"

#include "ButtonInfoSchema.h"
#include "ConfigChecker.h"
#include "ConfigEditor.h"
#include "ConfigFile.h"
#include "DataDirectory.h"
#include "EditArguments.h"
#include "IndexedText.h"
#include "NativePath.h"
#include "TextReport.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace EditCommand {

namespace {

struct Text
{
    Q_DECLARE_TR_FUNCTIONS(EditCommand)
};

// The JSON an operation writes for a member: a text member takes the words as text, or a
// JSON string literal as that string; a number member takes them as JSON, which the
// editor then holds to the member's type.
QByteArray memberValue(const QString &member, const QString &text)
{
    const ButtonInfoSchema::Field *field = ButtonInfoSchema::findField(member);
    if (field && field->type == ButtonInfoSchema::FieldType::Number)
        return text.toUtf8();
    return ConfigEditor::textValue(text);
}

// A place in the bar as written: decimal digits only, no sign or blank; -1 for anything else.
int positionOf(const QString &text)
{
    const bool digits = !text.isEmpty() && text.size() <= 9
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    return digits ? text.toInt() : -1;
}

bool apply(ConfigEditor &editor, const EditArguments::Operation &operation, QString *problem)
{
    const QString &argument = operation.argument;
    // Bytes of another encoding: the file is UTF-8, and would hold something else.
    if (!NativePath::isText(argument)) {
        *problem = Text::tr("holds bytes that are not UTF-8 (the file's text is UTF-8)");
        return false;
    }
    const int equals = argument.indexOf(QLatin1Char('='));
    if (operation.option == QLatin1String("--set")) {
        const int dot = equals < 0 ? -1 : argument.lastIndexOf(QLatin1Char('.'), equals);
        if (dot < 0) {
            *problem = Text::tr("takes KEY.MEMBER=VALUE");
            return false;
        }
        const QString member = argument.mid(dot + 1, equals - dot - 1);
        return editor.setMember(argument.left(dot), member, memberValue(member, argument.mid(equals + 1)));
    }
    if (operation.option == QLatin1String("--separator"))
        return editor.setSeparator(ConfigEditor::textValue(argument));
    if (operation.option == QLatin1String("--remove"))
        return editor.removeEntry(argument);
    if (operation.option == QLatin1String("--move")) {
        // A key may hold "=", a position does not.
        const int last = argument.lastIndexOf(QLatin1Char('='));
        const int position = last < 0 ? -1 : positionOf(argument.mid(last + 1));
        if (position < 0) {
            *problem = Text::tr("takes KEY=POSITION, a place in the bar counted from 0");
            return false;
        }
        return editor.moveEntry(argument.left(last), position);
    }
    if (equals < 0) {
        if (operation.option == QLatin1String("--add"))
            *problem = Text::tr("takes KEY=OBJECT");
        else if (operation.option == QLatin1String("--swap"))
            *problem = Text::tr("takes KEY=KEY");
        else
            *problem = Text::tr("takes OLD=NEW");
        return false;
    }
    if (operation.option == QLatin1String("--add"))
        return editor.addEntry(argument.left(equals), argument.mid(equals + 1).toUtf8());
    if (operation.option == QLatin1String("--swap"))
        return editor.swapEntries(argument.left(equals), argument.mid(equals + 1));
    return editor.renameKey(argument.left(equals), argument.mid(equals + 1));
}

} // namespace

int run(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    CommandLine::installTranslation();
    const QString command = QStringLiteral("bgw-preview edit");
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The words as given: a file name that is not UTF-8 still names its file.
    QStringList words;
    for (int i = 2; i < argc; ++i)
        words << NativePath::fromArgument(argv[i]);
    EditArguments arguments;
    const CommandLine::Outcome outcome = arguments.parse(words);
    if (outcome == CommandLine::Outcome::Error) {
        err << command << ": " << NativePath::display(arguments.error()) << '\n' << EditArguments::usage();
        return CommandLine::UsageError;
    }
    if (outcome != CommandLine::Outcome::Run)
        return CommandLine::answer(outcome, EditArguments::usage());

    const QString file = arguments.file();
    const QString shown = NativePath::display(file);
    QByteArray loaded;
    QString error;
    if (!ConfigFile::read(file, &loaded, &error)) {
        err << command << ": " << error << '\n';
        return CommandLine::UsageError;
    }

    // The operations on a text, in an editor that then holds the result; null with the
    // message when one does not apply.
    const auto applyAll = [&](const QByteArray &text, QString *message, ConfigEditor::Values values) {
        auto editor = std::make_unique<ConfigEditor>(text, values);
        for (const EditArguments::Operation &operation : arguments.operations()) {
            QString problem;
            if (!apply(*editor, operation, &problem)) {
                //: %1 is the option and its value, %2 what is wrong with it, %3 the file.
                *message = Text::tr("%1: %2; %3 is not changed")
                               .arg(operation.option + QLatin1Char(' ') + NativePath::display(operation.argument),
                                    problem.isEmpty() ? editor->error() : problem, shown);
                return std::unique_ptr<ConfigEditor>();
            }
        }
        return editor;
    };
    ConfigChecker checker(file, QDir(DataDirectory::imageDirBeside(file)));
    // The check of the result parses every value: the editor leaves that to it, and parses
    // only the values it changes or removes. Where an operation fails, or the result does not
    // parse, the operations are applied once more with every value parsed first, which says
    // what a text that does not parse is told.
    std::unique_ptr<ConfigEditor> result = applyAll(loaded, &error, ConfigEditor::Values::ParsedByTheCheck);
    bool checked = false;
    if (result && result->leftToTheCheck()) {
        (void)checker.check(IndexedText{result->text(), result->document(), result->members(), result->keptCopies()});
        checked = checker.parsed();
    }
    if (!result || (result->leftToTheCheck() && !checked))
        result = applyAll(loaded, &error, ConfigEditor::Values::ParsedHere);
    if (!result) {
        err << command << ": " << error << '\n';
        return CommandLine::UsageError;
    }
    QByteArray edited = result->text();

    // What is already so is not written again: the file keeps its inode, time and owner.
    if (edited == loaded) {
        out << command << ": " << Text::tr("nothing to change; %1 is as it was").arg(shown) << '\n';
        return CommandLine::Success;
    }
    QStringList notes;
    if (arguments.dryRun()) {
        const QString tooWide = ConfigFile::tooWideToShow(loaded, edited);
        if (tooWide.isEmpty()) {
            QString failed;
            const QByteArray diff = ConfigFile::unifiedDiff(file, loaded, edited, &failed);
            if (!failed.isEmpty()) {
                err << command << ": " << shown << ": " << failed << '\n';
                return CommandLine::Failed;
            }
            out << diff;
        } else
            out << shown << ": " << tooWide << '\n';
    } else {
        // Under the writers' lock the file is read again: when another save came first, the
        // operations apply to what it wrote, so that neither change is lost.
        bool rebased = false;
        const auto produce = [&](const QByteArray &onDisk, QByteArray *text, QString *message) {
            if (onDisk == loaded) {
                *text = edited;
                return true;
            }
            rebased = true;
            checked = false;
            result = applyAll(onDisk, message, ConfigEditor::Values::ParsedHere);
            if (result) {
                *text = result->text();
                return true;
            }
            //: %2 is what went wrong, as "--set a.b=c: …; FILE is not changed".
            *message = Text::tr("%1 changed on disk since it was read, and on its new text %2").arg(shown, *message);
            return false;
        };
        if (!ConfigFile::save(file, produce, &error, &notes, &edited, loaded)) {
            err << command << ": " << error << '\n';
            return CommandLine::UsageError;
        }
        if (rebased)
            notes.prepend(Text::tr("%1 changed on disk since it was read (another save); the operations are applied to its new text").arg(shown));
    }
    for (const QString &note : qAsConst(notes))
        err << command << ": " << note << '\n';
    // What the module makes of the result, from the editor's parse and index of it. It is
    // told, never a failure: the file is written.
    if (!checked) {
        // The text as it was read goes before the check: at a million entries it is a hundred megabytes.
        loaded.clear();
        (void)checker.check(IndexedText{edited, result->document(), result->members(), result->keptCopies()});
    }
    TextReport(out).add(checker);
    // A dry run's diff is what it makes; a save's findings are told of a file written.
    return arguments.dryRun() ? CommandLine::written(out, command, CommandLine::Success) : CommandLine::Success;
}

} // namespace EditCommand
