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


if __name__ == "__main__":
    main()
