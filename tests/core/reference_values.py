#!/usr/bin/env python3
"""Prints the reference tables of the core tests, worked out apart from the
C++ code: the filter and mapping in Python floats (IEEE doubles), the dither
in exact rational arithmetic with explicit rounding to each precision.

Run it and paste its output over the tables it names when a reference must
be remade (it never needs to be for a change that keeps the sound)."""
import math
import struct
from fractions import Fraction


def round_to(q, bits):
    """q rounded to the nearest binary float with `bits` significant bits
    (ties to even); the values used here are all normal."""
    if q == 0:
        return Fraction(0)
    sign = -1 if q < 0 else 1
    a = abs(q)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    ulp = Fraction(2) ** (e - bits + 1)
    m = a / ulp
    n = math.floor(m)
    rest = m - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return sign * n * ulp


def to_float32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def xorshift(s):
    s ^= (s << 13) & 0xFFFFFFFF
    s ^= s >> 17
    s ^= (s << 5) & 0xFFFFFFFF
    return s


def dither(y, s, extended):
    """Returns (float output, advanced state)."""
    _, e = math.frexp(to_float32(y))
    s = xorshift(s)
    d = Fraction(s) - 2147483647
    scale = Fraction(2) ** (e + 62)
    if extended:
        k = round_to(Fraction("5.5e-36"), 64)
        noise = round_to(round_to(d * k, 64) * scale, 64)
        total = round_to(round_to(Fraction(y) + noise, 64), 53)
    else:
        k = Fraction(5.5e-36)
        noise = round_to(round_to(d * k, 53) * scale, 53)
        total = round_to(Fraction(y) + noise, 53)
    return float(round_to(total, 24)), s


def float_bits(x):
    """The bits of the double x rounded to a float (struct rounds to nearest
    even, to subnormals too), infinite beyond the largest float."""
    try:
        return struct.unpack("<I", struct.pack("<f", x))[0]
    except OverflowError:
        return 0x7F800000 | (0x80000000 if x < 0 else 0)


def extended_noise_to_float(y, advanced, sum_rounding=round_to, last=None):
    """The 80-bit form for an already advanced state, as float bits: the
    exact noise and sum each rounded to 64 bits, the sum then to a double,
    and that to a float. A zero sum is +0: the noise is never -0. The other
    roundings can be given, to find where the true ones decide."""
    bits = float_bits(y)
    _, e = math.frexp(struct.unpack("<f", struct.pack("<I", bits))[0]) if bits & 0x7F800000 != 0x7F800000 else (0, 0)
    d = Fraction(advanced) - 2147483647
    noise = round_to(d * round_to(Fraction("5.5e-36"), 64), 64) * Fraction(2) ** (e + 62)
    exact = Fraction(y) + noise
    if exact == 0:
        return 0
    if last:
        return last(sum_rounding(exact, 64))
    return float_bits(float(round_to(sum_rounding(exact, 64), 53)))


def truncate_to(q, bits):
    """q cut to `bits` significant bits, towards zero."""
    a = abs(q)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    ulp = Fraction(2) ** (e - bits + 1)
    return (1 if q > 0 else -1) * math.floor(a / ulp) * ulp


def round_half_away(q, bits):
    """q rounded to `bits` significant bits, ties away from zero."""
    a = abs(q)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    ulp = Fraction(2) ** (e - bits + 1)
    return (1 if q > 0 else -1) * math.floor(a / ulp + Fraction(1, 2)) * ulp


def tick(c, x, f, r, g):
    low1, low2, low3, band1, band2, band3 = c
    low1 = f * band1 + low1
    low2 = f * band2 + low2
    band1 = (((r * x) - low1) - (r * band1)) * f + band1
    band2 = ((((low1 - math.sin(band3 * 0.5)) * r) - low2) - (r * band2)) * f + band2
    low3 = band2 * f + low3
    band3 = ((((low2 - math.sin(band1 * 0.5)) * r) - low3) - (band3 * r)) * f + band3
    y = (math.sin(band2) + low3) * g
    return [low1, low2, low3, band1, band2, band3], y


def main():
    print("// filter steps from zero: x, f, r, g -> y, then the state after the last step")
    c = [0.0] * 6
    steps = [(0.5, 0.305, 0.25, 2.0), (-0.25, 0.305, 0.25, 2.0), (1.0, 0.9, 0.001, 31.6),
             (0.0, 1.22, 0.5, 1.0), (0.75, 0.1, 1.0, 0.5)]
    for x, f, r, g in steps:
        c, y = tick(c, x, f, r, g)
        print(f"    {{{x!r}, {f!r}, {r!r}, {g!r}, {y.hex()}}},")
    print("    state: " + ", ".join(v.hex() for v in c))

    print("// dither: y, state before -> double form, extended form, state after")
    cases = [(0.0, 1), (0.0, 0xFFFFFFFF), (0.75, 123456789), (-0.75, 123456789), (1.0, 42),
             (-3.0e-3, 0x80000000), (3.4028234663852886e38, 99), (1.0e-40, 5), (0.1, 2463534242)]
    # The two forms part only where the sum lies within an extended ulp of a
    # double midpoint that is itself a float midpoint: aim y at 1 + 2^-24.
    differing = []
    target = Fraction(1) + Fraction(1, 2 ** 24)
    double_ulp = Fraction(1, 2 ** 52)
    s = 1
    while len(differing) < 3:
        s = xorshift(s)
        d = Fraction(xorshift(s)) - 2147483647
        noise_d = round_to(round_to(d * Fraction(5.5e-36), 53) * Fraction(2) ** 63, 53)
        base = (target - noise_d) / double_ulp
        for k in (math.floor(base), math.ceil(base)):
            y = float(k * double_ulp)
            if dither(y, s, False)[0] != dither(y, s, True)[0]:
                differing.append((y, s))
                break
    for y, s in cases + differing:
        a, s_after = dither(y, s, False)
        b, _ = dither(y, s, True)
        print(f"    {{{y.hex()}, {s}u, {to_float32(a).hex()}, {to_float32(b).hex()}, {s_after}u}},")

    print("// 80-bit dither from an advanced state: y, state -> float bits")
    flt_max = 3.4028234663852886e38
    cases = [(0.0, 1), (0.0, 2147483647), (-0.0, 2147483647), (-0.0, 4294967295), (5e-324, 2147483647),
             (-5e-324, 2147483647), (-5e-324, 2147483648), (1.0e-40, 3000000000), (-1.401298464324817e-45, 7),
             (0.75, 2147483646), (-0.75, 4294967295), (flt_max + 2.0 ** 102, 4294967295),
             (flt_max + 2.0 ** 102, 1), (1.0e300, 12345), (-1.0e39, 777)]
    # Where rounding the 80-bit sum to a double lands on a float midpoint, so
    # that the float's tie rule decides, against rounding once to a float;
    # where that rounding to a double is itself a tie; and where the sum's
    # own rounding to 64 bits decides, against cutting it.
    once = lambda total: float_bits(float(round_to(total, 24)))
    away = lambda total: float_bits(float(round_half_away(total, 53)))
    searches = [(None, once), (None, away), (truncate_to, None)]
    s = 1
    for other, last in searches:
        found = 0
        while found < 2:
            s = xorshift(s)
            e = 1 + s % 7 * 9
            midpoint = Fraction(2) ** (e - 1) * (1 + Fraction(2 * (s >> 9) + 1, 2 ** 24))
            d = Fraction(s) - 2147483647
            noise = round_to(d * round_to(Fraction("5.5e-36"), 64), 64) * Fraction(2) ** (e + 62)
            for side in (0, 1, -1):
                y = float(midpoint + side * Fraction(2) ** (e - 55) - noise)
                if extended_noise_to_float(y, s) != extended_noise_to_float(y, s, other or round_to, last):
                    cases.append((y, s))
                    found += 1
                    break
    for y, s in cases:
        print(f"    {{{y.hex()}, {s}u, 0x{extended_noise_to_float(y, s):08x}u}},")


if __name__ == "__main__":
    main()
