#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

class ConfigEditor;
struct ButtonInfo;

// A design joined, member by member, with what changed in the file since the design began:
// a member only one side changed takes that side's value; one both changed to different
// values is a conflict, and so is an entry removed on one side and changed on the other, or
// added on both with different members. The design's changes are made on the file as it is
// now, so that its text and the rest of what changed there stay.
class DesignMerge
{
public:
    struct Conflict
    {
        QString key;    // the entry's; empty for the separator
        QString member; // empty for the whole entry
        QString mine;   // the value as JSON, "(removed)", or the entry's members
        QString theirs;
    };

    // base: the text the design began from; mine: the design; theirs: the file now.
    DesignMerge(const QByteArray &base, const QByteArray &mine, const QByteArray &theirs);

    // Whether the three texts parse as objects: else nothing can be joined member by member.
    bool joinable() const { return m_joinable; }
    const QVector<Conflict> &conflicts() const { return m_conflicts; }
    const QByteArray &theirs() const { return m_theirs; }
    // The file now with the design's changes made on it, each conflict as chosen (true: the
    // design's value); false with the engine's reason when it refuses one.
    [[nodiscard]] bool join(const QVector<bool> &mine, QByteArray *text, QString *error) const;

    // An entry's members as the engine writes them.
    static QByteArray entryJson(const ButtonInfo &info);

private:
    struct Change
    {
        int conflict = -1; // made only when the design's side is chosen; -1: always made
        std::function<bool(ConfigEditor &)> edit;
    };
    void compare(const QString &key, const ButtonInfo *base, const ButtonInfo *mine, const ButtonInfo *theirs);
    int conflict(const QString &key, const QString &member, const QString &mine, const QString &theirs);

    QByteArray m_theirs;
    bool m_joinable = false;
    QVector<Conflict> m_conflicts;
    QVector<Change> m_changes;
};
