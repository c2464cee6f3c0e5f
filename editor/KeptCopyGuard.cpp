#include "KeptCopyGuard.h"

#include "ConfigText.h"
#include "JsonMembers.h"
#include "Quoted.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <utility>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
namespace {

bool repeats(const QVector<int> &kept)
{
    for (int i = 0; i < kept.size(); ++i) {
        if (kept.at(i) != i)
            return true;
    }
    return false;
}

// The text as it is, where an edit of entry (or of the top level) could make Qt 5 keep
// another copy of a key; a null text where it cannot.
QByteArray textToRestore(ConfigText &text, const std::optional<QString> &entry)
{
    // No edit makes a copy of a key: where the text has none, Qt 5 cannot come to keep
    // another one, and the text need not be kept (a copy of it would cost a copy of the
    // whole text when the edit detaches it).
    const QVector<JsonMembers::Member> &members = text.topMembers();
    const QVector<int> &kept = text.keptCopies();
    if (repeats(kept))
        return text.text();
    const auto named = std::find_if(members.cbegin(), members.cend(), [&](const JsonMembers::Member &m) { return entry && m.name == *entry; });
    if (named != members.cend()
        && repeats(JsonMembers::keptCopies(JsonMembers(text.text()).membersAt(members.at(kept.at(int(named - members.cbegin()))).valueOffset))))
        return text.text();
    return QByteArray();
}

} // namespace
#endif

KeptCopyGuard::KeptCopyGuard(ConfigText &text, Intent intent)
    : m_text(text)
    , m_intent(std::move(intent))
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    m_before = textToRestore(m_text, m_intent.entry);
#endif
}

bool KeptCopyGuard::holds(QString *error)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    if (m_before.isNull())
        return true;
    // Whatever the edit does not mean to change reads as it did. The key that changed may be
    // the empty one: none is told apart from it.
    using Changed = std::optional<QString>;
    const auto changedIn = [](const QJsonObject &was, const QJsonObject &now, const QStringList &skip) -> Changed {
        for (auto m = was.constBegin(); m != was.constEnd(); ++m) {
            if (!skip.contains(m.key()) && now.value(m.key()) != m.value())
                return m.key();
        }
        return std::nullopt;
    };
    const std::optional<QString> &entry = m_intent.entry;
    const QJsonObject was = QJsonDocument::fromJson(m_before).object();
    const QJsonObject now = QJsonDocument::fromJson(m_text.text()).object();
    Changed changed = changedIn(was, now, entry ? m_intent.touched + QStringList{*entry} : m_intent.touched);
    if (!changed && entry)
        changed = changedIn(was.value(*entry).toObject(), now.value(*entry).toObject(), {m_intent.member});
    for (const auto &move : qAsConst(m_intent.moved)) {
        if (!changed && now.value(move.first) != was.value(move.second))
            changed = move.second;
    }
    if (!changed)
        return true;
    m_text.restore(m_before);
    *error = QStringLiteral("this edit would change which copy of %1 the module reads: the module's Qt sorts more "
                            "than 16 members in an order that keeps any one of a key's copies; remove the copies "
                            "it ignores first (check names them)")
                 .arg(quoted(*changed));
    return false;
#else
    Q_UNUSED(error)
    return true;
#endif
}
