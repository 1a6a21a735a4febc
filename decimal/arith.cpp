// Entry points of the four operations and the square root.
#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"

// No check comes first: the digit-text routine takes the operands as they are and rewrites a and b
// in place, so a caller that needs the old spelling must keep a copy.
void dec_add(std::string& a, std::string& b, std::string& sum) {
    dec_detail::add_general(a, b, sum);
}
void dec_sub(std::string& a, std::string& b, std::string& d) {
    dec_detail::sub_general(a, b, d);
}
void dec_mul(std::string& a, std::string& b, std::string& p) {
    dec_detail::mul_general(a, b, p);
}
void dec_div(std::string& a, std::string& b, std::string& q) {
    dec_detail::div_general(a, b, q);
}
void dec_sqrt(std::string& x, std::string& r) {
    dec_detail::sqrt_general(x, r);
}
