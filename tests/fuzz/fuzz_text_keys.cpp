// The text mode's keys: any bytes as a terminal or a pipe sends them, fed to TextKeyDecoder a
// byte at a time with a clock that the input moves on (a choice byte before each byte: 0 to
// 255 ms), then left idle past the wait. Every key it gives is one the machine can be given: a
// character (never NUL) or "\0" and a scan code of a key the PC keyboard has; and nothing is
// held once the wait has passed.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "platform/platform.hpp"
#include "terminal/text_keys.hpp"

namespace {

const std::set<int>& scan_codes() {
    static const std::set<int> codes = [] {
        std::set<int> s = {lumo::scan_up,        lumo::scan_down,         lumo::scan_left,
                           lumo::scan_right,     lumo::scan_end,          lumo::scan_ins,
                           lumo::scan_del,       lumo::scan_home,         lumo::scan_page_up,
                           lumo::scan_page_down, lumo::scan_keypad_slash, lumo::scan_keypad_star};
        for (int n = 1; n <= 12; ++n) s.insert(lumo::scan_of_function_key(n));
        return s;
    }();
    return codes;
}

void check(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) {
        FUZZ_CHECK(k.size() == 1 || k.size() == 2);
        if (k.size() == 1) FUZZ_CHECK(k[0] != '\0');
        if (k.size() == 2) {
            FUZZ_CHECK(k[0] == '\0');
            FUZZ_CHECK(scan_codes().count(static_cast<unsigned char>(k[1])) == 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int wait_ms = 25;
    lumo::TextKeyDecoder decoder(wait_ms);
    lumo::fuzz::ByteReader in(data, size);
    long now = 0;
    std::vector<std::string> keys;
    while (!in.empty()) {
        now += in.byte();
        std::uint8_t b = in.byte();
        decoder.idle(now, keys);
        decoder.feed(b, now, keys);
        check(keys);
        keys.clear();
    }
    decoder.idle(now + wait_ms, keys);
    check(keys);
    FUZZ_CHECK(!decoder.holding());
    return 0;
}
