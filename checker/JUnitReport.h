#pragma once

#include "CheckReport.h"

#include <QString>
#include <QVector>

class QTextStream;

// JUnit XML, as CI servers show test results: a test suite per path, a test case per kind of
// check with a failure for each error of that kind; warnings and notes go to the case's
// system-out, so that it passes with them shown. Of a file that does not parse or cannot be
// read, the checks of its content are skipped. Programs read it: its texts stay as they are in
// every language.
class JUnitReport : public CheckReport
{
public:
    explicit JUnitReport(QTextStream &out);

    void add(const ConfigChecker &checker) override;
    void finish() override;

private:
    struct Case
    {
        QString name;
        QStringList failures; // the messages, "LINE:COL: text"
        QStringList output;
        QString skipped; // why, when it was not checked
    };
    struct Suite
    {
        QString name;
        QVector<Case> cases;
    };

    QTextStream &m_out;
    QVector<Suite> m_suites;
};
