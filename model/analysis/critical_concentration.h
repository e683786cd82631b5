#pragma once

#include <optional>
#include <stdexcept>

#include "model_error.h"
#include "parameter_set.h"

// The critical coagulation concentration: the electrolyte concentration at which the energy
// barrier that keeps the particles of an electrostatic case apart vanishes.
namespace veltrane::model {

// The concentrations searched, mol/L.
inline constexpr double ccc_search_from = 1e-6;
inline constexpr double ccc_search_to = 10;

struct CriticalConcentration {
    double ion_conc;  // mol/L
    // nm, where the barrier of that concentration stands.
    std::optional<double> barrier_separation;
};

// No concentration of the searched range makes the barrier vanish (it stays above 0 up to
// ccc_search_to, or there is none above 0 at any), or the case is not electrostatic. The
// message says which.
class NoCriticalConcentration : public Error {
public:
    using Error::Error;
};

// The concentration c at which the barrier height first falls to 0 as the concentration rises
// from ccc_search_from to ccc_search_to: the case with ion_conc = c has a barrier (the highest
// local maximum of the total over all separations, as for the stability ratio: min_d, max_d
// and step do not move it) of energy 0, and slightly lower concentrations one above 0. This is
// the classical criterion, a total of 0 with zero slope at the top. Every other field is the
// case's own; its ion_conc is not looked at.
//
// The concentrations are scanned on ten points per decade and the first fall below 0 located
// by TOMS 748 on log10 c, to about 1e-13 of c; the barrier of each concentration is found on the
// closed-form curve. Throws NoCriticalConcentration as above, and DomainError where a
// concentration's case cannot be computed.
CriticalConcentration critical_coagulation_concentration(const ParameterSet& parameters);

}  // namespace veltrane::model
