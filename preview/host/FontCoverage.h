#pragma once

#include <QString>

namespace FontCoverage {

// The characters of text that no installed font can draw, each once, in order; a host
// machine may lack the fonts as well.
QString undrawable(const QString &text);

} // namespace FontCoverage
