#include "CJsonReader.h"

#include "ButtonInfoSchema.h"
#include "DataDirectory.h"
#include "Logger.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <log4cplus/loggingmacros.h>

CJsonReader::CJsonReader(QObject *parent)
    : QObject(parent)
{
    readJson(DataDirectory::configFilePath());
}

CJsonReader::~CJsonReader() = default;

QMap<QString, ButtonInfo> CJsonReader::getButtonInfoMap() const
{
    return m_buttonInfoMap;
}

QString CJsonReader::getSeparator() const
{
    return m_separator;
}

ButtonInfo CJsonReader::getButtonInfo(const QString &key) const
{
    return m_buttonInfoMap.value(key);
}

void CJsonReader::readJson(const QString &filePath)
{
    QByteArray content;
    QFile file(filePath);
    if (file.open(QIODevice::ReadOnly)) {
        content = file.readAll();
        file.close();
    }

    // A file that cannot be opened reads as empty, which does not parse either: both are
    // reported here, once, with the path tried, since the data directory follows the program.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError) {
        bool ok = false;
        const log4cplus::Logger logger = ovra_public::getLogger(ok);
        if (ok) {
            LOG4CPLUS_ERROR_FMT(logger, "CJsonReader error: %d, string: %s, file: %s", static_cast<int>(error.error),
                                error.errorString().toUtf8().constData(), filePath.toUtf8().constData());
        }
        return;
    }

    const ButtonInfoSchema::Table table = ButtonInfoSchema::toTable(document.object());
    m_separator = table.separator;
    m_buttonInfoMap = table.entries;
}
