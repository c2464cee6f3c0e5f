#pragma once

#include <QString>

// text in double quotes, with quotes, backslashes and control characters escaped, so that
// whatever a configuration holds stays on one line of output.
QString quoted(const QString &text);
