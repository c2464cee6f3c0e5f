#pragma once

#include <QCoreApplication>

class ConfigChecker;

// What the checks of many paths add up to: the configurations checked, their errors and
// warnings (those of the paths a search could not take too), and the worst result.
struct CheckTotals
{
    Q_DECLARE_TR_FUNCTIONS(CheckTotals)

public:
    int files = 0;
    int errors = 0;
    int warnings = 0;
    int worst = 0; // a ConfigChecker::Result, the exit status

    void add(const ConfigChecker &checker);
    // "checked 3 files: 1 error, 2 warnings"
    QString line() const;
};

// How what checks found is written out: TextReport for a person, JsonReport for pipelines
// and editors, SarifReport for code scanning and review, JUnitReport for CI servers.
class CheckReport
{
public:
    virtual ~CheckReport();
    CheckReport(const CheckReport &) = delete;
    CheckReport &operator=(const CheckReport &) = delete;

    // What one path's check found, in the order of the paths: written at once, or kept for
    // finish().
    virtual void add(const ConfigChecker &checker) = 0;
    // After the last path: writes what was kept. A report that writes each file as it is
    // added has nothing left to write but, of many, their totals.
    virtual void finish();

protected:
    CheckReport() = default;
};
