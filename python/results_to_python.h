#pragma once

#include <span>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "characteristics.h"
#include "critical_concentration.h"
#include "energy_table.h"
#include "energy_terms.h"
#include "parameter_set.h"
#include "request.h"

// What the model computed, as the module's functions return it: numpy arrays and dicts keyed
// by the model's own names. Needs the GIL.
namespace veltrane::python {

namespace py = pybind11;

// The table as a rows x columns array of its own block, column by column (Fortran order): the
// array takes the table over and keeps it alive, and nothing is copied.
py::array_t<double> table_array(model::EnergyTable table);

// An array of `rows` doubles for each energy column of the layout in its order (one per term
// the case switches on, then the total), and the cells of each, for the model to write the
// energies into: they are the arrays the caller gets, with nothing copied. The arrays share
// one block, which goes when the last of them goes.
struct EnergyArrays {
    py::tuple arrays;
    std::vector<std::span<double>> columns;
};
EnergyArrays energy_arrays(const model::TableLayout& layout, std::size_t rows);

// The characteristics as characteristics() returns them: an extremum as a dict of its energy
// and separation or None, a number as a float or None.
py::dict characteristics_dict(const model::Characteristics& c);

// Each characteristic of a sweep as an array of the sweep's shape, NaN where it is absent,
// with the unit and each swept number's values ('axes'). The arrays are made before the sets
// are computed and each set is written straight into them as it comes, so that a sweep holds
// nothing beside them.
class SweepArrays {
public:
    // With the GIL held.
    explicit SweepArrays(const model::Request& request);
    // Without the GIL too: it touches only the arrays' numbers.
    void set(std::size_t index, const model::Characteristics& c);
    // With the GIL held: the arrays with the unit and the axes.
    py::dict dict(const model::Request& request) const;

private:
    std::vector<py::array_t<double>> arrays_;  // in the order of characteristic_table
    std::vector<double*> cells_;
};

// The sweep as a pandas DataFrame: a row per set, in the order of the arrays (the first swept
// number outermost), a column per swept number with its value in that set, then a column per
// characteristic; the unit in its attrs. Raises ImportError without pandas.
py::object sweep_frame(const model::Request& request, const py::dict& swept);

// The critical concentration as ccc() returns it.
py::dict ccc_dict(const model::CriticalConcentration& found);

// A case as keyword arguments: every selection by the name of its choice, every number that
// the case holds as an int or a float by its kind; a plate pair has no radius2 (radius1 is
// both), and zeta2 is None where it follows zeta.
py::dict case_dict(const model::ParameterSet& parameters);

}  // namespace veltrane::python
