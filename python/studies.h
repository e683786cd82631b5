#pragma once

#include <pybind11/pybind11.h>

// The module's studies of uncertain numbers: propagate() and combine_samples().
namespace veltrane::python {

void add_studies(pybind11::module_& m);

}  // namespace veltrane::python
