// The plain "%f" of a double through std::to_chars.
#include "core/number_printing.h"

#include <langinfo.h>
#include <printf.h>

#include <charconv>
#include <cmath>
#include <cstdio>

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

int print_plain_double(FILE* stream, const printf_info* info, const void* const* args) {
    if (!plain(*info)) return LEAVE_TO_GLIBC;
    const double value = *static_cast<const double*>(args[0]);
    if (!std::isfinite(value) || !point_is_full_stop()) return LEAVE_TO_GLIBC;
    char digits[BUFFER];
    const int decimals = info->prec < 0 ? 6 : info->prec;
    const std::to_chars_result r =
        std::to_chars(digits, digits + BUFFER, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return LEAVE_TO_GLIBC;
    const std::size_t length = static_cast<std::size_t>(r.ptr - digits);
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
