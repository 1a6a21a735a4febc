// Canonical text from a run of digits.
#include "decimal/number_write.hpp"

#include "decimal/small_moves.hpp"

namespace dec_detail {

// Sizes the output once and fills it in place by where the point falls, while write_digits trims
// zeros from a raw run and passes the rest here.
void write_canonical(std::string& out, bool minus, const char* digits, int n, int e) {
    if (n == 0) {
        assign_zero(out, minus);
        return;
    }
    // .00ddd, ddd000 or dd.d: the length is known before anything is written.
    int length = e < 0 ? 1 - e - 1 + n : e >= n - 1 ? e + 1 : n + 1;
    out.resize(static_cast<std::size_t>(minus + length));
    char* o = out.data();
    if (minus) *o++ = '-';
    if (e < 0) {
        *o++ = '.';
        // With e = -1 the point is followed at once by the digits, so no zeros are written.
        std::memset(o, '0', static_cast<std::size_t>(-e - 1));
        copy_small(o + (-e - 1), digits, static_cast<std::size_t>(n));
    } else if (e >= n - 1) {
        copy_small(o, digits, static_cast<std::size_t>(n));
        std::memset(o + n, '0', static_cast<std::size_t>(e - n + 1));
    } else {
        copy_small(o, digits, static_cast<std::size_t>(e + 1));
        o[e + 1] = '.';
        copy_small(o + e + 2, digits + e + 1, static_cast<std::size_t>(n - e - 1));
    }
}

void write_digits(std::string& out, bool minus, const char* d, int n, int low) {
    int first = 0;
    while (first < n && d[first] == '0') ++first;
    // This exit must precede the trailing-zero loop, which has no lower bound and stops only at a
    // nonzero digit.
    if (first == n) {
        assign_zero(out, minus);
        return;
    }
    while (d[n - 1] == '0') --n, ++low;
    // For "00120" with low -2, first is 2, n drops to 4 and low rises to -1, so "12" goes out with
    // e = 0, giving "1.2".
    write_canonical(out, minus, d + first, n - first, low + n - first - 1);
}

}  // namespace dec_detail
