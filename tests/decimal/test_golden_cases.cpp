// Runs decimal_cases.txt: one case per line, "op [prec=N] inputs -> outputs". Texts are in
// double quotes (blanks and empty texts stay visible), numbers and booleans are bare words.
// Every case also checks that the working precision is the one the case started with.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "decimal/decimal.hpp"

namespace {

using Texts = std::vector<std::string>;

// The line number serves the failure messages, and 30 is the precision of a case without a prec=
// word.
struct Case {
    int line = 0;
    std::string op;
    int precision = 30;
    Texts in, out;
};

// Splits a line into words and "quoted" texts.
Texts tokenize(const std::string& line) {
    // Words end at a blank or tab, quoted texts at the next quote; there is no escape for a quote
    // inside a text. The line add " 1" "" gives three entries: add, a blank with 1, and an empty
    // text.
    Texts t;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
        } else if (line[i] == '"') {
            std::size_t j = line.find('"', i + 1);
            // A text with no closing quote runs to the end of the line; i then lands one past the
            // size, which still ends the loop.
            if (j == std::string::npos) j = line.size();
            t.push_back(line.substr(i + 1, j - i - 1));
            i = j + 1;
        } else {
            // A quote in the middle of a bare word is an ordinary character, since only the first
            // character decides which kind of entry this is.
            std::size_t j = line.find_first_of(" \t", i);
            if (j == std::string::npos) j = line.size();
            t.push_back(line.substr(i, j - i));
            i = j;
        }
    }
    return t;
}

// A file that cannot be opened gives no lines and so an empty list, which the test reports as a
// failure instead of passing with nothing checked.
std::vector<Case> load_cases() {
    std::ifstream in(std::string(LUMO_SOURCE_DIR) + "/tests/decimal/decimal_cases.txt");
    std::vector<Case> cases;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // A # marks a comment only in the first column. Skipped lines still count in n, so the
        // number matches what an editor shows.
        if (line.empty() || line[0] == '#') continue;
        Texts t = tokenize(line);
        if (t.empty()) continue;
        Case c;
        c.line = n;
        c.op = t[0];
        std::size_t i = 1;
        // rfind with position 0 asks whether the word starts with prec=. It is looked for only
        // right after the operation name, and i moves past it so that it does not become an input:
        // prec=40 sets 40.
        if (i < t.size() && t[i].rfind("prec=", 0) == 0) c.precision = std::stoi(t[i++].substr(5));
        bool after = false;
        for (; i < t.size(); ++i) {
            // The quotes are gone by now, so a quoted arrow would also count as the separator and
            // cannot be used as an input or output text.
            if (t[i] == "->") {
                after = true;
            } else {
                (after ? c.out : c.in).push_back(t[i]);
            }
        }
        cases.push_back(c);
    }
    return cases;
}

std::string flag(bool b) {
    return b ? "true" : "false";
}
int num(const std::string& s) {
    return std::stoi(s);
}

using Op = std::function<Texts(Texts&)>;

// Operation name -> call; the returned texts are compared with the case's outputs.
const std::map<std::string, Op>& operations() {
    // Built once, at the first call. The entries index v without checking its size, so a case line
    // must give every input its operation reads. Operations that work in place return the changed
    // v[0]; those with a separate result return it first, mostly followed by the operands as the
    // call left them.
    static const std::map<std::string, Op> ops = {
        {"normalize",
         [](Texts& v) {
             dec_normalize(v[0]);
             return Texts{v[0]};
         }},
        {"format",
         [](Texts& v) {
             dec_format(v[0]);
             return Texts{v[0]};
         }},
        {"abs",
         [](Texts& v) {
             dec_abs(v[0]);
             return Texts{v[0]};
         }},
        {"negate",
         [](Texts& v) {
             dec_negate(v[0]);
             return Texts{v[0]};
         }},
        {"is_negative", [](Texts& v) { return Texts{flag(dec_is_negative(v[0]))}; }},
        {"sign", [](Texts& v) { return Texts{std::to_string(dec_sign(v[0]))}; }},
        {"is_zero", [](Texts& v) { return Texts{flag(dec_is_zero(v[0]))}; }},
        {"compare", [](Texts& v) { return Texts{std::to_string(dec_compare(v[0], v[1]))}; }},
        {"less", [](Texts& v) { return Texts{flag(dec_less(v[0], v[1]))}; }},
        {"greater", [](Texts& v) { return Texts{flag(dec_greater(v[0], v[1]))}; }},
        {"frac_part",
         [](Texts& v) {
             dec_frac_part(v[0]);
             return Texts{v[0]};
         }},
        {"trunc",
         [](Texts& v) {
             dec_trunc(v[0]);
             return Texts{v[0]};
         }},
        {"split",
         [](Texts& v) {
             // Both numbers start at 99, so one that dec_split failed to set would show up in the
             // outputs. Any second input other than strip asks for no stripping.
             int e = 99, s = 99;
             dec_split(v[0], e, s, v[1] == "strip");
             return Texts{v[0], std::to_string(e), std::to_string(s)};
         }},
        {"join",
         [](Texts& v) {
             dec_join(v[0], num(v[1]), num(v[2]));
             return Texts{v[0]};
         }},
        {"shift",
         [](Texts& v) {
             dec_shift(v[0], num(v[1]));
             return Texts{v[0]};
         }},
        {"add_small_int",
         [](Texts& v) {
             dec_add_small_int(v[0], num(v[1]));
             return Texts{v[0]};
         }},
        {"cut",
         [](Texts& v) {
             dec_cut_to_precision(v[0]);
             return Texts{v[0]};
         }},
        {"add",
         [](Texts& v) {
             // The result starts with a text that is no number, so a call that appended to it or
             // left it alone would not match the case.
             std::string r = "junk";
             dec_add(v[0], v[1], r);
             return Texts{r, v[0], v[1]};
         }},
        {"sub",
         [](Texts& v) {
             std::string r = "junk";
             dec_sub(v[0], v[1], r);
             return Texts{r, v[0], v[1]};
         }},
        {"mul",
         [](Texts& v) {
             std::string r = "junk";
             dec_mul(v[0], v[1], r);
             return Texts{r, v[0], v[1]};
         }},
        {"div",
         [](Texts& v) {
             std::string r = "junk";
             dec_div(v[0], v[1], r);
             return Texts{r, v[0], v[1]};
         }},
        {"int_div",
         [](Texts& v) {
             std::string r = "junk";
             dec_int_div(v[0], v[1], r);
             return Texts{r, v[0], v[1]};
         }},
        {"reciprocal",
         [](Texts& v) {
             dec_reciprocal(v[0]);
             return Texts{v[0]};
         }},
        {"sqrt",
         [](Texts& v) {
             std::string r = "junk";
             dec_sqrt(v[0], r);
             return Texts{r, v[0]};
         }},
        {"round",
         [](Texts& v) {
             dec_round(v[0], num(v[1]));
             return Texts{v[0]};
         }},
        {"pow",
         [](Texts& v) {
             std::string r = "junk";
             dec_pow(v[0], v[1], r);
             return Texts{r, v[0], v[1]};
         }},
        {"int_pow",
         [](Texts& v) {
             std::string r = "junk";
             dec_int_pow(v[0], v[1], r);
             return Texts{r, v[0], v[1]};
         }},
        {"ln",
         [](Texts& v) {
             // Only the result is returned here, so a case says nothing about what the operand
             // looks like afterwards.
             std::string r = "junk";
             dec_ln(v[0], r);
             return Texts{r};
         }},
        {"exp",
         [](Texts& v) {
             std::string r = "junk";
             dec_exp(v[0], r);
             return Texts{r};
         }},
        // time kind value setting timer -> timer' value'; timers as shortest round-trip text
        {"time",
         [](Texts& v) {
             double t = std::strtod(v[3].c_str(), nullptr);
             // The call takes the timer first, although the case line gives it last.
             add_operation_time(t, num(v[0]), v[1], num(v[2]));
             char buf[64];
             // Without a format or precision, to_chars writes the shortest text that reads back as
             // the same double, so comparing texts compares the timer exactly. It writes no ending
             // zero byte, hence the string is built from the two pointers.
             auto end = std::to_chars(buf, buf + sizeof buf, t).ptr;
             return Texts{std::string(buf, end), v[1]};
         }},
    };
    return ops;
}

TEST(DecimalGolden, CaseFile) {
    std::vector<Case> cases = load_cases();
    ASSERT_FALSE(cases.empty()) << "decimal_cases.txt not found or empty";
    for (Case& c : cases) {
        auto op = operations().find(c.op);
        // Has to stop the test, because the end iterator must not be called through below. A wrong
        // result only marks a failure, and the remaining cases still run.
        ASSERT_NE(op, operations().end()) << "line " << c.line << ": unknown operation " << c.op;
        // Each case starts from the library's start-up state. The precision is set after this
        // call, which puts it back to 30.
        dec_setup();
        dec_precision = c.precision;
        // The operations write into their inputs, so they get a copy and the case keeps its own
        // texts.
        Texts in = c.in;
        Texts got = op->second(in);
        EXPECT_EQ(got, c.out) << "line " << c.line << ": " << c.op;
        EXPECT_EQ(dec_precision, c.precision) << "line " << c.line << ": precision not restored";
    }
    // Leaves the start-up precision for the tests that run after this one.
    dec_setup();
}

}  // namespace
