#pragma once

#include <cstddef>

// Counts the bytes the process holds on the heap, through malloc and everything built on
// it (operator new, Qt's containers), with the highest value since the last reset.
namespace HeapMeter {

std::size_t live();
std::size_t peak();
void resetPeak();

} // namespace HeapMeter
