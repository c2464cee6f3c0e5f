/*
 * Turns configuration bytes, or Qt's parse of them, into the buttons a bar shows, walking the
 * entry table in key order and making buttons only up to the limit.
 */
#include "BarModel.h"

#include "ButtonInfoSchema.h"

#include <QJsonDocument>
#include <QJsonObject>

BarModel BarModel::fromText(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        BarModel model;
        model.error = error;
        return model;
    }
    return fromDocument(document);
}

BarModel BarModel::fromDocument(const QJsonDocument &document)
{
    using namespace ButtonInfoSchema;
    BarModel model;
    model.topIsArray = document.isArray();
    model.top = document.object();
    const Table table = toTable(document.object());
    model.separator = table.separator;
    model.entries = table.entries;
    for (auto entry = table.entries.constBegin(); entry != table.entries.constEnd(); ++entry) {
        // Hidden entries are passed over before the limit is tested, so they neither take a place
        // in the bar nor count in cut.
        if (entry->used == hiddenUsed)
            continue;
        if (model.buttons.size() == buttonLimit) {
            ++model.cut;
            continue;
        }
        BarButton button;
        // The size before the append is the index the button is about to get: 0 for the first, 1
        // for the second.
        button.position = int(model.buttons.size());
        button.key = entry.key();
        button.info = entry.value();
        button.signal = QLatin1String(signalName(entry->opt));
        button.payload = entry->opt == GoToNavigationNode ? navigationNode(entry->data) : entry->data;
        model.buttons << button;
    }
    return model;
}

int BarModel::separators() const
{
    return separator.isEmpty() || buttons.isEmpty() ? 0 : int(buttons.size()) - 1;
}
