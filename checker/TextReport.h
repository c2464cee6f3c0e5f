#pragma once

#include "CheckReport.h"

class QTextStream;

// One line per finding, "FILE:LINE:COL: severity: text" ("FILE: severity: text" for the
// file as a whole), then the file's summary.
class TextReport : public CheckReport
{
public:
    explicit TextReport(QTextStream &out);

    void add(const ConfigChecker &checker) override;

private:
    QTextStream &m_out;
};
