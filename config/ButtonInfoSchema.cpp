/*
 * Turns the JSON values of a configuration file into ButtonInfo entries and derives the texts a
 * button shows or speaks from an entry. toTable hands each member but the separator to
 * toButtonInfo, which walks the fields table and fills each field through its member pointer.
 * Numbers pass through mismatch first, so a value it objects to becomes 0. No function keeps state
 * between calls, so their order is free.
 */
#include "ButtonInfoSchema.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ButtonInfoSchema {

const char *signalName(qint32 opt)
{
    switch (opt) {
    case OpenGraph: return "onGraphClicked";
    case GoToNavigationNode: return "onNavigationClicked";
    case StartExternProgram: return "onExternClicked";
    default: return nullptr;
    }
}

QString shownCaption(const QString &name)
{
    if (name.size() <= captionLimit)
        return name;
    // One unit is kept for the ellipsis: 5000 units become 4095 plus the ellipsis, or 4094 plus it
    // when the cut would split a surrogate pair.
    int cut = captionLimit - 1;
    // Never half of a character written as two UTF-16 units.
    if (name.at(cut - 1).isHighSurrogate())
        --cut;
    return name.left(cut) + QChar(0x2026);
}

QChar mnemonicOf(const QString &caption)
{
    // Stopping one short keeps at(i + 1) in range; a lone "&" at the very end marks nothing.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toUpper();
        // Steps over the pair's second "&", so "A&&&B" gives B.
        ++i;
    }
    return QChar();
}

QString navigationNode(const QString &data)
{
    QString node = data;
    node.replace(QStringLiteral("2"), QStringLiteral("0"));
    return node;
}

QString spokenCaption(const QString &caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        // The character after an "&" is taken as it is: "A && &B" reads "A & B", and a trailing
        // "&" is dropped.
        if (caption.at(i) == QLatin1Char('&')) {
            ++i;
            if (i == caption.size())
                break;
        }
        plain += caption.at(i);
    }
    return plain;
}

bool readsBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString spokenName(const QString &key, const ButtonInfo &info)
{
    if (!readsBlank(info.data))
        return info.data;
    QString icon = QFileInfo(info.icon).completeBaseName();
    if (!readsBlank(icon))
        return icon;
    return readsBlank(key) ? QString() : key;
}

const Field *findField(const QString &member)
{
    for (const Field &field : fields) {
        if (member == field.member)
            return &field;
    }
    return nullptr;
}

Mismatch mismatch(FieldType type, const QJsonValue &value)
{
    if (type == FieldType::Text)
        return value.isString() ? Mismatch::None : Mismatch::WrongType;
    if (!value.isDouble())
        return Mismatch::WrongType;
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return Mismatch::OutOfRange;
    // Tested before the range, so 3000000000.5 is Fractional, not OutOfRange.
    if (std::trunc(number) != number)
        return Mismatch::Fractional;
    if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        return Mismatch::OutOfRange;
    return Mismatch::None;
}

QString meantValue(FieldType type, const QJsonValue &value)
{
    if (type == FieldType::Number && value.isString()) {
        // A whole number as it is written, in quotes: a minus at most, and digits.
        const QString text = value.toString();
        const int digits = text.startsWith(QLatin1Char('-')) ? 1 : 0;
        // Ten digits are the length of 2147483647. Signs such as "+5" and spaces, which toInt
        // would take, are refused here; 2147483648 passes here but fails in toInt.
        const bool written = text.size() > digits && text.size() <= digits + 10
            && std::all_of(text.cbegin() + digits, text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        bool fits = false;
        const qint32 number = written ? text.toInt(&fits) : 0;
        // Printed from the number, so "007" gives 7.
        return fits ? QString::number(number) : QString();
    }
    if (type == FieldType::Text && value.isDouble()) {
        // A JSON document holds an array or object, so the number is wrapped and the brackets cut
        // off: [5] gives "5".
        const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return QLatin1Char('"') + QString::fromUtf8(array.mid(1, array.size() - 2)) + QLatin1Char('"');
    }
    return QString();
}

QString toText(const QJsonValue &value)
{
    return value.toString();
}

qint32 toNumber(const QJsonValue &value)
{
    // Must precede the cast, which is undefined for a double outside the qint32 range.
    if (mismatch(FieldType::Number, value) != Mismatch::None)
        return 0;
    return static_cast<qint32>(value.toDouble());
}

ButtonInfo toButtonInfo(const QJsonValue &entry)
{
    const QJsonObject object = entry.toObject();
    ButtonInfo info;
    for (const Field &field : fields) {
        // An absent member gives an undefined value, which converts to an empty text or 0.
        const QJsonValue value = object.value(field.member);
        if (field.type == FieldType::Text)
            info.*field.text = toText(value);
        else
            info.*field.number = toNumber(value);
    }
    return info;
}

Table toTable(const QJsonObject &top)
{
    Table table;
    for (auto member = top.constBegin(); member != top.constEnd(); ++member) {
        if (member.key() == separatorMember)
            table.separator = toText(member.value());
        else
            table.entries.insert(member.key(), toButtonInfo(member.value()));
    }
    return table;
}

} // namespace ButtonInfoSchema
