#pragma once

#include <optional>

#include "compute_energy_table.h"
#include "energy_table.h"
#include "extremum_finder.h"
#include "parameter_set.h"

// What the curves of a pass say about the stability of the dispersion: the energy barrier,
// the secondary minimum beyond it, the decay length of the repulsion and, for spheres, Fuchs'
// stability ratio.
namespace veltrane::model {

// The total energy of a pass times `scale` (1 for the pass's unit, 1 / kT for units of kT), as
// a curve over the separation in nm.
class TotalCurve : public SampledCurve {
public:
    TotalCurve(EnergyFunction& energies, double scale) : energies_(energies), scale_(scale) {}

    void at(std::span<const double> separations, std::span<double> values) override;

private:
    EnergyFunction& energies_;
    double scale_;
};

struct Characteristics {
    // The pass's unit. The energies below are in energy_unit(unit): in a force unit the
    // energy characteristics stay what they are, those of the energy in erg, and the forces
    // are in the unit itself.
    Unit unit;
    double kT;    // erg, the pass's thermal energy, to give energies in kT as well

    // The highest local maximum of the total strictly inside min_d..max_d, wherever it falls
    // between the grid's points, its first and last interval included; an end of the range is
    // never a maximum. Energies in the pass's unit, separations in nm.
    std::optional<Extremum> barrier;
    // The deepest local minimum beyond the barrier; none without a barrier, or where the total
    // only rises or only falls beyond it.
    std::optional<Extremum> secondary_minimum;
    // With no barrier: whether the total rises at every separation of the range and has no
    // maximum beyond it either, that is, the pair attracts throughout.
    bool attracts_throughout;

    std::optional<double> debye_length;   // 1 / kappa, nm; passes with the electrostatic term
    std::optional<double> overlap_onset;  // 2 adl_thickness, nm; passes with the steric term

    // Spheres: W = (r1 + r2) integral from r1 + r2 to infinity of beta exp(V(r) / kT) / r^2 dr
    // over the centre distance r, V the total at separation r - r1 - r2, over the whole
    // half-line; beta is 1 (Fuchs') or Honig's drag factor, as `hydrodynamics` says.
    // stability_ratio is empty where W lies beyond the range of doubles; its logarithm is then
    // still given.
    std::optional<double> stability_ratio;
    std::optional<double> log10_stability_ratio;

    // With no barrier inside the range but a maximum of the total outside it (the highest over
    // all separations): max_d, where the total still rises there towards a barrier beyond the
    // range, or min_d, where it still falls there from a barrier below the range.
    std::optional<double> still_rises_at;
    std::optional<double> still_falls_at;

    // Spheres: Smoluchowski's kernel of fast coagulation, m^3/s; the kernel of slow
    // coagulation, fast_rate / W, where W is given (and the quotient is a normal double); and,
    // for equal spheres with particle_conc given, the half-life of the number of particles,
    // 2 W / (fast_rate n0), s, where it is finite (coagulation.h).
    std::optional<double> fast_rate;
    std::optional<double> rate;
    std::optional<double> half_life;
    // The Hamaker constant worked out from the materials, in the field's units (1e-13 erg);
    // empty where it was entered.
    std::optional<double> hamaker;

    // Which W is given: Fuchs' (none) or with Honig's drag.
    HydrodynamicDrag hydrodynamics = HydrodynamicDrag::none;

    // A pass in a force unit: the largest repulsive force in the range min_d..max_d (the
    // highest total force, where it is above 0) and the largest attractive one (the lowest,
    // where it is below 0: the pull-off force of a DLVO curve), each with its separation; an
    // end of the range counts. `energy` holds the force, in the pass's unit, signed as the
    // table's: positive where the pair repels.
    std::optional<Extremum> force_maximum;
    std::optional<Extremum> force_minimum;

    // Every member alike, to the last bit of each number.
    bool operator==(const Characteristics&) const = default;
};

// The two points of a pass's curve that a view frames and marks: the barrier and the
// secondary minimum of an energy, the largest repulsive and attractive force of a force.
struct CurveFeatures {
    std::optional<Extremum> high;
    std::optional<Extremum> low;
};
inline CurveFeatures curve_features(const Characteristics& c)
{
    if (is_force(c.unit)) {
        return {c.force_maximum, c.force_minimum};
    }
    return {c.barrier, c.secondary_minimum};
}

// The characteristics of the pass whose parameters are `parameters` and whose table is
// `computed`. In a force unit the energy characteristics are those of the same set in erg,
// whose table is computed for them, and the forces' are read from `computed`. Extrema are bracketed on the table's rows and located on the closed-form curve to
// about 1e-9 nm. Where the grid's first intervals span more than a factor 1.25 of separation
// they are sampled more finely on the curve, and the slope of the curve at min_d and at max_d
// shows an extremum in the first or last interval that the rows alone cannot. Throws
// DomainError for a set that fails check_domain.
Characteristics characterise(const ParameterSet& parameters, const EnergyComputation& computed);

// The same on `energies`, an energy function that has taken the set (EnergyFunction::take),
// for a thread that characterises many sets one after another.
Characteristics characterise(const ParameterSet& parameters, const EnergyComputation& computed,
                             EnergyFunction& energies);

// The same from the energy table alone, whose rows are then read once more for the turns.
Characteristics characterise(const ParameterSet& parameters, const EnergyTable& data);

// The same, computing the table first.
Characteristics characterise(const ParameterSet& parameters);

}  // namespace veltrane::model
