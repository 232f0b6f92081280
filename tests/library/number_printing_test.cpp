// The process-wide "%f" conversion must print every byte glibc prints. The conversion is only
// ever installed in forked children, so this process's own printing stays glibc's reference.
#include "core/number_printing.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<double> values() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             1.0 / 3,
                             2.0 / 3,
                             123456789.125,
                             1e15,
                             1e15 + 0.5,
                             1e22,
                             1e300,
                             DBL_MAX,
                             -DBL_MAX,
                             DBL_MIN,
                             5e-324, // the smallest denormal
                             2.5e-310,
                             9007199254740993.0,
                             0.999999999,
                             0.9999995, // rounds up into a new digit at six decimals
                             999999.9999995,
                             inf,
                             -inf,
                             std::nan(""),
                             -std::nan("")};
    // Halves and quarters: exact ties at every precision they are cut at.
    for (int k = -20; k <= 20; ++k) v.push_back(k + 0.5);
    for (int k = 0; k < 40; ++k) v.push_back(k / 8.0 + 1.0 / 16);
    // What cairo prints most: multiples of 1/256 (its fixed-point units), in the units of a
    // page of points.
    for (int k = -600; k <= 600; k += 7) v.push_back(k / 256.0);
    for (int k = 0; k < 2000; k += 37) v.push_back(288 * k / 256.0 + 0.00390625);
    // Every scale from 1e-7 to 1e15, and the numbers just beside the powers of ten.
    for (int e = -7; e <= 15; ++e) {
        const double p = std::pow(10.0, e);
        v.insert(v.end(), {p, -p, std::nextafter(p, 0.0), std::nextafter(p, inf), 5 * p / 10});
    }
    // Fractions of few binary places, as cairo's fixed-point numbers are, up to 2^63 and a
    // little past the places and the size a short decimal expansion covers.
    std::mt19937_64 random(18);
    for (int places = 0; places <= 24; ++places)
        for (int i = 0; i < 40; ++i)
            v.push_back(std::ldexp(static_cast<double>(random() >> (i % 2 ? 12 : 40)), -places));
    for (int e = 60; e <= 64; ++e) v.insert(v.end(), {std::ldexp(1.0, e), -std::ldexp(1.5, e)});
    // Any bit pattern, finite or not.
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        v.push_back(d);
    }
    // Uniform values of the size of coordinates, at double precision.
    std::uniform_real_distribution<double> coordinate(-2000, 2000);
    for (int i = 0; i < 3000; ++i) v.push_back(coordinate(random));
    return v;
}

// The formats of one double: the plain ones the conversion takes, and those it leaves to glibc
// (widths, flags, precisions past its buffer, other conversions).
const char* const DOUBLE_FORMATS[] = {
    "%f",    "%.0f", "%.1f", "%.2f", "%.3f",  "%.6f",  "%.17f",  "%.18f", "%.30f", "%.64f",
    "%.65f", "%.f",  "%lf",  "%12f", "%-12f", "%+f",   "% f",    "%#.0f", "%010f", "%'f",
    "%F",    "%e",   "%.3e", "%g",   "%a",    "%5.2f", "<%f>%f", "%.0f%%"};

// Everything printed through one stream kind, with the counts snprintf returns: a line each.
std::string print_all() {
    std::ostringstream out;
    char buffer[1024];
    auto line = [&](int count) { out << count << ' ' << buffer << '\n'; };
    for (const double v : values()) {
        for (const char* format : DOUBLE_FORMATS) {
            if (std::strstr(format, "<"))
                line(std::snprintf(buffer, sizeof buffer, format, v, -v));
            else
                line(std::snprintf(buffer, sizeof buffer, format, v));
        }
        // Precision and width as arguments, a long double, positions, other conversions
        // around it, and a buffer too small for the digits.
        line(std::snprintf(buffer, sizeof buffer, "%.*f", 3, v));
        line(std::snprintf(buffer, sizeof buffer, "%.*f", -1, v));
        line(std::snprintf(buffer, sizeof buffer, "%*f", 14, v));
        line(std::snprintf(buffer, sizeof buffer, "%Lf|%.2Lf", static_cast<long double>(v),
                           static_cast<long double>(v) / 3));
        line(std::snprintf(buffer, sizeof buffer, "%2$.3f|%1$d|%3$s", 7, v, "x"));
        line(std::snprintf(buffer, sizeof buffer, "%d %f %s %c %.2f %lu", -3, v, "word", 'c', v * 2,
                           123456789ul));
        line(std::snprintf(buffer, 6, "%f", v));
        line(std::snprintf(nullptr, 0, "%.4f", v));
    }
    return out.str();
}

// The same through a memory stream and a file, whose buffers work otherwise than snprintf's.
std::string print_to_streams(const std::string& folder) {
    char* memory = nullptr;
    std::size_t size = 0;
    FILE* m = open_memstream(&memory, &size);
    FILE* f = std::fopen((folder + "/printed.txt").c_str(), "w");
    std::string counts;
    for (const double v : values()) {
        counts += std::to_string(std::fprintf(m, "%f;%.3f;\n", v, v)) + ' ';
        counts += std::to_string(std::fprintf(f, "%.18f,\n", v)) + '\n';
    }
    std::fclose(m);
    std::fclose(f);
    std::string all =
        counts + "\n" + std::string(memory, size) + "\n" + test::read_file(folder + "/printed.txt");
    std::free(memory);
    return all;
}

// The first line where two printouts differ, or "" when they are the same.
std::string first_difference(const std::string& expected, const std::string& got) {
    std::istringstream e(expected), g(got);
    std::string a, b;
    for (int n = 1;; ++n) {
        const bool more_e = static_cast<bool>(std::getline(e, a));
        const bool more_g = static_cast<bool>(std::getline(g, b));
        if (!more_e && !more_g) return "";
        if (a != b || more_e != more_g)
            return "line " + std::to_string(n) + ": glibc \"" + a + "\", installed \"" + b + "\"";
    }
}

// What body prints in a child that installed the conversion first.
std::string printed_with_conversion(const test::TempDir& dir,
                                    std::string (*body)(const std::string&)) {
    const std::string path = dir.file("child.txt");
    const int status = test::run_in_child([&] {
        if (!install_fast_number_printing() || !install_fast_number_printing()) return 2;
        test::write_file(path, body(dir.path()));
        return 0;
    });
    EXPECT_EQ(status, 0);
    return test::exists(path) ? test::read_file(path) : std::string();
}

} // namespace

TEST(NumberPrinting, PrintsEveryByteAndCountGlibcPrints) {
    test::TempDir dir;
    const std::string glibc = print_all();
    const std::string installed =
        printed_with_conversion(dir, [](const std::string&) { return print_all(); });
    EXPECT_EQ(first_difference(glibc, installed), "");
    EXPECT_EQ(glibc.size(), installed.size());

    const std::string streams = print_to_streams(dir.path());
    EXPECT_EQ(first_difference(streams, printed_with_conversion(dir, print_to_streams)), "");
}

// In a locale whose decimal point is a comma glibc prints the comma (cairo looks for it to put
// '.' in its place); the conversion leaves such numbers to glibc.
TEST(NumberPrinting, LeavesTheLocalesDecimalPointToGlibc) {
    test::TempDir dir;
    const std::string locales = dir.file("locales");
    if (std::system(("mkdir -p '" + locales + "' && localedef -f UTF-8 -i de_DE '" + locales +
                     "/de_DE.UTF-8' >/dev/null 2>&1")
                        .c_str()) != 0)
        GTEST_SKIP() << "localedef could not make a de_DE locale";
    auto in_german = [&](bool install) {
        const std::string path = dir.file(install ? "installed.txt" : "glibc.txt");
        const int status = test::run_in_child([&] {
            setenv("LOCPATH", locales.c_str(), 1);
            if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return 3;
            if (install && !install_fast_number_printing()) return 2;
            test::write_file(path, print_all());
            return 0;
        });
        EXPECT_EQ(status, 0);
        return test::exists(path) ? test::read_file(path) : std::string();
    };
    const std::string glibc = in_german(false);
    EXPECT_NE(glibc.find("8 1,500000\n"), std::string::npos);
    EXPECT_EQ(first_difference(glibc, in_german(true)), "");
}
