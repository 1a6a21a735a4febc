// Simulated duration of one instruction, added to the timer. The mix of single and double
// precision is deliberate: the timer must advance by exactly the same binary amounts as the
// original machine model, so each constant keeps the precision it was held in.
#include "decimal/decimal.hpp"

namespace {

void trim_blanks(std::string& s) {
    if (s.empty() || (s.front() != ' ' && s.back() != ' ')) return;
    std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    s.erase(s.find_last_not_of(' ') + 1);
    s.erase(0, first);
}

// The digit count h (less a "-" and a "." if there is one) and the digit sum l of a value.
void digit_figures(const std::string& value, float& h, float& l) {
    int count = static_cast<int>(value.size());
    if (value.find('-') != std::string::npos) --count;
    if (value.find('.') != std::string::npos) --count;
    h = static_cast<float>(count);
    int sum = 0;
    for (char c : value) sum += (c >= '0' && c <= '9') ? c - '0' : 0;
    l = static_cast<float>(sum);
}

}  // namespace

void add_operation_time(double& timer, int kind, std::string& value, int setting) {
    trim_blanks(value);
    // Only the arithmetic and the print look at the value: every step of a run adds time.
    float h = 0, l = 0;
    if (kind == 3 || kind == 4 || kind == 5 || kind == 8) digit_figures(value, h, l);
    float scaled = static_cast<float>(setting * 23) / 15.0f + 24.0f;
    double g = static_cast<double>(scaled) * 2.2;
    switch (kind) {
        case 1:
        case 2:
            timer = ((g + timer) + static_cast<double>(8.8f)) + 2.2;
            break;
        case 3:
        case 4:
            timer = ((g + timer) + static_cast<double>((l + h) * 8.8f)) + 2.2;
            break;
        case 5:
            timer = ((g + timer) + static_cast<double>((h / 2.0f + l) * 17.6f)) + 2.2;
            break;
        case 6:
        case 7:
        case 10:
        case 12:
        case 13:
            timer = (g + timer) + 2.2;
            break;
        case 8:
            timer = (timer + 500.0) + static_cast<double>(h * 31.0f);
            break;
        case 9:
            timer = timer + 500.0;
            break;
        case 11:
            timer = (timer + static_cast<double>(2.2f)) + 2.2;
            break;
        default:
            break;
    }
}
