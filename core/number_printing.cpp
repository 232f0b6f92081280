// The plain "%f" of a double through std::to_chars.
#include "core/number_printing.h"

#include <langinfo.h>
#include <printf.h>

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// glibc's answer for "not mine, convert it yourself".
constexpr int LEAVE_TO_GLIBC = -2;
// Enough for the 309 digits of the largest double, its sign and point, and this many decimals;
// a longer precision is glibc's.
constexpr int MOST_DECIMALS = 64;
constexpr int BUFFER = 1 + 309 + 1 + MOST_DECIMALS;

bool plain(const printf_info& info) {
    return !info.is_long_double && !info.is_binary128 && !info.wide && !info.alt && !info.space &&
           !info.left && !info.showsign && !info.group && !info.i18n && !info.extra &&
           info.width == 0 && info.pad == L' ' && info.user == 0 && info.prec <= MOST_DECIMALS;
}

// glibc writes the locale's decimal point, and cairo looks for that one to put '.' in its
// place and trim the zeros after it; the conversion only serves the '.' locales.
bool point_is_full_stop() {
    const char* point = nl_langinfo(RADIXCHAR);
    return point && point[0] == '.' && point[1] == '\0';
}

// The most binary places a fraction may have to be written by write_binary_fraction: its
// exact decimal digits, as many, then fit in 64 bits.
constexpr int MOST_BINARY_PLACES = 19;

// 10^n and 5^n for n up to MOST_BINARY_PLACES.
struct Powers {
    std::uint64_t ten[MOST_BINARY_PLACES + 1], five[MOST_BINARY_PLACES + 1];
    constexpr Powers() : ten(), five() {
        ten[0] = five[0] = 1;
        for (int n = 1; n <= MOST_BINARY_PLACES; ++n) {
            ten[n] = ten[n - 1] * 10;
            five[n] = five[n - 1] * 5;
        }
    }
};
constexpr Powers POWERS;

// Most numbers cairo prints are its fixed-point coordinates, multiples of 1/256: a number of few
// binary places has a short exact decimal expansion, rounded here with integers as glibc rounds
// (to the nearest, a tie to the even digit). Writes it at out and returns the end, or nullptr
// for a number of more places or beyond 2^63 (std::to_chars writes those).
char* write_binary_fraction(double value, int decimals, char* out) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = bits >> 63;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    std::uint64_t whole = 0, fraction = 0; // value = whole + fraction / 2^places
    int places = 0;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        const int exponent = biased - 1075; // value = mantissa * 2^exponent
        if (exponent >= 0) {
            if (exponent > 10) return nullptr;
            whole = mantissa << exponent;
        } else {
            places = -exponent;
            const int zeros = __builtin_ctzll(mantissa);
            if (zeros >= places) {
                whole = mantissa >> places;
                places = 0;
            } else {
                mantissa >>= zeros;
                places -= zeros;
                if (places > MOST_BINARY_PLACES) return nullptr;
                whole = mantissa >> places;
                fraction = mantissa & ((std::uint64_t{1} << places) - 1);
            }
        }
    } else if (mantissa != 0) {
        return nullptr; // a denormal
    }
    // The fraction's exact decimal digits, `places` of them.
    std::uint64_t digits = fraction * POWERS.five[places];
    int digit_count = places;
    if (decimals < places) {
        const std::uint64_t unit = POWERS.ten[places - decimals];
        const std::uint64_t kept = digits / unit, rest = digits % unit;
        const bool odd = decimals > 0 ? (kept & 1) : (whole & 1);
        digits = kept + (rest > unit / 2 || (rest == unit / 2 && odd) ? 1 : 0);
        digit_count = decimals;
        if (digits == POWERS.ten[decimals]) {
            digits = 0;
            ++whole;
        }
    }
    if (negative) *out++ = '-';
    out = std::to_chars(out, out + 20, whole).ptr;
    if (decimals == 0) return out;
    *out++ = '.';
    char* end = out + digit_count;
    for (char* d = end; d > out; digits /= 10) *--d = static_cast<char>('0' + digits % 10);
    std::memset(end, '0', static_cast<std::size_t>(decimals - digit_count));
    return end + (decimals - digit_count);
}

int print_plain_double(FILE* stream, const printf_info* info, const void* const* args) {
    if (!plain(*info)) return LEAVE_TO_GLIBC;
    const double value = *static_cast<const double*>(args[0]);
    // glibc rounds in the current rounding mode; std::to_chars always to the nearest.
    if (!std::isfinite(value) || !point_is_full_stop() || std::fegetround() != FE_TONEAREST)
        return LEAVE_TO_GLIBC;
    char digits[BUFFER];
    const int decimals = info->prec < 0 ? 6 : info->prec;
    char* end = write_binary_fraction(value, decimals, digits);
    if (!end) {
        const std::to_chars_result r =
            std::to_chars(digits, digits + BUFFER, value, std::chars_format::fixed, decimals);
        if (r.ec != std::errc()) return LEAVE_TO_GLIBC;
        end = r.ptr;
    }
    const std::size_t length = static_cast<std::size_t>(end - digits);
    if (std::fwrite(digits, 1, length, stream) != length) return -1;
    return static_cast<int>(length);
}

// The argument a "%f" takes, as glibc's own conversion reads it, so that the conversions left
// to glibc (a long double among them) get their argument as they would without this one.
int plain_double_argument(const printf_info* info, std::size_t n, int* types, int* sizes) {
    if (n > 0) {
        types[0] = PA_DOUBLE | (info->is_long_double ? PA_FLAG_LONG_DOUBLE : 0);
        sizes[0] = info->is_long_double ? sizeof(long double) : sizeof(double);
    }
    return 1;
}

} // namespace

bool install_fast_number_printing() {
    static const bool installed =
        register_printf_specifier('f', print_plain_double, plain_double_argument) == 0;
    return installed;
}
