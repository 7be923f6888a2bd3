#include "calc/c_decimal.h"

#include <cstdlib>
#include <string>

namespace calc {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// An exponent beyond this is far outside the extended range (about 1E-4951
// to 1.19E4932) whatever the digits; holding it here leaves room to take the
// count of fraction digits off it.
constexpr long long kExponentCap = 1'000'000'000'000'000LL;

} // namespace

long double ReadCDecimal(const char* text) {
    // MinGW-w64's strtold rounds exactly, but it takes its separator from the
    // process's C locale (setlocale) and has no locale object to be given
    // instead. A number written without a separator reads the same in every
    // locale: the fraction's digits move into the exponent.
    std::string plain;
    const char* p = text;
    if (*p == '+' || *p == '-') {
        plain.push_back(*p++);
    }
    while (isDigit(*p)) {
        plain.push_back(*p++);
    }
    long long fractionDigits = 0;
    if (*p == '.') {
        ++p;
        while (isDigit(*p)) {
            plain.push_back(*p++);
            ++fractionDigits;
        }
    }
    long long exponent = 0;
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool negative = false;
        if (*p == '+' || *p == '-') {
            negative = *p++ == '-';
        }
        while (isDigit(*p)) {
            if (exponent < kExponentCap) {
                exponent = exponent * 10 + (*p - '0');
            }
            ++p;
        }
        if (negative) {
            exponent = -exponent;
        }
    }
    plain.push_back('e');
    plain.append(std::to_string(exponent - fractionDigits));
    return std::strtold(plain.c_str(), nullptr);
}

} // namespace calc
