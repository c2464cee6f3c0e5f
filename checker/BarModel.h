#pragma once

#include "ButtonInfo.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMap>
#include <QString>
#include <QVector>

// One button of the bar, as the module builds it and as a press reaches the host.
struct BarButton
{
    int position = 0; // in the bar, and the id in the button group
    QString key;      // the button's object name
    ButtonInfo info;
    QString signal;  // what a press emits; empty when it emits nothing
    QString payload; // the signal's second argument as the host receives it
};

// What a host gets from a configuration file's bytes: the entries the module reads, the
// buttons it builds from them in bar order, and what each press emits.
struct BarModel
{
    static BarModel fromText(const QByteArray &text);
    // The same from Qt's parse of the text, which is what the module reads.
    static BarModel fromDocument(const QJsonDocument &document);

    QJsonParseError error{};
    bool topIsArray = false; // the module then reads no entries
    QString separator;
    QMap<QString, ButtonInfo> entries;
    // The parsed top-level object, for what the table does not keep.
    QJsonObject top;
    QVector<BarButton> buttons;
    // Shown entries beyond the bar's bound, which get no button.
    int cut = 0;

    bool parsed() const { return error.error == QJsonParseError::NoError; }
    // No entries: the module shows its single error button instead of a bar.
    bool errorBar() const { return entries.isEmpty(); }
    // Separator labels stand between neighbouring buttons only.
    int separators() const;
};
