// lumo.sta: any bytes as the state file. The reader refuses them (naming a line of the file,
// in printable words) or takes them whole; what it takes, written again, reads back to the
// same text, and a machine it is restored into gives that text back once more.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/machine.hpp"
#include "core/state_file.hpp"
#include "decimal/decimal.hpp"
#include "fuzz_support.hpp"
#include "platform/headless.hpp"

namespace {

int lines_in(const std::string& bytes) {
    return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool set_up = [] {
        dec_setup();  // the capacity is computed when the setting comes back
        return true;
    }();
    (void)set_up;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    lumo::StateFileProblem problem;
    std::optional<lumo::SavedMachine> saved = lumo::read_state_file_text(bytes, problem);
    if (!saved) {
        FUZZ_CHECK(problem.line >= 1 && problem.line <= lines_in(bytes) + 1);
        FUZZ_CHECK(!problem.why.empty());
        for (char c : problem.why) FUZZ_CHECK(c >= ' ' && c <= '~');
        return 0;
    }
    std::string text = lumo::state_file_text(*saved);
    std::optional<lumo::SavedMachine> again = lumo::read_state_file_text(text, problem);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(lumo::state_file_text(*again) == text);

    lumo::HeadlessPlatform pf;
    lumo::Machine m;
    m.pf = &pf;
    lumo::restore_machine(m, *again);
    FUZZ_CHECK(!m.running);
    FUZZ_CHECK(lumo::state_file_text(lumo::saved_machine_of(m)) == text);
    return 0;
}
