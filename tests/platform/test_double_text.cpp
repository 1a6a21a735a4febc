// double_text against the standard library it stands in for: libstdc++'s std::to_chars, in
// fixed and in plain form, over families of doubles where a shortest-digits writer goes wrong.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "platform/double_text.hpp"

namespace lumo {
namespace {

// Compares double_text with std::to_chars on many doubles, in fixed and in plain form. Each family
// builds a list of values, some random and some packed around points where rounding is delicate,
// and expect_agreement writes every value both ways and reports differences. Families are test
// parameters, so each one shows up as a test of its own. The random ones use constant seeds, so a
// failure can be repeated.
std::string std_text(double v, DoubleForm form) {
    // Fixed form can be long: the largest double has 309 digits before the point, and the smallest
    // has over 300 zeros after it.
    char buf[1200];
    auto res = form == DoubleForm::fixed
                   ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                   : std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end it returns sets the length.
    return std::string(buf, res.ptr);
}

double from_bits(std::uint64_t bits) {
    double v;
    // Copying the bytes is the defined way to reinterpret them; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Stops at the first few disagreements of a family, so a broken writer reports readably.
void expect_agreement(const std::vector<double>& values) {
    int failures = 0;
    for (double v : values) {
        for (DoubleForm form : {DoubleForm::fixed, DoubleForm::plain}) {
            std::string expected = std_text(v, form);
            std::string got = double_text(v, form);
            if (got == expected) continue;
            // Hexfloat shows the exact value, which a rounded decimal could hide.
            ADD_FAILURE() << std::hexfloat << v << (form == DoubleForm::fixed ? " fixed" : " plain")
                          << ": expected " << expected << ", got " << got;
            // The count runs over both forms together, and the fifth difference ends the family.
            if (++failures == 5) return;
        }
    }
}

// Gives each centre and the closest doubles on both sides, 2 * each_side + 1 values per centre: 40
// a side gives 81. Centres are expected to be positive, since one side steps towards zero and the
// other towards infinity.
std::vector<double> with_neighbours(const std::vector<double>& centres, int each_side) {
    std::vector<double> out;
    for (double c : centres) {
        double below = c, above = c;
        out.push_back(c);
        for (int i = 0; i < each_side; ++i) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, std::numeric_limits<double>::infinity());
            out.push_back(below);
            out.push_back(above);
        }
    }
    return out;
}

struct Family {
    const char* name;
    // A function, so the values are built when the test runs and not while the program starts.
    std::function<std::vector<double>()> values;
};

const Family families[] = {
    {"special values",
     [] {
         double inf = std::numeric_limits<double>::infinity();
         return std::vector<double>{0.0,
                                    -0.0,
                                    inf,
                                    -inf,
                                    std::nan(""),
                                    -std::nan(""),
                                    std::numeric_limits<double>::denorm_min(),
                                    std::numeric_limits<double>::min(),
                                    std::numeric_limits<double>::max(),
                                    -1.0,
                                    1.0};
     }},
    {"random bit patterns",
     [] {
         std::mt19937_64 rng(14);
         std::vector<double> v;
         while (v.size() < 20000) {
             double d = from_bits(rng());
             // Infinities and NaNs are skipped and do not count towards the 20000.
             if (std::isfinite(d)) v.push_back(d);
         }
         return v;
     }},
    {"random values from 1e-7 to 1e25",
     [] {
         std::mt19937_64 rng(1414);
         std::uniform_real_distribution<double> exponent(-7.0, 25.0);
         std::vector<double> v;
         // Drawing the exponent evenly gives each power of ten a like share; drawing the value
         // evenly would put nearly all of them near 1e25.
         for (int i = 0; i < 30000; ++i) v.push_back(std::pow(10.0, exponent(rng)));
         return v;
     }},
    {"whole numbers at and above 2^53",
     [] {
         std::vector<double> centres;
         // At 2^50 doubles are still a quarter apart and from 2^53 on they are whole numbers only,
         // so the range crosses that change.
         for (int e = 50; e <= 80; ++e) centres.push_back(std::ldexp(1.0, e));
         // This is 2^53 + 1, which no double can hold; the literal rounds to 2^53.
         centres.push_back(9007199254740993.0);
         centres.push_back(123456789012345678901234567890.0);
         return with_neighbours(centres, 40);
     }},
    {"powers of ten and their neighbours",
     [] {
         std::vector<double> centres;
         for (int e = -30; e <= 40; ++e) centres.push_back(std::pow(10.0, e));
         return with_neighbours(centres, 20);
     }},
    {"powers of two, where the doubles below are denser",
     [] {
         std::vector<double> centres;
         // Just below a power of two the gap between doubles is half the gap above it, so the
         // range of decimals that read back as the same value is lopsided. The first centre is the
         // smallest positive double, whose lower neighbour is zero.
         for (int e = -1074; e <= 1023; e += 7) centres.push_back(std::ldexp(1.0, e));
         return with_neighbours(centres, 2);
     }},
    {"timer values: thousandths and halves of them",
     [] {
         std::vector<double> v;
         for (int i = 0; i < 10000; ++i) {
             v.push_back(i / 1000.0);
             // Odd multiples of 0.0005, lying midway between thousandths: 0.0005, 0.0015, 0.0025
             // and so on.
             v.push_back((2 * i + 1) / 2000.0);
             v.push_back(i * 0.0005 + 12345.0);
         }
         return v;
     }},
    {"subnormals",
     [] {
         std::mt19937_64 rng(2);
         std::vector<double> v;
         // The mask clears the sign and the exponent bits; a zero exponent makes the value
         // subnormal, or zero if no fraction bit is left.
         for (int i = 0; i < 5000; ++i) v.push_back(from_bits(rng() & 0x000FFFFFFFFFFFFFull));
         return v;
     }},
};

class DoubleTextAgreement : public ::testing::TestWithParam<Family> {};

TEST_P(DoubleTextAgreement, SameTextAsStdToChars) {
    expect_agreement(GetParam().values());
}

INSTANTIATE_TEST_SUITE_P(Families, DoubleTextAgreement, ::testing::ValuesIn(families),
                         [](const auto& family) {
                             std::string name;
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "special values" becomes special_values. Names must still differ
                             // after this.
                             for (const char* c = family.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
}  // namespace lumo
