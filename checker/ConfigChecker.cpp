#include "ConfigChecker.h"

#include "ButtonInfoSchema.h"
#include "ImageFile.h"
#include "NativePath.h"
#include "ParseHint.h"
#include "Quoted.h"
#include "RegularFile.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>

namespace {

QString describe(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return QStringLiteral("a string");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    default: return QStringLiteral("null");
    }
}

// Edit distance, for "did you mean" on misspelt member names.
int distance(const QString &a, const QString &b)
{
    QVector<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = qMin(qMin(row[j] + 1, row[j - 1] + 1), diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1));
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool looksLike(const QString &written, const QString &meant)
{
    return written.compare(meant, Qt::CaseInsensitive) == 0 || distance(written.toLower(), meant) <= 2;
}

QString suggestion(const QString &member)
{
    for (const ButtonInfoSchema::Field &field : ButtonInfoSchema::fields) {
        if (looksLike(member, field.member))
            return QStringLiteral(" (did you mean \"") + field.member + QStringLiteral("\"?)");
    }
    return QString();
}

// "2".used, the way a member is written in messages.
QString pathText(const QStringList &path)
{
    QString text = quoted(path.value(0));
    for (int i = 1; i < path.size(); ++i)
        text += QLatin1Char('.') + path.at(i);
    return text;
}

bool isWholeNumber(const QString &key)
{
    return !key.isEmpty() && key.size() <= 9 && std::all_of(key.cbegin(), key.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

QString counted(int count, const char *one, const char *many)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

} // namespace

ConfigChecker::ConfigChecker(const QString &filePath, const QDir &imageDir)
    : m_filePath(filePath)
    , m_imageDir(imageDir)
{
}

ConfigChecker::Result ConfigChecker::run()
{
    QByteArray text;
    QString problem;
    if (!RegularFile::read(m_filePath, &text, &problem)) {
        m_diagnostics.clear();
        m_model = BarModel::fromText(QByteArray());
        report(Diagnostic::Error, -1, {},
               QStringLiteral("cannot read the file (") + problem + QStringLiteral("): the module shows its error button"));
        return m_result = Errors;
    }
    return check(text);
}

ConfigChecker::Result ConfigChecker::check(const QByteArray &text)
{
    start();
    if (beyondTheModulesBound(text))
        return m_result = Errors;
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        m_source = std::make_unique<JsonMembers>(text);
        m_model = BarModel();
        m_model.error = error;
        reportParseError(text);
        return m_result = Errors;
    }
    return checkParsed(text, parsed, {});
}

ConfigChecker::Result ConfigChecker::check(const QByteArray &text, const QJsonDocument &parsed,
                                           const QVector<JsonMembers::Member> &top)
{
    if (parsed.isNull())
        return check(text);
    Q_ASSERT_X(parsed == QJsonDocument::fromJson(text), "ConfigChecker::check", "the parse given is not the text's");
    start();
    if (beyondTheModulesBound(text))
        return m_result = Errors;
    return checkParsed(text, parsed, top);
}

void ConfigChecker::start()
{
    m_diagnostics.clear();
    m_cutKeys = false;
    m_imageDirReported = false;
    m_imageDirExists = m_imageDir.exists();
    m_images.clear();
}

bool ConfigChecker::beyondTheModulesBound(const QByteArray &text)
{
    if (text.size() <= RegularFile::configurationLimit)
        return false;
    // The module reads none of a file this large: said before a parse that would take long.
    m_source = std::make_unique<JsonMembers>(QByteArray());
    m_model = BarModel::fromText(QByteArray());
    report(Diagnostic::Error, -1, {},
           QStringLiteral("the file holds %1 bytes, more than the module reads (%2): it logs a parse error and "
                          "shows its error button")
               .arg(text.size())
               .arg(RegularFile::configurationLimit));
    return true;
}

ConfigChecker::Result ConfigChecker::checkParsed(const QByteArray &text, const QJsonDocument &parsed,
                                                 const QVector<JsonMembers::Member> &top)
{
    m_source = std::make_unique<JsonMembers>(text);
    m_model = BarModel::fromDocument(parsed);
    if (top.isEmpty()) {
        checkTop(m_source->membersAt(m_source->topOffset()));
    } else {
        Q_ASSERT_X(top.size() == m_source->membersAt(m_source->topOffset()).size(), "ConfigChecker::check",
                   "the index given is not the text's");
        checkTop(top);
    }
    return m_result = errors() ? Errors : warnings() ? Warnings : Clean;
}

int ConfigChecker::errors() const
{
    return int(std::count_if(m_diagnostics.cbegin(), m_diagnostics.cend(),
                             [](const Diagnostic &d) { return d.severity == Diagnostic::Error; }));
}

int ConfigChecker::warnings() const
{
    return int(std::count_if(m_diagnostics.cbegin(), m_diagnostics.cend(),
                             [](const Diagnostic &d) { return d.severity == Diagnostic::Warning; }));
}

void ConfigChecker::report(Diagnostic::Severity severity, int offset, const QStringList &path, const QString &text)
{
    Diagnostic diagnostic;
    diagnostic.severity = severity;
    if (offset >= 0 && m_source) {
        const JsonMembers::Position at = m_source->locate(offset);
        diagnostic.line = at.line;
        diagnostic.column = at.column;
    }
    diagnostic.path = path;
    diagnostic.text = text;
    m_diagnostics << diagnostic;
}

void ConfigChecker::reportParseError(const QByteArray &text)
{
    if (m_source->topOffset() >= text.size()) {
        report(Diagnostic::Error, -1, {},
               (text.isEmpty() ? QStringLiteral("the file is empty") : QStringLiteral("the file holds only white space"))
                   + QStringLiteral(": the module logs a parse error and shows its error button"));
        return;
    }
    report(Diagnostic::Error, m_model.error.offset, {},
           m_model.error.errorString() + QStringLiteral(": the module logs it and shows its error button"));
    const ParseHint hint = ParseHint::find(text, m_model.error.offset);
    if (!hint.text.isEmpty())
        report(Diagnostic::Note, hint.offset, {}, hint.text);
}

QVector<JsonMembers::Member> ConfigChecker::lastCopies(int offset, const QStringList &path)
{
    return lastCopies(m_source->membersAt(offset), path);
}

QVector<JsonMembers::Member> ConfigChecker::lastCopies(const QVector<JsonMembers::Member> &members, const QStringList &path)
{
    // Of members with one name Qt's parser keeps one (mostly the last); every other copy is
    // ignored.
    const auto cut = std::find_if(members.cbegin(), members.cend(), &JsonMembers::cutAtNul);
    if (cut != members.cend()) {
        const QStringList cutPath = path + QStringList{cut->name};
        report(Diagnostic::Error, cut->keyOffset, cutPath,
               pathText(cutPath) + QStringLiteral(" is written with a raw NUL byte: JSON does not allow one, and the "
                                                  "module's Qt compares keys only up to it, so which copy of a key "
                                                  "counts cannot be told; write it as \\u0000"));
        m_cutKeys = true;
    }
    const int unsure = JsonMembers::orderUnsure(members);
    if (unsure >= 0) {
        const QStringList unsurePath = path + QStringList{members.at(unsure).name};
        report(Diagnostic::Error, members.at(unsure).keyOffset, unsurePath,
               pathText(unsurePath) + QStringLiteral(" escapes a surrogate (\\uD800 to \\uDFFF) beside keys with characters "
                                                     "from U+E000 up: the module's Qt orders such keys inconsistently, "
                                                     "so which copy of a key counts cannot be told; write the characters "
                                                     "themselves, not their escapes"));
        m_cutKeys = true;
    }
    const QVector<int> keptCopy = JsonMembers::keptCopies(members);
    QVector<JsonMembers::Member> kept;
    for (int i = 0; i < members.size(); ++i) {
        const JsonMembers::Member &member = members.at(i);
        const JsonMembers::Member &counting = members.at(keptCopy.at(i));
        if (keptCopy.at(i) == i) {
            kept << member;
            continue;
        }
        const QStringList memberPath = path + QStringList{member.name};
        report(Diagnostic::Warning, member.keyOffset, memberPath,
               pathText(memberPath) + QStringLiteral(" is given again on line ")
                   + QString::number(m_source->locate(counting.keyOffset).line)
                   + QStringLiteral("; this copy is ignored"));
    }
    return kept;
}

void ConfigChecker::checkTop(const QVector<JsonMembers::Member> &topMembers)
{
    const int top = m_source->topOffset();
    if (m_model.topIsArray) {
        report(Diagnostic::Error, top, {},
               QStringLiteral("the top level is an array, not an object: the module reads no entries and shows "
                              "its error button"));
        return;
    }
    const QVector<JsonMembers::Member> members = lastCopies(topMembers, {});
    for (const JsonMembers::Member &member : members) {
        if (member.name == ButtonInfoSchema::separatorMember)
            checkSeparator(member);
        else
            checkEntry(member);
    }
    checkOrder();

    const int hidden = int(m_model.entries.size() - m_model.buttons.size());
    if (m_model.entries.isEmpty())
        report(Diagnostic::Error, top, {}, QStringLiteral("no button entries: the module shows its error button"));
    else if (hidden == m_model.entries.size())
        report(Diagnostic::Warning, top, {}, QStringLiteral("every entry is hidden: the bar is empty"));
}

void ConfigChecker::checkSeparator(const JsonMembers::Member &member)
{
    const QJsonValue value = valueIn(m_model.top, member);
    const QStringList path{member.name};
    if (!value.isString()) {
        report(Diagnostic::Warning, member.valueOffset, path,
               quoted(member.name) + QStringLiteral(" is ") + describe(value)
                   + QStringLiteral(", not a string: no separators are shown"));
    } else if (!value.toString().isEmpty()) {
        checkImage(path, nullptr, value.toString(), member.valueOffset);
    }
}

void ConfigChecker::checkKey(const JsonMembers::Member &entry)
{
    const QStringList path{entry.name};
    const QString separator = ButtonInfoSchema::separatorMember;
    if (entry.name == QLatin1String("$schema")) {
        report(Diagnostic::Warning, entry.keyOffset, path,
               QStringLiteral("\"$schema\" becomes a button: the module makes a button of every top-level member "
                              "but \"separator\""));
    } else if (entry.name.isEmpty()) {
        report(Diagnostic::Note, entry.keyOffset, path,
               QStringLiteral("entry \"\" has the empty key: it is the bar's first entry, and its button has no "
                              "object name"));
    } else if (qAbs(entry.name.size() - separator.size()) <= 2 && looksLike(entry.name, separator)) {
        report(Diagnostic::Warning, entry.keyOffset, path,
               quoted(entry.name) + QStringLiteral(" is a button entry, not the separator image (did you mean \"")
                   + separator + QStringLiteral("\"?)"));
    }
}

void ConfigChecker::checkEntry(const JsonMembers::Member &entry)
{
    using namespace ButtonInfoSchema;
    checkKey(entry);
    const QStringList path{entry.name};
    const QJsonValue value = valueIn(m_model.top, entry);
    if (!value.isObject()) {
        report(Diagnostic::Warning, entry.valueOffset, path,
               QStringLiteral("entry ") + quoted(entry.name) + QStringLiteral(" is ") + describe(value)
                   + QStringLiteral(", not an object: its button has no caption and does nothing"));
        return;
    }

    QVector<JsonMembers::Member> offsets;
    const QVector<JsonMembers::Member> members = lastCopies(entry.valueOffset, path);
    const QJsonObject object = value.toObject();
    for (const JsonMembers::Member &member : members) {
        offsets << member;
        checkMember(entry.name, member, valueIn(object, member));
    }

    const ButtonInfo info = m_model.entries.value(entry.name);
    if (info.used == hiddenUsed) {
        report(Diagnostic::Note, entry.keyOffset, path,
               QStringLiteral("entry ") + quoted(entry.name) + QStringLiteral(" (") + quoted(info.name)
                   + QStringLiteral(") is hidden: \"used\" is 2"));
        return;
    }
    checkShown(entry.name, entry, offsets);
}

void ConfigChecker::checkMember(const QString &key, const JsonMembers::Member &member, const QJsonValue &value)
{
    using namespace ButtonInfoSchema;
    const QStringList path{key, member.name};
    const Field *field = findField(member.name);
    if (!field) {
        report(Diagnostic::Warning, member.keyOffset, path,
               pathText(path) + QStringLiteral(" is not a member the module reads") + suggestion(member.name));
        return;
    }
    switch (mismatch(field->type, value)) {
    case Mismatch::None:
        break;
    case Mismatch::WrongType:
        report(Diagnostic::Warning, member.valueOffset, path,
               pathText(path) + QStringLiteral(" is ") + describe(value)
                   + (field->type == FieldType::Text ? QStringLiteral(", not a string: it reads as empty")
                                                     : QStringLiteral(", not a whole number: it reads as 0")));
        break;
    case Mismatch::Fractional:
        report(Diagnostic::Warning, member.valueOffset, path,
               pathText(path) + QStringLiteral(" is ") + m_source->sourceOf(member)
                   + QStringLiteral(", not a whole number: it reads as 0"));
        break;
    case Mismatch::OutOfRange:
        report(Diagnostic::Warning, member.valueOffset, path,
               pathText(path) + QStringLiteral(" is ") + m_source->sourceOf(member)
                   + QStringLiteral(", outside the 32-bit range: it reads as 0"));
        break;
    }
}

void ConfigChecker::checkShown(const QString &key, const JsonMembers::Member &entry, const QVector<JsonMembers::Member> &offsets)
{
    using namespace ButtonInfoSchema;
    const ButtonInfo info = m_model.entries.value(key);
    const QStringList path{key};
    // Messages are made only for what is reported: most entries have nothing to say.
    const auto entryName = [&key] { return QStringLiteral("entry ") + quoted(key); };
    const auto at = [&](const char *member) {
        const auto found = std::find_if(offsets.cbegin(), offsets.cend(),
                                        [member](const JsonMembers::Member &m) { return m.name == QLatin1String(member); });
        return found == offsets.cend() ? entry.keyOffset : found->valueOffset;
    };
    const auto memberPath = [&](const char *member) { return path + QStringList{QLatin1String(member)}; };

    if (info.name.isEmpty() && info.icon.isEmpty())
        report(Diagnostic::Warning, entry.keyOffset, path,
               entryName() + QStringLiteral(" has neither caption nor icon: it draws an empty button"));
    else if (info.name.isEmpty())
        report(Diagnostic::Warning, at("name"), memberPath("name"),
               entryName() + QStringLiteral(" has no caption: its button shows only its icon, and a screen reader calls it ")
                   + quoted(spokenName(key, info)));
    else if (info.name.size() > captionLimit)
        report(Diagnostic::Warning, at("name"), memberPath("name"),
               entryName() + QStringLiteral("'s caption has %1 characters: the bar shows the first %2 and an ellipsis "
                                            "(the signals carry it whole)")
                                 .arg(info.name.size())
                                 .arg(shownCaption(info.name).size() - 1));

    if (!signalName(info.opt)) {
        report(Diagnostic::Warning, at("opt"), memberPath("opt"),
               pathText(memberPath("opt")) + QStringLiteral(" is ") + QString::number(info.opt)
                   + QStringLiteral(": pressing the button emits nothing (1 opens a display, 2 goes to a "
                                    "navigation node, 3 starts a program)"));
    }
    if (signalName(info.opt) && info.data.isEmpty()) {
        const char *action = info.opt == OpenGraph            ? "opens a display"
                           : info.opt == GoToNavigationNode ? "goes to a navigation node"
                                                            : "starts a program";
        report(Diagnostic::Warning, at("data"), memberPath("data"),
               entryName() + QStringLiteral(" has no payload (\"data\" is empty): pressing it %1 without saying which")
                                 .arg(QLatin1String(action)));
    }
    if (info.opt == GoToNavigationNode && info.data.contains(QLatin1Char('2'))) {
        report(Diagnostic::Note, at("data"), memberPath("data"),
               pathText(memberPath("data")) + QLatin1Char(' ') + quoted(info.data)
                   + QStringLiteral(" reaches the host as ") + quoted(navigationNode(info.data))
                   + QStringLiteral(": a navigation entry's every \"2\" becomes \"0\""));
    }

    if (!info.icon.isEmpty())
        checkImage(path, "icon", info.icon, at("icon"));
    else if (!info.name.isEmpty())
        report(Diagnostic::Warning, at("icon"), memberPath("icon"), entryName() + QStringLiteral(" has no icon"));
}

QJsonValue ConfigChecker::valueIn(const QJsonObject &object, const JsonMembers::Member &member) const
{
    // The value Qt's parse gave the copy it kept; the text is read again only where Qt kept
    // another copy's key (cut at a raw NUL, an error said already).
    const auto found = object.constFind(member.name);
    return found != object.constEnd() ? found.value() : m_source->valueOf(member);
}

const ImageFile::Image &ConfigChecker::imageState(const QString &name)
{
    const auto known = m_images.constFind(name);
    if (known != m_images.constEnd())
        return *known;
    // The module's own look: the header only, nothing decoded.
    return *m_images.insert(name, ImageFile::header(m_imageDir.absoluteFilePath(name)));
}

void ConfigChecker::checkImage(const QStringList &entryPath, const char *member, const QString &name, int offset)
{
    // Paths and texts are made only for what is reported.
    const auto path = [&] { return member ? entryPath + QStringList{QLatin1String(member)} : entryPath; };
    const auto what = [&] { return member ? pathText(path()) : QStringLiteral("separator image"); };
    if (!m_imageDirExists) {
        // One word for the folder says it all; a line per image would bury the rest.
        if (!m_imageDirReported) {
            report(Diagnostic::Warning, offset, path(),
                   QStringLiteral("the image folder ") + NativePath::display(m_imageDir.absolutePath())
                       + QStringLiteral(" does not exist: no icon or separator image is shown"));
        }
        m_imageDirReported = true;
        return;
    }
    // Names that reach out of the image folder work, but the bar then depends on files that
    // no one looks for there.
    if (QDir::isAbsolutePath(name)) {
        report(Diagnostic::Warning, offset, path(),
               what() + QLatin1Char(' ') + quoted(name)
                   + QStringLiteral(" is an absolute path: the module takes it as it stands, not from the image folder"));
    } else if (QDir::cleanPath(name) == QLatin1String("..") || QDir::cleanPath(name).startsWith(QLatin1String("../"))) {
        report(Diagnostic::Warning, offset, path(),
               what() + QLatin1Char(' ') + quoted(name) + QStringLiteral(" climbs out of the image folder with \"../\""));
    }
    // Each image is looked at once, however many entries name it.
    const auto file = [&] { return NativePath::display(m_imageDir.absoluteFilePath(name)); };
    const ImageFile::Image &image = imageState(name);
    switch (image.state) {
    case ImageFile::State::Readable:
        break;
    case ImageFile::State::Missing:
        report(Diagnostic::Warning, offset, path(),
               what() + QLatin1Char(' ') + quoted(name) + QStringLiteral(" does not exist (looked for ") + file()
                   + QLatin1Char(')'));
        break;
    case ImageFile::State::NotAFile:
        // Opening a FIFO blocks until a writer comes: a module that tried would hang the host.
        report(Diagnostic::Error, offset, path(),
               what() + QLatin1Char(' ') + quoted(name) + QStringLiteral(" is not a regular file (") + file()
                   + QStringLiteral("): the module shows no image for it"));
        break;
    case ImageFile::State::Empty:
        // Files of /proc say they are empty, and some block whoever reads them.
        report(Diagnostic::Warning, offset, path(),
               what() + QLatin1Char(' ') + quoted(name) + QStringLiteral(" is empty (") + file()
                   + QStringLiteral("): the module shows no image for it"));
        break;
    case ImageFile::State::TooManyPixels:
        // A few kilobytes of file can decode to gigabytes.
        report(Diagnostic::Error, offset, path(),
               what() + QLatin1Char(' ') + quoted(name) + QStringLiteral(" would decode to %1 pixels (%2x%3), more than %4x%4 (")
                                                             .arg(image.pixels)
                                                             .arg(image.size.width())
                                                             .arg(image.size.height())
                                                             .arg(ImageFile::sideLimit)
                   + file() + QStringLiteral("): the module shows no image for it"));
        break;
    case ImageFile::State::NotAnImage:
        report(Diagnostic::Warning, offset, path(),
               what() + QLatin1Char(' ') + quoted(name) + QStringLiteral(" cannot be read as an image (") + file()
                   + QLatin1Char(')'));
        break;
    }
}

void ConfigChecker::checkOrder()
{
    // Keys are compared as text: "10" comes before "2". Say so when the keys are numbers
    // whose order as numbers differs.
    QStringList numbers;
    for (auto key = m_model.entries.keyBegin(); key != m_model.entries.keyEnd(); ++key) {
        if (isWholeNumber(*key))
            numbers << *key;
    }
    const bool numericOrder = std::is_sorted(numbers.cbegin(), numbers.cend(), [](const QString &a, const QString &b) {
        return a.toInt() < b.toInt();
    });
    if (numbers.size() < 2 || numericOrder)
        return;
    const int listed = 12;
    QStringList order;
    for (int i = 0; i < m_model.buttons.size() && i < listed; ++i)
        order << m_model.buttons.at(i).key;
    if (m_model.buttons.size() > listed)
        order << QStringLiteral("…");
    report(Diagnostic::Note, m_source->topOffset(), {},
           QStringLiteral("the bar follows the keys' order as text, not as numbers: ") + order.join(QStringLiteral(", ")));
}

QString ConfigChecker::summary() const
{
    if (!m_model.parsed())
        return QString();
    const int entries = int(m_model.entries.size());
    const int shown = int(m_model.buttons.size());
    const int errorCount = errors();
    return NativePath::display(m_filePath) + QStringLiteral(": ") + counted(entries, "entry", "entries") + QStringLiteral(", ")
        + QString::number(shown) + QStringLiteral(" shown, ") + QString::number(entries - shown)
        + QStringLiteral(" hidden; ") + (errorCount ? counted(errorCount, "error", "errors") + QStringLiteral(", ") : QString())
        + counted(warnings(), "warning", "warnings");
}

void ConfigChecker::writeText(QTextStream &out) const
{
    for (const Diagnostic &diagnostic : m_diagnostics) {
        out << NativePath::display(m_filePath);
        if (diagnostic.line > 0)
            out << ':' << diagnostic.line << ':' << diagnostic.column;
        out << ": " << Diagnostic::severityName(diagnostic.severity) << ": " << diagnostic.text << '\n';
    }
    const QString line = summary();
    if (!line.isEmpty())
        out << line << '\n';
}

QJsonObject ConfigChecker::toJson() const
{
    QJsonArray diagnostics;
    for (const Diagnostic &diagnostic : m_diagnostics) {
        QJsonObject object{{QStringLiteral("severity"), Diagnostic::severityName(diagnostic.severity)},
                           {QStringLiteral("path"), QJsonArray::fromStringList(diagnostic.path)},
                           {QStringLiteral("text"), diagnostic.text}};
        if (diagnostic.line > 0) {
            object.insert(QStringLiteral("line"), diagnostic.line);
            object.insert(QStringLiteral("column"), diagnostic.column);
        }
        diagnostics << object;
    }

    QJsonArray buttons;
    for (const BarButton &button : m_model.buttons) {
        buttons << QJsonObject{{QStringLiteral("position"), button.position},
                               {QStringLiteral("key"), button.key},
                               {QStringLiteral("caption"), button.info.name},
                               {QStringLiteral("icon"), button.info.icon},
                               {QStringLiteral("signal"), button.signal.isEmpty() ? QJsonValue() : QJsonValue(button.signal)},
                               {QStringLiteral("payload"), button.payload},
                               {QStringLiteral("rewritten"), button.payload != button.info.data}};
    }
    QJsonArray hidden;
    for (auto entry = m_model.entries.constBegin(); entry != m_model.entries.constEnd(); ++entry) {
        if (entry->used == ButtonInfoSchema::hiddenUsed)
            hidden << QJsonObject{{QStringLiteral("key"), entry.key()}, {QStringLiteral("caption"), entry->name}};
    }
    const int entries = int(m_model.entries.size());
    const int shown = int(m_model.buttons.size());
    QJsonObject result{{QStringLiteral("file"), m_filePath},
                       {QStringLiteral("result"), int(m_result)},
                       {QStringLiteral("diagnostics"), diagnostics}};
    if (m_model.parsed()) {
        result.insert(QStringLiteral("summary"), QJsonObject{{QStringLiteral("entries"), entries},
                                                             {QStringLiteral("shown"), shown},
                                                             {QStringLiteral("hidden"), entries - shown},
                                                             {QStringLiteral("errors"), errors()},
                                                             {QStringLiteral("warnings"), warnings()}});
    }
    result.insert(QStringLiteral("bar"), QJsonObject{{QStringLiteral("errorBar"), m_model.errorBar()},
                                                     {QStringLiteral("separator"), m_model.separator},
                                                     {QStringLiteral("separators"), m_model.separators()},
                                                     {QStringLiteral("buttons"), buttons},
                                                     {QStringLiteral("hidden"), hidden}});
    return result;
}
