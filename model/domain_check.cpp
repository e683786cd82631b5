#include "domain_check.h"

#include <cmath>

#include "energy_computation.h"
#include "separation_grid.h"

namespace veltrane {

namespace {

void require(std::vector<DomainProblem>& problems, bool holds, const FieldSpec& field,
             std::string_view rule, std::string_view caption = {})
{
    if (!holds) {
        problems.push_back({&field, std::string(caption.empty() ? field.caption : caption) +
                                        " " + std::string(rule)});
    }
}

void check_sizes(const ParameterSet& p, std::vector<DomainProblem>& problems)
{
    constexpr std::string_view positive = "must be greater than 0";
    // A plate has one radius field, labelled "Radius".
    require(problems, real_value(p, fields::radius1) > 0, fields::radius1, positive,
            p.particle_No == 3 ? "Radius" : "");
    if (p.particle_No != 3) {
        require(problems, real_value(p, fields::radius2) > 0, fields::radius2, positive);
    }
    if (p.particle_No != 1) {
        require(problems, real_value(p, fields::length) > 0, fields::length, positive);
    }
}

void check_grid(const ParameterSet& p, std::vector<DomainProblem>& problems)
{
    const double min_d = real_value(p, fields::min_d);
    const double max_d = real_value(p, fields::max_d);
    const double step = real_value(p, fields::step);
    require(problems, min_d > 0, fields::min_d, "must be greater than 0");
    if (!(step > 0)) {
        require(problems, false, fields::step, "must be greater than 0");
        return;
    }
    const double q = grid_divisions_exact(min_d, max_d, step);
    if (!(q > -0.5)) {  // rounds to no rows at all
        require(problems, false, fields::max_d, "must not lie below the start of the range");
    } else if (!(q < max_grid_rows - 0.5)) {
        require(problems, false, fields::step, "is too small: the range would need more than "
                                               "1,000,001 separations");
    }
}

}  // namespace

std::vector<DomainProblem> check_domain(const ParameterSet& p)
{
    std::vector<DomainProblem> problems;
    check_sizes(p, problems);
    require(problems, real_value(p, fields::temperature_c) >= -273, fields::temperature_c,
            "must be -273 or above");
    if (p.interaction_No == 1) {
        require(problems, real_value(p, fields::ion_conc) > 0, fields::ion_conc,
                "must be greater than 0");
        require(problems, real_value(p, fields::cation_valence) >= 1, fields::cation_valence,
                "must be 1 or above");
        require(problems, real_value(p, fields::anion_valence) >= 1, fields::anion_valence,
                "must be 1 or above");
        require(problems, real_value(p, fields::dielectric) >= 1, fields::dielectric,
                "must be 1 or above");
    } else {
        require(problems, real_value(p, fields::solvent_MW) > 0, fields::solvent_MW,
                "must be greater than 0");
        require(problems, real_value(p, fields::dispersant_MW) > 0, fields::dispersant_MW,
                "must be greater than 0");
        require(problems, real_value(p, fields::adl_thickness) > 0, fields::adl_thickness,
                "must be greater than 0");
        const double adl_conc = real_value(p, fields::adl_conc);
        require(problems, adl_conc > 0 && adl_conc < 50, fields::adl_conc,
                "must be above 0 and below 50 (%)");
    }
    check_grid(p, problems);
    if (!problems.empty()) {
        return problems;
    }

    // Every field is in its domain; what is left is magnitude. Each term is largest at the
    // smallest separation and all are monotonic in it, so the first and last grid points show
    // whether any energy of the table would lie beyond max_energy_magnitude.
    const double min_d = real_value(p, fields::min_d);
    const double step = real_value(p, fields::step);
    const auto divisions =
        grid_divisions(min_d, real_value(p, fields::max_d), step);
    EnergyTable probe(2);
    probe.at(0, separation) = min_d;
    probe.at(1, separation) = min_d + step * static_cast<double>(divisions);
    WorkTable v_d(2);
    if (!fill_energy_columns(p, probe, &v_d)) {
        return overflow_problems(p);
    }
    return problems;
}

std::vector<DomainProblem> overflow_problems(const ParameterSet& p)
{
    return {{nullptr,
             "The energies of this case are beyond 1e250, more than the program handles: check "
             "the sizes, Hamaker Const. and the " +
                 std::string(p.interaction_No == 1 ? "electrostatic" : "steric") +
                 " parameters for values of extreme magnitude"}};
}

namespace {

std::string list_reasons(const std::vector<DomainProblem>& problems)
{
    std::string text = "cannot compute this case:";
    for (const DomainProblem& problem : problems) {
        text += " " + problem.reason + ";";
    }
    text.pop_back();
    return text;
}

}  // namespace

DomainError::DomainError(std::vector<DomainProblem> problems)
    : std::runtime_error(list_reasons(problems)), problems_(std::move(problems))
{
}

}  // namespace veltrane
