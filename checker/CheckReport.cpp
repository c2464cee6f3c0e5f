#include "CheckReport.h"

CheckReport::~CheckReport() = default;

void CheckReport::finish()
{
}
