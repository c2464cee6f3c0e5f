#pragma once

#include "CheckReport.h"

#include <QDir>
#include <QJsonArray>
#include <QString>

class QTextStream;

// One SARIF 2.1.0 log, as code scanning and review tools read it: a rule for every kind of
// finding, under the kind's id, and a result for every finding, at its file's path relative
// to base (the folder check was started in, as the base id "SRCROOT") and, where it has one,
// at its line and column (counted in code points), or else at its start.
class SarifReport : public CheckReport
{
public:
    struct Tool
    {
        QString name;
        QString version;
        QString informationUri;
    };

    SarifReport(QTextStream &out, const Tool &tool, const QDir &base);

    void add(const ConfigChecker &checker) override;
    void finish() override;

    // A path as a URI reference relative to base: its bytes percent-encoded, so that a name
    // that is not UTF-8 is the one named. A path outside base climbs out of it with "../".
    static QString relativeUri(const QDir &base, const QString &path);

private:
    QTextStream &m_out;
    const Tool m_tool;
    const QDir m_base;
    QJsonArray m_results;
};
