// The fast paths for plain numbers against the digit-text algorithms, at several working
// precisions (the differential run covers only the start-up precision): same result text,
// same operand texts afterwards, same precision afterwards.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"

namespace {

std::string random_plain(std::mt19937& rng, int max_digits) {
    std::uniform_int_distribution<int> len(1, max_digits), digit(0, 9), coin(0, 9);
    int n = len(rng);
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + digit(rng)));
    if (coin(rng) < 7)
        s.insert(static_cast<std::size_t>(std::uniform_int_distribution<int>(0, n)(rng)), 1, '.');
    if (coin(rng) == 0) s = "00" + s;
    if (coin(rng) == 0 && s.find('.') != std::string::npos) s += "00";
    if (coin(rng) == 0) s = std::string(static_cast<std::size_t>(n), '0');
    if (coin(rng) < 5) s.insert(0, 1, '-');
    return s;
}

using Fn = void (*)(std::string&, std::string&, std::string&);

struct Pair {
    const char* name;
    Fn fast, general;
};

void sqrt_fast(std::string& x, std::string&, std::string& r) {
    dec_sqrt(x, r);
}
void sqrt_text(std::string& x, std::string&, std::string& r) {
    dec_detail::sqrt_general(x, r);
}

TEST(DecimalPaths, FastPathsAgreeWithDigitText) {
    const Pair pairs[] = {
        {"add", dec_add, dec_detail::add_general},
        {"sub", dec_sub, dec_detail::sub_general},
        {"mul", dec_mul, dec_detail::mul_general},
        {"div", dec_div, dec_detail::div_general},
        {"sqrt", sqrt_fast, sqrt_text},
    };
    std::mt19937 rng(1968);
    dec_setup();
    for (int precision : {1, 2, 9, 22, 30, 35, 36, 38, 60}) {
        for (const Pair& pair : pairs) {
            for (int i = 0; i < 400; ++i) {
                std::string a = random_plain(rng, precision > 30 ? 75 : 40);
                std::string b = random_plain(rng, 40);
                // The blank of a keyed number, which the sums' quick path reads too,
                // and a product's quick path for its second factor.
                bool sum = std::string(pair.name) == "add" || std::string(pair.name) == "sub";
                bool product = std::string(pair.name) == "mul";
                if (sum && i % 7 == 0) a.insert(0, 1, ' ');
                if ((sum || product) && i % 5 == 0) b.insert(0, 1, ' ');
                if (product && i % 15 == 0) b.insert(0, 1, ' ');
                if (std::string(pair.name) == "sqrt" && a[0] == '-' && i % 2) a.erase(0, 1);
                std::string a1 = a, b1 = b, a2 = a, b2 = b, r1 = "x", r2 = "y";
                dec_precision = precision;
                pair.fast(a1, b1, r1);
                ASSERT_EQ(dec_precision, precision);
                pair.general(a2, b2, r2);
                ASSERT_EQ(dec_precision, precision);
                ASSERT_EQ(r1, r2) << pair.name << " " << a << " " << b << " prec " << precision;
                ASSERT_EQ(a1, a2) << pair.name << " " << a << " " << b;
                ASSERT_EQ(b1, b2) << pair.name << " " << a << " " << b;
            }
        }
    }
    dec_setup();
}

// The 64-bit paths of sums and products take operands of up to 18 digits and products of up
// to 19, the quick division divisors of up to 8; around those limits, with the forms a running
// calculator hands over (trailing zeros of a cut result, the blank of a keyed number, zeros
// with a sign), every result and operand must be the digit-text algorithm's.
TEST(DecimalPaths, ShortOperandsAgreeWithDigitText) {
    const Pair pairs[] = {
        {"add", dec_add, dec_detail::add_general},
        {"sub", dec_sub, dec_detail::sub_general},
        {"mul", dec_mul, dec_detail::mul_general},
        {"div", dec_div, dec_detail::div_general},
    };
    // 18 and 19 digits (two of 19 nines overflow 64 bits when added), 20 digits, the forms a
    // running calculator hands over, zeros however written.
    const std::vector<std::string> edges = {"999999999999999999",
                                            "-999999999999999999",
                                            "99999999999999999.9",
                                            "9999999999.99999999",
                                            "1000000000000000000",
                                            ".000000000000000001",
                                            "-.00000000000000001",
                                            "9999999999999999999",
                                            "-999999999.999999999",
                                            ".9999999999999999999",
                                            "18446744073709551615",
                                            "4294967296",
                                            "99999999",
                                            "-12345678",
                                            "123456789",
                                            ".00000007",
                                            "12345.00",
                                            "-0.50",
                                            " 1",
                                            " 7",
                                            " -5",
                                            " 1.50",
                                            " 100",
                                            "10",
                                            ".1",
                                            "  0.0",
                                            "-0",
                                            "-0.000",
                                            "0.",
                                            "-.",
                                            ""};
    const std::size_t n_edges = edges.size();
    std::mt19937 rng(1970);
    std::uniform_int_distribution<int> digits(1, 20), coin(0, 5);
    for (const Pair& pair : pairs) {
        for (std::size_t i = 0; i < 6000; ++i) {
            // First every pair of the edges, then random ones.
            bool edge = i < n_edges * n_edges;
            std::string a = edge ? edges[i / n_edges] : random_plain(rng, digits(rng));
            std::string b = edge ? edges[i % n_edges] : random_plain(rng, digits(rng));
            if (!edge && coin(rng) == 0) b.insert(0, 1, ' ');
            bool sum = std::string(pair.name) == "add" || std::string(pair.name) == "sub";
            if (!edge && coin(rng) == 0 && sum) a.insert(0, 1, ' ');
            std::string a1 = a, b1 = b, a2 = a, b2 = b, r1 = "x", r2 = "y";
            pair.fast(a1, b1, r1);
            pair.general(a2, b2, r2);
            ASSERT_EQ(r1, r2) << pair.name << " '" << a << "' '" << b << "'";
            ASSERT_EQ(a1, a2) << pair.name << " '" << a << "' '" << b << "'";
            ASSERT_EQ(b1, b2) << pair.name << " '" << a << "' '" << b << "'";
        }
    }
}

// Texts a register can hold beside the plain ones: blanks, a second point or sign, letters,
// the error text, nothing at all.
std::string random_text(std::mt19937& rng) {
    static const char pieces[] = "0000123456789..-  x";
    std::uniform_int_distribution<int> len(0, 12), pick(0, sizeof pieces - 2), coin(0, 3);
    if (coin(rng) != 0) return random_plain(rng, 25);
    std::string s;
    for (int i = len(rng); i > 0; --i) s.push_back(pieces[pick(rng)]);
    return s;
}

// A root of any text a register can hold comes back, with the precision as it was: texts
// that are not numbers (a letter or a sign inside, a first digit group read as zero) must not
// keep the digit-by-digit search going for ever.
TEST(DecimalPaths, SquareRootEndsOnEveryText) {
    std::mt19937 rng(1971);
    dec_setup();
    const std::string odd[] = {"x25", "xx25", "x-5", "- 5", " -5", "5-", "-x", "x.x5", ". 5"};
    std::vector<std::string> texts(std::begin(odd), std::end(odd));
    for (int i = 0; i < 3000; ++i) texts.push_back(random_text(rng));
    for (const std::string& t : texts) {
        std::string x = t, root;
        dec_sqrt(x, root);
        ASSERT_EQ(dec_precision, 30) << "'" << t << "'";
        ASSERT_FALSE(root.empty()) << "'" << t << "'";
    }
}

// The canonical form step by step as its rule reads: the reference of dec_normalize, which
// works it out as the bounds of what stays and cuts once.
void normalize_as_written(std::string& x) {
    bool negative = !x.empty() && x[0] == '-';
    if (negative) x.erase(0, 1);
    std::size_t zeros = x.find_first_not_of('0');
    x.erase(0, zeros == std::string::npos ? x.size() : zeros);
    if (!x.empty() && x.back() == '.') x.pop_back();
    if (x.empty()) x = "0";
    if (x.find('.') != std::string::npos) {
        while (x.size() > 1 && x.back() == '0') x.pop_back();
        if (x.back() == '.') x.pop_back();
        if (x.empty()) x = "0";
    }
    if (negative && x != "0") x.insert(0, 1, '-');
}

// The order as its rule reads, with the "0" put in front of a leading point as a text: the
// reference of dec_compare, which reads it so without making that text.
int compare_as_written(const std::string& a, const std::string& b) {
    std::string ca = (!a.empty() && a[0] == '.') ? "0" + a : a;
    std::string cb = (!b.empty() && b[0] == '.') ? "0" + b : b;
    bool na = dec_is_negative(ca), nb = dec_is_negative(cb);
    if (na != nb) return na ? -1 : 1;
    if (ca == cb) return 0;
    std::size_t pa = ca.find('.'), pb = cb.find('.');
    std::size_t wa = pa == std::string::npos ? ca.size() + 1 : pa + 1;
    std::size_t wb = pb == std::string::npos ? cb.size() + 1 : pb + 1;
    int r = (wb > wa || (wa == wb && ca.compare(cb) < 0)) ? -1 : 1;
    return na ? -r : r;
}

TEST(DecimalPaths, FormsAndOrderAgreeWithTheRulesAsWritten) {
    std::mt19937 rng(1969);
    const std::string odd[] = {"",    "-",     ".",       "-.",  "0.",           "-0.",
                               "00.", "-00.0", ".000",    "-.0", "1.2.0",        " 5",
                               "5 ",  "--5",   "error! ", "0-",  "-000120.0100", ".",
                               "0",   ".5",    "0.5",     "-.5", "-0.5",         "."};
    std::vector<std::string> texts(std::begin(odd), std::end(odd));
    for (int i = 0; i < 20000; ++i) texts.push_back(random_text(rng));
    for (const std::string& t : texts) {
        std::string general = t, normalized = t;
        normalize_as_written(general);
        dec_normalize(normalized);
        ASSERT_EQ(normalized, general) << "'" << t << "'";
        // The display form: the canonical one with a zero before a leading point.
        if (general.size() >= 2 && general[0] == '-' && general[1] == '.')
            general.insert(1, 1, '0');
        else if (!general.empty() && general[0] == '.')
            general.insert(0, 1, '0');
        std::string shown = t;
        dec_format(shown);
        ASSERT_EQ(shown, general) << "'" << t << "'";
    }
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        const std::string &a = texts[i], &b = texts[i + 1];
        ASSERT_EQ(dec_compare(a, b), compare_as_written(a, b)) << "'" << a << "' '" << b << "'";
        ASSERT_EQ(dec_compare(a, a), compare_as_written(a, a)) << "'" << a << "'";
    }
}

}  // namespace
