#pragma once

#include "CheckReport.h"

class QTextStream;

// One line per finding, "FILE:LINE:COL: severity: text" ("FILE: severity: text" for the
// file as a whole), then the file's summary; of many paths, a last line with their totals.
class TextReport : public CheckReport
{
public:
    enum class Paths { One, Many };

    explicit TextReport(QTextStream &out, Paths paths = Paths::One);

    void add(const ConfigChecker &checker) override;
    void finish() override;

private:
    QTextStream &m_out;
    const Paths m_paths;
    CheckTotals m_totals;
};
