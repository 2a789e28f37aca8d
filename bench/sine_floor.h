// The floor every path is measured against: the C library's sine on the very
// arguments the filter produces for the benchmark input, and nothing else.
#pragma once

#include <vector>

#include "bench_input.h"

namespace kaltro_bench {

// The three sine arguments per sample of one channel, in the order the
// recurrence takes them, for input x at setting s in blocks of blockSize.
std::vector<double> recordSineArguments(const std::vector<float>& x, const Setting& s, int blockSize);

// Sums the sines of all arguments, so none can be left out.
double sumOfSines(const std::vector<double>& arguments);

}  // namespace kaltro_bench
