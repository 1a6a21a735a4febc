// Helpers shared by the files of the decimal library (not part of its interface).
#pragma once

#include <cstddef>
#include <string>

namespace dec_detail {

// The value of the character at 1-based position i: 0 to 9 for a digit, 0 for anything else
// and for a position outside the text.
inline int digit_at(const std::string& s, long i) {
    if (i < 1 || i > static_cast<long>(s.size())) return 0;
    char c = s[static_cast<std::size_t>(i - 1)];
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

inline int digit_value(char c) {
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

// 1-based position of the first ".", or 0.
inline long point_pos(const std::string& s) {
    std::size_t p = s.find('.');
    return p == std::string::npos ? 0 : static_cast<long>(p) + 1;
}

void strip_leading_zeros(std::string& s);
void strip_trailing_zeros(std::string& s);

// Sets dec_precision for the lifetime of the object and puts the caller's value back.
class PrecisionGuard {
  public:
    PrecisionGuard();
    ~PrecisionGuard();
    PrecisionGuard(const PrecisionGuard&) = delete;
    PrecisionGuard& operator=(const PrecisionGuard&) = delete;

  private:
    int saved_;
};

// The digit-text algorithms exactly as written, used for operands that are not plain
// numbers (blanks or other characters inside) and as the reference in tests.
void add_general(std::string& a, std::string& b, std::string& sum);
void sub_general(std::string& a, std::string& b, std::string& difference);
void mul_general(std::string& a, std::string& b, std::string& product);
void div_general(std::string& a, std::string& b, std::string& quotient);
void sqrt_general(std::string& x, std::string& root);

// Quotient digits of the digit text da divided by the divisor digits db: exactly w digits
// (leading zeros included); the remainder is discarded.
std::string divide_digits(const std::string& da, const std::string& db, long w);

// The short division of divide_digits (a divisor of at most 8 digits, not zero): the first w
// digits of d[0..n) (zeros beyond its end, any other character counted as 0) over divisor,
// exactly w quotient digits into q.
void short_divide(const char* d, long n, long divisor, long w, char* q);

// A key read by a series without waiting; true when it is ESC.
bool escape_pressed();

}  // namespace dec_detail
