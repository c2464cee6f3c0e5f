#pragma once

#include <QDir>
#include <QString>

class JsonMembers;
class QJsonValue;
class QTextStream;

// Reports, with line:column, all that the module would silently default, drop or not find
// in a configuration file.
class ConfigChecker
{
public:
    enum Result { Clean = 0, Warnings = 1, Unreadable = 2 };

    ConfigChecker(const QString &filePath, const QDir &imageDir);

    Result run(QTextStream &out);

private:
    enum class Severity { Error, Warning, Note };

    void report(Severity severity, int offset, const QString &text);
    void checkEntry(const QString &key, int keyOffset, const QJsonValue &value, int valueOffset);
    void checkImage(const QString &what, const QString &name, int offset);
    void checkDuplicates(const QString &path, int objectOffset);

    QString m_filePath;
    QDir m_imageDir;
    QTextStream *m_out = nullptr;
    const JsonMembers *m_source = nullptr;
    int m_warnings = 0;
    int m_entries = 0;
    int m_hidden = 0;
};
