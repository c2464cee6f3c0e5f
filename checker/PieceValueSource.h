#pragma once

#include "ValueSource.h"

class PieceValueSourcePrivate;

// The values of a top-level object of keys in plain ASCII, each parsed on its own where it
// stands, as it is needed. A whole parse holds every entry at once, several times the text's
// size; this gives the same values, and the text is JSON when each value is and the object's
// own punctuation is.
class PieceValueSource : public ValueSource
{
public:
    // The source of text, or null where its form does not allow it (the top level is not an
    // object of such keys, or its punctuation is not JSON's). given: the caller's index of the
    // top level of a text whose punctuation is JSON's, or empty to have it found here; kept,
    // with given, the copy Qt keeps of each of given (JsonMembers::keptCopies), or empty.
    static std::unique_ptr<PieceValueSource> open(const QByteArray &text, const QVector<Member> &given,
                                                  const QVector<int> &kept);
    ~PieceValueSource() override;

    bool topIsArray() const override;
    QVector<Member> topMembers() const override;
    bool namesOnce(const QVector<Member> &members) const override;
    QJsonValue topValue(const Member &member) override;
    void ignore(const Member &member) override;
    bool refused() const override;

private:
    PieceValueSource(const QByteArray &text, const QVector<Member> &members, const QVector<int> &kept);
    BarModel makeModel() const override;

    std::unique_ptr<PieceValueSourcePrivate> d;
};
