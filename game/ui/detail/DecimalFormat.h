// Fixed-point text of a double, rounded half away from zero on its decimal value.
#pragma once

#include <string>

namespace game::detail {

/// num with exactly `decimals` fraction digits. The value is first written with 15 significant
/// digits (as the platform's number formatting does), then rounded half away from zero on those
/// decimal digits, so 2.675 gives "2.68" although the nearest double is below it. With
/// leadingZero false a number below 1 has no digit before the point (".50"). A result of zero has
/// no minus sign; infinities and NaN read "Infinity", "-Infinity", "NaN".
std::string FormatFixed(double num, int decimals, bool leadingZero = true);

/// num rounded to an integer (as above), with at least minDigits digits.
std::string FormatPadded(double num, int minDigits);

}  // namespace game::detail
