// The straightforward step: what a plain implementation of a program step does, as the second
// reference of bench_programs beside the run of the real machine. Each step is decoded once
// into its operation and register; a step then does the library's arithmetic, cuts A to the
// setting, adds the time and builds its trace line into a buffer that goes to the file in
// whole blocks. None of the machine's generality: no key table or dispatch, no screen, no
// switches, no tape, no fault recovery, only the step forms of the add and counting loops (A/V,
// X/↓, -, X/↨, /V).
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lumo_bench {

class StraightMachine {
  public:
    // Steps in code page 437 from step 1; registers by name ("M", "A", "D/" ...).
    StraightMachine(const std::vector<std::string>& steps,
                    const std::vector<std::pair<std::string, std::string>>& registers, int setting,
                    std::FILE* trace);
    ~StraightMachine();
    StraightMachine(const StraightMachine&) = delete;
    StraightMachine& operator=(const StraightMachine&) = delete;
    // Runs n steps from step 1; false if a step form is not one it knows or the program
    // stopped.
    bool run_steps(long long n);

  private:
    enum class Kind { reference, add, subtract, to_a, exchange, jump, conditional_jump, stop };
    struct Step {
        Kind kind;
        std::string* reg = nullptr;  // to_a, exchange
        int target = 0;              // jumps: the step of the reference point
        std::string text;
    };
    void trace_line(int n, const Step& s);
    void flush();

    std::vector<Step> steps_;  // [0] unused
    std::string a_ = "0", m_ = "0", r_ = "0";
    std::map<std::string, std::string> stores_;  // "B/", "D/" ...
    double timer_ = 0;
    int setting_;
    int pointer_ = 1;
    bool known_ = true;
    std::FILE* trace_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

}  // namespace lumo_bench
