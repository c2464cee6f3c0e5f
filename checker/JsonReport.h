#pragma once

#include "CheckReport.h"

#include <QJsonArray>

class QTextStream;

// Of one file, one indented JSON object: the file as given, the result (the exit status),
// the findings, the summary (where the file parsed) and the bar the module builds. Of many
// paths, one object: "files", an array of such objects in the paths' order (a path a search
// could not take has only file, result and diagnostics), the totals ("summary": files,
// errors, warnings) and the worst result.
class JsonReport : public CheckReport
{
public:
    enum class Paths { One, Many };

    explicit JsonReport(QTextStream &out, Paths paths = Paths::One);

    void add(const ConfigChecker &checker) override;
    void finish() override;

private:
    QTextStream &m_out;
    const Paths m_paths;
    QJsonArray m_files;
    CheckTotals m_totals;
};
