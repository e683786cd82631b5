#pragma once

#include <pybind11/pybind11.h>

// veltrane.fit(): a case fitted to measured data, by the model's one fit.
namespace veltrane::python {

namespace py = pybind11;

// fit(data, vary=[...], bounds={...}, quantity=..., **case): data a path, a pandas DataFrame
// headed as a data file is, or a tuple of arrays (separations or concentrations, values[,
// sigma]) with quantity= naming the values as a file's header would ("F/R(mN/m)",
// "log10_W"). Returns the result as a dict.
py::dict fit(const py::args& positional, const py::kwargs& keywords);

}  // namespace veltrane::python
