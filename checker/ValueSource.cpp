#include "ValueSource.h"

#include "BarModel.h"

#include <QJsonObject>

#include <algorithm>

class ValueSourcePrivate
{
public:
    explicit ValueSourcePrivate(const QByteArray &bytes)
        : text(bytes)
    {
    }

    JsonMembers text;
    mutable std::unique_ptr<BarModel> model;
};

ValueSource::ValueSource(const QByteArray &text)
    : d(std::make_unique<ValueSourcePrivate>(text))
{
}

ValueSource::~ValueSource() = default;

const JsonMembers &ValueSource::text() const
{
    return d->text;
}

QString ValueSource::nameOf(const Member &member) const
{
    return member.name.isNull() ? d->text.name(member) : member.name;
}

QJsonValue ValueSource::valueIn(const QJsonObject &object, const Member &member) const
{
    // The value Qt's parse gave the copy it kept; the text is read again only where Qt kept
    // another copy's key (cut at a raw NUL, an error said already).
    const auto found = member.ascii ? object.constFind(d->text.asciiName(member)) : object.constFind(nameOf(member));
    return found != object.constEnd() ? found.value() : d->text.valueOf(member);
}

bool ValueSource::eachOnce(const QVector<Member> &members, int qtMembers)
{
    // Qt keeps a member for each name: as many as the text holds, written plainly, is each
    // name once. Escaped keys may be one name written two ways, and Qt 5 cuts keys at a NUL.
    return members.size() == qtMembers
        && std::none_of(members.cbegin(), members.cend(), [](const Member &m) { return m.escaped || m.cutAtNul; });
}

const BarModel &ValueSource::model() const
{
    if (!d->model)
        d->model = std::make_unique<BarModel>(makeModel());
    return *d->model;
}

bool ValueSource::sameMembers(const QVector<Member> &a, const QVector<Member> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const Member &x, const Member &y) {
        return x.name == y.name && x.cutAtNul == y.cutAtNul && x.escaped == y.escaped && x.ascii == y.ascii
            && x.keyOffset == y.keyOffset && x.keyEnd == y.keyEnd && x.valueOffset == y.valueOffset
            && x.valueEnd == y.valueEnd;
    });
}
