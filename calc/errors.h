#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The program's error classes. A handler that meets a conversion or
// arithmetic fault throws one of these; the window's event dispatch catches
// it and shows its message in the error box.

namespace calc {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    std::string message() const { return what(); }
};

// A text that is not a number of the kind asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    static EConvertError
    notAFloat(std::string_view text); // "'…' is not a valid floating point value"
    static EConvertError notAnInteger(std::string_view text); // "'…' is not a valid integer value"
};

// The floating-point faults that the program treats as errors.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp()
        : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide()
        : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
public:
    EOverflow()
        : EMathError("Floating point overflow") {}
};

// The text the error box shows for a message: a full stop is appended unless
// the message is empty or already ends in a character at or below '.'.
std::string errorBoxText(std::string_view message);

} // namespace calc
