#include "calc/machining.h"

#include <limits>

#include "calc/errors.h"

namespace calc {

float diameterInches(std::string_view text, bool metric, const NumberFormat& fmt) {
    const std::string stripped = StripBlanks(text);
    float diameter = stripped.empty() ? 0.0f : storeSingle(strToFloat(stripped, fmt));
    if (metric) {
        diameter = storeSingle(divide(diameter, kMillimetresPerInch));
    }
    return diameter;
}

Extended spindleSpeed(float cuttingSpeed, float diameterInches) {
    return divide(multiply(cuttingSpeed, 4.0L), diameterInches);
}

std::int64_t spinValueOfSpeedText(std::string_view text, const NumberFormat& fmt) {
    try {
        return strToInt(text);
    } catch (const EConvertError& notAnInteger) {
        // Not an integer: either a number beyond the integer range (or written
        // with an exponent), which saturates, or not a number at all, which is
        // still the conversion error it was.
        Extended speed = 0;
        try {
            speed = strToFloat(text, fmt);
        } catch (const EConvertError&) {
            throw notAnInteger;
        }
        return speed < 0 ? std::numeric_limits<std::int64_t>::min()
                         : std::numeric_limits<std::int64_t>::max();
    }
}

double chipLoadInches(std::int32_t chipLoad, bool metric) {
    return metric ? storeDouble(divide(divide(chipLoad, 100.0L), kMillimetresPerInch))
                  : storeDouble(divide(chipLoad, 1000.0L));
}

namespace {

// Guards one step of the feed arithmetic: a division by zero is shown in
// place; every other fault still propagates to the caller.
template <typename Step> std::string divZeroOr(Step step) {
    try {
        return step();
    } catch (const EZeroDivide&) {
        return std::string(kDivZeroText);
    }
}

} // namespace

FeedTexts feedRates(const FeedInputs& in, const NumberFormat& fmt) {
    const bool metric = in.metric;
    const std::optional<double> cl =
        in.chipLoad ? std::optional(chipLoadInches(*in.chipLoad, metric)) : std::nullopt;
    // The feed proper needs the chip load and the tooth count as shown.
    const bool feedInputsWhole = cl && in.teeth;

    FeedTexts out;
    if (!in.rpm) {
        out.ipm = out.tpr = out.tpi = std::string(kWholeNumberText);
    } else if (const float rpm = storeSingle(*in.rpm); !(rpm > 0)) {
        out.ipm = out.tpr = out.tpi = std::string(kDivZeroText);
    } else if (!feedInputsWhole) {
        out.ipm = out.tpr = out.tpi = std::string(kWholeNumberText);
    } else {
        const float ipm = storeSingle(multiply(*in.teeth, multiply(rpm, *cl)));
        const float tpr = storeSingle(divide(ipm, rpm));
        out.ipm = formatFixed(units(ipm, metric), 3, fmt);
        out.tpr = formatFixed(units(tpr, metric), 3, fmt);
        // A chip load or tooth count of 0 makes the feed per revolution 0:
        // only its reciprocal has no value.
        out.tpi = divZeroOr([&] {
            const float tpi = storeSingle(divide(1000.0L, multiply(tpr, 1000.0L)));
            return formatFixed(tpi, 3, fmt);
        });
    }

    try {
        const float erpm = storeSingle(strToFloat(in.highRpmText, fmt));
        if (!(erpm > 0)) {
            out.ipmHigh = std::string(kDivZeroText);
        } else if (!feedInputsWhole) {
            out.ipmHigh = std::string(kWholeNumberText);
        } else {
            const float ipmHigh = storeSingle(multiply(*in.teeth, multiply(erpm, *cl)));
            out.ipmHigh = formatFixed(units(ipmHigh, metric), 3, fmt);
        }
    } catch (const Exception&) {
        // Most often the high-speed field still holds "err" or its own name.
        out.ipmHigh = std::string(kInvalidText);
    }
    return out;
}

std::int64_t chipLoadToMetric(std::int32_t thousandthsInch) {
    // Left to right at extended precision, stored as double before rounding.
    const Extended inches = divide(thousandthsInch, 1000.0L);
    return roundToInt(storeDouble(multiply(multiply(inches, kMillimetresPerInch), 100.0L)));
}

std::int64_t chipLoadToInch(std::int32_t hundredthsMm) {
    const Extended mm = divide(hundredthsMm, 100.0L);
    return roundToInt(storeDouble(multiply(divide(mm, kMillimetresPerInch), 1000.0L)));
}

double switchDiameter(std::string_view text, const NumberFormat& fmt) {
    try {
        return storeDouble(strToFloat(text, fmt));
    } catch (const Exception&) {
        return 0.0;
    }
}

std::string switchedDiameterText(double diameter, bool toMetric, const NumberFormat& fmt) {
    const Extended converted =
        toMetric ? multiply(diameter, kMillimetresPerInch) : divide(diameter, kMillimetresPerInch);
    return formatGeneral(converted, fmt);
}

} // namespace calc
