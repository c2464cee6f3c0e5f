#include "CheckReport.h"

#include "ConfigChecker.h"

#include <algorithm>

void CheckTotals::add(const ConfigChecker &checker)
{
    if (checker.isConfiguration())
        ++files;
    errors += checker.errors();
    warnings += checker.warnings();
    worst = std::max(worst, int(checker.result()));
}

QString CheckTotals::line() const
{
    const QString fileCount = files == 1 ? tr("1 file") : tr("%1 files").arg(files);
    const QString errorCount = errors == 1 ? tr("1 error") : tr("%1 errors").arg(errors);
    const QString warningCount = warnings == 1 ? tr("1 warning") : tr("%1 warnings").arg(warnings);
    return tr("checked %1: %2, %3").arg(fileCount, errorCount, warningCount);
}

CheckReport::~CheckReport() = default;

void CheckReport::finish()
{
}
