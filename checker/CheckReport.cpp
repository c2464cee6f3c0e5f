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
    //: The last line of a check of many paths, as "checked 3 files: 1 error, 2 warnings".
    return tr("checked %1: %2, %3")
        .arg(tr("%n files", nullptr, files), tr("%n errors", nullptr, errors), tr("%n warnings", nullptr, warnings));
}

CheckReport::~CheckReport() = default;

void CheckReport::finish()
{
}
