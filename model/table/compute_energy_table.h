#pragma once

#include <span>
#include <vector>

#include "derived_quantities.h"
#include "domain_check.h"
#include "energy_table.h"
#include "parameter_set.h"

namespace veltrane::model {

// The largest magnitude of an energy the model hands on, in erg or kT. Physical cases lie
// hundreds of orders of magnitude below it; it keeps every total finite (the sum of two such
// terms cannot overflow) and within the range a plot axis can show.
inline constexpr double max_energy_magnitude = 1e250;

// Where the total of a table turns: the rows i, 0 < i < rows - 1, at which it stops rising or
// stops falling (or is level with the next row). Found while the table is filled, when its rows
// are still in the cache: reading a million rows again would cost as long again as the
// turns are worth. Empty in `complete` when the total turns too often to list.
struct Turns {
    std::vector<std::size_t> rows;
    bool complete = true;
};

// The energy table of a pass with the work table that a steric pass fills, and the turns of its
// total. An electrostatic pass leaves `v_d` empty (no rows): it would be all zeros, so it is
// never allocated.
struct EnergyComputation {
    EnergyTable data;
    WorkTable v_d;
    Turns turns;
};

// Whether `total` turns at row i (see Turns); needs rows i - 1 and i + 1.
inline bool turns_at(std::span<const double> total, std::size_t i)
{
    return (total[i - 1] < total[i]) != (total[i] < total[i + 1]) || total[i] == total[i + 1];
}

// Adds to `turns` the rows i in [begin, end) at which `total` turns; each needs
// total[i - 1] and total[i + 1].
void find_turns(std::span<const double> total, std::size_t begin, std::size_t end,
                Turns& turns);

// Everything that keeps the set from being computed: the problems check_domain finds and,
// where there are none, energies that would lie beyond max_energy_magnitude. Each energy term
// is largest in magnitude at one end of the grid, so the two ends tell without the table.
// Energies beyond it name the field that drives them there where one does ("Data Range
// (from) of 1e-270 drives the energies beyond 1e250, ..."): a field whose starting value, with
// every other value kept, would bring them back within it.
std::vector<DomainProblem> check_computable(const ParameterSet& parameters);

// The interaction model: the parameter set in, the energy table out. A set that fails
// check_domain throws DomainError naming the fields. Every cell of a returned table is
// finite, every energy at most max_energy_magnitude; a result beyond it throws DomainError too.
EnergyTable compute_energy_table(const ParameterSet& parameters);
EnergyComputation compute_energy(const ParameterSet& parameters);

// The energies of a pass at any separation, by the same arithmetic as the rows of its table:
// the curve between the grid points. Keeps a one-row table of its own, so one object serves
// one thread.
class EnergyFunction {
public:
    struct Energies {
        double van_der_waals;  // erg or kT, as the pass's unit
        double repulsion;
        double total;
    };

    // Throws DomainError for a set that fails check_domain.
    explicit EnergyFunction(const ParameterSet& parameters);

    // The energies at separation `d` (nm) in the pass's unit. Beyond the magnitudes the table
    // refuses they may be infinite (towards d = 0, say): they are not checked here.
    Energies operator()(double d);

    // The totals at many separations at once, in the pass's unit: the work of one table,
    // much less than as many single calls. `totals` is as long as `separations`.
    void totals(std::span<const double> separations, std::span<double> totals);

    double kT() const;     // erg
    double kappa() const;  // Debye parameter, 1/nm

private:
    // A table of some number of rows with its work table, kept for the next call of that size.
    struct Rows {
        EnergyTable data;
        WorkTable v_d;
    };
    Rows& rows(std::size_t count);

    ParameterSet parameters_;
    DerivedQuantities derived_;
    std::vector<Rows> tables_;
};

}  // namespace veltrane::model
