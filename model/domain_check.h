#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "parameter_set.h"

namespace veltrane {

// The largest grid the model computes: 1,000,001 rows, 32 MB of table.
inline constexpr std::int64_t max_grid_rows = 1'000'001;

// The largest magnitude of an energy the model hands on, in erg or kT. Physical cases lie
// hundreds of orders of magnitude below it; it keeps every total finite (the sum of two such
// terms cannot overflow) and within the range a plot axis can show.
inline constexpr double max_energy_magnitude = 1e250;

// A field whose stored value keeps the chosen case from being computed, with the reason in
// words for the user: "Step must be greater than 0".
struct DomainProblem {
    const FieldSpec* field;  // null when no single field is to blame (energies out of range)
    std::string reason;
};

// Which fields keep the chosen case (shape, repulsion) from being computed. Only the fields
// the case uses are looked at: a stale dielectric constant of 0 does not stop a steric pass.
// Values that the form refuses but the model computes soundly (a Hamaker constant of 200)
// pass. An empty list means the case can be computed.
std::vector<DomainProblem> check_domain(const ParameterSet& parameters);

// Thrown by compute_energy_table for a set that fails check_domain; what() lists the reasons.
class DomainError : public std::runtime_error {
public:
    explicit DomainError(std::vector<DomainProblem> problems);
    const std::vector<DomainProblem>& problems() const { return problems_; }

private:
    std::vector<DomainProblem> problems_;
};

}  // namespace veltrane
