#pragma once

#include "CheckReport.h"

class QTextStream;

// For each file, one indented JSON object: the file as given, the result (the exit status),
// the findings, the summary (where the file parsed) and the bar the module builds.
class JsonReport : public CheckReport
{
public:
    explicit JsonReport(QTextStream &out);

    void add(const ConfigChecker &checker) override;

private:
    QTextStream &m_out;
};
