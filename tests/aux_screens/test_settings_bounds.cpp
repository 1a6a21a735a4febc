// lumo.inf that is no settings file: huge, one endless line, NUL bytes, CR-only line ends.
// Start-up reads it by the rules, keeping at most 1 KiB of each of its four lines.
#include <fstream>

#include "aux_fixture.hpp"
#include "screen/aux_screens.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

// The longest text the cases expect from one line. Their longer inputs are built from it, so it
// must match the limit that read_settings applies.
constexpr std::size_t line_limit = 1024;

using namespace std::string_literals;

struct OddSettings {
    const char* name;
    // A std::string and not a char pointer, because one case holds NUL bytes: its literals carry
    // the s suffix, without which the text would end at the first NUL.
    std::string bytes;
    int setting;
    std::string record, program, lock;
};

class OddSettingsFiles : public AuxTest, public ::testing::WithParamInterface<OddSettings> {};

TEST_P(OddSettingsFiles, AreReadByTheRules) {
    const OddSettings& c = GetParam();
    put_file("lumo.inf", c.bytes);
    read_settings(m);
    EXPECT_EQ(m.decimal_setting, c.setting);
    EXPECT_EQ(m.record_switch, c.record);
    EXPECT_EQ(m.program_switch, c.program);
    EXPECT_EQ(m.keyboard_lock, c.lock);
}

const std::string long_text(line_limit, 'Q');

// In the CR-only case the whole file is one line: 4 is read from its start, no second line
// follows, and the three texts come out as OFF, OFF and UNLOCK. In the last case the fourth line
// has 1025 characters and no line end, and still gives its first 1024.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddSettingsFiles,
    ::testing::Values(OddSettings{"NulBytesStayInTheTexts", " 3 \r\nO\0N\r\nOFF\r\n\0\r\n"s, 3,
                                  "O\0N"s, "OFF", "\0"s},
                      OddSettings{"CarriageReturnsAloneAreOneLine", " 4 \rON\rON\rLOCK\r", 4, "OFF",
                                  "OFF", "UNLOCK"},
                      OddSettings{"ALongLineIsCutAndTheNextOneRead",
                                  " 5 \r\n" + long_text + "MORE\r\nON\r\nLOCK\r\n", 5, long_text,
                                  "ON", "LOCK"},
                      OddSettings{"ALineAtTheLimitKeepsItsCarriageReturnOut",
                                  " 5 \r\n" + long_text + "\r\nON\r\n" + long_text + "Z", 5,
                                  long_text, "ON", long_text}),
    CaseName());

TEST_F(AuxTest, HundredMegabytesOnOneLineCostOneKilobyte) {
    {
        // The stream lives in an inner block so that it is closed, and its last bytes are in the
        // file, before read_settings opens it.
        std::ofstream out("lumo.inf", std::ios::binary);
        out << " 7 \r\n";
        std::string block(1024 * 1024, 'x');
        for (int i = 0; i < 100; ++i)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        out << "\r\nON\r\nLOCK\r\n";
    }
    read_settings(m);
    EXPECT_EQ(m.decimal_setting, 7);
    EXPECT_EQ(m.record_switch, std::string(line_limit, 'x'));
    EXPECT_EQ(m.program_switch, "ON");
    EXPECT_EQ(m.keyboard_lock, "LOCK");
}

}  // namespace
}  // namespace lumo::testing
