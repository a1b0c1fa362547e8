// Floating-point std::to_chars/std::from_chars, or, where the standard library lacks them (the libc++
// of the WebAssembly toolchain), a shortest round-trip text through printf and strtod.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace dalawa::rt::detail {

// The shortest text that reads back as the same value, through printf; whole numbers without an
// exponent, as std::to_chars writes them.
template <class T>
std::to_chars_result printfToChars(char* first, char* last, T value) {
    char buf[40];
    int n = 0;
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        n = std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
    } else {
        const int most = std::is_same_v<T, float> ? 9 : 17;
        for (int digits = 1; digits <= most; ++digits) {
            n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
            if (static_cast<T>(std::strtod(buf, nullptr)) == value) break;
        }
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, static_cast<std::size_t>(n));
    return {first + n, std::errc()};
}

// A number read through strtod, with std::from_chars's rules: no leading blanks, no plus sign.
template <class T>
std::from_chars_result strtodFromChars(const char* first, const char* last, T& value) {
    if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first)))
        return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    value = static_cast<T>(d);
    return {first + (end - text.c_str()), std::errc()};
}

template <class T>
std::to_chars_result toChars(char* first, char* last, T value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value);
#else
    if constexpr (std::is_floating_point_v<T>) return printfToChars(first, last, value);
    else return std::to_chars(first, last, value);
#endif
}

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    if constexpr (std::is_floating_point_v<T>) return strtodFromChars(first, last, value);
    else return std::from_chars(first, last, value);
#endif
}

}  // namespace dalawa::rt::detail
