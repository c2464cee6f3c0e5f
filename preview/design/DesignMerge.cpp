/*
 * Compares three texts by entry and member and collects what the design changed as edits to be
 * made on the file's text. The constructor walks the union of the keys and compare() decides for
 * each one; an edit carries the index of the conflict it depends on, or -1. join() runs the edits
 * on a fresh editor in the order collected, so it can be called again with other choices.
 */
#include "DesignMerge.h"

#include "BarModel.h"
#include "ButtonInfoSchema.h"
#include "ConfigEditor.h"

#include <algorithm>

namespace {

// One JSON form serves both for comparing and for writing. It is made from the parsed value, so
// spacing in the file makes no difference.
QByteArray memberJson(const ButtonInfoSchema::Field &field, const ButtonInfo &info)
{
    return field.type == ButtonInfoSchema::FieldType::Text ? ConfigEditor::jsonString(info.*field.text)
                                                           : QByteArray::number(info.*field.number);
}

// Members outside the field table take no part in the comparison.
bool same(const ButtonInfo &a, const ButtonInfo &b)
{
    for (const ButtonInfoSchema::Field &field : ButtonInfoSchema::fields) {
        if (memberJson(field, a) != memberJson(field, b))
            return false;
    }
    return true;
}

const QString removed = QStringLiteral("(removed)");

} // namespace

QByteArray DesignMerge::entryJson(const ButtonInfo &info)
{
    QByteArray members;
    for (const ButtonInfoSchema::Field &field : ButtonInfoSchema::fields)
        members += (members.isEmpty() ? "" : ", ") + ConfigEditor::jsonString(field.member) + ": " + memberJson(field, info);
    return '{' + members + '}';
}

DesignMerge::DesignMerge(const QByteArray &base, const QByteArray &mine, const QByteArray &theirs)
    : m_theirs(theirs)
{
    const BarModel from = BarModel::fromText(base);
    const BarModel ours = BarModel::fromText(mine);
    const BarModel now = BarModel::fromText(theirs);
    // A blank text is an empty bar, as Design takes it.
    const auto object = [](const QByteArray &text, const BarModel &model) {
        return text.trimmed().isEmpty() || (model.parsed() && !model.topIsArray);
    };
    m_joinable = object(base, from) && object(mine, ours) && object(theirs, now);
    if (!m_joinable)
        return;
    QStringList keys;
    for (const BarModel *model : {&from, &ours, &now}) {
        for (auto key = model->entries.keyBegin(); key != model->entries.keyEnd(); ++key)
            keys << *key;
    }
    std::sort(keys.begin(), keys.end());
    // unique() drops equal neighbours only, hence the sort: 1, 2, 1 becomes 1, 1, 2 and then 1, 2.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const QString &key : qAsConst(keys)) {
        const auto find = [&key](const BarModel &model) {
            const auto entry = model.entries.constFind(key);
            return entry == model.entries.cend() ? nullptr : &entry.value();
        };
        compare(key, find(from), find(ours), find(now));
    }
    // With base a and design b, a file that still has a gives a plain change, a file with c gives
    // a conflict, and a file with b needs nothing.
    if (ours.separator != from.separator && ours.separator != now.separator) {
        const QByteArray json = ConfigEditor::jsonString(ours.separator);
        const int at = now.separator == from.separator
            ? -1
            : conflict(QString(), QStringLiteral("separator"), QString::fromUtf8(json),
                       QString::fromUtf8(ConfigEditor::jsonString(now.separator)));
        m_changes.append({at, [json](ConfigEditor &e) { return e.setSeparator(json); }});
    }
}

// The number returned is the place in join()'s list of choices that answers this conflict.
int DesignMerge::conflict(const QString &key, const QString &member, const QString &mine, const QString &theirs)
{
    m_conflicts.append({key, member, mine, theirs});
    return int(m_conflicts.size()) - 1;
}

void DesignMerge::compare(const QString &key, const ButtonInfo *base, const ButtonInfo *mine, const ButtonInfo *theirs)
{
    // The edit holds the key and the JSON by value, since it runs in join(), when the
    // constructor's models are gone.
    const auto add = [key](const ButtonInfo &info) {
        const QByteArray entry = entryJson(info);
        return [key, entry](ConfigEditor &e) { return e.addEntry(key, entry); };
    };
    // Without a base the entry is new in the file and stays; without theirs both sides removed it.
    // Neither needs an edit.
    if (!mine) {
        // Removed in the design: a change made on disk meanwhile is the question.
        if (!base || !theirs)
            return;
        const int at = same(*base, *theirs) ? -1 : conflict(key, QString(), removed, QString::fromUtf8(entryJson(*theirs)));
        m_changes.append({at, [key](ConfigEditor &e) { return e.removeEntry(key); }});
        return;
    }
    if (!theirs) {
        // Added in the design, or changed in it where the file removed the entry.
        if (base && same(*base, *mine))
            return;
        const int at = base ? conflict(key, QString(), QString::fromUtf8(entryJson(*mine)), removed) : -1;
        m_changes.append({at, add(*mine)});
        return;
    }
    if (!base) {
        // Added on both sides: the same entry is one, another is the question.
        if (same(*mine, *theirs))
            return;
        // One conflict stands for the whole entry: its differing members share the index, so they
        // are taken or left together.
        const int at = conflict(key, QString(), QString::fromUtf8(entryJson(*mine)), QString::fromUtf8(entryJson(*theirs)));
        for (const ButtonInfoSchema::Field &field : ButtonInfoSchema::fields) {
            const QByteArray json = memberJson(field, *mine);
            if (json != memberJson(field, *theirs))
                m_changes.append({at, [key, field, json](ConfigEditor &e) { return e.setMember(key, field.member, json); }});
        }
        return;
    }
    // For "opt" with base 1 and design 2, a file with 1 gives a plain change, one with 3 a
    // conflict, and one with 2 nothing.
    for (const ButtonInfoSchema::Field &field : ButtonInfoSchema::fields) {
        const QByteArray was = memberJson(field, *base);
        const QByteArray json = memberJson(field, *mine);
        const QByteArray now = memberJson(field, *theirs);
        if (json == was || json == now)
            continue;
        const int at = now == was ? -1 : conflict(key, field.member, QString::fromUtf8(json), QString::fromUtf8(now));
        m_changes.append({at, [key, field, json](ConfigEditor &e) { return e.setMember(key, field.member, json); }});
    }
}

bool DesignMerge::join(const QVector<bool> &mine, QByteArray *text, QString *error) const
{
    ConfigEditor editor(m_theirs);
    for (const Change &change : m_changes) {
        // value() gives false past the end of the list, so a conflict without an answer keeps the
        // file's side.
        if (change.conflict >= 0 && !mine.value(change.conflict))
            continue;
        if (!change.edit(editor)) {
            *error = editor.error();
            return false;
        }
    }
    *text = editor.text();
    return true;
}
