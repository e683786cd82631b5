#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "request.h"

// The arguments of the module's functions read into the model's request, with the TypeError or
// ValueError of an argument that cannot be taken: the same names, readings and rules as the
// window and the command line. Needs the GIL.
namespace veltrane::python {

namespace py = pybind11;

// The value of an argument for messages: its ascii() (so that any message can be encoded),
// shortened to its first and last characters where it is long. An exception raised by the
// object's own __repr__ passes through.
std::string text_of(py::handle value);

// Reads the arguments of a call into a request: keywords only, the selections by name, every
// other keyword a number (with `sequences`, a number or a sequence of numbers to sweep). The
// counts of the sequences are checked before any value is read. What the request refuses is
// thrown as its model::Error.
model::Request read_call(const char* function, const py::args& positional,
                         const py::kwargs& keywords, bool sequences);

// A keyword that names no parameter but how a function works (separations=, frame=, path=):
// its value where it is given; every other keyword goes to `rest`.
std::optional<py::object> take_keyword(const py::kwargs& keywords, std::string_view name,
                                       py::kwargs& rest);

// The separations energy() is asked for, in nm, as one C-contiguous array of doubles: a
// number, or a 1-D sequence or numpy array of them, read as sweep() reads the values of a
// swept number. A 1-D numpy array of floats of up to 64 bits or of integers is converted as a
// whole, to the same doubles that reading it number by number gives; one of doubles in order
// already is taken as it is, not copied.
py::array_t<double> separations_of(py::handle value);

}  // namespace veltrane::python
