#include "critical_concentration.h"

#include <cmath>
#include <cstdint>

#include <boost/math/tools/toms748_solve.hpp>

#include "characteristics.h"
#include "compute_energy_table.h"
#include "stability_ratio.h"
#include "value_text.h"

namespace veltrane::model {

namespace {

// The barrier of the case at concentration 10^log_c, in kT: the highest maximum of the total
// over all separations, whatever the data range; below 0 where there is none, so that "no
// barrier" and "a barrier below 0" fall on the same side of the root. The height falls through
// 0 once as the concentration rises, before the barrier flattens out into the secondary
// minimum, so the root is where it is 0.
class BarrierHeight {
public:
    // The barrier is the energy's whatever the unit the case asks its table in.
    explicit BarrierHeight(const ParameterSet& p) : p_(p) { p_.unit = energy_unit(p.unit); }

    double operator()(double log_c)
    {
        store(p_, fields::ion_conc, std::pow(10.0, log_c));
        EnergyFunction energies(p_);
        TotalCurve in_kT(energies, unit(p_) == Unit::kT ? 1.0 : 1.0 / energies.kT());
        const std::optional<Extremum> top = highest_maximum_on_half_line(in_kT, std::nullopt);
        separation_ = top ? std::optional(top->separation) : std::nullopt;
        return top ? top->energy : -1.0;
    }

    std::optional<double> last_separation() const { return separation_; }

private:
    ParameterSet p_;
    std::optional<double> separation_;
};

}  // namespace

CriticalConcentration critical_coagulation_concentration(const ParameterSet& parameters)
{
    if (!has_electrostatic(repulsion(parameters))) {
        throw NoCriticalConcentration(
            "the critical coagulation concentration needs the electrostatic repulsion, alone or "
            "with the steric");
    }
    BarrierHeight height(parameters);
    constexpr int per_decade = 10;
    const double log_from = std::log10(ccc_search_from);
    const int points = static_cast<int>(
        std::lround((std::log10(ccc_search_to) - log_from) * per_decade));
    // The last concentration scanned with a barrier above 0, once there is one.
    std::optional<double> below;
    double height_below = 0;
    for (int k = 0; k <= points; ++k) {
        const double above = log_from + static_cast<double>(k) / per_decade;
        const double height_above = height(above);
        if (height_above > 0) {
            below = above;
            height_below = height_above;
            continue;
        }
        if (!below) {
            continue;
        }
        if (height_above == 0) {
            return {std::pow(10.0, above), height.last_separation()};
        }
        std::uintmax_t iterations = 100;
        const auto [low, high] = boost::math::tools::toms748_solve(
            height, *below, above, height_below, height_above,
            boost::math::tools::eps_tolerance<double>(45), iterations);
        const double root = low + (high - low) / 2;
        height(root);
        return {std::pow(10.0, root), height.last_separation()};
    }
    if (!below) {
        throw NoCriticalConcentration("no concentration from " + shortest_text(ccc_search_from) +
                                      " to " + shortest_text(ccc_search_to) +
                                      " mol/L gives a barrier above 0");
    }
    throw NoCriticalConcentration(
        "the barrier stays above 0 up to the highest concentration searched, " +
        shortest_text(ccc_search_to) + " mol/L");
}

}  // namespace veltrane::model
