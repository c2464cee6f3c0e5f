/*
 * Reads a top-level object one member at a time, parsing each value from its own place in the text
 * instead of holding a document of the whole. open() is the way in and gives null when the text
 * does not suit. Kept values and ignored copies both go through topValue(), which gathers failures
 * in one flag, so refused() speaks for the whole text only once each member has been read or
 * ignored.
 */
#include "PieceValueSource.h"

#include "BarModel.h"

#include <algorithm>

class PieceValueSourcePrivate
{
public:
    QByteArray text;
    QVector<JsonMembers::Member> members;
    // The copy Qt keeps of each of members, where a caller gave them; else empty.
    QVector<int> kept;
    bool refused = false;
};

std::unique_ptr<PieceValueSource> PieceValueSource::open(const QByteArray &text, const QVector<Member> &given,
                                                         const QVector<int> &kept)
{
    const JsonMembers scan(text);
    QVector<Member> members = given;
    if (members.isEmpty()) {
        bool wellFormed = false;
        const int end = scan.spansAt(scan.topOffset(), &members, &wellFormed);
        // What follows the object must be blank too, since a whole parse would refuse anything
        // else there.
        if (!wellFormed || !scan.blankFrom(end))
            return nullptr;
    } else {
        // The caller's index of a text whose punctuation is JSON's, as the edit command's.
        Q_ASSERT_X(sameMembers(given, scan.membersAt(scan.topOffset())), "ConfigChecker::check",
                   "the index given is not the text's");
        Q_ASSERT_X(kept.isEmpty() || kept == JsonMembers::keptCopies(scan.membersAt(scan.topOffset())),
                   "ConfigChecker::check", "the copies given are not the ones Qt keeps");
    }
    if (!std::all_of(members.cbegin(), members.cend(), [](const Member &m) { return m.ascii; }))
        return nullptr;
    // kept holds positions in given, so it means nothing beside an index found here and is
    // dropped.
    return std::unique_ptr<PieceValueSource>(new PieceValueSource(text, members, given.isEmpty() ? QVector<int>() : kept));
}

PieceValueSource::PieceValueSource(const QByteArray &text, const QVector<Member> &members, const QVector<int> &kept)
    : ValueSource(text)
    , d(std::make_unique<PieceValueSourcePrivate>())
{
    d->text = text;
    d->members = members;
    d->kept = kept;
}

PieceValueSource::~PieceValueSource() = default;

bool PieceValueSource::topIsArray() const
{
    return false;
}

QVector<JsonMembers::Member> PieceValueSource::topMembers() const
{
    return d->members;
}

bool PieceValueSource::namesOnce(const QVector<Member> &members) const
{
    // Of keys in plain ASCII a caller's copies Qt keeps say so without a table of the names.
    if (d->kept.size() != members.size())
        return !text().repeatsAName(members);
    // An entry that differs from its own position gives way to another copy: 0, 1, 2 is three
    // names once each, while in 2, 1, 2 member 0 is repeated by member 2.
    for (int i = 0; i < d->kept.size(); ++i) {
        if (d->kept.at(i) != i)
            return false;
    }
    return true;
}

QJsonValue PieceValueSource::topValue(const Member &member)
{
    bool parses = false;
    QJsonValue value = text().parsedValue(member, &parses);
    // Once set, the flag stays set: a later value that parses must not hide an earlier one that
    // did not.
    d->refused = d->refused || !parses;
    return value;
}

void PieceValueSource::ignore(const Member &member)
{
    (void)topValue(member);
}

bool PieceValueSource::refused() const
{
    return d->refused;
}

BarModel PieceValueSource::makeModel() const
{
    return BarModel::fromText(d->text);
}
