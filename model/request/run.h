#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "characteristics.h"
#include "compute_energy_table.h"
#include "critical_concentration.h"
#include "csv_format.h"
#include "request.h"

// The one step from a request to what it asks for, which every front end takes: the command
// line, the Python module and the window.
namespace veltrane::model {

// What a request computed: the members of its output filled, the others left empty.
struct Result {
    // Output::table and pass: the energy table (with the work table and the turns for a
    // pass); Output::energies_at: a row per separation given, in their order. Moved out of
    // the computation and never copied, so that a front end can take the block over.
    EnergyComputation energies;
    std::optional<Characteristics> characteristics;  // Output::characteristics and pass
    // Output::sweep, in the sweep's order; empty where RunSteps::each_set takes the sets.
    std::vector<Characteristics> sweep;
    std::optional<CriticalConcentration> ccc;        // Output::ccc
};

// What a run tells its front end while it works. Each is optional; what one throws (an
// interruption asked for) stops the run and passes through.
struct RunSteps {
    // The sets of a sweep tested so far, after every 1024 of them.
    std::function<void(std::size_t tested)> tested;
    // The request has passed every test and nothing is computed yet: the place for a front
    // end's own last tests (that its output can be written) and for what only a request that
    // is taken needs read, such as its separations.
    std::function<void(Request&)> accepted;
    // The sets of a sweep computed so far.
    std::function<void(std::size_t done)> computed;
    // Each set of a sweep with its index, in the sweep's order as the sets are computed, for a
    // front end that writes them as they come (characterise_each) rather than holding them
    // all in Result::sweep.
    EachSet each_set;
    // Output::table: where given by the time the request is accepted, the table is not held
    // but handed on as the text of its CSV file in the form `table_digits` names, in order,
    // as its blocks of rows are computed (csv::write_computed_table), and the result holds no
    // table. Energies beyond the largest may then come to light after part of the text has
    // been handed on: the receiver must be able to drop it (a temporary file).
    std::function<void(std::string_view chunk)> table_text;
    csv::Digits table_digits = csv::Digits::five;
};

// The tests of a request, before anything is computed: the sets of a sweep are made, and the
// case, or every set of the sweep, is tested by the rules of entered values. Throws
// RequestError for a sweep that cannot be made and RefusedError naming what is refused.
void check(Request& request, const std::function<void(std::size_t tested)>& tested = {});

// The request's output: check() first, so that a refused set of a sweep stops it before any
// set has cost anything, then the computation. Besides check()'s errors, throws DomainError
// where a value the tests let through cannot be computed after all (energies beyond the
// largest, a separation that is no finite number above 0) and NoCriticalConcentration.
Result run(Request& request, const RunSteps& steps = {});

}  // namespace veltrane::model
