// A listing, table or library longer than lumobas reads would give a translation with lines
// silently missing: such a run ends as a failure that names the file, and writes nothing
// from it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless.hpp"
#include "tests/support/run_program.hpp"
#include "translator/lumobas_flow.hpp"
#include "translator/screen_sink.hpp"
#include "translator/text_files.hpp"

namespace lumo {
namespace {

using test::crlf;
using test::file_bytes;
using test::put_file;
using Lines = std::vector<std::string>;

// One byte, and below one line, past the translator's own limits, so the cases stay just out of
// bounds if those limits change.
const std::string long_line(max_text_line_bytes + 1, 'A');
const Lines too_many(max_text_lines + 1, "A+");

struct Case {
    const char* what;
    // Also the exact text expected in trouble.too_long, so it is a bare name, as the run sees it
    // from inside the folder.
    const char* file;  // the file made too long
    Lines lines;
};

// Copies long_line and too_many, so it must stay below them: objects in one file are initialised
// in order of definition.
const Case cases[] = {
    {"a listing of too many lines", "P.LST", too_many},
    {"a listing line too long", "P.LST", {"A+", long_line, "V"}},
    {"a head library line too long", "lumolib.001", {"REM testa", long_line}},
    {"a tail library of too many lines", "lumolib.002", too_many},
    {"a table line too long", "lumo.tbl", {"A+     GOSUB SOMMA", "V      " + long_line}},
};

TEST(FilesReadInPart, EndTheRunAsAFailureNamingTheFile) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder dir;
        put_file(dir.path() / "lumo.tbl", crlf({"A+     GOSUB SOMMA"}));
        put_file(dir.path() / "lumolib.001", crlf({"REM testa"}));
        put_file(dir.path() / "lumolib.002", crlf({"REM coda"}));
        put_file(dir.path() / "P.LST", crlf({"A+"}));
        // Replaces one of the four short files above, leaving the overlong one as the only reason
        // for the run to fail.
        put_file(dir.path() / c.file, crlf(c.lines));

        HeadlessPlatform screen;
        screen.push_keys("P.LST\r");
        LumobasTrouble trouble;
        LumobasEnd end;
        {
            test::InFolder here(dir.path());
            PlatformSink sink(screen);
            end = run_lumobas(sink, &trouble);
        }
        EXPECT_EQ(end, LumobasEnd::screen_cleared);
        EXPECT_EQ(trouble.too_long, c.file);
        EXPECT_EQ(screen.beeps, 1);
        // Whatever was written stops before the tail library.
        const auto out = dir.path() / "P.BAS";
        // A missing P.BAS counts as empty text, so both searches hold whether or not the run got
        // as far as creating it.
        const std::string written = std::filesystem::exists(out) ? file_bytes(out) : "";
        EXPECT_EQ(written.find("REM coda"), std::string::npos);
        // Needed for the too-long tail library, which is rows of A+ with no REM coda to find; a
        // listing's A+ would come out as GOSUB SOMMA.
        EXPECT_EQ(written.find("A+\r\nA+"), std::string::npos);
    }
}

TEST(FilesReadInPart, AFileAtTheBoundsIsReadWhole) {
    test::TempFolder dir;
    put_file(dir.path() / "lumo.tbl", crlf({"A+     GOSUB SOMMA"}));
    // Exactly at the limit before crlf adds the line end, so the two end bytes must not count
    // towards it.
    put_file(dir.path() / "lumolib.001", crlf({std::string(max_text_line_bytes, 'R')}));
    put_file(dir.path() / "lumolib.002", crlf({"REM coda"}));
    put_file(dir.path() / "P.LST", crlf(Lines(max_text_lines, "A+")));
    HeadlessPlatform screen;
    screen.push_keys("P.LST\r");
    LumobasTrouble trouble;
    // Declared after dir, hence destroyed before it.
    test::InFolder here(dir.path());
    PlatformSink sink(screen);
    EXPECT_EQ(run_lumobas(sink, &trouble), LumobasEnd::screen_kept);
    EXPECT_EQ(trouble.too_long, "");
    EXPECT_EQ(screen.beeps, 0);
}

}  // namespace
}  // namespace lumo
