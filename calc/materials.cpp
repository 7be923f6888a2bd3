#include "calc/materials.h"

namespace calc {

std::string materialCaption(std::size_t index, const TSpeedRange& range, bool metric,
                            const NumberFormat& fmt) {
    // The single-precision table values are widened to double before the
    // display conversion, as for every other displayed speed.
    return formatCaption(MaterialNames.at(index), units(range.LowSpeed, metric),
                         units(range.HighSpeed, metric), fmt);
}

} // namespace calc
