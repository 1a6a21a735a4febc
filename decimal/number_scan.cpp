// The significant digits of a scanned plain number as one run.
#include "decimal/number_scan.hpp"

#include "decimal/small_moves.hpp"

namespace dec_detail {

void take_digits(const std::string& s, const Scan& x, Digits& p) {
    const char* text = s.data();
    if (is_zero(x)) {
        p.n = 0;
        p.e = 0;
        return;
    }
    if (x.whole == 0) {  // ".05": the zeros after the point lead the power of ten down
        const char* first = text + x.dot + 1;
        while (*first == '0') ++first;
        p.e = -static_cast<int>(first - (text + x.dot));
        p.n = static_cast<int>(text + x.end - first);
        copy_small(p.d, first, static_cast<std::size_t>(p.n));
        return;
    }
    p.e = x.whole - 1;
    const char* whole = text + x.begin;
    if (x.decimals == 0) {  // "500": the zeros that end a whole number carry no digit
        int n = x.whole;
        while (whole[n - 1] == '0') --n;
        p.n = n;
        copy_small(p.d, whole, static_cast<std::size_t>(n));
        return;
    }
    p.n = x.whole + x.decimals;
    copy_small(p.d, whole, static_cast<std::size_t>(x.whole));
    copy_small(p.d + x.whole, text + x.dot + 1, static_cast<std::size_t>(x.decimals));
}

}  // namespace dec_detail
