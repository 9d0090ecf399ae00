/*
 * Turns a double into fixed-point text by working on its decimal digits instead of with binary
 * arithmetic. Round produces a digit string with an exponent, FormatFixed lays those digits out
 * around the point, and FormatPadded widens the integer form. Non-finite values are turned away
 * before Round, whose parsing expects digits.
 */
#include "game/ui/detail/DecimalFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game::detail {

namespace {

constexpr int kSignificant = 15;

struct Decimal {
    std::string digits;  // most significant first; digit j has place value 10^(exponent - j)
    int exponent = 0;
    bool negative = false;
};

// The value to 15 significant digits, rounded half away from zero to `decimals` fraction digits.
Decimal Round(double num, int decimals) {
    Decimal d;
    d.negative = std::signbit(num);
    const double magnitude = std::fabs(num);
    if (magnitude == 0.0)
        return d;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*e", kSignificant - 1, magnitude);
    // "d.dddddddddddddde+XX"
    d.digits.push_back(buffer[0]);
    d.digits.append(buffer + 2, kSignificant - 1);
    // Skips "d.", the 14 further digits and the "e"; atoi reads the sign itself.
    d.exponent = std::atoi(buffer + kSignificant + 2);

    const int keep = d.exponent + 1 + decimals;  // significant digits left after rounding
    if (keep >= kSignificant)
        return d;
    // Here the value is under a tenth of the last kept place and cannot round up: 0.05 with no
    // decimals has keep -1 and becomes zero. 0.5 has keep 0, goes on and rounds up to 1.
    if (keep < 0) {
        d.digits.clear();
        return d;
    }
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
            d.digits[static_cast<size_t>(i--)] = '0';
        // All nines, or nothing kept: 9.99 to one decimal turns "99" into "00", then into "100"
        // with exponent 1, which reads 10.0.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    return d;
}

char DigitAt(const Decimal& d, int place) {
    // Places outside the kept digits read as 0 on either side: 0.05 has exponent -2, so its tenths
    // place gives j = -1.
    const int j = d.exponent - place;
    return j >= 0 && j < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(j)] : '0';
}

std::string NonFinite(double num) {
    if (std::isnan(num))
        return "NaN";
    return num < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

std::string FormatFixed(double num, int decimals, bool leadingZero) {
    if (!std::isfinite(num))
        return NonFinite(num);
    const Decimal d = Round(num, decimals);
    const bool zero = d.digits.find_first_not_of('0') == std::string::npos;
    std::string out;
    if (d.negative && !zero)
        out.push_back('-');
    if (!zero && d.exponent >= 0) {
        for (int place = d.exponent; place >= 0; --place)
            out.push_back(DigitAt(d, place));
    } else if (leadingZero) {
        out.push_back('0');
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int place = -1; place >= -decimals; --place)
            out.push_back(zero ? '0' : DigitAt(d, place));
    }
    return out;
}

std::string FormatPadded(double num, int minDigits) {
    std::string text = FormatFixed(num, 0, true);
    if (!std::isfinite(num))
        return text;
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    // The zeros go in after the sign, so -5 with three digits gives -005.
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

}  // namespace game::detail
