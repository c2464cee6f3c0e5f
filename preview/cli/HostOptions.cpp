/*
 * Splits the preview's command line between Qt and the host's own parser, and turns the host's
 * share into checked values. HostOptions::parse() first lifts out Qt's options with qtOptionAt(),
 * then has the rest read against Parser, the same declarations that helpText() prints. forwarded()
 * goes the other way and writes the options back as words that parse() can read in a second run. A
 * new option that takes a value therefore needs a place in Parser, in ourValueOptions and in
 * parse(), and in forwarded() if the copy is to have it.
 */
#include "HostOptions.h"

#include "NativePath.h"

#include <QCommandLineParser>

namespace {

// The options Qt's application objects take themselves (QGuiApplication, QApplication and the
// xcb platform), with one dash or two; those of the first list take the next word, or
// "=value" in the same word.
const char *const qtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                      "geometry", "qwindowtitle", "title", "qwindowicon", "icon", "session", "display",
                                      "name", "visual", "style", "stylesheet", "qmljsdebugger"};
// These take no value, and qtOptionAt() matches them only without "=": "-reverse=1" is left to our
// own parser.
const char *const qtFlagOptions[] = {"reverse", "widgetcount", "testability", "nograb", "dograb", "sync"};

// How many words at words[i] are one of Qt's options: 0 for none.
int qtOptionAt(const QStringList &words, int i)
{
    QString word = words.at(i);
    // A lone "-" is no option. "--" passes this test, but its name is empty and matches neither
    // list.
    if (!word.startsWith(QLatin1Char('-')) || word.size() < 2)
        return 0;
    word.remove(0, word.startsWith(QLatin1String("--")) ? 2 : 1);
    const int equals = word.indexOf(QLatin1Char('='));
    const QString name = equals < 0 ? word : word.left(equals);
    for (const char *flag : qtFlagOptions) {
        if (equals < 0 && name == QLatin1String(flag))
            return 1;
    }
    for (const char *option : qtValueOptions) {
        // "-platform xcb" counts as 2 words, "-platform=xcb" as 1. As the last word "-platform"
        // also counts as 1, so that the caller does not step past the end of the list.
        if (name == QLatin1String(option))
            return equals >= 0 || i + 1 >= words.size() ? 1 : 2;
    }
    return 0;
}

// The parser together with its option objects, so that parse() looks values up by the object that
// was declared and not by a name spelled twice. The texts are translated while it is being built,
// so a translation has to be installed before that to show in them.
struct Parser
{
    QCommandLineParser parser;
    const QCommandLineOption config{QStringLiteral("config"),
                                    HostOptions::tr("Preview this configuration file (default: the one the module reads)."),
                                    QStringLiteral("file")};
    const QCommandLineOption images{QStringLiteral("images"),
                                    HostOptions::tr("Its image folder (default: back_pixmap beside the file's folder)."),
                                    QStringLiteral("dir")};
    const QCommandLineOption module{QStringLiteral("module"), HostOptions::tr("The module file (default: beside this program)."),
                                    QStringLiteral("file")};
    const QCommandLineOption editMode{QStringLiteral("edit-mode"), HostOptions::tr("Create the bar in edit mode.")};
    const QCommandLineOption screenshot{QStringLiteral("screenshot"), HostOptions::tr("Render the bar to this PNG and exit."),
                                        QStringLiteral("file")};
    // The default "1" is what value() returns without the option, so parse() can convert and check
    // the scale without asking whether it was given.
    const QCommandLineOption scale{QStringLiteral("scale"), HostOptions::tr("Device pixel ratio of the screenshot, 1 to 4."),
                                   QStringLiteral("ratio"), QStringLiteral("1")};
    const QCommandLineOption press{QStringLiteral("press"),
                                   HostOptions::tr("Press button N through onButtonClicked (repeatable)."), QStringLiteral("N")};
    const QCommandLineOption hostWidth{QStringLiteral("host-width"),
                                       HostOptions::tr("Lay the bar out in this many pixels, as a host of that width does."),
                                       QStringLiteral("pixels")};
    const QCommandLineOption lang{QStringLiteral("lang"), HostOptions::tr("Install the module's translation for this language."),
                                  QStringLiteral("code")};
    // Not const like the others, because the constructor still sets their flags.
    QCommandLineOption sourceConfig{QStringLiteral("source-config"), QString(), QStringLiteral("file")};
    QCommandLineOption sourceImages{QStringLiteral("source-images"), QString(), QStringLiteral("dir")};
    QCommandLineOption sourceScreenshot{QStringLiteral("source-screenshot"), QString(), QStringLiteral("file")};
    QCommandLineOption announce{QStringLiteral("announce"), QString()};

    Parser()
    {
        parser.setApplicationDescription(HostOptions::tr(
            "Loads the ButtonGroupWidget module as a host does and shows its bar, following the configuration\n"
            "file as it changes. Without a display, or with --screenshot, it renders the bar to a PNG, prints\n"
            "a summary and exits.\n"
            "Commands: 'check [path...]' checks configuration files and sites, 'schema [output]' prints its JSON Schema,\n"
            "'edit FILE ...' changes it, 'new DIR' makes a site's folder for a new bar; each answers --help.\n"
            "Qt's own options are taken too: -style NAME, -reverse (right to left), -platform NAME, and the others\n"
            "Qt programs take."));
        // Before addOptions(), which copies the options: a flag set afterwards would not reach the
        // parser.
        for (QCommandLineOption *hidden : {&sourceConfig, &sourceImages, &sourceScreenshot, &announce})
            hidden->setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOptions({config, images, module, editMode, screenshot, scale, press, hostWidth, lang, sourceConfig,
                           sourceImages, sourceScreenshot, announce});
    }
};

} // namespace

// Writes only what differs from the defaults. config, images and module are not among the words,
// so the caller has to name the copy's files itself.
QStringList HostOptions::forwarded() const
{
    QStringList words;
    if (editMode)
        words << QStringLiteral("--edit-mode");
    // Sent under the hidden option because the name is escaped; parse() decodes
    // --source-screenshot and takes --screenshot literally.
    if (!screenshot.isEmpty())
        words << QStringLiteral("--source-screenshot") << NativePath::toEscapedWord(screenshot);
    if (scale != 1)
        words << QStringLiteral("--scale") << QString::number(scale);
    if (!lang.isEmpty())
        words << QStringLiteral("--lang") << lang;
    // 0 stands for "not given", and parse() would refuse it as a width.
    if (hostWidth > 0)
        words << QStringLiteral("--host-width") << QString::number(hostWidth);
    for (int index : presses)
        words << QStringLiteral("--press") << QString::number(index);
    if (announce)
        words << QStringLiteral("--announce");
    // Last, because a trailing "-platform" without its value would otherwise take the next of our
    // words as one.
    return words + qtOptions;
}

// Pass a newly made HostOptions: presses is appended to, and hostWidth is written only when given.
// On an Error the fields may be half filled, so use them only after Run.
CommandLine::Outcome HostOptions::parse(const QStringList &arguments, HostOptions *options, QString *error)
{
    // Qt's options go to the application object, not to the parser, which would take -style for
    // the letters s, t, y, l and e. The value of one of ours is never one of Qt's.
    QStringList words;
    // Has to name each option in Parser that takes a value. Without its entry, "--module -display"
    // would lose "-display" to Qt. The form "--module=x" needs none, being a single word.
    static const QStringList ourValueOptions{QStringLiteral("--config"), QStringLiteral("--images"), QStringLiteral("--module"),
                                             QStringLiteral("--screenshot"), QStringLiteral("--scale"), QStringLiteral("--press"),
                                             QStringLiteral("--lang"), QStringLiteral("--host-width"), QStringLiteral("--source-config"),
                                             QStringLiteral("--source-images"), QStringLiteral("--source-screenshot")};
    options->qtOptions.clear();
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        // From "--" on nothing is taken for Qt: a "-style" after it reaches our parser as a
        // positional argument, and is refused below.
        if (i > 0 && word == QLatin1String("--")) {
            words << arguments.mid(i);
            break;
        }
        // The program name stays first, where QCommandLineParser expects it, whatever it looks
        // like.
        if (i == 0) {
            words << word;
            continue;
        }
        // As the last word, such an option has no value to protect; it falls through to words, and
        // the parser deals with it.
        if (ourValueOptions.contains(word) && i + 1 < arguments.size()) {
            words << word << arguments.at(i + 1);
            ++i;
            continue;
        }
        const int taken = qtOptionAt(arguments, i);
        if (taken > 0) {
            options->qtOptions << arguments.mid(i, taken);
            // The loop's own ++i steps over one word, so only the second of a pair is added here.
            i += taken - 1;
            continue;
        }
        words << word;
    }
    Parser p;
    const CommandLine::Outcome outcome = CommandLine::parse(p.parser, words, error);
    if (outcome != CommandLine::Outcome::Run)
        return outcome;
    const auto fail = [error](const QString &message) {
        *error = message;
        return CommandLine::Outcome::Error;
    };
    if (!p.parser.positionalArguments().isEmpty())
        return fail(tr("unexpected argument %1").arg(p.parser.positionalArguments().constFirst()));
    bool scaleOk = false;
    options->scale = p.parser.value(p.scale).toDouble(&scaleOk);
    if (!scaleOk || options->scale < 1 || options->scale > 4)
        return fail(tr("--scale takes a number from 1 to 4, not %1").arg(p.parser.value(p.scale)));
    const QStringList pressValues = p.parser.values(p.press);
    for (const QString &value : pressValues) {
        bool ok = false;
        // Only the form is checked; the number is not compared with the bar's buttons here. The
        // order of the presses is kept.
        options->presses << value.toInt(&ok);
        if (!ok)
            return fail(tr("--press takes a whole number, not %1").arg(value));
    }
    // There is no default to convert, so without this test a run that leaves the option out would
    // fail on an empty string.
    if (p.parser.isSet(p.hostWidth)) {
        bool widthOk = false;
        options->hostWidth = p.parser.value(p.hostWidth).toInt(&widthOk);
        if (!widthOk || options->hostWidth < 1 || options->hostWidth > 100000)
            return fail(tr("--host-width takes a number of pixels from 1 to 100000, not %1").arg(p.parser.value(p.hostWidth)));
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
    // After the plain --screenshot, so that the escaped name wins when both are given. Unless
    // isSet() is asked, a run with --screenshot alone would have its name replaced by an empty
    // one.
    if (p.parser.isSet(p.sourceScreenshot))
        options->screenshot = NativePath::fromEscapedWord(p.parser.value(p.sourceScreenshot));
    options->announce = p.parser.isSet(p.announce);
    // An empty field means "not given" to wantsPrivateTree() and the rest, so "--config=" would
    // quietly preview the default file instead of one the user meant.
    if (p.parser.isSet(p.config) && options->config.isEmpty())
        return fail(tr("--config takes a file, not an empty word"));
    if (p.parser.isSet(p.images) && options->images.isEmpty())
        return fail(tr("--images takes a folder, not an empty word"));
    return CommandLine::Outcome::Run;
}

QString HostOptions::helpText()
{
    // A new Parser, given the program name alone, so the text does not depend on the words of this
    // run.
    Parser p;
    QString ignored;
    (void)CommandLine::parse(p.parser, {QStringLiteral("bgw-preview")}, &ignored);
    return p.parser.helpText();
}
