#include "calc/errors.h"

namespace calc {

EConvertError EConvertError::notAFloat(std::string_view text) {
    std::string message = "'";
    message.append(text);
    message.append("' is not a valid floating point value");
    return EConvertError(message);
}

EConvertError EConvertError::notAnInteger(std::string_view text) {
    std::string message = "'";
    message.append(text);
    message.append("' is not a valid integer value");
    return EConvertError(message);
}

std::string errorBoxText(std::string_view message) {
    std::string text(message);
    // Compared as an unsigned byte: the last byte of a multi-byte UTF-8
    // character is above 127 and so, like a letter, still gets the full stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text.push_back('.');
    }
    return text;
}

} // namespace calc
