// Reads "op<TAB>a<TAB>b" lines and prints "result<TAB>a<TAB>b" with the operands as they came
// back, for the differential run against an independent implementation.
#include <cstdio>
#include <iostream>
#include <string>

#include "decimal/decimal.hpp"

// Each input line gives exactly one output line, a bad one included, so that the two sides of a
// comparison stay in step.
int main() {
    std::ios::sync_with_stdio(false);
    dec_setup();
    std::string line, result;
    while (std::getline(std::cin, line)) {
        std::size_t t1 = line.find('\t');
        // Without a first tab t2 is npos as well, so the single check below covers both.
        std::size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos) {
            std::cout << "bad line\n";
            continue;
        }
        std::string op = line.substr(0, t1);
        std::string a = line.substr(t1 + 1, t2 - t1 - 1), b = line.substr(t2 + 1);
        // Stays in the output when the operation name is unknown.
        result = "?";
        if (op == "add") {
            dec_add(a, b, result);
        } else if (op == "sub") {
            dec_sub(a, b, result);
        } else if (op == "mul") {
            dec_mul(a, b, result);
        } else if (op == "div") {
            dec_div(a, b, result);
        } else if (op == "sqrt") {
            dec_sqrt(a, result);
        } else if (op == "round") {
            dec_round(a, std::stoi(b));
            result = a;
        } else if (op == "int_pow") {
            dec_int_pow(a, b, result);
        }
        // Printed after the call, so a changed operand shows; the working precision follows as a
        // fourth field.
        std::cout << result << '\t' << a << '\t' << b << '\t' << dec_precision << '\n';
    }
    return 0;
}
