#include "compute_energy_table.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "derived_quantities.h"
#include "separation_grid.h"
#include "value_text.h"

namespace veltrane::model {

namespace {

EnergyComputation compute(const ParameterSet& parameters, bool with_turns)
{
    if (std::vector<DomainProblem> problems = check_domain(parameters); !problems.empty()) {
        throw DomainError(std::move(problems));
    }
    const auto rows = static_cast<std::size_t>(rows_of(parameters));
    const TableLayout layout = table_layout(parameters);
    EnergyComputation result;
    if (layout.needs_work_table()) {
        result.v_d = EnergyTable(rows);
    }
    result.data = EnergyTable(rows, layout.count());
    fill_separation_grid(as_real(parameters.min_d), as_real(parameters.step),
                         result.data.column(separation));
    if (!fill_energy_columns(layout, parameters, derive_quantities(parameters), result.data,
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

EnergyTable compute_energies_at(const ParameterSet& parameters,
                                std::span<const double> separations)
{
    if (std::vector<DomainProblem> problems = check_domain(parameters); !problems.empty()) {
        throw DomainError(std::move(problems));
    }
    for (std::size_t i = 0; i < separations.size(); ++i) {
        if (!(separations[i] > 0 && std::isfinite(separations[i]))) {
            throw DomainError({{nullptr, "separation " + std::to_string(i + 1) + " of " +
                                             std::to_string(separations.size()) + " is " +
                                             shortest_text(separations[i]) +
                                             ": a separation must be a finite number above 0"}});
        }
    }
    const TableLayout layout = table_layout(parameters);
    if (separations.empty()) {
        return EnergyTable(0, layout.count());
    }
    EnergyTable data(separations.size(), layout.count());
    EnergyTable v_d;
    if (layout.needs_work_table()) {
        v_d = EnergyTable(separations.size());
    }
    std::copy(separations.begin(), separations.end(), data.column(separation).begin());
    if (!fill_energy_columns(layout, parameters, derive_quantities(parameters), data,
                             v_d.empty() ? nullptr : &v_d)) {
        throw DomainError({{nullptr, "the energies at these separations lie beyond " +
                                         shortest_text(max_energy_magnitude) +
                                         ", more than the program handles"}});
    }
    return data;
}

}  // namespace veltrane::model
