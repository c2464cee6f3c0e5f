/*
 * Checks a configuration file against the fields in ButtonInfoSchema and writes the findings to a
 * text stream. Qt's parser decides whether the text is JSON, while JsonMembers supplies positions
 * and repeated members. run hands each top-level member except the separator to checkEntry, which
 * examines the entry's own members, converts the entry with toButtonInfo and judges the outcome;
 * checkImage tries the image files. Findings go through report, which needs m_out set and takes
 * positions from m_source, and the counters kept along the way give the summary and the result.
 */
#include "ConfigChecker.h"

#include "ButtonInfoSchema.h"
#include "JsonMembers.h"
#include "Quoted.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QTextStream>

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
    // One row of the edit distance table, reused for each character of a: after round i, row[j] is
    // the distance from a's first i characters to b's first j. A swap of neighbours costs two
    // edits, so "nmae" is 2 away from "name".
    QVector<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            // The old row[j] is the next column's diagonal, so it must be saved before it is
            // overwritten.
            const int above = row[j];
            row[j] = qMin(qMin(row[j] + 1, row[j - 1] + 1), diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1));
            diagonal = above;
        }
    }
    return row[b.size()];
}

QString suggestion(const QString &member)
{
    // The first field that fits is suggested, not the nearest, so the order of the fields matters.
    // Case is compared apart because a change of case counts as an edit: "USED" is 4 away from
    // "used".
    for (const ButtonInfoSchema::Field &field : ButtonInfoSchema::fields) {
        if (member.compare(field.member, Qt::CaseInsensitive) == 0 || distance(member, field.member) <= 2)
            return QStringLiteral(" (did you mean \"") + field.member + QStringLiteral("\"?)");
    }
    return QString();
}

} // namespace

ConfigChecker::ConfigChecker(const QString &filePath, const QDir &imageDir)
    : m_filePath(filePath)
    , m_imageDir(imageDir)
{
}

void ConfigChecker::report(Severity severity, int offset, const QString &text)
{
    // Indexed by the value of Severity, so the two must keep the same order.
    static const char *const names[] = {"error", "warning", "note"};
    *m_out << m_filePath;
    // Without a source there is no position to give, as when the file cannot be opened.
    if (m_source)
        *m_out << ':' << m_source->position(offset);
    *m_out << ": " << names[int(severity)] << ": " << text << '\n';
    // Only warnings are counted: a note, such as one for a hidden entry, leaves the result Clean,
    // and run returns Unreadable by itself after an error.
    if (severity == Severity::Warning)
        ++m_warnings;
}

ConfigChecker::Result ConfigChecker::run(QTextStream &out)
{
    m_out = &out;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        report(Severity::Error, 0, QStringLiteral("cannot read the file (") + file.errorString()
                                       + QStringLiteral("): the module shows its error button"));
        return Unreadable;
    }
    const QByteArray text = file.readAll();
    const JsonMembers source(text);
    // From here on report can turn byte offsets into line and column, which the parse error below
    // already needs.
    m_source = &source;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        report(Severity::Error, error.offset,
               error.errorString() + QStringLiteral(": the module logs it and shows its error button"));
        return Unreadable;
    }
    // fromJson accepts only an object or an array at the top, so what is left here is an array.
    if (!document.isObject()) {
        report(Severity::Warning, source.topOffset(),
               QStringLiteral("the top level is an array, not an object: the module reads no entries and shows "
                              "its error button"));
        return Warnings;
    }

    // The empty path marks the top level, where a repeated name is shown quoted and without a
    // prefix.
    checkDuplicates(QString(), source.topOffset());
    for (const JsonMembers::Member &member : source.membersAt(source.topOffset())) {
        const QJsonValue value = source.valueOf(member);
        // The separator member stands among the entries but is not one, so it never reaches
        // checkEntry or the entry count.
        if (member.name != ButtonInfoSchema::separatorMember) {
            checkEntry(member.name, member.keyOffset, value, member.valueOffset);
        } else if (!value.isString()) {
            report(Severity::Warning, member.valueOffset,
                   quoted(member.name) + QStringLiteral(" is ") + describe(value)
                       + QStringLiteral(", not a string: no separators are shown"));
        } else if (!value.toString().isEmpty()) {
            checkImage(QStringLiteral("separator image"), value.toString(), member.valueOffset);
        }
    }

    // The order matters: with no entries both counts are 0, and the next test would call every
    // entry hidden.
    if (m_entries == 0) {
        report(Severity::Warning, source.topOffset(),
               QStringLiteral("no button entries: the module shows its error button"));
    } else if (m_hidden == m_entries) {
        report(Severity::Warning, source.topOffset(), QStringLiteral("every entry is hidden: the bar is empty"));
    }
    m_source = nullptr;
    out << m_filePath << ": " << m_entries << " entries, " << m_entries - m_hidden << " shown, " << m_hidden
        << " hidden; " << m_warnings << (m_warnings == 1 ? " warning\n" : " warnings\n");
    return m_warnings ? Warnings : Clean;
}

void ConfigChecker::checkDuplicates(const QString &path, int objectOffset)
{
    // Maps each name to its first key's offset. Later copies do not replace it, so a third copy is
    // also reported against the first.
    QHash<QString, int> seen;
    for (const JsonMembers::Member &member : m_source->membersAt(objectOffset)) {
        const auto first = seen.constFind(member.name);
        if (first == seen.constEnd()) {
            seen.insert(member.name, member.keyOffset);
            continue;
        }
        report(Severity::Warning, member.keyOffset,
               (path.isEmpty() ? quoted(member.name) : path + member.name) + QStringLiteral(" is given again (first at ") + m_source->position(*first)
                   + QStringLiteral("): only the last one counts"));
    }
}

void ConfigChecker::checkEntry(const QString &key, int keyOffset, const QJsonValue &value, int valueOffset)
{
    using namespace ButtonInfoSchema;
    // Counted before the type check, so an entry that is not an object is included, and as it
    // never reaches m_hidden the summary counts it as shown.
    ++m_entries;
    const QString path = quoted(key);
    if (!value.isObject()) {
        report(Severity::Warning, valueOffset,
               QStringLiteral("entry ") + path + QStringLiteral(" is ") + describe(value)
                   + QStringLiteral(", not an object: its button has no caption and does nothing"));
        return;
    }

    checkDuplicates(path + QLatin1Char('.'), valueOffset);
    // Where each member's value stands, for the checks after the loop. insert replaces an earlier
    // offset, so for a repeated name they point at the last copy.
    QHash<QString, int> offsets;
    for (const JsonMembers::Member &member : m_source->membersAt(valueOffset)) {
        offsets.insert(member.name, member.valueOffset);
        const QString memberPath = path + QLatin1Char('.') + member.name;
        const Field *field = findField(member.name);
        if (!field) {
            report(Severity::Warning, member.keyOffset,
                   memberPath + QStringLiteral(" is not a member the module reads") + suggestion(member.name));
            // An unknown member has no field type to compare its value with, so only its name is
            // reported.
            continue;
        }
        const QJsonValue memberValue = m_source->valueOf(member);
        // WrongType names the kind of value, while the two number cases quote the source text, so
        // the reader sees the number as it was written.
        switch (mismatch(field->type, memberValue)) {
        case Mismatch::None:
            break;
        case Mismatch::WrongType:
            report(Severity::Warning, member.valueOffset,
                   memberPath + QStringLiteral(" is ") + describe(memberValue)
                       + (field->type == FieldType::Text ? QStringLiteral(", not a string: it reads as empty")
                                                         : QStringLiteral(", not a whole number: it reads as 0")));
            break;
        case Mismatch::Fractional:
            report(Severity::Warning, member.valueOffset,
                   memberPath + QStringLiteral(" is ") + m_source->sourceOf(member)
                       + QStringLiteral(", not a whole number: it reads as 0"));
            break;
        case Mismatch::OutOfRange:
            report(Severity::Warning, member.valueOffset,
                   memberPath + QStringLiteral(" is ") + m_source->sourceOf(member)
                       + QStringLiteral(", outside the 32-bit range: it reads as 0"));
            break;
        }
    }

    // From here the checks look at the converted entry, so a member that is absent and one that
    // reads as empty or 0 are treated alike.
    const ButtonInfo info = toButtonInfo(value);
    // The member checks above have already run for a hidden entry; only the caption, action and
    // icon checks are skipped, since no button shows them.
    if (info.used == hiddenUsed) {
        ++m_hidden;
        report(Severity::Note, keyOffset,
               QStringLiteral("entry ") + path + QStringLiteral(" (") + quoted(info.name)
                   + QStringLiteral(") is hidden: \"used\" is 2"));
        return;
    }
    // When the member is absent, the fallback offset points the warning at the entry's key; the
    // opt and icon checks do the same.
    if (info.name.isEmpty())
        report(Severity::Warning, offsets.value(QStringLiteral("name"), keyOffset),
               QStringLiteral("entry ") + path + QStringLiteral(" has no caption"));
    // An opt of the wrong type is reported twice: "1" written as a string draws the type warning
    // above and then, read as 0, this one.
    if (info.opt < OpenGraph || info.opt > StartExternProgram)
        report(Severity::Warning, offsets.value(QStringLiteral("opt"), keyOffset),
               path + QStringLiteral(".opt is ") + QString::number(info.opt)
                   + QStringLiteral(": pressing the button emits nothing (1 opens a display, 2 goes to a "
                                    "navigation node, 3 starts a program)"));
    if (info.icon.isEmpty())
        report(Severity::Warning, offsets.value(QStringLiteral("icon"), keyOffset),
               QStringLiteral("entry ") + path + QStringLiteral(" has no icon"));
    else
        checkImage(path + QStringLiteral(".icon"), info.icon, offsets.value(QStringLiteral("icon")));
}

void ConfigChecker::checkImage(const QString &what, const QString &name, int offset)
{
    // A relative name is resolved against m_imageDir, while an absolute one is kept as it is. The
    // messages show the resulting path, so the reader can see where the file was sought.
    const QString path = m_imageDir.absoluteFilePath(name);
    const QFileInfo info(path);
    if (!info.exists()) {
        report(Severity::Warning, offset, what + QStringLiteral(" ") + quoted(name)
                                              + QStringLiteral(" does not exist (looked for ") + path + QLatin1Char(')'));
        return;
    }
    QImageReader reader(path);
    // A directory exists too, so isFile is needed to rule it out. canRead tests whether a reader
    // accepts the content without decoding the whole picture.
    if (!info.isFile() || !reader.canRead()) {
        report(Severity::Warning, offset, what + QStringLiteral(" ") + quoted(name)
                                              + QStringLiteral(" cannot be read as an image (") + path + QLatin1Char(')'));
    }
}
