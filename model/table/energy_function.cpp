#include "energy_function.h"

#include <algorithm>

#include "domain_check.h"
#include "energy_columns.h"

namespace veltrane::model {

EnergyFunction::EnergyFunction(const ParameterSet& parameters)
    : parameters_(parameters), derived_(derive_quantities(parameters)),
      layout_(table_layout(parameters))
{
    if (std::vector<DomainProblem> problems = check_domain(parameters); !problems.empty()) {
        throw DomainError(std::move(problems));
    }
    if (std::vector<DomainProblem> problems = force_problems(parameters); !problems.empty()) {
        throw DomainError(std::move(problems));
    }
}

void EnergyFunction::take(const ParameterSet& parameters)
{
    const TableLayout layout = table_layout(parameters);
    // Tables of another shape are of no further use; and the sizes asked for vary from set to
    // set, so the kept ones are let go now and then rather than piling up.
    constexpr std::size_t most_kept = 64;
    if (layout.count() != layout_.count() ||
        layout.needs_work_table() != layout_.needs_work_table() || tables_.size() > most_kept) {
        tables_.clear();
    }
    parameters_ = parameters;
    derived_ = derive_quantities(parameters);
    layout_ = layout;
}

EnergyFunction::Rows& EnergyFunction::rows(std::size_t count)
{
    for (Rows& kept : tables_) {
        if (kept.data.rows() == count) {
            return kept;
        }
    }
    tables_.push_back(
        {EnergyTable(count, layout_.count()),
         layout_.needs_work_table() ? EnergyTable(count) : EnergyTable()});
    return tables_.back();
}

EnergyFunction::Energies EnergyFunction::operator()(double d)
{
    Rows& row = rows(1);
    row.data.at(0, separation) = d;
    fill_energy_columns(layout_, parameters_, derived_, row.data, &row.v_d);
    // The terms after the attraction, added in column order as the total adds them.
    double others = row.data.at(0, first_repulsion);
    for (int c = first_repulsion + 1; c < layout_.total(); ++c) {
        others += row.data.at(0, c);
    }
    return {row.data.at(0, van_der_waals), others, row.data.at(0, layout_.total())};
}

void EnergyFunction::totals(std::span<const double> separations, std::span<double> totals)
{
    Rows& table = rows(separations.size());
    std::copy(separations.begin(), separations.end(), table.data.column(separation).begin());
    fill_energy_columns(layout_, parameters_, derived_, table.data, &table.v_d);
    const std::span<const double> computed = table.data.column(layout_.total());
    std::copy(computed.begin(), computed.end(), totals.begin());
}

double EnergyFunction::kT() const { return derived_.kT; }

double EnergyFunction::kappa() const { return derived_.kappa; }

}  // namespace veltrane::model
