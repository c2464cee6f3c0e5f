#include "CJsonReader.h"

#include "ButtonInfoSchema.h"
#include "DataDirectory.h"
#include "Logger.h"
#include "RegularFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <log4cplus/loggingmacros.h>

namespace {

// The path comes from where the module is installed (a temporary folder's name, say), which
// may hold a line end or a terminal's escape: such characters are shown as \uXXXX, as the
// tools show names, so that the record stays one record of its one form.
QByteArray oneLine(const QString &path)
{
    QString shown;
    for (const QChar c : path) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown.toUtf8();
}

} // namespace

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
    // Only a regular file is read, and no more of it than any real configuration holds: a
    // FIFO would block the host, /dev/zero would never end. Such a file reads as empty, as a
    // missing one does, which does not parse either: all are reported here, once, with the
    // path tried, since the data directory follows the program.
    QByteArray content;
    QString problem;
    if (!RegularFile::read(filePath, &content, &problem, RegularFile::configurationLimit))
        content.clear();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError) {
        bool ok = false;
        const log4cplus::Logger logger = ovra_public::getLogger(ok);
        if (ok) {
            LOG4CPLUS_ERROR_FMT(logger, "CJsonReader error: %d, string: %s, file: %s", static_cast<int>(error.error),
                                error.errorString().toUtf8().constData(), oneLine(filePath).constData());
        }
        return;
    }

    const ButtonInfoSchema::Table table = ButtonInfoSchema::toTable(document.object());
    m_separator = table.separator;
    m_buttonInfoMap = table.entries;
}
