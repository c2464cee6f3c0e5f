#pragma once

class ConfigChecker;

// How what checks found is written out: TextReport for a person, JsonReport for pipelines
// and editors.
class CheckReport
{
public:
    virtual ~CheckReport();
    CheckReport(const CheckReport &) = delete;
    CheckReport &operator=(const CheckReport &) = delete;

    // What one file's check found: written at once, or kept for finish().
    virtual void add(const ConfigChecker &checker) = 0;
    // After the last file: writes what was kept. A report that writes each file as it is
    // added has nothing left to write.
    virtual void finish();

protected:
    CheckReport() = default;
};
