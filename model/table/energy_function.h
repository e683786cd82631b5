#pragma once

#include <span>
#include <vector>

#include "derived_quantities.h"
#include "energy_table.h"
#include "energy_terms.h"
#include "parameter_set.h"

namespace veltrane::model {

// The energies of a pass at any separation, by the same arithmetic as the rows of its table:
// the curve between the grid points. Keeps a one-row table of its own, so one object serves
// one thread.
class EnergyFunction {
public:
    struct Energies {
        double van_der_waals;  // erg or kT, as the pass's unit
        double repulsion;      // every term after the attraction, added in column order
        double total;
    };

    // Throws DomainError for a set that fails check_domain.
    explicit EnergyFunction(const ParameterSet& parameters);

    // The energies of another set from now on, by the arithmetic a new object would have; the
    // tables are kept for the calls to come, so that a thread that goes through many sets
    // allocates them once. The set must pass check_domain: it is not tested again.
    void take(const ParameterSet& parameters);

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
        EnergyTable v_d;
    };
    Rows& rows(std::size_t count);

    ParameterSet parameters_;
    DerivedQuantities derived_;
    TableLayout layout_;
    std::vector<Rows> tables_;
};

}  // namespace veltrane::model
