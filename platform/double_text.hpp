// The shortest decimal text of a double, written exactly as std::to_chars writes it with
// libstdc++, for C++ libraries that lack the floating-point std::to_chars (the WebAssembly
// build's libc++).
//
//   double_text(0.1)                     "0.1"
//   double_text(1.5e-5)                  "0.000015"   (fixed: never an exponent)
//   double_text(1.5e-5, DoubleForm::plain) "1.5e-05"  (the shorter of fixed and exponent form)
//   double_text(1e23)                    "99999999999999991611392"
//
// The digits are the fewest that read back as the value, the nearest to it among those. A
// whole number whose shortest digits end before the point (at and above 2^53) is written in
// full, every digit of the double exact, as printf("%.0f") writes it.
#pragma once

#include <string>

namespace lumo {

enum class DoubleForm {
    fixed,  // std::chars_format::fixed
    plain,  // no format: fixed or exponent form, whichever is shorter (fixed on a tie)
};

std::string double_text(double value, DoubleForm form = DoubleForm::fixed);

}  // namespace lumo
