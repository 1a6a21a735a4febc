// Cards that cannot be written or read: the dialog says so, the fault goes on to the recovery
// with a clear message kept for the end, the old card survives whole, and the dialog leaves
// nothing behind.

#include "card_fixture.hpp"
#include "cards/cards.hpp"
#include "platform/fault.hpp"
#include "screen/screen.hpp"
#include "tests/support/file_size_limit.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

// The parts of the machine a failed card operation must leave alone. card_notes is not among them,
// since a failure adds its message there.
struct Snapshot {
    int highest_step, step_pointer;
    bool long_program;
    std::array<std::string, register_count> reg;
    ProgramMemory steps;
    explicit Snapshot(const Machine& m)
        : highest_step(m.highest_step),
          step_pointer(m.step_pointer),
          long_program(m.long_program),
          reg(m.reg),
          steps(m.steps) {}
    // Compares every member, so a field added here is checked as well, provided the constructor
    // copies it.
    bool operator==(const Snapshot&) const = default;
};

// Runs f and returns the message of its fault. Without a fault the fallback text comes back, which
// holds neither a card path nor an expected message part, so the callers' checks fail. Other
// exceptions pass through.
std::string fault_text(const std::function<void()>& f) {
    try {
        f();
    } catch (const machine_fault& e) {
        return e.what();
    }
    return "no machine_fault";
}

// Starts from values that are easy to tell from a reset machine, so that a partly done read or
// write shows up in the Snapshot.
class CardFailure : public CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        put_steps(1, numbered_steps(120));
        m.highest_step = 30;
        m.step_pointer = 12;
        m.reg[reg_d] = "5";
    }
};

struct FailureCase {
    const char* name;
    // A function and not a ready state, because the cases are built before SetUp has made the
    // test's folder.
    std::function<void()> arrange;  // in the test's folder
    bool writing;
    const char* message_part;
};

class CardFailures : public CardFailure, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CardFailures, AbandonTheOperationCleanly) {
    const FailureCase& c = GetParam();
    c.arrange();
    set_switches(c.writing ? "ON" : "OFF", "OFF");
    // Fills characters and colours with one known value, so any cell the dialog fails to restore
    // differs from the saved copy.
    for (int i = 0; i < screen_bytes; ++i) pf.video[static_cast<std::size_t>(i)] = 0x41;
    auto screen = pf.video;
    mouse_show(m);
    // Taken after the switches are set, so that only what the card operation does can make a
    // difference.
    Snapshot state(m);
    pf.push_keys("4\r");
    // The dialog says it until a key is pressed.
    std::string said;
    // The first call reads the 22 message cells, columns 26 to 47 of row 16, and supplies the key
    // that dismisses them. Later calls find said filled and give no more input.
    pf.refill = [&] {
        if (!said.empty()) return false;
        for (int col = 26; col < 26 + 22; ++col) said += static_cast<char>(pf.char_at(16, col));
        pf.push_keys(" ");
        return true;
    };
    std::string message = fault_text([&] { card_operation(m); });
    EXPECT_EQ(said, c.writing ? " SCHEDA NON SCRITTA ! " : " SCHEDA NON LETTA !   ");
    // The note must be the fault's own text, and the only one.
    ASSERT_EQ(m.card_notes, std::vector<std::string>{message}) << "told again at the end";
    EXPECT_NE(message.find("schede/lumocard.004"), std::string::npos) << message;
    EXPECT_NE(message.find(c.message_part), std::string::npos) << message;
    EXPECT_EQ(Snapshot(m), state) << "nothing of the machine changes";
    EXPECT_EQ(pf.video, screen) << "the screen comes back";
    EXPECT_FALSE(std::filesystem::exists("lumo.$$$"));
    EXPECT_TRUE(pf.mouse.cursor_shown());
    EXPECT_EQ(pf.beeps, 1) << "the user hears that no card was written or read";
}

// The message tells the failures apart: a missing folder is named as such, a plain file in its
// place makes opening fail, and a folder in place of the card fails on reading. In
// WriteOverAFolder the inner x keeps the card's folder from being empty, so a plain remove cannot
// clear it away.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardFailures,
    ::testing::Values(
        FailureCase{"WriteWithoutFolder", [] { std::filesystem::remove("schede"); }, true,
                    "folder schede is missing"},
        FailureCase{"ReadWithoutFolder", [] { std::filesystem::remove("schede"); }, false,
                    "folder schede is missing"},
        FailureCase{"WriteWhereFolderIsAFile",
                    [] {
                        // The removal works because SetUp leaves schede empty, and it must come
                        // first to free the name for the file.
                        std::filesystem::remove("schede");
                        put_file("schede", "not a folder");
                    },
                    true, "cannot be written"},
        FailureCase{"ReadWhereFolderIsAFile",
                    [] {
                        std::filesystem::remove("schede");
                        put_file("schede", "not a folder");
                    },
                    false, "cannot be opened"},
        FailureCase{"WriteOverAFolder",
                    [] { std::filesystem::create_directories("schede/lumocard.004/x"); }, true,
                    "cannot be written"},
        FailureCase{"ReadAFolder", [] { std::filesystem::create_directory("schede/lumocard.004"); },
                    false, "cannot be read"}),
    CaseName());

TEST_F(CardFailure, DiskFullKeepsTheOldCardWhole) {
    std::string old_card = crlf({"A+", "S", "#0", "1", "2", "3", "4", "5", "6"});
    // The old card is written before the limit applies.
    put_file("schede/lumocard.009", old_card);
    set_switches("ON", "OFF");
    Snapshot state(m);
    std::string message;
    {
        // Thirty steps from numbered_steps need 117 bytes with their CRLF ends (39 for every ten),
        // so 64 bytes run out midway. The block confines the limit to the write.
        FileSizeLimit limit(64);
        message = fault_text([&] { write_card(m, 9); });
    }
    EXPECT_NE(message.find("cannot be written"), std::string::npos) << message;
    EXPECT_EQ(file_bytes("schede/lumocard.009"), old_card);
    EXPECT_EQ(Snapshot(m), state);
    std::vector<std::string> left;
    // Lists the whole folder, so a leftover under whatever name is found.
    for (const auto& e : std::filesystem::directory_iterator("schede"))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"lumocard.009"}) << "no temporary file stays";
}

}  // namespace
}  // namespace lumo::testing
