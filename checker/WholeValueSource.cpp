/*
 * Serves the top level's values from a document Qt has already parsed, and uses the text itself
 * for where the members stand. The whole parse is finished before an object of this class exists,
 * so ignoring a copy takes no work and no value is refused later.
 */
#include "WholeValueSource.h"

#include "BarModel.h"

#include <QJsonDocument>
#include <QJsonObject>

class WholeValueSourcePrivate
{
public:
    QJsonDocument parsed;
    QJsonObject top;
    QVector<JsonMembers::Member> given;
};

WholeValueSource::WholeValueSource(const QByteArray &text, const QJsonDocument &parsed, const QVector<Member> &top)
    : ValueSource(text)
    , d(std::make_unique<WholeValueSourcePrivate>())
{
    Q_ASSERT_X(top.isEmpty() || sameMembers(top, this->text().membersAt(this->text().topOffset())), "ConfigChecker::check",
               "the index given is not the text's");
    d->parsed = parsed;
    // object() is empty when the top level is an array, so the member count and lookups then start
    // from nothing.
    d->top = parsed.object();
    d->given = top;
}

WholeValueSource::~WholeValueSource() = default;

bool WholeValueSource::topIsArray() const
{
    return d->parsed.isArray();
}

QVector<JsonMembers::Member> WholeValueSource::topMembers() const
{
    QVector<Member> members = d->given;
    // An empty index stands for none given, and the text is then scanned on each call.
    if (members.isEmpty())
        text().spansAt(text().topOffset(), &members);
    return members;
}

bool WholeValueSource::namesOnce(const QVector<Member> &members) const
{
    // Three members in the text against two in Qt's object means that a name is repeated.
    return eachOnce(members, int(d->top.size()));
}

QJsonValue WholeValueSource::topValue(const Member &member)
{
    return valueIn(d->top, member);
}

void WholeValueSource::ignore(const Member &)
{
    // Qt's parse of the whole text has taken every copy.
}

bool WholeValueSource::refused() const
{
    return false;
}

BarModel WholeValueSource::makeModel() const
{
    return BarModel::fromDocument(d->parsed);
}
