#pragma once

// Reading a decimal number written with '.' as its separator, whatever
// locale the process is in: the toolkit may switch the C library to the
// user's locale, whose separator may be a comma. One implementation per C
// library, chosen by the build: glibc reads through its "C" locale object;
// MinGW-w64 has none, so its reader writes the number without a separator.

namespace calc {

// The long double nearest to text (ties to even): ±infinity beyond the
// range, zero or a denormal below it, -0 for a negative zero. text is an
// optional sign, digits, optionally '.' and digits, optionally 'e' or 'E', an
// optional sign and digits; at least one digit before the 'e'. The caller
// has checked that form; nothing else is read.
long double ReadCDecimal(const char* text);

} // namespace calc
