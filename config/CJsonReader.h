#pragma once

#include "ButtonInfo.h"

#include <QMap>
#include <QObject>
#include <QString>

// Reads ButtonGroupWidget.json from the data directory's "model" folder once, when it is
// made, and answers questions about it. A file that is missing or does not parse leaves
// it empty and is logged once.
class CJsonReader : public QObject
{
    Q_OBJECT

public:
    explicit CJsonReader(QObject *parent = nullptr);
    ~CJsonReader() override;

    // The entries in key order (UTF-16 code units: "1" < "10" < "2").
    QMap<QString, ButtonInfo> getButtonInfoMap() const;
    QString getSeparator() const;
    // The entry under key, or a default entry; the table never grows.
    ButtonInfo getButtonInfo(const QString &key) const;

private:
    void readJson(const QString &filePath);

    QString m_separator;
    QMap<QString, ButtonInfo> m_buttonInfoMap;
};
