// Floating-point from_chars / to_chars over the C library, for standard libraries that ship only
// the integer forms (Emscripten 3.1's libc++). The text matches the standard functions: shortest
// digits that read back to the same value, fixed or scientific by whichever is shorter.
#pragma once

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

namespace polypod_compat {

// ptr is one past the last character read on success, and equals first when no number was found.
struct FromCharsResult {
    const char* ptr;
    std::errc ec;
};
// ptr is one past the last character written, or last when the text did not fit. No terminating
// zero is added.
struct ToCharsResult {
    char* ptr;
    std::errc ec;
};

namespace detail {

// Compares the range directly, so the result does not depend on the locale and a negative char is
// acceptable input.
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// word must be lowercase letters: setting bit 0x20 folds the input's case but leaves word as it
// is. Input that ends before word does is no match.
inline bool StartsWithNoCase(const char* first, const char* last, const char* word) {
    for (; *word != '\0'; ++word, ++first) {
        if (first == last || (*first | 0x20) != *word)
            return false;
    }
    return true;
}

// Length of the longest prefix the standard's general format accepts: [-]digits[.digits][e[+-]digits],
// inf, infinity, nan, nan(chars). No blanks, no '+', no hex.
inline size_t NumberLength(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-')
        ++p;
    // Tested before "inf", which is its prefix and would otherwise match first and leave "inity"
    // unread.
    if (StartsWithNoCase(p, last, "infinity"))
        return static_cast<size_t>(p + 8 - first);
    if (StartsWithNoCase(p, last, "inf"))
        return static_cast<size_t>(p + 3 - first);
    if (StartsWithNoCase(p, last, "nan")) {
        p += 3;
        const char* q = p;
        if (q != last && *q == '(') {
            ++q;
            while (q != last && (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_'))
                ++q;
            // The bracketed part counts only when it is closed: "nan(ab)" has length 7, but
            // "nan(ab" has length 3.
            if (q != last && *q == ')')
                p = q + 1;
        }
        return static_cast<size_t>(p - first);
    }
    size_t digits = 0;
    while (p != last && IsDigit(*p)) {
        ++p;
        ++digits;
    }
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) {
            ++p;
            ++digits;
        }
    }
    // One digit on either side of the point is enough, so "5." and ".5" pass while "-" and "."
    // give 0.
    if (digits == 0)
        return 0;
    if (p != last && (*p | 0x20) == 'e') {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-'))
            ++q;
        // The exponent is taken only if a digit follows, so "2e+" has length 1 and the "e+" stays
        // unread.
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q))
                ++q;
            p = q;
        }
    }
    return static_cast<size_t>(p - first);
}

// Floats go through strtof because parsing as double and then narrowing would round twice and
// could give a neighbouring value.
template <class T>
T Strto(const char* text, char** end) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, end);
    else
        return std::strtod(text, end);
}

}  // namespace detail

// NumberLength decides what belongs to the number and the C library converts it. value is written
// on success alone.
template <class T>
FromCharsResult FromChars(const char* first, const char* last, T& value) {
    const size_t length = detail::NumberLength(first, last);
    if (length == 0)
        return {first, std::errc::invalid_argument};
    char buffer[512];
    if (length >= sizeof buffer)
        return {first, std::errc::result_out_of_range};
    // The C functions need a terminated string and the input range may not be one. The copy also
    // keeps them from reading past the accepted prefix.
    std::memcpy(buffer, first, length);
    buffer[length] = '\0';
    // strtof and strtod do not reset errno on success, so an old ERANGE would be mistaken for a
    // new one.
    errno = 0;
    char* end = nullptr;
    const T parsed = detail::Strto<T>(buffer, &end);
    // ERANGE can also be set for tiny subnormal results that are still usable, so only overflow to
    // infinity and underflow to zero are refused. A literal "inf" doesn't set it and passes.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
        return {first + length, std::errc::result_out_of_range};
    value = parsed;
    return {first + length, std::errc{}};
}

// Builds the text in a local buffer, so nothing reaches the caller's range unless all of it fits.
template <class T>
ToCharsResult ToChars(char* first, char* last, T value) {
    char text[64];
    size_t n = 0;
    auto put = [&](char c) { text[n++] = c; };
    // signbit rather than a comparison with 0, so negative zero becomes "-0". The code below works
    // on the magnitude.
    if (std::signbit(value))
        put('-');
    if (std::isnan(value) || std::isinf(value)) {
        for (const char* s = std::isnan(value) ? "nan" : "inf"; *s != '\0'; ++s)
            put(*s);
    } else if (value == 0) {
        put('0');
    } else {
        // The fewest significant digits that read back to the same value.
        const T magnitude = std::fabs(value);
        char sci[48];
        const int maxDigits = std::numeric_limits<T>::max_digits10;
        for (int precision = 0; precision < maxDigits; ++precision) {
            // precision counts digits after the point, so one more digit is significant. 0.25
            // fails as "2e-01" and stops at "2.5e-01".
            std::snprintf(sci, sizeof sci, "%.*e", precision, static_cast<double>(magnitude));
            if (detail::Strto<T>(sci, nullptr) == magnitude)
                break;
        }
        char digits[24];
        int count = 0;
        const char* p = sci;
        for (; *p != 'e'; ++p) {
            if (*p != '.')
                digits[count++] = *p;
        }
        while (count > 1 && digits[count - 1] == '0')
            --count;
        // p stands on the 'e', so atoi reads the signed exponent after it: "2.5e-01" gives digits
        // "25" and exponent -1.
        const int exponent = std::atoi(p + 1);

        char fixed[400];
        size_t f = 0;
        if (exponent >= count - 1) {
            // A whole number: the standard writes its exact digits, not the shortest ones padded
            // with zeros (same length, other text).
            f = static_cast<size_t>(
                std::snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(magnitude)));
        } else if (exponent >= 0) {
            // The point goes in after exponent + 1 digits: 1234.5 has digits "12345" and exponent
            // 3, so it lands before index 4.
            for (int i = 0; i < count; ++i) {
                if (i == exponent + 1)
                    fixed[f++] = '.';
                fixed[f++] = digits[i];
            }
        } else {
            fixed[f++] = '0';
            fixed[f++] = '.';
            // Writes -exponent - 1 zeros after the point: 0.0025 has exponent -3 and gets two,
            // then "25".
            for (int i = -1; i > exponent; --i)
                fixed[f++] = '0';
            for (int i = 0; i < count; ++i)
                fixed[f++] = digits[i];
        }
        char scientific[40];
        size_t s = 0;
        scientific[s++] = digits[0];
        if (count > 1) {
            scientific[s++] = '.';
            for (int i = 1; i < count; ++i)
                scientific[s++] = digits[i];
        }
        s +=
            static_cast<size_t>(std::snprintf(scientific + s, sizeof scientific - s, "e%c%02d",
                                              exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent));
        // A tie goes to fixed: 10000 and "1e+04" both take 5 characters, so fixed wins, while
        // 100000 loses to "1e+05".
        const bool useFixed = f <= s;
        const char* chosen = useFixed ? fixed : scientific;
        const size_t length = useFixed ? f : s;
        if (n + length > sizeof text)
            return {last, std::errc::value_too_large};
        std::memcpy(text + n, chosen, length);
        n += length;
    }
    if (static_cast<size_t>(last - first) < n)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc{}};
}

}  // namespace polypod_compat
