#pragma once

#include "ButtonInfo.h"

#include <QJsonValue>
#include <QLatin1String>

#include <array>

// The configuration file's vocabulary: member names, their fields and the conversions.
// The reader and the configuration checker both take their rules from here.
namespace ButtonInfoSchema {

template<int N>
constexpr QLatin1String latin1(const char (&text)[N])
{
    return QLatin1String(text, N - 1);
}

// The top-level member that names the separator image; every other one is a button entry.
inline constexpr QLatin1String separatorMember = latin1("separator");

// `used` with this value makes no button.
inline constexpr qint32 hiddenUsed = 2;

enum Action : qint32 {
    OpenGraph = 1,
    GoToNavigationNode = 2,
    StartExternProgram = 3,
};

enum class FieldType { Text, Number };

struct Field
{
    QLatin1String member;
    FieldType type;
    QString ButtonInfo::*text;
    qint32 ButtonInfo::*number;
};

// A button entry's members, in the order they are read.
inline constexpr std::array<Field, 7> fields{{
    {latin1("name"), FieldType::Text, &ButtonInfo::name, nullptr},
    {latin1("used"), FieldType::Number, nullptr, &ButtonInfo::used},
    {latin1("opt"), FieldType::Number, nullptr, &ButtonInfo::opt},
    {latin1("icon"), FieldType::Text, &ButtonInfo::icon, nullptr},
    {latin1("web"), FieldType::Number, nullptr, &ButtonInfo::web},
    {latin1("data"), FieldType::Text, &ButtonInfo::data, nullptr},
    {latin1("webData"), FieldType::Text, &ButtonInfo::webData, nullptr},
}};

// The field a member fills, or null for a member the reader ignores.
const Field *findField(const QString &member);

// Why a value does not convert as written; the field then takes its default.
enum class Mismatch {
    None,
    WrongType,  // not a JSON string (text) or not a JSON number (number)
    Fractional, // a number with a fraction part
    OutOfRange, // a whole number outside the 32-bit signed range
};

Mismatch mismatch(FieldType type, const QJsonValue &value);

// A text field takes a JSON string and is empty for anything else.
QString toText(const QJsonValue &value);

// A number field takes a whole number that fits 32 bits (2.0 counts) and is 0 otherwise.
qint32 toNumber(const QJsonValue &value);

// A button entry from its JSON value; a value that is not an object gives a default entry.
ButtonInfo toButtonInfo(const QJsonValue &entry);

} // namespace ButtonInfoSchema
