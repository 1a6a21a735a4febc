// Each card test: a fresh machine on the headless platform in its own temporary folder with
// an empty schede/, and helpers to build programs and to read and write card files.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "core/machine.hpp"
#include "platform/headless.hpp"
#include "tests/support/test_support.hpp"

namespace lumo::testing {

class CardTest : public ::testing::Test {
  public:
    HeadlessPlatform pf;
    Machine m;
    WorkFolder work;

    void SetUp() override {
        m.pf = &pf;
        work.enter("lumo_cards");
        std::filesystem::create_directory("schede");
    }
    void TearDown() override { work.leave(); }

    // Steps from `first` on; the rest of program memory is left as it is.
    void put_steps(int first, const std::vector<std::string>& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            set_step(m, first + static_cast<int>(i), texts[i]);
    }
    void set_switches(const std::string& record, const std::string& program) {
        m.record_switch = record;
        m.program_switch = program;
        derive_switches(m);
    }
    std::vector<std::string> steps(int first, int last) const {
        return {m.steps.begin() + first, m.steps.begin() + last + 1};
    }
};

// n step texts that differ from one another: "A+", "B+", ... cycling.
inline std::vector<std::string> numbered_steps(int n) {
    static const std::vector<std::string> pool = {"A+",    "B-",    "Cx", "D\xF6", "E\xFB",
                                                  "F\x19", "R\x18", "S",  "AV",    "/V"};
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(pool[static_cast<std::size_t>(i) % pool.size()]);
    return v;
}

}  // namespace lumo::testing
