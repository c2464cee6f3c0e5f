#pragma once

#include "JsonMembers.h"

#include <QJsonValue>
#include <QVector>

#include <memory>

class QJsonObject;
class ValueSourcePrivate;
struct BarModel;

// A configuration text's values as the module reads them, and where each stands in the text.
// The top level's values come either each parsed on its own where it stands
// (PieceValueSource) or from Qt's parse of the whole text (WholeValueSource); an entry's
// members are looked up in the entry's value either way.
class ValueSource
{
public:
    using Member = JsonMembers::Member;

    virtual ~ValueSource();
    ValueSource(const ValueSource &) = delete;
    ValueSource &operator=(const ValueSource &) = delete;

    // Where the text's members stand, and their names.
    const JsonMembers &text() const;
    // The name of a member, whether its scan made it or not.
    QString nameOf(const Member &member) const;
    // The value Qt's parse of object gave the copy of member it kept.
    QJsonValue valueIn(const QJsonObject &object, const Member &member) const;
    // Whether Qt, holding qtMembers of an object, keeps every one of members as it stands.
    static bool eachOnce(const QVector<Member> &members, int qtMembers);
    // The bar the module builds from the text, made when first asked for: the check itself
    // needs no table of the entries.
    const BarModel &model() const;

    // Whether the top level is an array, of which the module reads no entries.
    virtual bool topIsArray() const = 0;
    // The top level's members in source order, every copy of a name included.
    virtual QVector<Member> topMembers() const = 0;
    // Whether the top level, of members (as topMembers gives them), gives each name once.
    virtual bool namesOnce(const QVector<Member> &members) const = 0;
    // The value of a top-level member the module keeps.
    virtual QJsonValue topValue(const Member &member) = 0;
    // A top-level copy of a name that the module ignores: it is JSON all the same.
    virtual void ignore(const Member &member) = 0;
    // Whether a value read so far is one Qt does not take: then only a whole parse tells
    // what the text is.
    virtual bool refused() const = 0;

protected:
    explicit ValueSource(const QByteArray &text);
    // Whether two indexes of members say the same of each.
    static bool sameMembers(const QVector<Member> &a, const QVector<Member> &b);

private:
    virtual BarModel makeModel() const = 0;

    std::unique_ptr<ValueSourcePrivate> d;
};
