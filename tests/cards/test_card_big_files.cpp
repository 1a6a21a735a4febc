// Cards that are no cards: huge, binary, with NUL bytes, CR-only line ends, a line of half a
// megabyte. Each is read by the reading rules within bounded memory (at most 127 lines of at
// most 4 KiB are taken from a card file), and a file of more than 1 MiB is refused unread.
#include <fstream>
#include <functional>
#include <random>

#include "card_fixture.hpp"
#include "cards/cards.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

constexpr std::size_t megabyte = 1024 * 1024;
constexpr std::size_t card_line_limit = 4096;
constexpr std::size_t card_file_limit = megabyte;

// A value of /proc/self/status in KiB ("VmRSS", "VmHWM").
long status_kib(const std::string& field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

// How far the peak of resident memory rose above the memory in use while body ran, in KiB;
// -1 when the peak cannot be reset.
long peak_growth_kib(const std::function<void()>& body) {
    if (!std::ofstream("/proc/self/clear_refs").write("5", 1)) return -1;
    long before = status_kib("VmRSS");
    body();
    return status_kib("VmHWM") - before;
}

// Writes a file of `size` bytes made by repeating `unit`, a megabyte at a time (the test's own
// memory stays small, so that only the reading is measured).
void put_repeated(const std::string& name, const std::string& unit, std::size_t size) {
    std::string block;
    while (block.size() < megabyte) block += unit;
    std::ofstream out(name, std::ios::binary);
    for (std::size_t done = 0; done < size; done += block.size())
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - done)));
}

// One megabyte of random bytes, repeated.
void put_random(const std::string& name, std::size_t size) {
    std::mt19937 random(20261220);
    std::string block(megabyte, '\0');
    for (char& c : block) c = static_cast<char>(random());
    put_repeated(name, block, size);
}

class BigCard : public CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        set_switches("OFF", "OFF");
        put_steps(1, numbered_steps(120));
        m.highest_step = 120;
        for (auto& r : m.reg) r = "7";
    }
    // Reads card 1 and checks the memory that took; every step is within the line limit.
    void read_within_bounds() {
        long growth = peak_growth_kib([&] { EXPECT_TRUE(read_card(m, 1)); });
        ASSERT_GE(growth, 0) << "the peak of resident memory cannot be reset here";
        EXPECT_LT(growth, 16 * 1024) << "KiB held while reading the card";
        for (const std::string& step : m.steps) EXPECT_LE(step.size(), card_line_limit);
    }
};

TEST_F(BigCard, AMegabyteOfStepsTakesWhatACardHolds) {
    put_repeated("schede/lumocard.001", "A+\r\n", card_file_limit);
    read_within_bounds();
    EXPECT_EQ(steps(1, 120), std::vector<std::string>(120, "A+"));
    EXPECT_EQ(m.highest_step, 120);
    EXPECT_FALSE(m.long_program) << "the 121st line A+ is a short marker";
    EXPECT_EQ(m.reg[reg_d_split], "7") << "every register is occupied at 120 steps";
}

TEST_F(BigCard, OneLineOfAMegabyteIsOneStepCutAtTheLineLimit) {
    put_repeated("schede/lumocard.001", "x", card_file_limit);
    read_within_bounds();
    EXPECT_EQ(m.steps[1], std::string(card_line_limit, 'x'));
    EXPECT_EQ(m.highest_step, 1);
    EXPECT_EQ(steps(2, 120), std::vector<std::string>(119, ""));
    EXPECT_EQ(m.reg[reg_d], "7") << "the file ended before any register";
}

TEST_F(BigCard, ALineOfHalfAMegabyteIsSkippedToItsEndAndTheCardGoesOn) {
    put_file("schede/lumocard.001", "A+\r\n" + std::string(megabyte / 2, 'y') +
                                        "\r\nS\r\n#0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    read_within_bounds();
    EXPECT_EQ(steps(1, 3),
              (std::vector<std::string>{"A+", std::string(card_line_limit, 'y'), "S"}));
    EXPECT_EQ(m.highest_step, 3);
    EXPECT_EQ(m.reg[reg_d_split], "1");
    EXPECT_EQ(m.reg[reg_f], "6");
}

TEST_F(BigCard, AMegabyteOfRandomBytes) {
    put_random("schede/lumocard.001", card_file_limit);
    read_within_bounds();
    EXPECT_GE(m.highest_step, 0);
    EXPECT_LE(m.highest_step, 120);
    EXPECT_EQ(m.step_pointer, 1);
}

// A file far larger than a card (a sound one has under 1 KiB) is refused before anything of it
// is read, with the bound in the fault, and the machine keeps what it had: even 20 GiB without
// a line end cost no time.
TEST_F(BigCard, AFileOverAMegabyteIsRefusedUnread) {
    for (std::uintmax_t size : {std::uintmax_t{card_file_limit + 1}, std::uintmax_t{20} << 30}) {
        SCOPED_TRACE(size);
        put_sparse_file("schede/lumocard.001", size);
        Machine before = m;
        try {
            read_card(m, 1);
            ADD_FAILURE() << "no fault";
        } catch (const machine_fault& e) {
            EXPECT_EQ(std::string(e.what()), "card schede/lumocard.001 is not read: it has " +
                                                 std::to_string(size) +
                                                 " bytes, more than the 1 MiB a card may have");
        }
        EXPECT_EQ(m.steps, before.steps);
        EXPECT_EQ(m.reg, before.reg);
        EXPECT_EQ(m.highest_step, before.highest_step);
        EXPECT_EQ(m.step_pointer, before.step_pointer);
    }
}

// Small odd cards, read by the rules as they stand.
struct OddCard {
    const char* name;
    std::string bytes;
    std::vector<std::string> steps;        // steps from 1 on; the rest is empty
    std::array<std::string, 6> registers;  // D/, D, E/, E, F/, F afterwards ("7" kept)
};

class OddCards : public BigCard, public ::testing::WithParamInterface<OddCard> {};

TEST_P(OddCards, AreReadByTheRules) {
    const OddCard& c = GetParam();
    put_file("schede/lumocard.001", c.bytes);
    read_within_bounds();
    EXPECT_EQ(steps(1, static_cast<int>(c.steps.size())), c.steps);
    EXPECT_EQ(m.highest_step, static_cast<int>(c.steps.size()));
    const RegisterIndex order[] = {reg_d_split, reg_d, reg_e_split, reg_e, reg_f_split, reg_f};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(m.reg[static_cast<std::size_t>(order[i])], c.registers[i]) << i;
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Cases, OddCards,
    ::testing::Values(
        OddCard{"NulBytesStayInTheirSteps",
                "A\0+\r\n\0\r\n#0\r\n\0 1\r\n2\0\r\n3\r\n4\r\n5\r\n6\r\n"s,
                {"A\0+"s, "\0"s},
                {"\0 1"s, "2\0"s, "3", "4", "5", "6"}},
        // A CR alone ends no line: the whole card is one step, and then the file ends.
        OddCard{"CarriageReturnsAloneAreOneLine",
                "A+\rS\r#0\r1\r2\r3\r4\r5\r6\r",
                {"A+\rS\r#0\r1\r2\r3\r4\r5\r6"},
                {"7", "7", "7", "7", "7", "7"}},
        OddCard{"LineFeedsAloneAreLineEnds",
                "A+\nS\n#0\n1\n2\n3\n4\n5\n6\n",
                {"A+", "S"},
                {"1", "2", "3", "4", "5", "6"}},
        OddCard{"ARegisterLineAtTheLimitIsCut",
                "A+\r\n#0\r\n" + std::string(5000, '9') + "\r\n2\r\n",
                {"A+"},
                {std::string(card_line_limit, '9'), "2", "7", "7", "7", "7"}}),
    CaseName());

}  // namespace
}  // namespace lumo::testing
