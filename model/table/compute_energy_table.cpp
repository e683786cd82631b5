#include "compute_energy_table.h"

#include <vector>

#include "derived_quantities.h"
#include "separation_grid.h"

namespace veltrane::model {

namespace {

EnergyComputation compute(const ParameterSet& parameters, bool with_turns)
{
    if (std::vector<DomainProblem> problems = check_domain(parameters); !problems.empty()) {
        throw DomainError(std::move(problems));
    }
    const auto rows = static_cast<std::size_t>(rows_of(parameters));
    EnergyComputation result;
    if (interaction(parameters) == Interaction::steric) {
        result.v_d = WorkTable(rows);
    }
    result.data = EnergyTable(rows);
    fill_separation_grid(as_real(parameters.min_d), as_real(parameters.step),
                         result.data.column(separation));
    if (!fill_energy_columns(parameters, derive_quantities(parameters), result.data,
                             result.v_d.empty() ? nullptr : &result.v_d,
                             with_turns ? &result.turns : nullptr)) {
        throw DomainError(beyond_magnitude(parameters));
    }
    return result;
}

}  // namespace

EnergyComputation compute_energy(const ParameterSet& parameters)
{
    return compute(parameters, true);
}

EnergyTable compute_energy_table(const ParameterSet& parameters)
{
    return compute(parameters, false).data;
}

}  // namespace veltrane::model
