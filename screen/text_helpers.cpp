#include <string>

#include "screen/screen.hpp"

namespace lumo {

namespace {

std::string trimmed(const std::string& text) {
    auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string right_align(const std::string& text, int n) {
    std::string t = trimmed(text);
    auto width = static_cast<std::size_t>(n < 0 ? 0 : n);
    if (t.size() >= width) return t.substr(t.size() - width);
    return std::string(width - t.size(), ' ') + t;
}

std::string left_align(const std::string& text, int n) {
    std::string t = trimmed(text);
    auto width = static_cast<std::size_t>(n < 0 ? 0 : n);
    if (t.size() >= width) return t.substr(0, width);
    return t + std::string(width - t.size(), ' ');
}

std::string zero_pad(int v, int n) {
    std::string digits = std::to_string(v < 0 ? -static_cast<long long>(v) : v);
    auto width = static_cast<std::size_t>(n < 0 ? 0 : n);
    if (digits.size() >= width) return digits.substr(digits.size() - width);
    return std::string(width - digits.size(), '0') + digits;
}

}  // namespace lumo
