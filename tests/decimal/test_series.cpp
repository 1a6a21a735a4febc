// The platform hooks of the decimal library: ESC ending a series, keys consumed by it, the
// tone for a bad constant slot, and the constants table itself.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "decimal/decimal.hpp"

namespace {

// Puts a scripted keyboard and a recording tone in place of the library's hooks. Both hooks are
// globals that hold the address of the fixture, so TearDown must empty them before the fixture
// goes away.
class DecimalHooks : public ::testing::Test {
  protected:
    void SetUp() override {
        dec_setup();
        dec_poll_key = [this] {
            // Counted even when no key is waiting, so polls is the number of times the library
            // asked; -1 means no key.
            ++polls;
            if (keys.empty()) return -1;
            int k = keys.front();
            keys.pop_front();
            return k;
        };
        dec_tone = [this](double hz, double seconds) { tones.push_back({hz, seconds}); };
    }
    void TearDown() override {
        dec_poll_key = nullptr;
        dec_tone = nullptr;
        dec_setup();
    }
    std::deque<int> keys;
    int polls = 0;
    std::vector<std::pair<double, double>> tones;
};

// The series asks for a key once per term, after adding it. With 27 as the first key the sum is 1
// + 20 = 21; other keys and -1 are swallowed and the series goes on, so 27 in third place leaves
// 1554.33...
TEST_F(DecimalHooks, EscapeEndsSeriesWithPartialSum) {
    struct Row {
        std::deque<int> keys;
        std::string expected;
    };
    // e^20 after three terms: 1 + 20 + 200 + 1333.3..., cut to 31 characters.
    const Row rows[] = {
        {{27}, "21"},
        {{'a', 'b', 27}, "1554.33333333333333333333333333"},
        {{-1, 13, 27, 27}, "1554.33333333333333333333333333"},
    };
    for (const Row& row : rows) {
        keys = row.keys;
        polls = 0;
        std::string x = "20", r;
        dec_exp(x, r);
        EXPECT_EQ(r, row.expected);
        EXPECT_EQ(dec_precision, 30);
        // In the last row three of four keys are taken: the second 27 stays, which shows that no
        // key is read after the one that ended the series.
        EXPECT_EQ(polls, static_cast<int>(row.keys.size()) - static_cast<int>(keys.size()));
    }
}

// 1.5 is summed as ln(1 + .5). For 3 the series runs in y = (3 - 1) / (3 + 1) = .5, and 2 (.5 +
// .125 / 3) gives 1.08333...
TEST_F(DecimalHooks, EscapeEndsLogarithmSeries) {
    const struct {
        const char* x;
        const char* expected;
    } rows[] = {
        {"1.5", ".375"},                           // .5 - .25/2 after one term
        {"3", "1.08333333333333333333333333333"},  // 2 (y + y^3/3), y = .5
    };
    for (const auto& row : rows) {
        keys = {27};
        std::string x = row.x, r;
        dec_ln(x, r);
        EXPECT_EQ(r, row.expected) << row.x;
        EXPECT_TRUE(keys.empty());
        EXPECT_EQ(dec_precision, 30);
    }
}

TEST_F(DecimalHooks, KeysAreReadOnlyBySeries) {
    keys = {27, 27};
    std::string a = "12.5", b = "3", r;
    dec_div(a, b, r);
    dec_mul(a, b, r);
    dec_sqrt(a, r);
    EXPECT_EQ(polls, 0);
    std::string ten = "10";
    dec_exp(ten, r);  // stored constant not involved: the series runs and reads a key
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(r, "11");
}

// The slots run from 0 to 14, so -1 and 15 lie just outside. Reading (mode 0) and storing (mode 1)
// each sound one tone and leave the value as it was.
TEST_F(DecimalHooks, BadSlotSoundsShortLowTone) {
    for (int slot : {-1, 15, 100}) {
        tones.clear();
        std::string value = "keep";
        dec_const_access(value, slot, 0);
        dec_const_access(value, slot, 1);
        EXPECT_EQ(value, "keep");
        ASSERT_EQ(tones.size(), 2u) << slot;
        EXPECT_EQ(tones[0].first, 60.0);
        EXPECT_NEAR(tones[0].second, 0.055, 0.001);
    }
    EXPECT_EQ(dec_constants[10], "3.14159265358979323846264338327");
}

TEST_F(DecimalHooks, ConstantAccessModes) {
    std::string v = "12.5";
    dec_const_access(v, 3, 1);
    dec_const_access(v, 9, 1);
    std::string out;
    dec_const_access(out, 3, 0);
    EXPECT_EQ(out, "12.5");
    dec_const_access(out, 11, 0);
    EXPECT_EQ(out, "6.28318530717958647692528676654");
    dec_const_access(out, 5, 7);  // unknown mode
    EXPECT_EQ(out, "6.28318530717958647692528676654");
    // Mode 2 empties slots 0 to 9 and leaves the fixed constants above them, here checked on slot
    // 14.
    dec_const_access(out, 0, 2);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(dec_constants[i], "") << i;
    EXPECT_EQ(dec_constants[14], ".693147180559945309417232121458");
    EXPECT_TRUE(tones.empty());
}

// The table starts with 30 digits, too few for precision 40, so the series has to run and its
// result replaces the stored text.
TEST_F(DecimalHooks, ShortConstantIsRecomputedAndStored) {
    const struct {
        int slot;
        const char* x;
        bool use_exp;
        const char* prefix;  // the true value; the series may differ in the last digits
    } rows[] = {
        {12, "1", true, "2.7182818284590452353602874713526624977"},
        {13, "10", false, "2.3025850929940456840179914546843642076"},
        {14, "2", false, ".69314718055994530941723212145817656807"},
    };
    for (const auto& row : rows) {
        dec_setup();
        dec_precision = 40;
        std::string x = row.x, r;
        if (row.use_exp) {
            dec_exp(x, r);
        } else {
            dec_ln(x, r);
        }
        EXPECT_EQ(dec_precision, 40);
        // 40 digits and the point. Only the first 38 characters are compared with the true value.
        EXPECT_EQ(r.size(), 41u);
        EXPECT_EQ(r.substr(0, 38), std::string(row.prefix).substr(0, 38)) << row.x;
        EXPECT_EQ(dec_constants[static_cast<std::size_t>(row.slot)], r);
        // Long enough now: at precision 30 the stored value is only cut.
        dec_precision = 30;
        std::string again;
        x = row.x;
        if (row.use_exp) {
            dec_exp(x, again);
        } else {
            dec_ln(x, again);
        }
        // 30 digits and the point, cut from the stored text without rounding.
        EXPECT_EQ(again, r.substr(0, 31));
    }
}

}  // namespace
