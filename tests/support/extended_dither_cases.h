// The Audio Unit's 80-bit dither for states already advanced, worked out in
// exact rational arithmetic by tests/core/reference_values.py: the bits of
// the float it gives. For the core's integer form and the reference's own,
// on every target, x87 or not.
#pragma once

#include <cstdint>

namespace kaltro_test {

struct ExtendedDitherCase {
  const char* what;
  double y;
  std::uint32_t advanced;
  std::uint32_t floatBits;
};

inline constexpr ExtendedDitherCase kExtendedDitherCases[] = {
    {"zero, the noise alone", 0x0.0p+0, 1u, 0xb369f1b2u},
    {"zero, no noise", 0x0.0p+0, 2147483647u, 0x00000000u},
    {"-0 plus no noise is +0", -0x0.0p+0, 2147483647u, 0x00000000u},
    {"-0, the largest noise", -0x0.0p+0, 4294967295u, 0x3369f1b2u},
    {"a subnormal double, no noise", 0x0.0000000000001p-1022, 2147483647u, 0x00000000u},
    {"its negative gives -0", -0x0.0000000000001p-1022, 2147483647u, 0x80000000u},
    {"a subnormal double, the least noise", -0x0.0000000000001p-1022, 2147483648u, 0x23e9f1b2u},
    {"a subnormal float", 0x1.16c262777579cp-133, 3000000000u, 0x000116c2u},
    {"the least subnormal float", -0x1.0p-149, 7u, 0x80000001u},
    {"less than half a float ulp of noise", 0x1.8p-1, 2147483646u, 0x3f400000u},
    {"the largest noise, negative", -0x1.8p-1, 4294967295u, 0xbf3fffffu},
    {"noise past the largest float", 0x1.fffffe8p+127, 4294967295u, 0x7f800000u},
    {"noise back under it", 0x1.fffffe8p+127, 1u, 0x7f7ffffeu},
    {"far beyond the floats", 0x1.7e43c8800759cp+996, 12345u, 0x7f800000u},
    {"beyond the floats, negative", -0x1.78287f49c4a1dp+129, 777u, 0xff800000u},
    // The sum rounded to a double is a float midpoint: the tie rule gives
    // what rounding once to a float would not.
    {"a double on a float midpoint", 0x1.040808c526f55p+27, 67634689u, 0x4d020404u},
    {"another", 0x1.9dcca893125fep+54, 2647435461u, 0x5acee654u},
    // Rounding the sum to a double is itself a tie, next to a float midpoint.
    {"a tie to an even double", 0x1.1807f27c0bbd2p+0, 403173442u, 0x3f8c03f8u},
    {"another", 0x1.e6cd43883872fp+36, 3872212397u, 0x51f366a2u},
    // The sum's own rounding to 64 bits decides.
    {"a rounded sum", 0x1.1f6d18610390dp+45, 527242847u, 0x560fb68cu},
    {"another", 0x1.822a46f815ea4p+0, 2183808627u, 0x3fc11524u},
};

}  // namespace kaltro_test
