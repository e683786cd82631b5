#include "nonlinear_plates.h"

#include <cmath>
#include <stdexcept>

namespace veltrane::model {

// The linearised surfaces (Hogg, Healy and Fuerstenau; Wiese and Healy) at the two ends of
// the regulation parameter, until the nonlinear solution takes their place.
PlateEnergy nonlinear_plates_at(const NonlinearPlates& plates, double X)
{
    const double s = plates.y1 * plates.y1 + plates.y2 * plates.y2;
    const double q = 2 * plates.y1 * plates.y2;
    const double cosech = 1 / std::sinh(X);
    const double coth = 1 / std::tanh(X);
    if (plates.regulation == 0) {
        return {0.5 * (s * (1 - coth) + q * cosech),
                0.5 * (-s * cosech * cosech + q * cosech * coth)};
    }
    if (plates.regulation == 1) {
        return {0.5 * (s * (coth - 1) + q * cosech),
                0.5 * (s * cosech * cosech + q * cosech * coth)};
    }
    throw std::logic_error("regulated plates are not computed yet");
}

}  // namespace veltrane::model
