// The peers of the decimal library in bench_decimal: what a user could pick instead, each
// reading its operands from the texts the calculator holds and writing positional text.
//
//   Bid        128-bit decimal floating point through its own text routines
//   BidFields  the same arithmetic, the texts read and written by hand from the number's
//              fields (sign, 14-bit exponent, 113-bit coefficient), as an expert would
//   Gmp        GMP integers scaled by a power of ten, mpz_ui_pow_ui for every scaling
//   GmpTable   the same with the powers of ten made once
//
// Every peer cuts quotients and roots to 30 significant digits, as the calculator's working
// precision does, and lays a number out for the tape (format) with two decimals, cut.
#pragma once

#include <gmp.h>

#include <string>

namespace lumo_bench {

enum class Op { add, sub, mul, div, sqrt, format };

// Positional canonical text from a digit string and the power of ten of its last digit,
// cut to `cut` significant digits when cut > 0 (toward zero).
void positional(bool negative, const char* digits, int n, int exponent, std::string& out,
                int cut = 0);

// The tape's field of 24 characters: `whole` and two decimals (given as digits, in order),
// right-aligned, or "%" when the whole part does not fit in its 21 positions.
void tape_field(bool negative, const char* whole, int whole_digits, const char* decimals,
                std::string& out);

struct Bid {
    static void run(Op op, const std::string& a, const std::string& b, std::string& out);
};

struct BidFields {
    static void run(Op op, const std::string& a, const std::string& b, std::string& out);
};

class Gmp {
  public:
    explicit Gmp(bool table);
    ~Gmp();
    Gmp(const Gmp&) = delete;
    Gmp& operator=(const Gmp&) = delete;
    void run(Op op, const std::string& a, const std::string& b, std::string& out);

  private:
    int parse(mpz_t z, const std::string& s, int& decimals);
    void times_ten_to(mpz_t z, int k);
    void write(mpz_t z, int decimals, std::string& out, int cut);
    void layout(mpz_t z, int decimals, std::string& out);
    bool table_;
    static constexpr int table_size = 100;
    mpz_t x_, y_, r_, scale_;
    mpz_t powers_[table_size];  // 10^0 .. 10^99, made once when table_
    char digits_[256];
};

}  // namespace lumo_bench
