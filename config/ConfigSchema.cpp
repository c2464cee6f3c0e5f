#include "ConfigSchema.h"

#include "ButtonInfoSchema.h"

#include <QJsonArray>

namespace ConfigSchema {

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
