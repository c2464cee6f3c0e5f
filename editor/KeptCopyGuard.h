#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class ConfigText;

// Qt 5 sorts an object of more than 16 members with an unstable sort, so that a change of
// its keys can change which copy of another key given twice it keeps: the module would then
// read a member the edit did not touch otherwise than before. Such an edit is undone and
// refused. Qt 6 keeps the last copy of a key whatever the order; there the guard does nothing.
//
// An edit takes the guard before it changes the text and asks it after.
class KeptCopyGuard
{
public:
    // What an edit means to change; anything else must read as it did.
    struct Intent
    {
        QStringList touched; // the top-level keys it changes
        // For a key it gives to another entry, that entry's old key: {new, old}.
        QVector<QPair<QString, QString>> moved;
        // The entry of which it changes one member, and that member (the empty key is a key).
        std::optional<QString> entry;
        QString member;
    };

    // Keeps the text as it is where the edit could make Qt 5 keep another copy of a key.
    KeptCopyGuard(ConfigText &text, Intent intent);

    // Whether everything the edit did not mean to change reads as it did; if not, the text
    // is put back as it was and error names the key that would have changed.
    [[nodiscard]] bool holds(QString *error);

private:
    ConfigText &m_text;
    Intent m_intent;
    // Null where no other copy can come to be kept.
    QByteArray m_before;
};
