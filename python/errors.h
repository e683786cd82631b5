#pragma once

#include <utility>

#include <pybind11/pybind11.h>

#include "model_error.h"
#include "request.h"

// The one place where the model's errors become Python's exceptions.
namespace veltrane::python {

// Raises the Python exception of `error`, met while a function of output `output` ran:
// ValueError for what the model refuses (a refused value, a refusal of the output worded in
// Python's syntax, no critical concentration), with "separations: " in front of what the
// model cannot compute at the separations energy() was given; RuntimeError for a set that
// passed every test and still cannot be computed.
[[noreturn]] void raise_python_error(const model::Error& error, model::Output output);

// `body`'s value, with every model::Error it throws raised as raise_python_error raises it.
template <typename Body>
decltype(auto) translated(model::Output output, Body&& body)
{
    try {
        return std::forward<Body>(body)();
    } catch (const model::Error& error) {
        raise_python_error(error, output);
    }
}

}  // namespace veltrane::python
