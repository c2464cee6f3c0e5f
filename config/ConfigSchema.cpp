#include "ConfigSchema.h"

#include "ButtonInfoSchema.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace ConfigSchema {

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("ButtonInfoSchema", text);
}

// The values of their own meaning, for an editor to offer with their meanings, without
// refusing any other whole number: the module takes every one. Each is a "const" of an
// "anyOf" whose last branch is every other value; "examples" lists them too.
void offerChoices(const ButtonInfoSchema::Field &field, QJsonObject *member)
{
    QJsonArray values;
    QJsonArray branches;
    for (std::size_t i = 0; i < field.choiceCount; ++i) {
        const ButtonInfoSchema::Choice &choice = field.choices[i];
        values << choice.value;
        branches << QJsonObject{{QStringLiteral("const"), choice.value},
                                {QStringLiteral("title"), translated(choice.title)},
                                {QStringLiteral("description"), translated(choice.description)}};
    }
    branches << QJsonObject{{QStringLiteral("not"), QJsonObject{{QStringLiteral("enum"), values}}},
                            {QStringLiteral("title"), translated(field.otherTitle)},
                            {QStringLiteral("description"), translated(field.otherChoice)}};
    member->insert(QStringLiteral("examples"), values);
    member->insert(QStringLiteral("anyOf"), branches);
}

} // namespace

QJsonObject document()
{
    using namespace ButtonInfoSchema;
    QJsonObject members;
    for (const Field &field : fields) {
        QJsonObject member{{QStringLiteral("description"), QString::fromUtf8(field.description)}};
        if (field.type == FieldType::Text) {
            member.insert(QStringLiteral("type"), QStringLiteral("string"));
        } else {
            // 2.0 is an integer to JSON Schema as it is to the module.
            member.insert(QStringLiteral("type"), QStringLiteral("integer"));
            member.insert(QStringLiteral("minimum"), numberMinimum);
            member.insert(QStringLiteral("maximum"), numberMaximum);
            if (field.choices)
                offerChoices(field, &member);
        }
        members.insert(field.member, member);
    }
    const QJsonObject entry{
        {QStringLiteral("description"), QStringLiteral("A button; the bar orders its buttons by their keys as text.")},
        {QStringLiteral("type"), QStringLiteral("object")},
        {QStringLiteral("properties"), members},
        {QStringLiteral("additionalProperties"), false}};

    return QJsonObject{
        {QStringLiteral("$schema"), QStringLiteral("https://json-schema.org/draft/2020-12/schema")},
        {QStringLiteral("title"), QStringLiteral("ButtonGroupWidget.json")},
        {QStringLiteral("description"),
         QStringLiteral("The button bar's configuration: \"separator\" names the image between buttons, every other "
                        "member is a button.")},
        {QStringLiteral("type"), QStringLiteral("object")},
        // At least one entry: a file with none, or with only the separator, makes no button.
        {QStringLiteral("minProperties"), 1},
        {QStringLiteral("if"), QJsonObject{{QStringLiteral("required"), QJsonArray{separatorMember}}}},
        {QStringLiteral("then"), QJsonObject{{QStringLiteral("minProperties"), 2}}},
        {QStringLiteral("properties"),
         QJsonObject{{separatorMember,
                      QJsonObject{{QStringLiteral("description"),
                                   QStringLiteral("The image file in back_pixmap shown between neighbouring buttons.")},
                                  {QStringLiteral("type"), QStringLiteral("string")}}}}},
        {QStringLiteral("additionalProperties"), QJsonObject{{QStringLiteral("$ref"), QStringLiteral("#/$defs/entry")}}},
        {QStringLiteral("$defs"), QJsonObject{{QStringLiteral("entry"), entry}}}};
}

} // namespace ConfigSchema
