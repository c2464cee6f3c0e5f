#pragma once

#include <QString>

namespace ReadProblem {

// Why a file that is there cannot be read (a folder, a FIFO, no permission); empty when it
// can be, or is missing. A FIFO is never opened.
QString of(const QString &file);

} // namespace ReadProblem
