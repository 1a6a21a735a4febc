// Text-to-text speed of the decimal library beside the peers a user could pick instead
// (bench/decimal_peers.hpp), plus a "floor": the least work any text adder must do. Every
// contender reads its operands from the texts the calculator holds and writes positional
// text; before anything is timed, every contender's result is checked against ours on what
// the job needs, and a contender that differs is reported and not timed. A table of ratios
// (ours / best peer, and add and sub against the floor) is printed after the runs.
//
// What "what the job needs" is: sums, differences and products exact, except that 128-bit
// decimal floating point keeps 34 significant digits (its results are compared with ours
// cut to 34, toward zero); quotients and roots to 30 significant digits, the working
// precision; the tape's layout (format) character for character.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <valgrind/callgrind.h>

#include "bench/decimal_peers.hpp"
#include "core/core.hpp"
#include "decimal/decimal.hpp"

namespace {

using lumo_bench::Op;

struct Operands {
    const char* name;
    std::string a, b;
    bool root = true;  // the first operand has a square root
};

const std::vector<Operands>& operand_classes() {
    static const std::vector<Operands> classes = {
        {"22", "1234567890.123456789012", "98765432109876.54321098"},
        {"short", "12.5", "3"},
        {"30", "123456789012345.678901234567890", "9876543210.98765432109876543210"},
        // What a running calculator hands the library: A cut to the setting, a keyed M with
        // its leading blank, a negative display form.
        {"shown", "12345.00", " 1"},
        {"shown-", "-0.50", " 7", false},
    };
    return classes;
}

const char* op_names[] = {"add", "sub", "mul", "div", "sqrt", "format"};
constexpr int op_count = 6;

// ---- ours ----

struct Ours {
    lumo::Machine m;  // only its decimal setting: the tape's layout at two decimals
    std::string x, y;
    Ours() { m.decimal_setting = 2; }
    void run(Op op, const std::string& a, const std::string& b, std::string& out) {
        // The library may rewrite its operands: fresh copies of those the operation takes.
        x.assign(a);
        if (op != Op::sqrt && op != Op::format) y.assign(b);
        switch (op) {
            case Op::add:
                dec_add(x, y, out);
                break;
            case Op::sub:
                dec_sub(x, y, out);
                break;
            case Op::mul:
                dec_mul(x, y, out);
                break;
            case Op::div:
                dec_div(x, y, out);
                break;
            case Op::sqrt:
                dec_sqrt(x, out);
                break;
            case Op::format:
                lumo::number_layout_into(m, x, out);
                break;
        }
    }
};

// ---- the contenders ----

using Run = std::function<void(Op, const std::string&, const std::string&, std::string&)>;

struct Contender {
    const char* name;
    int digits_kept;  // significant digits of its sums and products; 0: exact
    std::function<Run()> make;
};

const std::vector<Contender>& contenders() {
    static const std::vector<Contender> list = {
        {"ours", 0,
         [] {
             auto o = std::make_shared<Ours>();
             return Run([o](Op op, const std::string& a, const std::string& b, std::string& out) {
                 o->run(op, a, b, out);
             });
         }},
        {"bid128", 34, [] { return Run(lumo_bench::Bid::run); }},
        {"bid128f", 34, [] { return Run(lumo_bench::BidFields::run); }},
        {"gmp", 0,
         [] {
             auto g = std::make_shared<lumo_bench::Gmp>(false);
             return Run([g](Op op, const std::string& a, const std::string& b, std::string& out) {
                 g->run(op, a, b, out);
             });
         }},
        {"gmpt", 0,
         [] {
             auto g = std::make_shared<lumo_bench::Gmp>(true);
             return Run([g](Op op, const std::string& a, const std::string& b, std::string& out) {
                 g->run(op, a, b, out);
             });
         }},
    };
    return list;
}

// ---- the check ----

// A positional text cut to `keep` significant digits toward zero (0: as it is), then
// canonical: the form in which two results are compared.
std::string significant(const std::string& text, int keep) {
    bool negative = !text.empty() && text[0] == '-';
    std::string digits;
    int point = -1;
    for (char c : text.substr(negative ? 1 : 0)) {
        if (c == '.')
            point = static_cast<int>(digits.size());
        else
            digits += c;
    }
    int whole = point < 0 ? static_cast<int>(digits.size()) : point;
    std::string out;
    lumo_bench::positional(negative, digits.data(), static_cast<int>(digits.size()),
                           whole - static_cast<int>(digits.size()), out, keep);
    return out;
}

int digits_compared(Op op, const Contender& c) {
    if (op == Op::div || op == Op::sqrt) return 30;
    return op == Op::format ? -1 : c.digits_kept;
}

// "" when the contender does the job as ours does, else what differs.
std::string check(Op op, const Operands& k, const Contender& c) {
    std::string ours, theirs;
    contenders()[0].make()(op, k.a, k.b, ours);
    c.make()(op, k.a, k.b, theirs);
    int keep = digits_compared(op, c);
    bool same = keep < 0 ? ours == theirs : significant(ours, keep) == significant(theirs, keep);
    return same ? "" : "'" + theirs + "' where ours is '" + ours + "'";
}

bool applies(Op op, const Operands& k) {
    return op != Op::sqrt || k.root;
}

// The core divides and takes roots of copies without their leading blanks: those are the
// operands every contender gets for them.
Operands operands_for(Op op, const Operands& k) {
    if (op != Op::div && op != Op::sqrt) return k;
    Operands o = k;
    for (std::string* t : {&o.a, &o.b}) t->erase(0, std::min(t->find_first_not_of(' '), t->size()));
    return o;
}

std::map<std::string, std::string> mismatches;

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

// Every job: each operation on each operand class it applies to, by each contender, with the
// name the benchmark and the instruction count go by ("add/short/bid128f").
template <typename Job>
void for_each_job(Job job) {
    for (int o = 0; o < op_count; ++o) {
        auto op = static_cast<Op>(o);
        for (const Operands& given : operand_classes()) {
            if (!applies(op, given)) continue;
            Operands k = operands_for(op, given);
            for (const Contender& c : contenders())
                job(op, k, c, std::string(op_names[o]) + "/" + k.name + "/" + c.name);
        }
    }
}

void register_all() {
    for_each_job([](Op op, const Operands& k, const Contender& c, const std::string& name) {
        std::string wrong = check(op, k, c);
        if (!wrong.empty()) {
            mismatches[name] = wrong;
            return;
        }
        benchmark::RegisterBenchmark(name.c_str(), [op, k, &c](benchmark::State& st) {
            Run run = c.make();
            std::string out;
            for (auto _ : st) {
                run(op, k.a, k.b, out);
                benchmark::DoNotOptimize(out.data());
            }
        });
    });
    const Operands& k = operand_classes()[0];
    benchmark::RegisterBenchmark("add/22/floor", [k](benchmark::State& st) {
        std::string out;
        for (auto _ : st) {
            floor_add(k.a, k.b, out);
            benchmark::DoNotOptimize(out.data());
        }
    });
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
    std::printf("\n%-7s %-7s", "op", "class");
    for (const Contender& c : contenders())
        std::printf(" %9s", (std::string(c.name) + " ns").c_str());
    std::printf(" %10s %s\n", "ours/best", "best peer");
    for (int o = 0; o < op_count; ++o) {
        for (const Operands& k : operand_classes()) {
            if (!applies(static_cast<Op>(o), k)) continue;
            std::string base = std::string(op_names[o]) + "/" + k.name + "/";
            double ours = 0, best = 0;
            std::string best_name = "-";
            std::printf("%-7s %-7s", op_names[o], k.name);
            for (const Contender& c : contenders()) {
                auto it = ns.find(base + c.name);
                double t = it == ns.end() ? 0.0 : it->second;
                std::printf(" %9.1f", t);
                if (std::string(c.name) == "ours") {
                    ours = t;
                } else if (t > 0 && (best == 0 || t < best)) {
                    best = t, best_name = c.name;
                }
            }
            std::printf(" %10.2f %s\n", best > 0 && ours > 0 ? ours / best : 0.0,
                        best_name.c_str());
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
    for (const auto& [name, what] : mismatches)
        std::printf("NOT TIMED, result differs from ours: %s gives %s\n", name.c_str(),
                    what.c_str());
}

// LUMO_BENCH_CALLS=n: no timing; every contender that passed the check runs each operation
// and class n times after one call to warm up, and callgrind (when it runs the program) dumps
// the count of those n calls under the benchmark's name (one dump each: its "summary:" line).
// Outside callgrind the requests do nothing.
void count_calls(int n) {
    for_each_job([n](Op op, const Operands& k, const Contender& c, const std::string& name) {
        if (mismatches.count(name)) return;
        Run run = c.make();
        std::string out;
        run(op, k.a, k.b, out);
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < n; ++i) {
            run(op, k.a, k.b, out);
            benchmark::DoNotOptimize(out.data());
        }
        CALLGRIND_DUMP_STATS_AT(name.c_str());
    });
}

}  // namespace

int main(int argc, char** argv) {
    dec_setup();
    register_all();
    if (const char* calls = std::getenv("LUMO_BENCH_CALLS")) {
        count_calls(std::atoi(calls));
        return mismatches.empty() ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_table(reporter.ns);
    benchmark::Shutdown();
    return mismatches.empty() ? 0 : 1;
}
