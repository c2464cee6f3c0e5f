/*
 * Turns the preview's command line into HostOptions and, with forwarded(), turns options back into
 * words that the same parse() accepts. File names that must survive the trip travel escaped in the
 * hidden --source-... options and are decoded on arrival. The option definitions live in one
 * Parser struct, so that parsing and the help text cannot drift apart. parse() checks the values
 * as it copies them and stops at the first bad one.
 */
#include "HostOptions.h"

#include "NativePath.h"

#include <QCommandLineParser>

namespace {

// Keeps the option objects beside the parser they are added to, because parse() asks for values by
// these objects.
struct Parser
{
    QCommandLineParser parser;
    const QCommandLineOption config{QStringLiteral("config"),
                                    QStringLiteral("Preview this configuration file (default: the one the module reads)."),
                                    QStringLiteral("file")};
    const QCommandLineOption images{QStringLiteral("images"),
                                    QStringLiteral("Its image folder (default: back_pixmap beside the file's folder)."),
                                    QStringLiteral("dir")};
    const QCommandLineOption module{QStringLiteral("module"), QStringLiteral("The module file (default: beside this program)."),
                                    QStringLiteral("file")};
    const QCommandLineOption editMode{QStringLiteral("edit-mode"), QStringLiteral("Create the bar in edit mode.")};
    const QCommandLineOption screenshot{QStringLiteral("screenshot"), QStringLiteral("Render the bar to this PNG and exit."),
                                        QStringLiteral("file")};
    // The default "1" is what value() gives when the option is absent, so the number check in
    // parse() needs no case of its own for that.
    const QCommandLineOption scale{QStringLiteral("scale"), QStringLiteral("Device pixel ratio of the screenshot, 1 to 4."),
                                   QStringLiteral("ratio"), QStringLiteral("1")};
    const QCommandLineOption press{QStringLiteral("press"),
                                   QStringLiteral("Press button N through onButtonClicked (repeatable)."), QStringLiteral("N")};
    const QCommandLineOption lang{QStringLiteral("lang"), QStringLiteral("Install the module's translation for this language."),
                                  QStringLiteral("code")};
    // These four are not const, because the constructor still sets their flags.
    QCommandLineOption sourceConfig{QStringLiteral("source-config"), QString(), QStringLiteral("file")};
    QCommandLineOption sourceImages{QStringLiteral("source-images"), QString(), QStringLiteral("dir")};
    QCommandLineOption sourceScreenshot{QStringLiteral("source-screenshot"), QString(), QStringLiteral("file")};
    QCommandLineOption announce{QStringLiteral("announce"), QString()};

    Parser()
    {
        parser.setApplicationDescription(QStringLiteral(
            "Loads the ButtonGroupWidget module as a host does and shows its bar, following the configuration\n"
            "file as it changes. Without a display, or with --screenshot, it renders the bar to a PNG, prints\n"
            "a summary and exits.\n"
            "Commands: 'check [file]' checks a configuration file, 'schema [output]' prints its JSON Schema,\n"
            "'edit FILE ...' changes it, 'new DIR' makes a site's folder for a new bar; each answers --help."));
        // Has to come before addOptions(), which stores copies: a flag set afterwards would not
        // reach the parser and the options would show in the help.
        for (QCommandLineOption *hidden : {&sourceConfig, &sourceImages, &sourceScreenshot, &announce})
            hidden->setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOptions({config, images, module, editMode, screenshot, scale, press, lang, sourceConfig,
                           sourceImages, sourceScreenshot, announce});
    }
};

} // namespace

// Writes only what differs from the defaults parse() would fill in anyway. The configuration,
// image and module paths are not among the words, so a caller has to add those it needs.
QStringList HostOptions::forwarded() const
{
    QStringList words;
    if (editMode)
        words << QStringLiteral("--edit-mode");
    // Sent under the hidden name because the word is escaped: parse() decodes --source-screenshot
    // but takes --screenshot as it stands.
    if (!screenshot.isEmpty())
        words << QStringLiteral("--source-screenshot") << NativePath::toEscapedWord(screenshot);
    // QString::number() writes six significant digits, so 2.5 stays "2.5" and 1.2345678 becomes
    // "1.23457".
    if (scale != 1)
        words << QStringLiteral("--scale") << QString::number(scale);
    if (!lang.isEmpty())
        words << QStringLiteral("--lang") << lang;
    // One pair of words for each press, so order and repeats survive: presses 2, 0, 2 become
    // "--press 2 --press 0 --press 2".
    for (int index : presses)
        words << QStringLiteral("--press") << QString::number(index);
    if (announce)
        words << QStringLiteral("--announce");
    return words;
}

// Expects a fresh options object, since presses are appended to what is there. Help and Version
// leave it untouched; after Error it may be partly filled and should not be used.
CommandLine::Outcome HostOptions::parse(const QStringList &arguments, HostOptions *options, QString *error)
{
    Parser p;
    const CommandLine::Outcome outcome = CommandLine::parse(p.parser, arguments, error);
    if (outcome != CommandLine::Outcome::Run)
        return outcome;
    const auto fail = [error](const QString &message) {
        *error = message;
        return CommandLine::Outcome::Error;
    };
    // The preview takes no positional words, so a mistyped command name is reported here instead
    // of being ignored.
    if (!p.parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument %1").arg(p.parser.positionalArguments().constFirst()));
    bool scaleOk = false;
    options->scale = p.parser.value(p.scale).toDouble(&scaleOk);
    // Both ends are allowed: 1 and 4 pass, while 0.5, 5 and "2x" are refused.
    if (!scaleOk || options->scale < 1 || options->scale > 4)
        return fail(QStringLiteral("--scale takes a number from 1 to 4, not %1").arg(p.parser.value(p.scale)));
    const QStringList pressValues = p.parser.values(p.press);
    for (const QString &value : pressValues) {
        bool ok = false;
        // toInt() gives 0 for a word it cannot read, and that 0 is already in the list when the
        // test below returns the error.
        options->presses << value.toInt(&ok);
        if (!ok)
            return fail(QStringLiteral("--press takes a whole number, not %1").arg(value));
    }
    options->config = p.parser.value(p.config);
    options->images = p.parser.value(p.images);
    options->module = p.parser.value(p.module);
    options->editMode = p.parser.isSet(p.editMode);
    options->screenshot = p.parser.value(p.screenshot);
    options->lang = p.parser.value(p.lang);
    // A name's bytes, so that one that is not UTF-8 reaches the copy as it is.
    options->sourceConfig = NativePath::fromEscapedWord(p.parser.value(p.sourceConfig));
    options->sourceImages = NativePath::fromEscapedWord(p.parser.value(p.sourceImages));
    // Applied after --screenshot, so the escaped name wins when both are given, in whichever
    // order. The isSet() test keeps a plain --screenshot from being overwritten with an empty
    // name.
    if (p.parser.isSet(p.sourceScreenshot))
        options->screenshot = NativePath::fromEscapedWord(p.parser.value(p.sourceScreenshot));
    options->announce = p.parser.isSet(p.announce);
    // An absent option and an empty word both leave config empty, and only isSet() tells them
    // apart. Without this test, --config "" would pass for the default file. The image folder is
    // treated likewise.
    if (p.parser.isSet(p.config) && options->config.isEmpty())
        return fail(QStringLiteral("--config takes a file, not an empty word"));
    if (p.parser.isSet(p.images) && options->images.isEmpty())
        return fail(QStringLiteral("--images takes a folder, not an empty word"));
    return CommandLine::Outcome::Run;
}

QString HostOptions::helpText()
{
    // Parsed with the program name alone for the side effect: CommandLine::parse() adds --help and
    // --version, which the help text would otherwise not list.
    Parser p;
    QString ignored;
    (void)CommandLine::parse(p.parser, {QStringLiteral("bgw-preview")}, &ignored);
    return p.parser.helpText();
}
