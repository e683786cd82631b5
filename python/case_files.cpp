#include "case_files.h"

#include <optional>
#include <string>

#include "arguments.h"
#include "bounded_read.h"
#include "case_file.h"
#include "errors.h"
#include "results_to_python.h"
#include "run.h"
#include "shown_text.h"
#include "whole_file.h"

namespace veltrane::python {

namespace {

// A path as the operating system takes it: str, bytes or os.PathLike, by os.fsencode.
std::string path_of(py::handle path)
{
    const py::object os = py::module_::import("os");
    return py::cast<std::string>(os.attr("fsencode")(path));
}

// Writes `text` to `path` whole or not at all, by the one writer of every front end.
void write_whole(const py::object& path, const std::string& text)
{
    const std::string target = path_of(path);
    try {
        py::gil_scoped_release unlocked;
        base::write_whole_file(target, text);
    } catch (const base::WriteError& failure) {
        if (failure.error() != 0) {
            raise_os_error(failure.error(), failure.reason(), path);
        }
        throw py::value_error(failure.what());
    }
}

}  // namespace

void raise_os_error(int error, const std::string& reason, const py::object& path)
{
    const py::object os_error = py::module_::import("builtins").attr("OSError");
    const py::object raised = os_error(error, base::escaped(reason), path);
    PyErr_SetObject(raised.get_type().ptr(), raised.ptr());
    throw py::error_already_set();
}

std::string read_file_bytes(const std::string& name, const py::object& path)
{
    try {
        py::gil_scoped_release unlocked;
        return base::read_bounded(name);
    } catch (const base::ReadError& failure) {
        if (failure.error() != 0) {
            raise_os_error(failure.error(), failure.reason(), path);
        }
        throw py::value_error(failure.what());
    }
}

py::dict defaults() { return case_dict(model::ParameterSet{}); }

py::dict load_case(py::object path)
{
    const std::string name = path_of(path);
    const std::string bytes = read_file_bytes(name, path);
    try {
        return case_dict(model::read_case_bytes(bytes));
    } catch (const model::CaseError& failure) {
        // Escaped, so that a name or a reason with bytes that are no UTF-8 still reads.
        throw py::value_error(base::escaped_at_most(name, 4096) + ": " + failure.what());
    }
}

void save_case(const py::args& positional, const py::kwargs& numbers)
{
    py::kwargs rest;
    const std::optional<py::object> given = take_keyword(numbers, "path", rest);
    if (positional.size() + (given ? 1 : 0) != 1) {
        throw py::type_error("save_case() takes the path once: as its one positional argument "
                             "or as path=");
    }
    const py::object path = given ? *given : py::object(positional[0]);
    const std::string text = translated(model::Output::table, [&] {
        model::Request request = read_call("save_case", py::args(), rest, false);
        request.ask(model::Output::table);
        model::check(request);
        return model::case_text(request.parameters());
    });
    write_whole(path, text);
}

}  // namespace veltrane::python
