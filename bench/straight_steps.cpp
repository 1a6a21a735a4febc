/*
 * Decodes a list of step texts once, then runs them over registers held as decimal strings. The
 * constructor fills the registers and gives each step its operation, register pointer or jump
 * target, so the run loop compares no texts. run_steps traces each step before carrying it out and
 * leaves the arithmetic to the dec_ functions. Trace lines gather in a buffer that is written out
 * when full and on destruction, so the trace file must stay open until the machine is gone.
 */
#include "bench/straight_steps.hpp"

#include <algorithm>
#include <cstring>

#include "decimal/decimal.hpp"

namespace lumo_bench {

namespace {

constexpr std::size_t line_bytes = 96, buffer_bytes = 64 * 1024;

// The text right-aligned in `width` positions, blanks off both ends, its last characters
// kept when longer; the place holds blanks already.
void put_right(char* out, const std::string& text, std::size_t width) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return;
    std::size_t last = text.find_last_not_of(' ');
    std::size_t n = std::min(last - first + 1, width);
    // The source start is counted back from the last non-blank, so an overlong text loses its
    // leading characters: 30 characters in a width of 25 lose the first 5.
    std::memcpy(out + width - n, text.data() + last + 1 - n, n);
}

// A result as A holds it: display form, fraction cut or padded to the setting, "%" when the
// whole part does not fit.
std::string cut(const std::string& value, int setting) {
    std::string shown = value;
    dec_format(shown);
    std::size_t point = shown.find('.');
    std::string whole = shown.substr(0, point);
    // The point takes one of the 24 positions: setting 2 leaves 21 for the whole part, setting 0
    // has no point and leaves all 24.
    std::size_t positions = setting > 0 ? static_cast<std::size_t>(23 - setting) : 24;
    if (whole.size() > positions) return "%";
    if (setting == 0) return whole;
    std::string fraction = point == std::string::npos ? "" : shown.substr(point + 1);
    // Cuts without rounding or pads with zeros: at setting 2, "3.14159" gives "3.14" and "5" gives
    // "5.00".
    fraction.resize(static_cast<std::size_t>(setting), '0');
    return whole + "." + fraction;
}

}  // namespace

StraightMachine::StraightMachine(const std::vector<std::string>& steps,
                                 const std::vector<std::pair<std::string, std::string>>& registers,
                                 int setting, std::FILE* trace)
    : setting_(setting), trace_(trace), buffer_(buffer_bytes) {
    for (const auto& [name, value] : registers) {
        if (name == "M")
            m_ = value;
        else if (name == "A")
            a_ = value;
        else
            stores_[name] = value;
    }
    steps_.resize(steps.size() + 1);
    auto find = [&](const std::string& reference) {
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i] == reference) return static_cast<int>(i + 1);
        // No step has number 0; a jump with this target goes on at step 1.
        return 0;
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string& t = steps[i];
        Step& s = steps_[i + 1];
        s.text = t;
        if (t == "AV" || t == "A/V") {
            s.kind = Kind::reference;
        } else if (t == "+" || t == "-") {
            s.kind = t == "+" ? Kind::add : Kind::subtract;
        } else if (t.size() == 3 && t[1] == '/' && (t[2] == '\x19' || t[2] == '\x17')) {
            s.kind = t[2] == '\x19' ? Kind::to_a : Kind::exchange;
            // Map nodes do not move, so the pointer survives later insertions. A register that was
            // not given is created here as an empty string.
            s.reg = &stores_[t.substr(0, 2)];
        } else if (t == "V" || t == "/V") {
            s.kind = t == "V" ? Kind::jump : Kind::conditional_jump;
            s.target = find(t == "V" ? "AV" : "A/V");
        } else if (t == "S") {
            s.kind = Kind::stop;
        } else {
            // One unknown form is enough for run_steps to refuse the whole program before tracing
            // anything.
            known_ = false;
        }
    }
    pointer_ = 1;
}

StraightMachine::~StraightMachine() {
    flush();
}

void StraightMachine::flush() {
    if (used_ > 0) std::fwrite(buffer_.data(), 1, used_, trace_);
    used_ = 0;
}

void StraightMachine::trace_line(int n, const Step& s) {
    // 682 lines of 96 bytes fill 65472 of the 65536 bytes; the 64 left are too few, so the next
    // line flushes first.
    if (buffer_.size() - used_ < line_bytes) flush();
    char* line = buffer_.data() + used_;
    std::memset(line, ' ', 94);
    line[0] = static_cast<char>(n >= 100 ? '0' + n / 100 : ' ');
    line[1] = static_cast<char>(n >= 10 ? '0' + n / 10 % 10 : ' ');
    line[2] = static_cast<char>('0' + n % 10);
    std::memcpy(line + 3, " --> ", 5);
    std::memcpy(line + 8, s.text.data(), std::min<std::size_t>(s.text.size(), 4));
    put_right(line + 14, a_, 25);
    put_right(line + 39, m_, 25);
    put_right(line + 64, r_, 30);
    std::memcpy(line + 94, "\r\n", 2);
    used_ += line_bytes;
}

bool StraightMachine::run_steps(long long n) {
    if (!known_) return false;
    std::string empty;
    for (long long i = 0; i < n; ++i) {
        const Step& s = steps_[static_cast<std::size_t>(pointer_)];
        // Traced before the switch, so the line shows A, M and R as the step finds them, and a
        // stop step is traced too.
        trace_line(pointer_, s);
        int next = pointer_ + 1;
        switch (s.kind) {
            case Kind::reference:
                break;
            case Kind::stop:
                // The pointer stays on the stop step, so another call stops there again.
                return false;
            case Kind::add:
            case Kind::subtract: {
                std::string result;
                if (s.kind == Kind::add)
                    dec_add(a_, m_, result);
                else
                    dec_sub(a_, m_, result);
                r_ = result;
                // R keeps the full result while A goes on with the cut one, which the next step
                // then uses.
                a_ = cut(result, setting_);
                add_operation_time(timer_, s.kind == Kind::add ? 1 : 2, result, setting_);
                break;
            }
            case Kind::to_a:
                a_ = *s.reg;
                add_operation_time(timer_, 7, empty, setting_);
                break;
            case Kind::exchange:
                dec_normalize(a_);
                dec_format(a_);
                std::swap(a_, *s.reg);
                add_operation_time(timer_, 7, empty, setting_);
                break;
            case Kind::jump:
                // Goes on after the reference step, which is therefore not traced or counted on a
                // jump.
                next = s.target + 1;
                add_operation_time(timer_, 11, empty, setting_);
                break;
            case Kind::conditional_jump: {
                dec_normalize(a_);
                std::string zero = "0";
                // Only an A above zero jumps: a count of 1 loops again, 0 or a negative value
                // falls through. The time added is the same either way.
                if (dec_greater(a_, zero)) next = s.target + 1;
                add_operation_time(timer_, 11, empty, setting_);
                break;
            }
        }
        pointer_ = next;
    }
    return true;
}

}  // namespace lumo_bench
