// Sample rates no host runs at, which every form refuses in its
// interface's way and after which the effect keeps the rate it had.
#pragma once

#include <limits>

namespace kaltro_test {

inline constexpr double kRefusedSampleRates[] = {
    0.0, -0.0, -44100.0, -std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
};

}  // namespace kaltro_test
