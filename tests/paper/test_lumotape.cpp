// lumotape on a fixed tape (golden/tape.prn, printed by lumokeys): the text and the SVG
// against golden files, the PDF read back through pdftotext, the PNG by its size and the ink
// in its character cells; the machine folder's lumo.prn; the exit statuses; an output that
// cannot be finished leaves the old one. LUMO_UPDATE_GOLDEN=1 rewrites the golden files
// (review the diff).
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "paper/tape_drawing.hpp"
#include "paper/tape_text.hpp"
#include "platform/cp437.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/machine_template.hpp"
#include "tests/support/run_program.hpp"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// In the source tree, so that an update run rewrites the files the next build compares against.
const fs::path golden = fs::path(LUMO_SOURCE_DIR) / "tests/paper/golden";
const std::string lumotape = std::string(LUMO_BIN_DIR) + "/lumotape";

// With LUMO_UPDATE_GOLDEN set, even to an empty value, the file is written and nothing is
// compared. A missing golden file fails the test, but the ASSERT leaves just this helper: the
// caller goes on with its other checks.
void compare_or_update(const std::string& actual, const fs::path& file) {
    if (std::getenv("LUMO_UPDATE_GOLDEN")) {
        test::put_file(file, actual);
        return;
    }
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_EQ(actual, test::file_bytes(file)) << file;
}

// The lines of the fixed tape in UTF-8, whole.
Lines tape_lines() {
    // Empty lines stay as entries, since the PNG test takes the strip's height from the number of
    // lines and finds its line by index. getline stops at the LF, so a CR before it is taken off
    // here.
    Lines lines;
    std::istringstream in(cp437_text_to_utf8(test::file_bytes(golden / "tape.prn")));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Runs of blanks become one and those at either end go: "                   37.50  A♦" gives
// "37.50 A♦". Only the space counts as a blank, so a form feed from pdftotext survives and the
// callers have to look for it.
std::string squeezed(const std::string& line) {
    std::string out;
    for (char c : line) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Each test gets a folder of its own holding a copy of the fixed tape, and lumotape runs inside
// it, so the tests name their files by relative paths. Where the program is not built, the skip in
// SetUp keeps the test body from running.
class Lumotape : public ::testing::Test {
  protected:
    test::TempFolder dir;
    void SetUp() override {
        if (!fs::exists(lumotape)) GTEST_SKIP() << lumotape << " is not built";
        fs::copy_file(golden / "tape.prn", dir.path() / "tape.prn");
    }
    test::RunResult run(const Lines& arguments) {
        Lines argv = {lumotape};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return test::run_program(argv, dir.path(), "");
    }
    // A tape of n numbered lines in the print file's form.
    void long_tape(const std::string& name, int n) {
        std::string bytes;
        for (int i = 1; i <= n; ++i) {
            std::string line = std::to_string(i) + "  A\x04";
            bytes += std::string(28 - line.size(), ' ') + line + "\r\n";
        }
        test::put_file(dir.path() / name, bytes);
    }
};

TEST_F(Lumotape, TextIsUtf8WithLfEveryLineAsPrinted) {
    const auto r = run({"tape.prn"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    compare_or_update(r.out, golden / "tape.txt");
    // The same text worked out from tape.prn in this process, so the output is still checked in a
    // run that rewrites the golden file.
    std::string joined;
    for (const std::string& line : tape_lines()) joined += line + "\n";
    EXPECT_EQ(r.out, joined);
    EXPECT_NE(r.out.find("♦"), std::string::npos);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

TEST_F(Lumotape, SvgOfTheFixedTape) {
    ASSERT_EQ(run({"--output", "tape.svg", "tape.prn"}).status, 0);
    const std::string svg = test::file_bytes(dir.path() / "tape.svg");
    compare_or_update(svg, golden / "tape.svg");
    // The same picture on standard output.
    EXPECT_EQ(run({"--format", "svg", "tape.prn"}).out, svg);
}

TEST_F(Lumotape, PdfGivesBackEveryLinesText) {
    const auto r = run({"--output", "tape.pdf", "tape.prn"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto text =
        test::run_program({"/usr/bin/pdftotext", "-layout", "tape.pdf", "-"}, dir.path(), "");
    ASSERT_EQ(text.status, 0) << "pdftotext (poppler-utils) is needed: " << text.err;
    Lines read;
    std::istringstream in(text.out);
    // pdftotext ends each page with a form feed, which may stand on a line of its own; it is no
    // line of the tape. Empty lines are dropped here and from the wanted lines alike, as the
    // layout need not give them back one for one.
    for (std::string line; std::getline(in, line);)
        if (!squeezed(line).empty() && squeezed(line) != "\f") read.push_back(squeezed(line));
    Lines wanted;
    for (const std::string& line : tape_lines())
        if (!squeezed(line).empty()) wanted.push_back(squeezed(line));
    // Text and order must agree; the width of the gaps is left out of it, since -layout only
    // approximates the columns.
    EXPECT_EQ(read, wanted);
    const auto info = test::run_program({"/usr/bin/pdfinfo", "tape.pdf"}, dir.path(), "");
    // A4 in points: 210 mm / 25.4 * 72 = 595.276 and 297 mm / 25.4 * 72 = 841.89.
    EXPECT_NE(info.out.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos)
        << info.out;
}

TEST_F(Lumotape, PdfPagesFollowOneAnotherNewestLast) {
    const int per_page = static_cast<int>(TapeGeometry::lines_per_page());
    // Two full pages and five lines more, so the third page must exist and hold exactly the last
    // five, whatever lines_per_page() is.
    long_tape("long.prn", 2 * per_page + 5);
    ASSERT_EQ(run({"--output", "long.pdf", "long.prn"}).status, 0);
    const auto info = test::run_program({"/usr/bin/pdfinfo", "long.pdf"}, dir.path(), "");
    EXPECT_NE(info.out.find("Pages:           3\n"), std::string::npos) << info.out;
    const auto last = test::run_program(
        {"/usr/bin/pdftotext", "-layout", "-f", "3", "-l", "3", "long.pdf", "-"}, dir.path(), "");
    std::istringstream in(last.out);
    Lines lines;
    for (std::string line; std::getline(in, line);)
        if (!squeezed(line).empty() && squeezed(line) != "\f") lines.push_back(squeezed(line));
    // An ASSERT, since front() and back() below need a line to be there.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.front(), std::to_string(2 * per_page + 1) + " A♦");
    EXPECT_EQ(lines.back(), std::to_string(2 * per_page + 5) + " A♦");
}

// Dark pixels in the cell of a character (line and column from 0) of a PNG.
int ink_in_cell(cairo_surface_t* png, int line, int column) {
    // The cell's edges are scaled from points to pixels, the start rounded up and the end down, so
    // a pixel shared with a neighbouring cell is not counted for either. Nothing checks the
    // bounds: the cell must lie within the picture.
    const double s = TapeGeometry::png_scale, w = tape_character_width();
    const int x0 = static_cast<int>(std::ceil((TapeGeometry::margin + column * w) * s));
    const int x1 = static_cast<int>(std::floor((TapeGeometry::margin + (column + 1) * w) * s));
    const int y0 =
        static_cast<int>(std::ceil((TapeGeometry::margin + line * TapeGeometry::line_height) * s));
    const int y1 = static_cast<int>(
        std::floor((TapeGeometry::margin + (line + 1) * TapeGeometry::line_height) * s));
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Each pixel is a 32-bit word in the machine's own byte order, with green in bits 8 to
            // 15. Rows are stride bytes apart, which may be more than four times the width.
            std::uint32_t pixel;
            std::memcpy(&pixel, data + y * stride + 4 * x, 4);
            // The paper's green, 0xAA, is well above the limit of 0x40, and so are the pale edges
            // of a smoothed glyph.
            ink += ((pixel >> 8) & 0xFF) < 0x40;  // green below a quarter: black ink
        }
    return ink;
}

TEST_F(Lumotape, PngIsTheStripWithInkWhereTheCharactersAre) {
    ASSERT_TRUE(tape_face_problem().empty()) << tape_face_problem();
    ASSERT_EQ(run({"--output", "tape.png", "tape.prn"}).status, 0);
    cairo_surface_t* png = cairo_image_surface_create_from_png((dir.path() / "tape.png").c_str());
    // cairo reports a file it could not load through the surface's status, not by a null pointer,
    // so this comes before any look at the pixels.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    const Lines lines = tape_lines();
    const double s = TapeGeometry::png_scale;
    EXPECT_EQ(cairo_image_surface_get_width(png), std::ceil(tape_strip_width() * s));
    EXPECT_EQ(cairo_image_surface_get_height(png),
              std::ceil((2 * TapeGeometry::margin +
                         static_cast<double>(lines.size()) * TapeGeometry::line_height) *
                        s));
    // The paper's grey in a corner and in the margin.
    const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(png));
    // The mask drops the top byte, which holds alpha or nothing. Both pixels are in the first row,
    // so the stride is not needed.
    EXPECT_EQ(data[0] & 0xFFFFFF, 0xAAAAAAu);
    EXPECT_EQ(data[cairo_image_surface_get_width(png) - 1] & 0xFFFFFF, 0xAAAAAAu);
    // Line 3 is "                   37.50  A♦": ink under each of its characters, none under
    // its blanks.
    ASSERT_EQ(lines[2], "                   37.50  A♦");
    // Nineteen blanks come first, so 37.50 fills columns 19 to 23 and A♦ columns 26 and 27. The
    // diamond is three bytes in UTF-8 but one cell.
    for (int column : {19, 20, 21, 22, 23, 26, 27}) EXPECT_GT(ink_in_cell(png, 2, column), 0);
    // Columns 18, 24 and 25 touch printed cells, so a glyph drawn out of its place would show
    // here.
    for (int column : {0, 10, 18, 24, 25}) EXPECT_EQ(ink_in_cell(png, 2, column), 0);
    cairo_surface_destroy(png);
}

TEST_F(Lumotape, APictureHoldsTheNewestLinesOfALongTape) {
    // Seven lines too many for a picture. The message below spells out 1000 and 1007, so a change
    // of picture_lines needs a change there and in the height.
    const int total = static_cast<int>(TapeGeometry::picture_lines) + 7;
    long_tape("long.prn", total);
    const auto r = run({"--output", "long.svg", "long.prn"});
    // Leaving out the oldest lines is only a notice on standard error; the run still succeeds.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "lumotape: the picture holds the newest 1000 of the 1007 lines (the text "
              "and the PDF hold them all)\n");
    const std::string svg = test::file_bytes(dir.path() / "long.svg");
    const double height = 2 * TapeGeometry::margin + 1000 * TapeGeometry::line_height;
    EXPECT_NE(svg.find("height=\"" + std::to_string(static_cast<int>(height)) + "pt\""),
              std::string::npos);
}

TEST_F(Lumotape, TheMachineFoldersPrintFileWhenNoneIsNamed) {
    lumo::testing::make_machine_folder(dir.path() / "machine");
    // copy_file throws if the target exists, so the folder just made must not hold a lumo.prn
    // already.
    fs::copy_file(golden / "tape.prn", dir.path() / "machine" / "lumo.prn");
    // Not through run(), which starts the program in the test's folder and not in the machine
    // folder.
    const auto r = test::run_program({lumotape}, dir.path() / "machine", "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, test::file_bytes(golden / "tape.txt"));
    EXPECT_EQ(r.err, "");  // the folder it is in: nothing to say
}

TEST_F(Lumotape, ExitStatuses) {
    // The first case names this file as its output while its input is missing: the failed run must
    // not touch it.
    test::put_file(dir.path() / "old.pdf", "the old tape");
    const struct {
        Lines arguments;
        // 1 for a file that cannot be read or written, 2 for a wrong command line.
        int status;
        const char* said;  // the start of what standard error says
    } cases[] = {
        {{"--output", "old.pdf", "manca.prn"}, 1, "lumotape: cannot read manca.prn: "},
        {{"--output", "no/such/folder/t.pdf", "tape.prn"}, 1, "lumotape: cannot write no/such"},
        {{"--format", "jpeg", "tape.prn"}, 2, "lumotape: --format takes pdf, png, svg or text"},
        {{"--output", "tape.jpg", "tape.prn"}, 2, "lumotape: the name tape.jpg does not say"},
        {{"tape.prn", "tape.prn"}, 2, "lumotape: unexpected operand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const auto r = run(c.arguments);
        EXPECT_EQ(r.status, c.status);
        // rfind from position 0 can match only at the start, so this asks whether the message
        // begins with the text.
        EXPECT_EQ(r.err.rfind(c.said, 0), 0u) << r.err;
    }
    EXPECT_EQ(test::file_bytes(dir.path() / "old.pdf"), "the old tape");
}

// A disk that fills while the PDF is written: the old file of that name is kept whole and
// no piece of the new one is left beside it.
TEST_F(Lumotape, AnOutputThatCannotBeFinishedLeavesTheOldOne) {
    test::put_file(dir.path() / "old.pdf", "the old tape");
    test::RunResult r;
    {
        // In a block of its own, so that the limit covers this one run and not the checks after
        // it. The PDF of the fixed tape has to be larger than the limit, or the run would succeed.
        testing::FileSizeLimit limit(2000);
        r = run({"--output", "old.pdf", "tape.prn"});
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
    EXPECT_EQ(test::file_bytes(dir.path() / "old.pdf"), "the old tape");
    // The dot at the end of "old.pdf." matches a piece named after the output but not old.pdf
    // itself.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().rfind("old.pdf.", 0), std::string::npos)
            << entry.path();
}

}  // namespace
}  // namespace lumo
