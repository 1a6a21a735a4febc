// Program throughput: sample programs run headless through the real main loop and
// dispatcher (headless back end, fake clock, lumodbg.prn and lumo.prn written to real files in
// a temporary folder), in steps entered per second, beside two references:
//
//   floor     the same decimal operations on the same operands, called directly (our own
//             library's calls), plus the trace bytes of a real run (captured beforehand, not
//             built) and the tape lines written to the files, each tape line written through
//             at once as the machine does; no loop, no dispatch, no screen, no trace building
//   straight  the straightforward step (bench/straight_steps.hpp): each step decoded once,
//             the library's arithmetic, the cut to the setting, the timer and the trace line
//             built into a buffer; for the add and counting loops only
//
// A table of run / floor and run / straight (in time) is printed after the runs. The add loop
// is also run with the print files' bounds off (run_unbounded) and with a trace bound small
// enough to move lumodbg.prn aside every 175,000 steps (run_moving, 16 MiB), beside /run with
// the default bounds, which the files emptied at 64 MiB never reach.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/straight_steps.hpp"
#include "core/core.hpp"
#include "decimal/decimal.hpp"
#include "platform/headless.hpp"

namespace {

namespace fs = std::filesystem;
using lumo::Machine;
using lumo::RegisterIndex;

constexpr long long steps_per_batch = 1000;
constexpr long long capture_steps = 30000;               // the trace the floor writes again
constexpr off_t files_kept_bytes = 64L << 20;            // files are emptied past this, untimed
constexpr std::uint64_t moving_trace_bound = 16u << 20;  // run_moving's bound of the trace
constexpr std::size_t floor_buffer_bytes = 1 << 20;

// The operands a program's steps work on, as the floor keeps them.
struct Operands {
    std::string a = "0", m = "0", r = "0", b = "0", c = "0", b_split = "0";
    double timer = 0;
    int setting = 2;
    void time(int kind, std::string value = "") { add_operation_time(timer, kind, value, setting); }
};

// A result as A holds it after the layout: display form, fraction cut or padded.
std::string cut(std::string shown, int setting) {
    auto point = shown.find('.');
    std::string integer = shown.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : shown.substr(point + 1);
    if (setting == 0) return integer;
    fraction.resize(static_cast<std::size_t>(setting), '0');
    return integer + "." + fraction;
}

void add_step(Operands& o) {  // "+"
    std::string sum;
    dec_add(o.a, o.m, sum);
    o.r = sum;
    std::string shown = sum;
    dec_format(shown);
    o.a = cut(shown, o.setting);
    o.time(1, sum);
}

void add_loop(Operands& o) {
    add_step(o);
    o.time(11);  // "V"
}

void counted_loop(Operands& o) {
    o.a = o.b_split;  // "B/↓"
    o.time(7);
    std::string difference;  // "-"
    dec_sub(o.a, o.m, difference);
    o.r = difference;
    std::string shown = difference;
    dec_format(shown);
    o.a = cut(shown, o.setting);
    o.time(2, difference);
    dec_normalize(o.a);  // "B/↨"
    dec_format(o.a);
    std::swap(o.a, o.b_split);
    o.time(7);
    dec_normalize(o.a);  // "/V"
    std::string zero = "0";
    benchmark::DoNotOptimize(dec_greater(o.a, zero));
    o.time(11);
}

void root_loop(Operands& o) {
    o.m = o.b;  // "B√"
    std::string zero = "0";
    benchmark::DoNotOptimize(dec_less(o.m, zero));
    std::string radicand = o.m, root;
    dec_sqrt(radicand, root);
    o.r = o.m;
    std::string two = "2", doubled;
    dec_mul(root, two, doubled);
    o.m = doubled;
    std::string shown = root;
    dec_format(shown);
    o.a = cut(shown, o.setting);
    o.time(5, root);
    std::string a1 = o.a, a2 = o.a, square, difference, scale, scaled;
    dec_mul(a1, a2, square);
    dec_sub(o.r, square, difference);
    std::string ten = "10", exponent = " " + std::to_string(o.setting + 1);
    dec_pow(ten, exponent, scale);
    dec_mul(difference, scale, scaled);
    o.r = scaled;
    o.time(11);  // "V"
}

void division_loop(Operands& o) {
    o.a = o.b;  // "B↓"
    o.time(7);
    o.m = o.c;  // "C÷"
    benchmark::DoNotOptimize(dec_is_zero(o.m));
    std::string dividend = o.a, divisor = o.m, quotient;
    dec_div(dividend, divisor, quotient);
    std::string shown = quotient;
    dec_format(shown);
    o.a = cut(shown, o.setting);
    std::string cut_a = o.a, cut_off, remainder;
    dec_sub(quotient, cut_a, cut_off);
    dec_mul(cut_off, o.m, remainder);
    if (!remainder.empty() && remainder[0] == '.') remainder = " 0" + remainder;
    dec_round(remainder, 22);
    o.r = remainder;
    o.time(4, o.m);
    o.time(11);  // "V"
}

void printing_loop(Operands& o) {
    add_step(o);
    std::string printed = o.a, shown = o.a;  // "A♦"
    dec_format(shown);
    o.time(8, printed);
    o.time(11);  // "V"
}

// ---- the programs ----

struct Program {
    const char* name;
    int setting;
    std::vector<std::string> steps;  // code page 437, from step 1
    std::vector<std::pair<RegisterIndex, std::string>> registers;
    int steps_per_loop;  // steps entered on one pass of the loop
    void (*floor)(Operands&);
    bool straight = false;  // the straightforward step knows its step forms
};

const std::vector<Program>& programs() {
    static const std::vector<Program> list = {
        {"add_loop", 2, {"AV", "+", "V"}, {{lumo::reg_m, " 1"}}, 2, add_loop, true},
        // A count held in B/ goes down by M until A is no longer above zero.
        {"counted_loop",
         0,
         {"A/V", "B/\x19", "-", "B/\x17", "/V", "S"},
         {{lumo::reg_m, " 1"}, {lumo::reg_b_split, "999999999999"}},
         4,
         counted_loop,
         true},
        {"root_loop", 15, {"AV", "B\xFB", "V"}, {{lumo::reg_b, "2"}}, 2, root_loop},
        {"division_loop",
         15,
         {"AV", "B\x19", "C\xF6", "V"},
         {{lumo::reg_b, "22"}, {lumo::reg_c, "7"}},
         3,
         division_loop},
        {"printing_loop", 2, {"AV", "+", "A\x04", "V"}, {{lumo::reg_m, " 1"}}, 3, printing_loop},
    };
    return list;
}

Operands floor_operands(const Program& p) {
    Operands o;
    o.setting = p.setting;
    for (const auto& [r, value] : p.registers) {
        if (r == lumo::reg_m) o.m = value;
        if (r == lumo::reg_b) o.b = value;
        if (r == lumo::reg_c) o.c = value;
        if (r == lumo::reg_b_split) o.b_split = value;
    }
    return o;
}

// ---- a machine in a temporary folder, running a program ----

class Folder {
  public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "lumo_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        path_ = pattern;
        previous_ = fs::current_path();
        fs::current_path(path_);
    }
    ~Folder() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_, previous_;
};

std::string file_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

off_t file_size(std::FILE* f) {
    struct stat st {};
    return f && fstat(fileno(f), &st) == 0 ? st.st_size : 0;
}

// Empties an appended file that has grown large, so a long run does not fill the disk.
void empty_when_large(std::FILE* f) {
    if (!f) return;
    std::fflush(f);
    if (file_size(f) > files_kept_bytes && ftruncate(fileno(f), 0) != 0)
        throw std::runtime_error("cannot empty a benchmark file");
}

// The print files' bounds a run is made with: the machine's own, none, or a small trace bound.
enum class Bounds { standard, none, moving };

class RunningMachine {
  public:
    explicit RunningMachine(const Program& p, Bounds bounds = Bounds::standard) {
        fs::path machine = LUMO_MACHINE_DIR;
        fs::create_directories("schermi");
        fs::copy_file(machine / "schermi" / "lumo.bld", "schermi/lumo.bld");
        fs::copy_file(machine / "lumo.asc", "lumo.asc");
        // Started at the program's setting, as lumo.inf gives it.
        std::ofstream("lumo.inf", std::ios::binary)
            << " " << p.setting << " \r\nOFF\r\nOFF\r\nUNLOCK\r\n";
        lumo::start_up(m, pf);
        if (bounds == Bounds::none) m.print_record.bound = m.trace_record.bound = 0;
        if (bounds == Bounds::moving) m.trace_record.bound = moving_trace_bound;
        for (std::size_t i = 0; i < p.steps.size(); ++i)
            lumo::set_step(m, static_cast<int>(i) + 1, p.steps[i]);
        m.highest_step = static_cast<int>(p.steps.size());
        for (const auto& [r, value] : p.registers) m.reg[r] = value;
        // A click on "S" starts the program at step 1.
        m.step_pointer = 1;
        m.character_index = 1;
        lumo::dispatch_key_recovering(m, "S");
        if (!m.running) throw std::runtime_error(std::string(p.name) + " did not start");
        print_bytes_at_start = file_size(m.print_file);
    }
    ~RunningMachine() { lumo::release_machine(m); }
    RunningMachine(const RunningMachine&) = delete;
    RunningMachine& operator=(const RunningMachine&) = delete;

    // Main-loop passes until n more steps have been entered; false when the run stopped.
    bool run_steps(long long n) {
        long long entered = 0;
        while (m.running) {
            if (m.character_index == 1 && entered++ == n) return true;
            lumo::main_loop_pass(m);
        }
        return false;
    }
    void empty_files_when_large() {
        empty_when_large(m.trace_file);
        empty_when_large(m.print_file);
    }

    Folder folder;  // first: the machine works inside it
    lumo::HeadlessPlatform pf;
    Machine m;
    off_t print_bytes_at_start = 0;
};

void run_program(benchmark::State& state, const Program& p, Bounds bounds = Bounds::standard) {
    RunningMachine machine(p, bounds);
    long long steps = 0, batches = 0;
    for (auto _ : state) {
        if (!machine.run_steps(steps_per_batch)) {
            state.SkipWithError("the program stopped");
            break;
        }
        steps += steps_per_batch;
        if (++batches % 64 == 0) {
            state.PauseTiming();
            machine.empty_files_when_large();
            state.ResumeTiming();
        }
    }
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

// The bytes one pass of the loop writes, taken from a real run of the program.
struct LoopBytes {
    std::string trace, print;  // a run of whole loops, written again in turn
    std::size_t trace_per_loop = 0, print_per_loop = 0;
};

LoopBytes capture_loop_bytes(const Program& p) {
    LoopBytes bytes;
    long long loops = capture_steps / p.steps_per_loop;
    std::string trace_before, print_before;
    {
        RunningMachine machine(p);
        machine.run_steps(p.steps_per_loop);  // the steps before the loop, and one pass
        std::fflush(machine.m.trace_file);
        std::fflush(machine.m.print_file);
        trace_before = file_bytes("lumodbg.prn");
        print_before = file_bytes("lumo.prn");
        if (!machine.run_steps(loops * p.steps_per_loop))
            throw std::runtime_error(std::string(p.name) + " stopped while captured");
        lumo::close_print_files(machine.m);
        bytes.trace = file_bytes("lumodbg.prn").substr(trace_before.size());
        bytes.print = file_bytes("lumo.prn").substr(print_before.size());
    }
    bytes.trace_per_loop = bytes.trace.size() / static_cast<std::size_t>(loops);
    bytes.print_per_loop = bytes.print.size() / static_cast<std::size_t>(loops);
    return bytes;
}

class FloorFile {
  public:
    explicit FloorFile(const char* name) : f_(std::fopen(name, "ab")), buffer_(floor_buffer_bytes) {
        if (!f_) throw std::runtime_error("cannot open a floor file");
        std::setvbuf(f_, buffer_.data(), _IOFBF, buffer_.size());
    }
    ~FloorFile() { std::fclose(f_); }
    FloorFile(const FloorFile&) = delete;
    FloorFile& operator=(const FloorFile&) = delete;
    // Writes the next `n` bytes of `bytes`, from the start again at its end; flushed at once
    // when asked.
    void write_next(const std::string& bytes, std::size_t n, bool flush = false) {
        if (n == 0) return;
        if (at_ + n > bytes.size()) at_ = 0;
        std::fwrite(bytes.data() + at_, 1, n, f_);
        if (flush) std::fflush(f_);
        at_ += n;
    }
    std::FILE* file() { return f_; }

  private:
    std::FILE* f_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
};

void run_floor(benchmark::State& state, const Program& p) {
    Folder folder;
    LoopBytes bytes = capture_loop_bytes(p);
    FloorFile trace("lumodbg.prn"), print("lumo.prn");
    Operands o = floor_operands(p);
    long long steps = 0, batches = 0;
    long long loops_per_batch = steps_per_batch / p.steps_per_loop;
    for (auto _ : state) {
        for (long long i = 0; i < loops_per_batch; ++i) {
            p.floor(o);
            trace.write_next(bytes.trace, bytes.trace_per_loop);
            // Tape lines go to the disk at once, as the machine writes them.
            print.write_next(bytes.print, bytes.print_per_loop, true);
        }
        steps += loops_per_batch * p.steps_per_loop;
        if (++batches % 64 == 0) {
            state.PauseTiming();
            empty_when_large(trace.file());
            empty_when_large(print.file());
            state.ResumeTiming();
        }
    }
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

std::vector<std::pair<std::string, std::string>> named_registers(const Program& p) {
    std::vector<std::pair<std::string, std::string>> registers;
    for (const auto& [r, value] : p.registers)
        registers.emplace_back(lumo::register_names[r], value);
    return registers;
}

// The straightforward step must do the machine's job: the same trace for the same steps.
bool straight_traces_as_the_machine(const Program& p) {
    constexpr long long steps = 2000;
    std::string machine_trace, straight_trace;
    {
        Folder folder;
        RunningMachine machine(p);
        machine.run_steps(steps);
        lumo::close_print_files(machine.m);
        machine_trace = file_bytes("lumodbg.prn");
    }
    {
        Folder folder;
        std::FILE* trace = std::fopen("lumodbg.prn", "ab");
        if (!trace) return false;
        {
            lumo_bench::StraightMachine machine(p.steps, named_registers(p), p.setting, trace);
            machine.run_steps(steps);
        }
        std::fclose(trace);
        straight_trace = file_bytes("lumodbg.prn");
    }
    return !machine_trace.empty() && machine_trace == straight_trace;
}

void run_straight(benchmark::State& state, const Program& p) {
    if (!straight_traces_as_the_machine(p)) {
        state.SkipWithError("the straightforward step's trace differs from the machine's");
        return;
    }
    Folder folder;
    std::FILE* trace = std::fopen("lumodbg.prn", "ab");
    if (!trace) throw std::runtime_error("cannot open the straight step's trace");
    long long steps = 0, batches = 0;
    {
        lumo_bench::StraightMachine machine(p.steps, named_registers(p), p.setting, trace);
        for (auto _ : state) {
            if (!machine.run_steps(steps_per_batch)) {
                state.SkipWithError("a step the straightforward step does not know");
                break;
            }
            steps += steps_per_batch;
            if (++batches % 64 == 0) {
                state.PauseTiming();
                empty_when_large(trace);
                state.ResumeTiming();
            }
        }
    }
    std::fclose(trace);
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

// LUMO_BENCH_BATCHES=n runs every benchmark for exactly n batches: two counts of
// instructions (perf stat) then differ by the steps' own work alone.
void fixed_batches(benchmark::internal::Benchmark* b) {
    const char* batches = std::getenv("LUMO_BENCH_BATCHES");
    if (batches && std::atoll(batches) > 0) b->Iterations(std::atoll(batches));
}

void register_all() {
    for (const Program& p : programs()) {
        fixed_batches(benchmark::RegisterBenchmark((std::string(p.name) + "/run").c_str(),
                                                   [&p](benchmark::State& s) { run_program(s, p); })
                          ->UseRealTime());
        fixed_batches(benchmark::RegisterBenchmark((std::string(p.name) + "/floor").c_str(),
                                                   [&p](benchmark::State& s) { run_floor(s, p); })
                          ->UseRealTime());
        if (std::string(p.name) == "add_loop") {
            fixed_batches(
                benchmark::RegisterBenchmark("add_loop/run_unbounded", [&p](benchmark::State& s) {
                    run_program(s, p, Bounds::none);
                })->UseRealTime());
            fixed_batches(
                benchmark::RegisterBenchmark("add_loop/run_moving", [&p](benchmark::State& s) {
                    run_program(s, p, Bounds::moving);
                })->UseRealTime());
        }
        if (p.straight)
            fixed_batches(
                benchmark::RegisterBenchmark((std::string(p.name) + "/straight").c_str(),
                                             [&p](benchmark::State& s) { run_straight(s, p); })
                    ->UseRealTime());
    }
}

// Keeps every run's steps per second by name (the median when repeated) for the table.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> rate;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && rate.count(name) && run.repetitions > 1)
                continue;
            auto it = run.counters.find("steps_per_s");
            if (it != run.counters.end()) rate[name] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void print_table(const std::map<std::string, double>& rate) {
    std::printf("\n%-14s %14s %14s %10s %16s %13s\n", "program", "run steps/s", "floor steps/s",
                "run/floor", "straight steps/s", "run/straight");
    for (const Program& p : programs()) {
        auto get = [&](const char* what) {
            auto it = rate.find(std::string(p.name) + "/" + what);
            return it == rate.end() ? 0.0 : it->second;
        };
        double run = get("run"), floor = get("floor"), straight = get("straight");
        if (run <= 0) continue;
        std::printf("%-14s %14.0f %14.0f %10.2f", p.name, run, floor, floor / run);
        if (straight > 0) std::printf(" %16.0f %13.2f", straight, straight / run);
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    register_all();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_table(reporter.rate);
    benchmark::Shutdown();
    return 0;
}
