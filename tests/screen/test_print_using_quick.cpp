// The quick integer path of print_using against the digit-by-digit path it must agree with,
// byte for byte: values next to rounding halves, at the edges of the field and of the quick
// range, and a seeded sweep of random values of every size the timer meets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "screen/print_using.hpp"
#include "screen/screen.hpp"
#include "screen_fixture.hpp"

namespace lumo::testing {
namespace {

struct Field {
    int before, after;
};
const std::vector<Field> fields = {{10, 3}, {3, 0}, {0, 0}, {1, 1}, {5, 2}, {2, 6}, {16, 15}};

void expect_same(double value, int before, int after) {
    std::string exact = print_using_exact(value, before, after);
    ASSERT_EQ(print_using(value, before, after), exact)
        << "value " << std::hexfloat << value << std::defaultfloat << " (" << value << ") before "
        << before << " after " << after;
    char text[8];  // the snprintf rule: cut to the room, the whole length said
    std::size_t length = print_using_into(text, sizeof text, value, before, after);
    ASSERT_EQ(length, exact.size());
    ASSERT_EQ(std::string(text, std::min(length, sizeof text)), exact.substr(0, sizeof text));
}

// Each value with its neighbours a few ulps away on both sides.
void expect_same_around(double value, int before, int after) {
    double below = value, above = value;
    for (int i = 0; i < 4; ++i) {
        below = std::nextafter(below, -INFINITY);
        above = std::nextafter(above, INFINITY);
        expect_same(below, before, after);
        expect_same(above, before, after);
    }
    expect_same(value, before, after);
}

TEST(PrintUsingQuick, AgreesNextToHalvesAndEdges) {
    const std::vector<double> values = {0,
                                        -0.0,
                                        0.5,
                                        1.5,
                                        2.5,
                                        0.0005,
                                        1.0005,
                                        0.9995,
                                        2.0005,
                                        1.2345,
                                        8.0085,
                                        0.0015,
                                        0.0025,
                                        1.0000005,
                                        0.125,
                                        0.375,
                                        999.5,
                                        99.95,
                                        9.995,
                                        0.995,
                                        0.045,
                                        0.055,
                                        1.005,
                                        4.35,
                                        -0.0005,
                                        -0.0004,
                                        -2.3455,
                                        -12.5,
                                        1e-300,
                                        5e-324,
                                        -5e-324,
                                        1e-16,
                                        1e10,
                                        1e15,
                                        4.5e12,
                                        9007199254740991.0,
                                        4503599627370495.5,
                                        4503599627370496.0,
                                        1e20,
                                        1.7976931348623157e308,
                                        9999999999.9994,
                                        9999999999.9995,
                                        9999999999.9996,
                                        123456789012.0,
                                        -1234567890.0,
                                        0.1 + 0.2,
                                        1.0 / 3,
                                        2.0 / 3,
                                        12345.6785,
                                        65535.5};
    for (double v : values)
        for (const Field& f : fields) expect_same_around(v, f.before, f.after);
}

TEST(PrintUsingQuick, AgreesOnNumbersWithFewDecimals) {
    // Decimal texts a timer adds up to: k / 10^n, their halves and their neighbours.
    for (int n = 1; n <= 6; ++n) {
        double scale = std::pow(10.0, n);
        for (int k = 0; k < 3000; k += 7) {
            expect_same_around(k / scale, 10, 3);
            expect_same_around((k + 0.5) / scale, 10, n - 1);
        }
    }
}

TEST(PrintUsingQuick, AgreesOnASeededRandomSweep) {
    std::mt19937_64 random(20261220);
    std::uniform_real_distribution<double> exponent(-12, 17);
    std::uniform_int_distribution<int> sign(0, 1), pick(0, static_cast<int>(fields.size()) - 1);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 200000; ++i) {
        double value = std::pow(10.0, exponent(random)) * (sign(random) ? -1 : 1);
        const Field& f = fields[static_cast<std::size_t>(pick(random))];
        expect_same(value, f.before, f.after);
        // A value of few decimals, as a sum of operation times is.
        double few = static_cast<double>(bits(random) % 100000000) / 10000.0;
        expect_same(few, 10, 3);
    }
}

TEST(PrintUsingQuick, NotNumbersAndOddFieldsTakeTheExactPath) {
    for (double v : {double{NAN}, double{INFINITY}, -double{INFINITY}, 2.5, -2.5})
        for (Field f : {Field{-1, 2}, Field{3, -1}, Field{2, 20}, Field{80, 3}})
            expect_same(v, f.before, f.after);
}

// The timer as locate and print would draw its text: the same cells, colours and print
// position, also for a text that reaches the end of the row.
struct TimerText {
    double value;
    const char* text = nullptr;  // after "Timer "; none: print_using_exact's
};
void PrintTo(const TimerText& t, std::ostream* os) {
    *os << t.value;
}

class TimerDrawing : public ScreenTest, public ::testing::WithParamInterface<TimerText> {};

TEST_P(TimerDrawing, LeavesTheScreenAsPrintWould) {
    const TimerText& t = GetParam();
    fill_pattern();
    HeadlessPlatform reference;
    reference.video = pf.video;
    reference.color(15, 3);
    reference.locate(25, 60);
    reference.print("Timer " + (t.text ? std::string(t.text) : print_using_exact(t.value, 10, 3)));
    reference.color(7, 0);
    m.run_timer = t.value;
    show_run_timer(m);
    EXPECT_EQ(pf.video, reference.video);
    EXPECT_EQ(pf.print_row, reference.print_row);
    EXPECT_EQ(pf.print_col, reference.print_col);
    EXPECT_EQ(pf.fg, 7);
    EXPECT_EQ(pf.bg, 0);
}

// Texts wider than the row lose decimals, then take the exponent form.
INSTANTIATE_TEST_SUITE_P(Values, TimerDrawing,
                         ::testing::Values(TimerText{0.0}, TimerText{12.3456}, TimerText{-0.0004},
                                           TimerText{9999999999.9994},
                                           TimerText{99999999999.0, "%99999999999.00"},
                                           TimerText{1e20, "%1.00000000E+20"},
                                           TimerText{-1e300, "%-1.000000E+300"},
                                           TimerText{double{NAN}}));

}  // namespace
}  // namespace lumo::testing
