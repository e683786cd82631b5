#include "energy_terms.h"

#include "van_der_waals.h"

namespace veltrane::model {

bool has_term(const EnergyTerm& term, const ParameterSet& p)
{
    if ((term.cases.shapes & bit(shape(p))) == 0 ||
        (term.cases.repulsions & bit(repulsion(p))) == 0) {
        return false;
    }
    return term.switched_by == nullptr ||
           term.switched_by->get(p) != term.switched_by->choices.front().code;
}

int TableLayout::column_of(const EnergyTerm& term) const
{
    for (std::size_t c = 0; c < count_; ++c) {
        if (columns_[c].term == &term) {
            return static_cast<int>(c);
        }
    }
    return -1;
}

bool TableLayout::needs_work_table() const
{
    for (const TableColumn& column : columns()) {
        if (column.term != nullptr && column.term->needs_work_table) {
            return true;
        }
    }
    return false;
}

TableLayout table_layout(const ParameterSet& p)
{
    TableLayout layout;
    layout.add({"d", ColumnUnit::nm, nullptr});
    for (const EnergyTerm* term : terms::all) {
        if (has_term(*term, p)) {
            layout.add({term->caption, ColumnUnit::energy, term});
        }
    }
    layout.add({"Total", ColumnUnit::energy, nullptr});
    return layout;
}

double table_divisor(const ParameterSet& p, const DerivedQuantities& q, double S)
{
    switch (unit(p)) {
    case Unit::erg:
        return 1.0;
    case Unit::kT:
        return q.kT;
    case Unit::nN:
        // 1 erg/nm = 1e-7 J / 1e-9 m = 100 N = 1e11 nN.
        return 1.0 / 1e11;
    case Unit::mN_per_m: {
        // F/R in mN/m: F (erg/nm) 1e5 mN / (R (nm) 1e-9 m) = 1e14 F/R.
        const double r1 = as_real(p.radius1);
        const double r_eff = shape(p) == Shape::sphere_plate ? r1 : r1 * as_real(p.radius2) /
                                                                        (r1 + as_real(p.radius2));
        return r_eff / 1e14;
    }
    case Unit::kPa:
        // F/S in kPa: F (erg/nm) 100 N / (S (nm^2) 1e-18 m^2) / 1e3 = 1e17 F/S.
        return S / 1e17;
    }
    return 1.0;
}

std::string missing_force(const ParameterSet& p)
{
    if (!is_force(unit(p))) {
        return {};
    }
    for (const EnergyTerm* term : terms::all) {
        if (term->force == nullptr && has_term(*term, p)) {
            return "unit=" + std::string(caption(unit(p))) + " is not offered yet for a case with the " +
                   std::string(term->words) + " term: its force is not computed yet";
        }
    }
    return {};
}

std::vector<DomainProblem> force_problems(const ParameterSet& p)
{
    std::string missing = missing_force(p);
    if (missing.empty()) {
        return {};
    }
    return {{nullptr, std::move(missing)}};
}

}  // namespace veltrane::model
