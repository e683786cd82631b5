#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "derived_quantities.h"
#include "domain_check.h"
#include "energy_table.h"
#include "parameter_set.h"

// The registry of energy terms and the layout of the table a case gets from them. A term is a
// row of `energy_terms()`: its key, its caption, the cases that have it and the function that
// fills its column. Every reader of a table's columns (its size, the total's sum, the CSV
// header, the characteristics, the energies at a separation) takes them from `table_layout`,
// so a new term is a row here and a fill function, not a branch in each of them.
namespace veltrane::model {

// What a term's fill function is given, the same for every term of a table.
struct TermInput {
    const ParameterSet& p;
    const DerivedQuantities& q;
    double S;                   // the plate face area pi radius1^2, nm^2; 0 for other shapes
    std::span<const double> d;  // the separations, nm
    double divisor;             // 1 for a table in erg, kT in erg for one in kT
    EnergyTable* v_d;           // the work table, for a term that needs_work_table; else null
};

// One energy term: a column of the table between the separation and the total.
struct EnergyTerm {
    std::string_view key;      // "steric"
    std::string_view caption;  // "Steric": the CSV header's and the plot legend's name
    std::string_view words;    // "steric": as advice names the term's parameters
    // The shapes and repulsions that have the term, and the selection (if any) that switches it
    // on: the term is there where that selection is not at its first choice ("none").
    Cases cases;
    const SelectionSpec* switched_by;
    bool needs_work_table;  // whether it fills the work table `v_d` (the steric overlap)
    // Fills the column with the term's energy at each separation, in erg divided by `divisor`.
    void (*fill)(const TermInput& input, std::span<double> out);
    // Fills it with the term's force, F = -dV/dd, in erg/nm divided by `divisor`
    // (force_columns.h), for a table in a force unit; null for a term whose force is not
    // computed, which a table in a force unit then refuses (missing_force).
    void (*force)(const TermInput& input, std::span<double> out);
};

// The fill functions of the terms (energy_columns.cpp).
void fill_van_der_waals_term(const TermInput& input, std::span<double> out);
void fill_electrostatic_term(const TermInput& input, std::span<double> out);
void fill_steric_term(const TermInput& input, std::span<double> out);
void fill_acid_base_term(const TermInput& input, std::span<double> out);

// The force fills of the terms, as force_columns.h gives them (declared here too, for the
// registry below).
void fill_van_der_waals_force(const TermInput& input, std::span<double> out);
void fill_electrostatic_force(const TermInput& input, std::span<double> out);
void fill_steric_force(const TermInput& input, std::span<double> out);
void fill_acid_base_force(const TermInput& input, std::span<double> out);

namespace terms {
inline constexpr EnergyTerm van_der_waals{"vdw",   "vdW",   "van der Waals", every_case,
                                          nullptr, false,   &fill_van_der_waals_term,
                                          &fill_van_der_waals_force};
inline constexpr EnergyTerm electrostatic{
    "electrostatic",   repulsions.choices[0].caption, "electrostatic", fields::electrostatic,
    nullptr,           false,                         &fill_electrostatic_term,
    &fill_electrostatic_force};
inline constexpr EnergyTerm steric{"steric", repulsions.choices[1].caption, "steric",
                                   fields::steric, nullptr, true, &fill_steric_term,
                                   &fill_steric_force};
// "AcidBase": one word, as "Electrostatic" and "Steric" are, so that a column name stays one
// token for the tools that read the CSV header.
inline constexpr EnergyTerm acid_base{"acid_base", "AcidBase", "acid-base", acid_base_forms.reads,
                                      &selections::acid_base, false, &fill_acid_base_term,
                                      &fill_acid_base_force};

// Every term in the order of the table's columns: the attraction first, then the repulsions,
// then the terms a selection switches on. The total adds them in this order.
inline constexpr std::array<const EnergyTerm*, 4> all{&van_der_waals, &electrostatic, &steric,
                                                      &acid_base};
}  // namespace terms

// Whether the case of `p` has the term.
bool has_term(const EnergyTerm& term, const ParameterSet& p);

// What a column holds: the separation in nm, or an energy (a force, in a force unit) in the
// case's unit.
enum class ColumnUnit { nm, energy };

struct TableColumn {
    std::string_view caption;  // "d", "vdW", "Electrostatic", "Total"
    ColumnUnit unit;
    const EnergyTerm* term;  // null for the separation and the total
};

// The columns of a case's energy table: the separation, each term the case has in the order
// of terms::all, and last the total, their sum.
class TableLayout {
public:
    static constexpr std::size_t max_columns = terms::all.size() + 2;

    std::span<const TableColumn> columns() const { return {columns_.data(), count_}; }
    int count() const { return static_cast<int>(count_); }
    int total() const { return count() - 1; }
    // The column of a term, or -1 where the case does not have it.
    int column_of(const EnergyTerm& term) const;
    bool has(const EnergyTerm& term) const { return column_of(term) >= 0; }
    // Whether a term of the case fills the work table.
    bool needs_work_table() const;

    void add(const TableColumn& column) { columns_[count_++] = column; }

private:
    std::array<TableColumn, max_columns> columns_{};
    std::size_t count_ = 0;
};

// The layout of the energy table of `p`'s case; needs known codes for the selections.
TableLayout table_layout(const ParameterSet& p);

// What a table's columns are divided by, that of every term's TermInput: 1 for erg, kT (erg)
// for kT; for a force unit the unit in erg/nm: 1e-11 (1 nN), 1e-14 R_eff (1 mN/m times the
// effective radius R1 R2 / (R1 + R2) in nm, the sphere's radius against a plate), 1e-17 S
// (1 kPa times the face area in nm^2). Each is one rounding of its exact value: the powers of
// ten up to 1e22 are doubles, so R_eff / 1e14 is exact but for its last rounding, where
// R_eff * 1e-14 would round twice. `S` is the plate face area (0 for other shapes).
double table_divisor(const ParameterSet& p, const DerivedQuantities& q, double S);

// The message refusing a table in a force unit for a case with a term whose force is not
// computed yet, or empty where every term of the case has its force (or the unit is none).
std::string missing_force(const ParameterSet& p);
// The same as the domain problems of the case: none, or the one refusal.
std::vector<DomainProblem> force_problems(const ParameterSet& p);

}  // namespace veltrane::model
