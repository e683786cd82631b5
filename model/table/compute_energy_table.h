#pragma once

#include <cstddef>
#include <span>

#include "computable.h"
#include "domain_check.h"
#include "energy_columns.h"
#include "energy_function.h"
#include "energy_table.h"
#include "energy_terms.h"
#include "parameter_set.h"
#include "turns.h"

namespace veltrane::model {

// The energy table of a pass, laid out by table_layout, with the work table that a pass with a
// steric term fills, and the turns of its total. A pass without one leaves `v_d` empty (no
// rows): it would be all zeros, so it is never allocated.
struct EnergyComputation {
    EnergyTable data;
    EnergyTable v_d;
    Turns turns;
};

// The interaction model: the parameter set in, the energy table out. A set that fails
// check_domain throws DomainError naming the fields. Every cell of a returned table is
// finite, every energy at most max_energy_magnitude; a result beyond it throws DomainError too.
EnergyTable compute_energy_table(const ParameterSet& parameters);
EnergyComputation compute_energy(const ParameterSet& parameters);

// The energies of a pass at the separations given (nm, in any order), by the same arithmetic as
// the rows of its table, so that at the grid's separations they are the table's to the last
// bit: a table whose separation column holds them. Throws DomainError for a set that fails
// check_domain, for a separation that is no finite number above 0 (naming the first), and for
// energies beyond max_energy_magnitude.
EnergyTable compute_energies_at(const ParameterSet& parameters,
                                std::span<const double> separations);
// The same written into columns the caller holds: one per energy column of the case's layout
// (every column but the separation, in their order), each as long as `separations`, and
// nothing else allocated for them. Throws std::invalid_argument where the columns do not fit
// the case; a DomainError leaves them partly written.
void compute_energies_at(const ParameterSet& parameters, std::span<const double> separations,
                         std::span<const std::span<double>> columns);

// Tables of at least this many rows are filled in blocks, on every core. Measured on two cores,
// the cheapest table (two spheres, superposition) gains from 3 blocks of 8,192 rows on (88 to
// 73 us), not yet at 2 (60 to 63 us): the pool's thread wakes too late to take a block of its
// own. The window's tables and every table of a sweep (which has a core to each set) stay whole.
inline constexpr std::size_t parallel_rows = 24576;
// The blocks of a table begin at multiples of this many rows: of the 512-row blocks of the
// exponentials and the 4096-row blocks of the sums, so that every row takes the same path
// through the vector loops as in one table, and of the vector width at the same alignment.
inline constexpr std::size_t block_alignment = 4096;
// The fewest rows of a block (each costs a wake-up and a seam in the turns).
inline constexpr std::size_t min_block_rows = 8192;

// How a table of `rows` rows is cut into blocks for `threads` threads: `count` blocks of
// `rows` rows (a multiple of block_alignment), the last one shorter. One block where the
// table is short or there is one thread.
struct TableBlocks {
    std::size_t count;
    std::size_t rows;
};
TableBlocks table_blocks(std::size_t rows, unsigned threads);

}  // namespace veltrane::model
