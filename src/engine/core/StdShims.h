#pragma once

// The browser build's standard library (libc++ 13) predates two C++20/17 pieces we use: the
// <coroutine> header and floating-point from_chars / to_chars. The browser build includes this
// header in every file; elsewhere it only includes the standard headers. Code that needs
// coroutines includes it instead of <coroutine>, which that library does not have.

#include <charconv>

#if defined(__EMSCRIPTEN__) && !__has_include(<coroutine>)
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
using std::experimental::coroutine_traits;
}  // namespace std
#else
#include <coroutine>
#endif

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {
namespace tuko_shims {

// The strict grammar of from_chars: no leading blanks, no '+', no hex prefix; then strto*.
template <class T, class Parse>
from_chars_result ParseFloat(const char* first, const char* last, T& value, Parse parse)
{
    const char* body = first != last && *first == '-' ? first + 1 : first;
    if (body == last || *body == '+' || *body == ' ' || *body == '\t' || *body == '\n' ||
        (last - body >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))) {
        return {first, errc::invalid_argument};
    }
    const string text(first, last);  // strto* wants a terminated string
    char* end = nullptr;
    errno = 0;
    const T parsed = parse(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, errc::result_out_of_range};
    }
    value = parsed;
    return {stop, errc{}};
}

// Shortest text that reads back to the same value, as to_chars gives.
template <class T, class Parse>
to_chars_result FormatFloat(char* first, char* last, T value, int maxDigits, Parse parse)
{
    char buffer[64];
    int length = 0;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        length = snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (parse(buffer, nullptr) == value) {
            break;
        }
    }
    if (length < 0 || length > last - first) {
        return {last, errc::value_too_large};
    }
    memcpy(first, buffer, static_cast<size_t>(length));
    return {first + length, errc{}};
}

}  // namespace tuko_shims

inline from_chars_result from_chars(const char* first, const char* last, float& value)
{
    return tuko_shims::ParseFloat(first, last, value, [](const char* s, char** e) { return strtof(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, double& value)
{
    return tuko_shims::ParseFloat(first, last, value, [](const char* s, char** e) { return strtod(s, e); });
}
inline to_chars_result to_chars(char* first, char* last, float value)
{
    return tuko_shims::FormatFloat(first, last, value, 9, [](const char* s, char** e) { return strtof(s, e); });
}
inline to_chars_result to_chars(char* first, char* last, double value)
{
    return tuko_shims::FormatFloat(first, last, value, 17, [](const char* s, char** e) { return strtod(s, e); });
}

}  // namespace std
#endif
