#include "fitting.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/numpy.h>

#include "arguments.h"
#include "case_files.h"
#include "errors.h"
#include "fit.h"
#include "measured_data.h"
#include "parameter_names.h"
#include "results_to_python.h"
#include "shown_text.h"
#include "value_text.h"

namespace veltrane::python {

namespace {

// A cell of a DataFrame as a data file would hold it: a real number in its shortest digits
// ("nan" and "inf" as they are, for the reader to refuse), anything else as its str().
std::string cell_text(py::handle cell)
{
    if (!PyBool_Check(cell.ptr()) && !py::isinstance<py::str>(cell) &&
        !py::isinstance<py::bytes>(cell) && PyNumber_Check(cell.ptr()) != 0 &&
        !PyComplex_Check(cell.ptr())) {
        const double value = py::cast<double>(py::float_(py::reinterpret_borrow<py::object>(cell)));
        if (std::isnan(value)) {
            return "nan";
        }
        if (std::isinf(value)) {
            return value > 0 ? "inf" : "-inf";
        }
        return model::shortest_text(value);
    }
    return py::cast<std::string>(py::str(cell));
}

model::MeasuredData read_text(const std::string& text)
{
    try {
        return model::read_measured_data(text);
    } catch (const model::DataError& failure) {
        throw py::value_error(std::string("data: ") + failure.what());
    }
}

bool is_stability_ratio(const std::string& quantity)
{
    return quantity == "W" || quantity == "log10_W" || quantity == "stability_ratio" ||
           quantity == "log10_stability_ratio";
}

bool is_critical_concentration(const std::string& quantity)
{
    return quantity == "ccc(M)" || quantity == "log10_ccc";
}

model::MeasuredData read_data(const py::object& data, const std::optional<py::object>& quantity)
{
    const py::object os = py::module_::import("os");
    const bool path = py::isinstance<py::str>(data) || py::isinstance<py::bytes>(data) ||
                      py::isinstance(data, os.attr("PathLike"));
    if (quantity && (path || !(py::isinstance<py::tuple>(data) || py::isinstance<py::list>(data)))) {
        throw py::type_error("quantity= names the values of arrays; a file or a DataFrame "
                             "names them in its header");
    }
    if (path) {
        const std::string name = py::cast<std::string>(os.attr("fsencode")(data));
        const std::string bytes = read_file_bytes(name, data);
        try {
            return model::read_measured_data(bytes);
        } catch (const model::DataError& failure) {
            throw py::value_error(base::escaped_at_most(name, 4096) + ": " + failure.what());
        }
    }
    if (py::hasattr(data, "columns") && py::hasattr(data, "to_numpy")) {
        // A DataFrame: its column names are the header, and its rows lines 2 on.
        std::string text;
        for (const py::handle column : data.attr("columns")) {
            text += (text.empty() ? "" : ",") + py::cast<std::string>(py::str(column));
        }
        text += "\n";
        const py::object rows = data.attr("to_numpy")(py::arg("dtype") = py::module_::import("builtins").attr("object"));
        for (const py::handle row : rows) {
            std::string line;
            for (const py::handle cell : row) {
                line += (line.empty() ? "" : ",") + cell_text(cell);
            }
            text += line + "\n";
        }
        return read_text(text);
    }
    if (py::isinstance<py::tuple>(data) || py::isinstance<py::list>(data)) {
        const py::sequence columns = py::reinterpret_borrow<py::sequence>(data);
        if (columns.size() != 2 && columns.size() != 3) {
            throw py::type_error("data as arrays is (separations or concentrations, values) or "
                                 "(..., values, sigma), not " + std::to_string(columns.size()) +
                                 " arrays");
        }
        if (!quantity || !py::isinstance<py::str>(*quantity)) {
            throw py::type_error("data as arrays needs quantity=, the values' name as a data "
                                 "file's header gives it: 'F/R(mN/m)', 'Total(kT)', 'log10_W', "
                                 "'ccc(M)'");
        }
        const std::string name = py::cast<std::string>(*quantity);
        const py::object numpy = py::module_::import("numpy");
        // Critical concentrations' first array holds each row's electrolyte: valences of z:z
        // electrolytes, or salts as str, "2:1"; its cells go to the reader as they are.
        const bool critical = is_critical_concentration(name);
        std::vector<std::string> electrolytes;
        bool salts = false;
        if (critical) {
            // Each cell held as an object: a numpy array's items are made as they are read,
            // and live only as long as a reference to them does.
            for (const py::object cell : py::reinterpret_borrow<py::sequence>(columns[0])) {
                salts = salts || py::isinstance<py::str>(cell);
                electrolytes.push_back(cell_text(cell));
            }
        }
        std::vector<py::array_t<double>> arrays;
        for (const py::object column : columns) {
            if (critical && arrays.empty()) {
                // A stand-in as long as the electrolytes, for the lengths' check below; its
                // numbers are not read.
                arrays.push_back(py::array_t<double>(static_cast<py::ssize_t>(electrolytes.size())));
                continue;
            }
            const py::array_t<double> array =
                numpy.attr("asarray")(column, py::arg("dtype") = numpy.attr("float64"));
            if (array.ndim() != 1) {
                throw py::value_error("data: each array is to be 1-D, not " +
                                      std::to_string(array.ndim()) + "-D");
            }
            if (!arrays.empty() && array.size() != arrays.front().size()) {
                throw py::value_error("data: the arrays are to be as long as each other");
            }
            arrays.push_back(array);
        }
        std::string text = std::string(critical                   ? (salts ? "salt" : "valence")
                                       : is_stability_ratio(name) ? "ion_conc(M)"
                                                                  : "d(nm)") +
                           "," + name + (arrays.size() == 3 ? ",sigma\n" : "\n");
        for (py::ssize_t i = 0; i < arrays.front().size(); ++i) {
            std::string line;
            for (std::size_t c = 0; c < arrays.size(); ++c) {
                if (critical && c == 0) {
                    line += electrolytes[static_cast<std::size_t>(i)];
                    continue;
                }
                const double value = arrays[c].at(i);
                line += (line.empty() ? "" : ",") +
                        (std::isnan(value)   ? std::string("nan")
                         : std::isinf(value) ? std::string(value > 0 ? "inf" : "-inf")
                                             : model::shortest_text(value));
            }
            text += line + "\n";
        }
        return read_text(text);
    }
    throw py::type_error("data is a path, a pandas DataFrame or a tuple of arrays, not " +
                         text_of(data));
}

std::vector<model::FitParameter> read_vary(const py::object& vary)
{
    std::vector<py::object> names;
    if (py::isinstance<py::str>(vary)) {
        names.push_back(vary);
    } else if (py::isinstance<py::list>(vary) || py::isinstance<py::tuple>(vary)) {
        for (const py::handle name : vary) {
            names.push_back(py::reinterpret_borrow<py::object>(name));
        }
    } else {
        throw py::type_error("vary is a list of the names of the fields to vary, not " +
                             text_of(vary));
    }
    std::vector<model::FitParameter> fields;
    for (const py::object& name : names) {
        if (!py::isinstance<py::str>(name)) {
            throw py::type_error("vary names fields by str, not " + text_of(name));
        }
        const std::string text = py::cast<std::string>(name);
        const model::FieldSpec* field = model::find_field(text);
        if (field == nullptr) {
            throw py::value_error("vary: " + (model::is_selection(text)
                                                  ? "only numbers can be varied, not " + text
                                                  : model::unknown_name_text(text)));
        }
        fields.push_back({field});
    }
    return fields;
}

std::optional<double> bound_of(py::handle value, const std::string& name)
{
    if (value.is_none()) {
        return std::nullopt;
    }
    if (PyBool_Check(value.ptr()) || py::isinstance<py::str>(value) ||
        PyNumber_Check(value.ptr()) == 0 || PyComplex_Check(value.ptr())) {
        throw py::type_error("bounds of " + name + ": a bound is a real number or None, not " +
                             text_of(value));
    }
    const double bound = py::cast<double>(py::float_(py::reinterpret_borrow<py::object>(value)));
    if (!std::isfinite(bound)) {
        throw py::value_error("bounds of " + name + ": a bound is a finite number or None, not " +
                              text_of(value));
    }
    return bound;
}

void read_bounds(const py::object& bounds, std::vector<model::FitParameter>& vary)
{
    if (!py::isinstance<py::dict>(bounds)) {
        throw py::type_error("bounds is a dict {name: (low, high)}, not " + text_of(bounds));
    }
    for (const auto& [key, value] : py::reinterpret_borrow<py::dict>(bounds)) {
        const std::string name = py::cast<std::string>(py::str(key));
        model::FitParameter* varied = nullptr;
        for (model::FitParameter& parameter : vary) {
            if (parameter.field->name == name) {
                varied = &parameter;
            }
        }
        if (varied == nullptr) {
            throw py::value_error("bounds: " + name + " is not one of vary");
        }
        if (!(py::isinstance<py::tuple>(value) || py::isinstance<py::list>(value)) ||
            py::len(value) != 2) {
            throw py::type_error("bounds of " + name + ": expected (low, high), either None, not " +
                                 text_of(value));
        }
        const py::sequence pair = py::reinterpret_borrow<py::sequence>(value);
        varied->bounds = {bound_of(pair[0], name), bound_of(pair[1], name)};
    }
}

py::array_t<double> array_of(const std::vector<double>& values)
{
    return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
}

py::object optional_number(double value)
{
    return std::isfinite(value) ? py::object(py::float_(value)) : py::object(py::none());
}

}  // namespace

py::dict fit(const py::args& positional, const py::kwargs& keywords)
{
    py::kwargs without_data;
    const std::optional<py::object> data_given = take_keyword(keywords, "data", without_data);
    if (positional.size() + (data_given ? 1 : 0) != 1) {
        throw py::type_error("fit() takes the data once: as its one positional argument or as "
                             "data=");
    }
    py::kwargs without_vary;
    const std::optional<py::object> vary_given = take_keyword(without_data, "vary", without_vary);
    if (!vary_given) {
        throw py::type_error("fit() needs vary=, the fields to vary: vary=['zeta', 'Hamaker']");
    }
    py::kwargs without_bounds;
    const std::optional<py::object> bounds_given =
        take_keyword(without_vary, "bounds", without_bounds);
    py::kwargs case_words;
    const std::optional<py::object> quantity = take_keyword(without_bounds, "quantity", case_words);

    const model::MeasuredData data =
        read_data(data_given ? *data_given : py::object(positional[0]), quantity);
    std::vector<model::FitParameter> vary = read_vary(*vary_given);
    if (bounds_given && !bounds_given->is_none()) {
        read_bounds(*bounds_given, vary);
    }
    // Every selection is made by a call, the unit too: left out, a curve's is the data's.
    if (data.kind == model::MeasuredData::Kind::curve && !case_words.contains("unit")) {
        case_words["unit"] = std::string(model::unit_name(data.unit));
    }
    const model::FitResult result = translated(model::Output::characteristics, [&] {
        model::Request request = read_call("fit", py::args(), case_words, false);
        py::gil_scoped_release release;
        return model::fit(request, data, vary);
    });

    py::dict values;
    py::dict errors;
    py::dict determined;
    py::dict notes;
    py::list fields;
    for (const model::FittedValue& value : result.values) {
        const std::string key(value.field->name);
        values[key.c_str()] = value.value;
        errors[key.c_str()] = optional_number(value.error);
        determined[key.c_str()] = value.determined;
        notes[key.c_str()] = value.note;
        fields.append(key);
    }
    const std::size_t p = result.values.size();
    py::array_t<double> correlation({static_cast<py::ssize_t>(p), static_cast<py::ssize_t>(p)});
    for (std::size_t a = 0; a < p; ++a) {
        for (std::size_t b = 0; b < p; ++b) {
            correlation.mutable_at(a, b) = result.correlation[a][b];
        }
    }
    py::dict residuals;
    switch (data.kind) {
    case model::MeasuredData::Kind::curve:
        residuals["d"] = array_of(result.x);
        break;
    case model::MeasuredData::Kind::stability_ratio:
        residuals["ion_conc"] = array_of(result.x);
        break;
    case model::MeasuredData::Kind::critical_concentration:
        if (data.salts) {
            py::list salts;
            for (std::size_t i = 0; i < result.x.size(); ++i) {
                salts.append(data.x_text(i));
            }
            residuals["salt"] = salts;
        } else {
            residuals["valence"] = array_of(result.x);
        }
        break;
    }
    residuals["measured"] = array_of(result.y);
    residuals["sigma"] = result.weighted ? py::object(array_of(result.sigma)) : py::none();
    residuals["model"] = array_of(result.model);
    residuals["residual"] = array_of(result.residual);
    residuals["normalized"] = result.weighted ? py::object(array_of(result.normalized)) : py::none();

    py::dict out;
    out["quantity"] = data.header;
    out["fields"] = fields;
    out["values"] = values;
    out["errors"] = errors;
    out["determined"] = determined;
    out["notes"] = notes;
    out["correlation"] = correlation;
    out["chi2"] = result.chi2;
    out["dof"] = result.dof;
    out["chi2_per_dof"] = result.chi2_per_dof;
    out["weighted"] = result.weighted;
    out["starts"] = result.starts;
    out["starts_at_best"] = result.starts_at_best;
    out["residuals"] = residuals;
    out["case"] = case_dict(result.fitted);
    return out;
}

}  // namespace veltrane::python
