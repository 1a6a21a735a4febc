// Text-to-text speed of the decimal library beside the peers a user could pick instead:
// 128-bit decimal floating point (34 digits, rounding toward zero) and GMP integers scaled
// by a power of ten, plus a "floor": the least work any text adder must do. Every contender
// reads its operands from text and writes positional text. A table of ratios (ours / best
// peer, and add and sub against the floor) is printed after the runs.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "decimal/decimal.hpp"

extern "C" {
#include <bid_conf.h>
#include <bid_functions.h>
}

namespace {

struct Operands {
    const char* name;
    std::string a, b;
};

const std::vector<Operands>& operand_classes() {
    static const std::vector<Operands> classes = {
        {"22", "1234567890.123456789012", "98765432109876.54321098"},
        {"short", "12.5", "3"},
        {"30", "123456789012345.678901234567890", "9876543210.98765432109876543210"},
    };
    return classes;
}

// ---- the peers ----

// Positional canonical text from the digits and exponent of a number, optionally cut to a
// number of significant digits (for quotients and roots).
void positional(bool negative, const char* digits, int n, int exponent, std::string& out,
                int cut = 0) {
    while (n > 1 && *digits == '0') ++digits, --n;
    if (cut > 0 && n > cut) exponent += n - cut, n = cut;
    while (n > 0 && exponent < 0 && digits[n - 1] == '0') --n, ++exponent;
    char buf[160];
    char* p = buf;
    if (n == 1 && digits[0] == '0') {
        out.assign(1, '0');
        return;
    }
    if (negative) *p++ = '-';
    int int_digits = n + exponent;
    if (exponent >= 0) {
        std::memcpy(p, digits, static_cast<std::size_t>(n));
        p += n;
        std::memset(p, '0', static_cast<std::size_t>(exponent));
        p += exponent;
    } else if (int_digits <= 0) {
        *p++ = '.';
        std::memset(p, '0', static_cast<std::size_t>(-int_digits));
        p += -int_digits;
        std::memcpy(p, digits, static_cast<std::size_t>(n));
        p += n;
    } else {
        std::memcpy(p, digits, static_cast<std::size_t>(int_digits));
        p += int_digits;
        *p++ = '.';
        std::memcpy(p, digits + int_digits, static_cast<std::size_t>(n - int_digits));
        p += n - int_digits;
    }
    out.assign(buf, static_cast<std::size_t>(p - buf));
}

enum class Op { add, sub, mul, div, sqrt, format };

struct Bid {
    static BID_UINT128 parse(const std::string& s) {
        _IDEC_flags flags = 0;
        return bid128_from_string(const_cast<char*>(s.c_str()), BID_ROUNDING_TO_ZERO, &flags);
    }
    static void write(BID_UINT128 x, std::string& out, int cut) {
        char text[64];
        _IDEC_flags flags = 0;
        bid128_to_string(text, x, &flags);
        bool negative = text[0] == '-';
        char* e = std::strchr(text, 'E');
        int exponent = e ? std::atoi(e + 1) : 0;
        int n = static_cast<int>((e ? e : text + std::strlen(text)) - (text + 1));
        positional(negative, text + 1, n, exponent, out, cut);
    }
    static void run(Op op, const std::string& a, const std::string& b, std::string& out) {
        _IDEC_flags flags = 0;
        const _IDEC_round rz = BID_ROUNDING_TO_ZERO;
        BID_UINT128 x = parse(a), r;
        switch (op) {
            case Op::add:
                r = bid128_add(x, parse(b), rz, &flags);
                break;
            case Op::sub:
                r = bid128_sub(x, parse(b), rz, &flags);
                break;
            case Op::mul:
                r = bid128_mul(x, parse(b), rz, &flags);
                break;
            case Op::div:
                r = bid128_div(x, parse(b), rz, &flags);
                break;
            case Op::sqrt:
                r = bid128_sqrt(x, rz, &flags);
                break;
            default:
                r = x;
                break;
        }
        write(r, out, (op == Op::div || op == Op::sqrt) ? 30 : 0);
    }
};

struct Gmp {
    mpz_t x, y, r, scale;
    char digits[256];
    Gmp() { mpz_inits(x, y, r, scale, nullptr); }
    ~Gmp() { mpz_clears(x, y, r, scale, nullptr); }
    Gmp(const Gmp&) = delete;
    Gmp& operator=(const Gmp&) = delete;

    // Integer value and number of decimals; returns the count of digits read.
    int parse(mpz_t z, const std::string& s, int& decimals) {
        char buf[128];
        int n = 0, pos = -1;
        for (char c : s) {
            if (c == '.') {
                pos = n;
            } else {
                buf[n++] = c;
            }
        }
        buf[n] = 0;
        decimals = pos < 0 ? 0 : n - pos;
        mpz_set_str(z, buf, 10);
        return n;
    }
    void times_ten_to(mpz_t z, int k) {
        mpz_ui_pow_ui(scale, 10, static_cast<unsigned long>(k));
        mpz_mul(z, z, scale);
    }
    void write(mpz_t z, int decimals, std::string& out, int cut) {
        mpz_get_str(digits, 10, z);
        bool negative = digits[0] == '-';
        const char* d = digits + (negative ? 1 : 0);
        positional(negative, d, static_cast<int>(std::strlen(d)), -decimals, out, cut);
    }
    void run(Op op, const std::string& a, const std::string& b, std::string& out) {
        int da = 0, db = 0;
        int na = parse(x, a, da);
        if (op == Op::sqrt) {
            int t = std::max(0, (60 - na + da + 1) / 2);
            if ((2 * t - da) < 0) t = (da + 1) / 2;
            times_ten_to(x, 2 * t - da);
            mpz_sqrt(r, x);
            write(r, t, out, 30);
            return;
        }
        if (op == Op::format) {
            write(x, da, out, 0);
            return;
        }
        int nb = parse(y, b, db);
        switch (op) {
            case Op::add:
            case Op::sub:
                if (da < db) times_ten_to(x, db - da);
                if (db < da) times_ten_to(y, da - db);
                if (op == Op::add) {
                    mpz_add(r, x, y);
                } else {
                    mpz_sub(r, x, y);
                }
                write(r, std::max(da, db), out, 0);
                break;
            case Op::mul:
                mpz_mul(r, x, y);
                write(r, da + db, out, 0);
                break;
            default: {
                int k = std::max(0, 31 + nb - na);
                times_ten_to(x, k);
                mpz_tdiv_q(r, x, y);
                int decimals = da + k - db;
                if (decimals < 0) times_ten_to(r, -decimals), decimals = 0;
                write(r, decimals, out, 30);
            }
        }
    }
};

// The least work of a text adder: two unsigned 22-digit texts with points, summed into
// positional text, no checks beyond what that needs.
void floor_add(const std::string& a, const std::string& b, std::string& out) {
    const char *pa = std::strchr(a.c_str(), '.'), *pb = std::strchr(b.c_str(), '.');
    int ia = static_cast<int>(pa - a.c_str()), ib = static_cast<int>(pb - b.c_str());
    int fa = static_cast<int>(a.size()) - ia - 1, fb = static_cast<int>(b.size()) - ib - 1;
    int f = std::max(fa, fb), w = std::max(ia, ib);
    char buf[96];
    char* end = buf + 1 + w + 1 + f;
    char* p = end;
    int carry = 0;
    for (int k = f; k >= 1; --k) {
        int v = carry + (k <= fa ? pa[k] - '0' : 0) + (k <= fb ? pb[k] - '0' : 0);
        carry = v >= 10;
        *--p = static_cast<char>('0' + v - (carry ? 10 : 0));
    }
    *--p = '.';
    for (int k = 1; k <= w; ++k) {
        int v = carry + (k <= ia ? pa[-k] - '0' : 0) + (k <= ib ? pb[-k] - '0' : 0);
        carry = v >= 10;
        *--p = static_cast<char>('0' + v - (carry ? 10 : 0));
    }
    if (carry) *--p = '1';
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    out.assign(p, static_cast<std::size_t>(end - p));
}

// The tape's layout of a number: display form right-aligned in 24 characters.
void layout24(const std::string& display, char* line) {
    std::size_t n = std::min<std::size_t>(display.size(), 24);
    std::memset(line, ' ', 24 - n);
    std::memcpy(line + 24 - n, display.data(), n);
    line[24] = 0;
}

void ours(Op op, std::string& a, std::string& b, std::string& out) {
    switch (op) {
        case Op::add:
            dec_add(a, b, out);
            break;
        case Op::sub:
            dec_sub(a, b, out);
            break;
        case Op::mul:
            dec_mul(a, b, out);
            break;
        case Op::div:
            dec_div(a, b, out);
            break;
        case Op::sqrt:
            dec_sqrt(a, out);
            break;
        case Op::format:
            out = a;
            dec_format(out);
            break;
    }
}

const char* op_names[] = {"add", "sub", "mul", "div", "sqrt", "format"};

void register_all() {
    for (int o = 0; o < 6; ++o) {
        Op op = static_cast<Op>(o);
        for (const Operands& c : operand_classes()) {
            std::string base = std::string(op_names[o]) + "/" + c.name + "/";
            benchmark::RegisterBenchmark((base + "ours").c_str(), [op, c](benchmark::State& st) {
                std::string a = c.a, b = c.b, out;
                char line[25];
                for (auto _ : st) {
                    ours(op, a, b, out);
                    if (op == Op::format) layout24(out, line);
                    benchmark::DoNotOptimize(out.data());
                    benchmark::DoNotOptimize(line);
                }
            });
            benchmark::RegisterBenchmark((base + "bid128").c_str(), [op, c](benchmark::State& st) {
                std::string out;
                char line[25];
                for (auto _ : st) {
                    Bid::run(op, c.a, c.b, out);
                    if (op == Op::format) layout24(out, line);
                    benchmark::DoNotOptimize(out.data());
                    benchmark::DoNotOptimize(line);
                }
            });
            benchmark::RegisterBenchmark((base + "gmp").c_str(), [op, c](benchmark::State& st) {
                Gmp g;
                std::string out;
                char line[25];
                for (auto _ : st) {
                    g.run(op, c.a, c.b, out);
                    if (op == Op::format) layout24(out, line);
                    benchmark::DoNotOptimize(out.data());
                    benchmark::DoNotOptimize(line);
                }
            });
        }
    }
    for (const Operands& c : operand_classes()) {
        if (std::string(c.name) != "22") continue;
        benchmark::RegisterBenchmark("add/22/floor", [c](benchmark::State& st) {
            std::string out;
            for (auto _ : st) {
                floor_add(c.a, c.b, out);
                benchmark::DoNotOptimize(out.data());
            }
        });
    }
}

// Keeps every run's time per iteration (ns) by name for the ratio table.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            std::string name = run.benchmark_name();
            std::size_t cut = name.find("_median");
            if (cut != std::string::npos) name.erase(cut);
            if (run.run_type == Run::RT_Iteration && ns.count(name) && run.repetitions > 1)
                continue;
            ns[name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void print_table(const std::map<std::string, double>& ns) {
    std::printf("\n%-8s %-6s %10s %10s %10s %12s\n", "op", "class", "ours ns", "bid128 ns",
                "gmp ns", "ours/best");
    for (const char* op : op_names) {
        for (const Operands& c : operand_classes()) {
            std::string base = std::string(op) + "/" + c.name + "/";
            auto get = [&](const char* who) {
                auto it = ns.find(base + who);
                return it == ns.end() ? 0.0 : it->second;
            };
            double o = get("ours"), b = get("bid128"), g = get("gmp");
            if (o == 0.0) continue;
            double best = std::min(b, g);
            std::printf("%-8s %-6s %10.1f %10.1f %10.1f %12.2f\n", op, c.name, o, b, g,
                        best > 0 ? o / best : 0.0);
        }
    }
    auto floor_it = ns.find("add/22/floor");
    if (floor_it != ns.end()) {
        for (const char* op : {"add", "sub"}) {
            auto it = ns.find(std::string(op) + "/22/ours");
            if (it == ns.end()) continue;
            std::printf("%s/22 ours / floor (%.1f ns): %.2f\n", op, floor_it->second,
                        it->second / floor_it->second);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    dec_setup();
    register_all();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_table(reporter.ns);
    benchmark::Shutdown();
    return 0;
}
