#pragma once

#include <string>

#include <pybind11/pybind11.h>

// The module's case files: defaults(), load_case() and save_case(), by the one reader and the
// one writer of every front end.
namespace veltrane::python {

namespace py = pybind11;

// An OSError of the errno, with the reason given and the path as Python named it; Python picks
// the subclass by the errno (FileNotFoundError, PermissionError, IsADirectoryError).
[[noreturn]] void raise_os_error(int error, const std::string& reason, const py::object& path);

// The bytes of the file `name` (`path` as Python named it), by the one bounded reader of every
// front end: a file that cannot be read raises its OSError, one too large ValueError.
std::string read_file_bytes(const std::string& name, const py::object& path);

// The starting case as keyword arguments.
py::dict defaults();

// The case a case file or a saved figure holds, as keyword arguments. A file that cannot be
// read raises its OSError; one that is no case ValueError naming the file.
py::dict load_case(py::object path);

// Writes the case of the keyword arguments, tested as every function tests them, to the path
// given once (positionally or as path=).
void save_case(const py::args& positional, const py::kwargs& numbers);

}  // namespace veltrane::python
