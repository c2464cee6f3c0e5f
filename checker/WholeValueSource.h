#pragma once

#include "ValueSource.h"

class QJsonDocument;
class WholeValueSourcePrivate;

// The values of a text from Qt's parse of the whole of it.
class WholeValueSource : public ValueSource
{
public:
    // parsed: Qt's parse of text; top: the members of its top-level object as
    // JsonMembers::membersAt gives them, or empty to have them found here.
    WholeValueSource(const QByteArray &text, const QJsonDocument &parsed, const QVector<Member> &top);
    ~WholeValueSource() override;

    bool topIsArray() const override;
    QVector<Member> topMembers() const override;
    bool namesOnce(const QVector<Member> &members) const override;
    QJsonValue topValue(const Member &member) override;
    void ignore(const Member &member) override;
    bool refused() const override;

private:
    BarModel makeModel() const override;

    std::unique_ptr<WholeValueSourcePrivate> d;
};
