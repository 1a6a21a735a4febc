// The table of stored constants and free memories, start-up state and the platform hooks.
#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"

std::array<std::string, 15> dec_constants;
std::function<int()> dec_poll_key;
std::function<void(double hz, double seconds)> dec_tone;

namespace {

constexpr int escape_key = 27;
constexpr double bad_slot_hz = 60.0;
constexpr double clock_tick_s = 0.055;

}  // namespace

namespace dec_detail {

// Without a hook the answer is false; the test comes first because calling an empty std::function
// throws.
bool escape_pressed() {
    return dec_poll_key && dec_poll_key() == escape_key;
}

}  // namespace dec_detail

void dec_setup() {
    dec_precision = 30;
    for (std::size_t i = 0; i < 10; ++i) dec_constants[i].clear();
    // Each constant has 30 significant digits, as many as the precision set above; a higher
    // dec_precision does not lengthen them.
    dec_constants[10] = "3.14159265358979323846264338327";
    dec_constants[11] = "6.28318530717958647692528676654";
    dec_constants[12] = "2.71828182845904523536028747135";
    dec_constants[13] = "2.30258509299404568401799145468";
    dec_constants[14] = ".693147180559945309417232121458";
}

// Mode 0 reads a slot, 1 writes it and 2 empties the free memories but keeps the constants. The
// slot is checked before the mode, so even mode 2 needs a valid one; a bad slot leaves value
// unchanged.
void dec_const_access(std::string& value, int slot, int mode) {
    if (slot < 0 || slot > 14) {
        if (dec_tone) dec_tone(bad_slot_hz, clock_tick_s);
        return;
    }
    std::string& stored = dec_constants[static_cast<std::size_t>(slot)];
    if (mode == 0) {
        value = stored;
    } else if (mode == 1) {
        stored = value;
    } else if (mode == 2) {
        for (std::size_t i = 0; i < 10; ++i) dec_constants[i].clear();
    }
}
