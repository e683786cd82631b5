// The Python module `veltrane`: Veltrane's model for scripts and notebooks. Arguments are
// turned into the same parameter set the window fills, tested by the same rules, and computed by
// the same model; the module holds no formula or rule of its own.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "bounded_read.h"
#include "case_file.h"
#include "characteristic_table.h"
#include "characteristics.h"
#include "compute_energy_table.h"
#include "critical_concentration.h"
#include "parameter_names.h"
#include "readings.h"
#include "shown_text.h"
#include "request.h"
#include "sweep.h"
#include "value_text.h"
#include "whole_file.h"

namespace py = pybind11;

namespace veltrane::python {

namespace {

using model::FieldSpec;

// The value of an argument for messages: its ascii() (so that any message can be encoded),
// shortened to its first and last characters where it is long. An exception raised by the
// object's own __repr__ passes through.
std::string text_of(py::handle value)
{
    auto text = py::reinterpret_steal<py::object>(PyObject_ASCII(value.ptr()));
    if (!text) {
        if (PyLong_Check(value.ptr()) && PyErr_ExceptionMatches(PyExc_ValueError)) {
            // An int too long for the interpreter's limit on digits in text.
            PyErr_Clear();
            const auto bits = static_cast<double>(_PyLong_NumBits(value.ptr()));
            return "an int of " + std::to_string(static_cast<long long>(bits * 0.30103) + 1) +
                   " digits";
        }
        throw py::error_already_set();
    }
    // On one line: an array's rows joined by single spaces.
    std::string shown;
    for (const char c : py::cast<std::string>(text)) {
        if (c == '\n') {
            while (!shown.empty() && shown.back() == ' ') {
                shown.pop_back();
            }
            shown += ' ';
        } else if (c != ' ' || shown.empty() || shown.back() != ' ') {
            shown += c;
        }
    }
    constexpr std::size_t longest = 60;
    if (shown.size() > longest) {
        shown = shown.substr(0, 40) + "..." + shown.substr(shown.size() - 12);
    }
    return shown;
}

// What the module needs of numpy and the standard library to tell kinds of numbers apart.
struct Kinds {
    py::object ndarray;
    py::object generic;  // numpy's scalars
    py::object real;     // numbers.Real
};

const Kinds& kinds()
{
    // Kept for the life of the interpreter; never destroyed, as Python may be gone by then.
    static const Kinds* const k = [] {
        const py::module_ numpy = py::module_::import("numpy");
        return new Kinds{numpy.attr("ndarray"), numpy.attr("generic"),
                         py::module_::import("numbers").attr("Real")};
    }();
    return *k;
}

bool is_instance(py::handle value, const py::object& type)
{
    const int result = PyObject_IsInstance(value.ptr(), type.ptr());
    if (result < 0) {
        throw py::error_already_set();
    }
    return result == 1;
}

// The kind of a numpy array's or scalar's elements: 'f' float, 'i' and 'u' integers, 'b' bool,
// 'c' complex, 'O' Python objects, others for text, bytes and times.
char element_kind(py::handle value)
{
    return py::cast<std::string>(value.attr("dtype").attr("kind")).at(0);
}

[[noreturn]] void not_a_number(const std::string& name, py::handle value)
{
    throw py::type_error(name + " takes a real number, not " + text_of(value));
}

[[noreturn]] void refused_value(const std::string& name, py::handle value,
                                const std::string& reason)
{
    throw py::value_error(name + "=" + text_of(value) + ": " + reason);
}

// A Python int as the field keeps it. A real field takes it as the nearest double.
model::Number from_int(const FieldSpec& field, py::handle value, py::handle shown)
{
    const std::string name(field.name);
    if (model::script_reading(field) == model::Reading::real) {
        const double real = PyLong_AsDouble(value.ptr());
        if (real == -1.0 && PyErr_Occurred() != nullptr) {
            if (!PyErr_ExceptionMatches(PyExc_OverflowError)) {
                throw py::error_already_set();
            }
            PyErr_Clear();
            refused_value(name, shown, "it is beyond the largest real number");
        }
        return model::entered_number(field, real);
    }
    int overflow = 0;
    const long long whole = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (whole == -1 && PyErr_Occurred() != nullptr) {
        throw py::error_already_set();
    }
    if (overflow != 0) {
        refused_value(name, shown,
                      std::string(field.caption) + " must be a whole number of at most 19 digits");
    }
    return model::entered_number(field, static_cast<model::Whole>(whole));
}

// A Python number as the field keeps it: an int, a float, numpy's integer and floating scalars
// and 0-d arrays, any object with __index__, and any other numbers.Real or object with
// __float__ (a Fraction, a Decimal) by its float(). A whole field takes a float only where it is whole. bool, complex, text, bytes,
// arrays of one or more dimensions and everything else are refused with a TypeError; a value
// out of range (NaN, a number beyond a double) with a ValueError. An exception raised by the
// object itself (its __float__ or __index__) passes through unchanged.
model::Number number_for(const FieldSpec& field, py::handle value)
{
    const std::string name(field.name);
    PyObject* const object = value.ptr();
    try {
        if (PyBool_Check(object)) {
            not_a_number(name, value);
        }
        if (PyLong_Check(object)) {
            return from_int(field, value, value);
        }
        if (PyFloat_Check(object)) {
            return model::entered_number(field, PyFloat_AS_DOUBLE(object));
        }
        if (is_instance(value, kinds().ndarray)) {
            if (py::cast<int>(value.attr("ndim")) != 0) {
                not_a_number(name, value);
            }
            // The 0-d array's one element, as a numpy scalar.
            const py::object element = value[py::tuple()];
            if (is_instance(element, kinds().ndarray)) {
                not_a_number(name, value);
            }
            return number_for(field, element);
        }
        if (is_instance(value, kinds().generic)) {
            const char kind = element_kind(value);
            if (kind == 'i' || kind == 'u') {
                const auto index = py::reinterpret_steal<py::object>(PyNumber_Index(object));
                if (!index) {
                    throw py::error_already_set();
                }
                return from_int(field, index, value);
            }
            if (kind != 'f') {
                not_a_number(name, value);
            }
        } else if (PyIndex_Check(object)) {
            const auto index = py::reinterpret_steal<py::object>(PyNumber_Index(object));
            if (!index) {
                throw py::error_already_set();
            }
            return from_int(field, index, value);
        } else if (Py_TYPE(object)->tp_as_number == nullptr ||
                   Py_TYPE(object)->tp_as_number->nb_float == nullptr) {
            if (!is_instance(value, kinds().real)) {
                not_a_number(name, value);
            }
        }
        // A floating numpy scalar or another real number: by its float().
        const auto real = py::reinterpret_steal<py::object>(PyNumber_Float(object));
        if (!real) {
            throw py::error_already_set();
        }
        const double number = PyFloat_AsDouble(real.ptr());
        if (std::isinf(number) && is_instance(value, kinds().generic) &&
            !py::cast<bool>(py::module_::import("numpy").attr("isinf")(value))) {
            refused_value(name, value, "it is beyond the largest real number");
        }
        return model::entered_number(field, number);
    } catch (const model::ReadError& failure) {
        refused_value(name, value, failure.what());
    }
}

// The values of a number that sweep() sweeps: a list, tuple, range or other sequence, or a 1-D
// numpy array of real numbers. Text and bytes are not sequences of numbers here; an array of
// bool or complex, or of two or more dimensions, is refused as a whole. None where the value is
// a single number.
std::optional<py::object> values_of(const std::string& name, py::handle value)
{
    PyObject* const object = value.ptr();
    if (is_instance(value, kinds().ndarray)) {
        const int dimensions = py::cast<int>(value.attr("ndim"));
        if (dimensions == 0) {
            return std::nullopt;
        }
        const char kind = element_kind(value);
        if (dimensions > 1 || !(kind == 'f' || kind == 'i' || kind == 'u' || kind == 'O')) {
            throw py::type_error(name + " takes a real number or a 1-D sequence of them, not " +
                                 text_of(value));
        }
        return py::reinterpret_borrow<py::object>(value);
    }
    if (PyUnicode_Check(object) || PyBytes_Check(object) || PyByteArray_Check(object) ||
        PyMemoryView_Check(object) || is_instance(value, kinds().generic) ||
        !PySequence_Check(object)) {
        return std::nullopt;
    }
    return py::reinterpret_borrow<py::object>(value);
}

// The number of values of a sequence, which sweep() knows before it reads any.
std::size_t length_of(py::handle values)
{
    const Py_ssize_t length = PyObject_Length(values.ptr());
    if (length < 0) {
        throw py::error_already_set();
    }
    return static_cast<std::size_t>(length);
}

// Ctrl-C (or any signal Python handles) raises its exception here.
void check_signals()
{
    if (PyErr_CheckSignals() != 0) {
        throw py::error_already_set();
    }
}

// The text of a selection's choice, which must be a str; raises TypeError otherwise.
std::string choice_of(std::string_view name, py::handle value)
{
    if (!PyUnicode_Check(value.ptr())) {
        throw py::type_error(std::string(name) + " takes the name of a choice, not " +
                             text_of(value));
    }
    Py_ssize_t size = 0;
    const char* const text = PyUnicode_AsUTF8AndSize(value.ptr(), &size);
    if (text == nullptr) {
        // Text that cannot be UTF-8 (a lone surrogate) names no choice.
        PyErr_Clear();
        return "\x01";
    }
    return std::string(text, static_cast<std::size_t>(size));
}

void select(model::Request& request, std::string_view name, py::handle value)
{
    try {
        request.select(name, choice_of(name, value));
    } catch (const model::NameError& failure) {
        throw py::value_error(std::string(name) + "=" + text_of(value) + ": " + failure.what());
    }
}

// A keyword's name as UTF-8, or nothing where it cannot be (a lone surrogate).
std::optional<std::string> name_of(py::handle key)
{
    Py_ssize_t size = 0;
    const char* const text = PyUnicode_AsUTF8AndSize(key.ptr(), &size);
    if (text == nullptr) {
        PyErr_Clear();
        return std::nullopt;
    }
    return std::string(text, static_cast<std::size_t>(size));
}

// A refusal of the request raised as ValueError.
template <typename Step>
void refuse_on_error(const Step& step)
{
    try {
        step();
    } catch (const model::RequestError& failure) {
        throw py::value_error(failure.what());
    }
}

// The values of a swept number. They are read as they are now and held by the module: an
// item's __float__ may change the sequence it came from. A numpy array is read in place.
model::SweepAxis sweep_axis(const FieldSpec& field, py::object values)
{
    if (!is_instance(values, kinds().ndarray)) {
        values = py::reinterpret_steal<py::object>(PySequence_Tuple(values.ptr()));
        if (!values) {
            throw py::error_already_set();
        }
    }
    model::SweepAxis axis{&field, {}};
    const std::size_t count = length_of(values);
    axis.values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 4096 == 4095) {
            check_signals();
        }
        // Each item is owned while it is read.
        const auto item = py::reinterpret_steal<py::object>(
            PySequence_GetItem(values.ptr(), static_cast<Py_ssize_t>(i)));
        if (!item) {
            throw py::error_already_set();
        }
        axis.values.push_back(number_for(field, item));
    }
    return axis;
}

constexpr std::size_t selection_count = model::selections::all.size();

// The starting choice of every selection, by its name.
std::array<py::object, selection_count> starting_choices()
{
    std::array<py::object, selection_count> starting;
    for (std::size_t s = 0; s < selection_count; ++s) {
        starting[s] = py::str(std::string(model::selections::all[s]->choices.front().name));
    }
    return starting;
}

// The keywords of a call sorted: the selections' values, and the numbers in the order given
// (with `sequences`, each with its sequence of values where it is one). Unknown names are
// refused before any value is read.
struct Keywords {
    struct Number {
        const FieldSpec* field;
        py::handle value;
        std::optional<py::object> values;
    };
    std::array<py::object, selection_count> selections = starting_choices();
    std::vector<Number> numbers;
};

Keywords sort_keywords(const py::kwargs& keywords, bool sequences)
{
    Keywords sorted;
    for (const auto& [key, value] : keywords) {
        const std::optional<std::string> name = name_of(key);
        if (!name) {
            throw py::type_error("no parameter is named " + text_of(key) + "; the names are " +
                                 model::parameter_names());
        }
        bool selection = false;
        for (std::size_t s = 0; s < selection_count; ++s) {
            if (*name == model::selections::all[s]->key) {
                sorted.selections[s] = py::reinterpret_borrow<py::object>(value);
                selection = true;
            }
        }
        if (selection) {
            continue;
        }
        const FieldSpec* field = model::find_field(*name);
        if (field == &model::fields::zeta2 && value.is_none()) {
            continue;  // the second potential left to follow zeta, as defaults() gives it
        }
        if (field == nullptr) {
            const bool plain = std::all_of(name->begin(), name->end(),
                                           [](char c) { return c >= 0x20 && c < 0x7f; });
            if (!plain) {
                // Shown as Python writes it, on one line and in ASCII.
                throw py::type_error("no parameter is named " + text_of(key) +
                                     "; the names are " + model::parameter_names());
            }
            throw py::type_error(model::unknown_name_text(*name));
        }
        sorted.numbers.push_back(
            {field, value, sequences ? values_of(*name, value) : std::nullopt});
    }
    return sorted;
}

// Reads the arguments of a call into a request: keywords only, the three selections by name,
// every other keyword a number (with `sequences`, a number or a sequence of numbers to sweep).
// The counts of the sequences are checked before any value is read.
model::Request read_call(const char* function, const py::args& positional,
                         const py::kwargs& keywords, bool sequences)
{
    if (!positional.empty()) {
        throw py::type_error(std::string(function) +
                             "() takes keyword arguments only, as name=value");
    }
    const Keywords sorted = sort_keywords(keywords, sequences);
    model::Request request(model::python_wording);
    for (std::size_t s = 0; s < selection_count; ++s) {
        select(request, model::selections::all[s]->key, sorted.selections[s]);
    }
    // The size of the sweep, before a value is read or kept.
    std::vector<model::PlannedSweep> planned;
    for (const Keywords::Number& number : sorted.numbers) {
        if (number.values) {
            planned.push_back({number.field, length_of(*number.values)});
            refuse_on_error([&] { request.plan_sweeps(planned); });
        }
    }
    for (const Keywords::Number& number : sorted.numbers) {
        const FieldSpec& field = *number.field;
        refuse_on_error([&] { request.expect_radius(field); });
        if (number.values) {
            request.add_sweep(sweep_axis(field, *number.values));
            continue;
        }
        const model::Number value = number_for(field, number.value);
        request.give(field, value, text_of(number.value));
    }
    request.apply_plate_rule();
    return request;
}

// The refusals of the request, if any, raised as one ValueError.
void refuse(const std::vector<std::string>& lines)
{
    std::string message;
    for (const std::string& line : lines) {
        if (!message.empty()) {
            message += "; ";
        }
        message += line;
    }
    if (!message.empty()) {
        throw py::value_error(message);
    }
}

// A single case: every value tested as the window's form tests it.
model::Request checked_case(const char* function, const py::args& positional,
                            const py::kwargs& numbers, model::Output output)
{
    model::Request request = read_call(function, positional, numbers, false);
    refuse_on_error([&] { request.ask(output); });
    refuse(request.refusals());
    return request;
}

py::object optional_number(std::optional<double> value)
{
    if (value && std::isfinite(*value)) {
        return py::float_(*value);
    }
    return py::none();
}

// The characteristics as characteristics() returns them: an extremum as a dict of its energy
// and separation or None, a number as a float or None.
py::dict characteristics_dict(const model::Characteristics& c)
{
    py::dict d;
    d["unit"] = std::string(model::unit_name(c.unit));
    for (const model::CharacteristicItem& item : model::characteristic_items()) {
        const std::string name(item.name);
        if (item.numbers.front().member.empty()) {
            d[name.c_str()] = optional_number(item.numbers.front().value(c));
        } else if (!item.present(c)) {
            d[name.c_str()] = py::none();
        } else {
            py::dict members;
            for (const model::Characteristic& number : item.numbers) {
                members[std::string(number.member).c_str()] = *number.value(c);
            }
            d[name.c_str()] = members;
        }
    }
    return d;
}

py::array_t<double> energy_table(const py::args& positional, const py::kwargs& numbers)
{
    const model::Request request =
        checked_case("energy_table", positional, numbers, model::Output::table);
    std::unique_ptr<model::EnergyTable> table;
    {
        py::gil_scoped_release release;
        table = std::make_unique<model::EnergyTable>(model::compute_energy_table(request.parameters()));
    }
    // The array shows the table's own block, column by column (Fortran order), and keeps the
    // table alive: nothing is copied.
    const auto rows = static_cast<py::ssize_t>(table->rows());
    const auto columns = static_cast<py::ssize_t>(table->columns());
    double* cells = table->column(model::separation).data();
    py::capsule owner(table.release(),
                      [](void* data) { delete static_cast<model::EnergyTable*>(data); });
    return py::array_t<double>({rows, columns},
                               {py::ssize_t{sizeof(double)}, rows * py::ssize_t{sizeof(double)}},
                               cells, owner);
}

// A keyword that names no parameter but how a function works (separations=, frame=): its
// value where it is given; every other keyword goes to `rest`.
std::optional<py::object> take_keyword(const py::kwargs& keywords, std::string_view name,
                                       py::kwargs& rest)
{
    std::optional<py::object> taken;
    for (const auto& [key, value] : keywords) {
        if (name_of(key) == std::optional<std::string>(name)) {
            taken = py::reinterpret_borrow<py::object>(value);
        } else {
            rest[key] = value;
        }
    }
    return taken;
}

// The separations energy() is asked for, in nm: a number, or a 1-D sequence or numpy array of
// them, read as sweep() reads the values of a swept number.
std::vector<double> separations_of(py::handle value)
{
    static const FieldSpec field = [] {
        FieldSpec f = model::fields::min_d;
        f.name = "separations";
        f.caption = "Separation";
        return f;
    }();
    std::vector<double> separations;
    if (const std::optional<py::object> values = values_of("separations", value)) {
        for (const model::Number& number : sweep_axis(field, *values).values) {
            separations.push_back(model::as_real(number));
        }
    } else {
        separations.push_back(model::as_real(number_for(field, value)));
    }
    return separations;
}

// A column of a table as a numpy array of its own.
py::array_t<double> column_array(const model::EnergyTable& table, int column)
{
    const std::span<const double> values = table.column(column);
    py::array_t<double> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

py::tuple energy(const py::args& positional, const py::kwargs& numbers)
{
    py::kwargs rest;
    const std::optional<py::object> given = take_keyword(numbers, "separations", rest);
    if (positional.size() + (given ? 1 : 0) != 1) {
        throw py::type_error("energy() takes the separations (nm) once: as its one positional "
                             "argument or as separations=");
    }
    const std::vector<double> separations =
        separations_of(given ? *given : py::object(positional[0]));
    const model::Request request = checked_case("energy", py::args(), rest, model::Output::table);
    model::EnergyTable table;
    try {
        py::gil_scoped_release release;
        table = model::compute_energies_at(request.parameters(), separations);
    } catch (const model::DomainError& failure) {
        throw py::value_error("separations: " + failure.problems().front().reason);
    }
    // Every energy column in the table's order: one per term the case switches on, then the
    // total.
    py::list arrays;
    for (int column = model::van_der_waals; column < table.columns(); ++column) {
        arrays.append(column_array(table, column));
    }
    return py::tuple(arrays);
}

py::dict characteristics(const py::args& positional, const py::kwargs& numbers)
{
    const model::Request request =
        checked_case("characteristics", positional, numbers, model::Output::characteristics);
    model::Characteristics c{};
    {
        py::gil_scoped_release release;
        c = model::characterise(request.parameters());
    }
    return characteristics_dict(c);
}

// Ctrl-C (or any signal Python handles) stops a long sweep within a tenth of a second; its
// KeyboardInterrupt is raised once the threads have stopped.
struct Interrupted {};
void check_signals_without_gil(std::size_t)
{
    py::gil_scoped_acquire acquire;
    if (PyErr_CheckSignals() != 0) {
        throw Interrupted{};
    }
}

// Every set tested, then computed, on every core without the GIL.
std::vector<model::Characteristics> characterise_sets(model::Request& request)
{
    try {
        request.sweep();
    } catch (const std::invalid_argument& failure) {
        throw py::value_error(failure.what());
    }
    std::vector<std::string> refusals;
    std::vector<model::Characteristics> results;
    try {
        py::gil_scoped_release release;
        refusals = request.refusals(check_signals_without_gil);
        if (refusals.empty()) {
            results = model::characterise_sweep(request.sweep(), check_signals_without_gil);
        }
    } catch (const Interrupted&) {
        throw py::error_already_set();
    }
    refuse(refusals);
    return results;
}

// A swept number's values as a 1-D array: int64 for a whole number, float64 for a real one,
// by the field's reading in scripts.
py::array axis_array(const model::SweepAxis& axis)
{
    const auto count = static_cast<py::ssize_t>(axis.values.size());
    if (model::script_reading(*axis.field) == model::Reading::whole) {
        py::array_t<std::int64_t> values(count);
        for (py::ssize_t i = 0; i < count; ++i) {
            values.mutable_data()[i] = std::get<model::Whole>(axis.values[i]);
        }
        return values;
    }
    py::array_t<double> values(count);
    for (py::ssize_t i = 0; i < count; ++i) {
        values.mutable_data()[i] = model::as_real(axis.values[i]);
    }
    return values;
}

// Each characteristic as an array of the sweep's shape, NaN where it is absent.
py::dict sweep_dict(const model::Request& request,
                    const std::vector<model::Characteristics>& results)
{
    std::vector<py::ssize_t> shape_of;
    for (const model::SweepAxis& axis : request.sweeps()) {
        shape_of.push_back(static_cast<py::ssize_t>(axis.values.size()));
    }
    const auto column = [&](auto value_of) {
        py::array_t<double> array(shape_of);
        double* out = array.mutable_data();
        for (std::size_t i = 0; i < results.size(); ++i) {
            const std::optional<double> value = value_of(results[i]);
            out[i] = value && std::isfinite(*value) ? *value : std::nan("");
        }
        return array;
    };
    py::dict d;
    d["unit"] = std::string(model::unit_name(request.parameters().unit));
    for (const model::Characteristic& number : model::characteristic_table) {
        d[std::string(number.name).c_str()] = column(number.value);
    }
    // The values of each swept number along its axis, in the order given.
    py::dict axes;
    for (const model::SweepAxis& axis : request.sweeps()) {
        axes[std::string(axis.field->name).c_str()] = axis_array(axis);
    }
    d["axes"] = axes;
    return d;
}

// The sweep as a pandas DataFrame: a row per set, in the order of the arrays (the first swept
// number outermost), a column per swept number with its value in that set, then a column per
// characteristic; the unit in its attrs.
py::object sweep_frame(const model::Request& request, const py::dict& swept)
{
    const py::module_ numpy = py::module_::import("numpy");
    py::module_ pandas;
    try {
        pandas = py::module_::import("pandas");
    } catch (const py::error_already_set& failure) {
        if (!failure.matches(PyExc_ImportError)) {
            throw;
        }
        throw py::import_error("sweep(frame=True) needs pandas (Debian: python3-pandas)");
    }
    py::dict columns;
    const py::dict axes = swept["axes"];
    py::list axis_values;
    for (const model::SweepAxis& axis : request.sweeps()) {
        axis_values.append(axes[std::string(axis.field->name).c_str()]);
    }
    if (!request.sweeps().empty()) {
        const py::list grids = numpy.attr("meshgrid")(*axis_values, py::arg("indexing") = "ij");
        std::size_t a = 0;
        for (const model::SweepAxis& axis : request.sweeps()) {
            columns[std::string(axis.field->name).c_str()] = grids[a++].attr("ravel")();
        }
    }
    for (const model::Characteristic& number : model::characteristic_table) {
        columns[std::string(number.name).c_str()] =
            swept[std::string(number.name).c_str()].attr("ravel")();
    }
    py::object frame = pandas.attr("DataFrame")(columns);
    frame.attr("attrs")["unit"] = swept["unit"];
    return frame;
}

py::object sweep(const py::args& positional, const py::kwargs& numbers)
{
    // frame= chooses the form of the result; every other keyword is a parameter.
    py::kwargs parameters;
    const std::optional<py::object> frame_given = take_keyword(numbers, "frame", parameters);
    if (frame_given && !PyBool_Check(frame_given->ptr())) {
        throw py::type_error("frame takes True or False, not " + text_of(*frame_given));
    }
    const bool frame = frame_given && frame_given->ptr() == Py_True;
    model::Request request = read_call("sweep", positional, parameters, true);
    refuse_on_error([&] { request.ask(model::Output::sweep); });
    const std::vector<model::Characteristics> results = characterise_sets(request);
    const py::dict swept = sweep_dict(request, results);
    if (frame) {
        return sweep_frame(request, swept);
    }
    return swept;
}

py::dict ccc(const py::args& positional, const py::kwargs& numbers)
{
    const model::Request request = checked_case("ccc", positional, numbers, model::Output::ccc);
    std::optional<model::CriticalConcentration> found;
    std::string failure;
    {
        py::gil_scoped_release release;
        try {
            found = model::critical_coagulation_concentration(request.parameters());
        } catch (const model::NoCriticalConcentration& none) {
            failure = none.what();
        }
    }
    if (!found) {
        throw py::value_error("no critical coagulation concentration: " + failure);
    }
    py::dict d;
    d["ccc"] = found->ion_conc;
    d["barrier_separation"] = optional_number(found->barrier_separation);
    return d;
}

// A case as keyword arguments: every selection by the name of its choice, every number that
// the case holds as an int or a float by its kind; a plate pair has no radius2 (radius1 is
// both), and zeta2 is None where it follows zeta.
py::dict case_dict(const model::ParameterSet& parameters)
{
    py::dict d;
    for (const model::CaseSelection& selection : model::case_selections(parameters)) {
        d[std::string(selection.key).c_str()] = selection.choice;
    }
    for (const FieldSpec* field : model::fields::all) {
        const std::string name(field->name);
        if (field == &model::fields::zeta2 && parameters.zeta2_follows) {
            d[name.c_str()] = py::none();  // zeta's value, whatever zeta is given
            continue;
        }
        if (!model::case_holds(parameters, *field)) {
            continue;
        }
        const model::Number& value = parameters.*field->number;
        if (const model::Whole* whole = std::get_if<model::Whole>(&value)) {
            d[name.c_str()] = py::int_(*whole);
        } else {
            d[name.c_str()] = py::float_(model::as_real(value));
        }
    }
    return d;
}

// The starting case as keyword arguments.
py::dict defaults() { return case_dict(model::ParameterSet{}); }

// A path as the operating system takes it: str, bytes or os.PathLike, by os.fsencode.
std::string path_of(py::handle path)
{
    const py::object os = py::module_::import("os");
    return py::cast<std::string>(os.attr("fsencode")(path));
}

// An OSError of the errno, with the reason given and the path as Python named it; Python picks
// the subclass by the errno (FileNotFoundError, PermissionError, IsADirectoryError).
[[noreturn]] void raise_os_error(int error, const std::string& reason, const py::object& path)
{
    const py::object os_error = py::module_::import("builtins").attr("OSError");
    const py::object raised = os_error(error, base::escaped(reason), path);
    PyErr_SetObject(raised.get_type().ptr(), raised.ptr());
    throw py::error_already_set();
}

py::dict load_case(py::object path)
{
    const std::string name = path_of(path);
    // The one bounded reader of every front end: a file that cannot be read raises its
    // OSError, one too large to be a case or a figure ValueError.
    std::string bytes;
    try {
        py::gil_scoped_release unlocked;
        bytes = base::read_bounded(name);
    } catch (const base::ReadError& failure) {
        if (failure.error() != 0) {
            raise_os_error(failure.error(), failure.reason(), path);
        }
        throw py::value_error(failure.what());
    }
    try {
        return case_dict(model::read_case_bytes(bytes));
    } catch (const model::CaseError& failure) {
        // Escaped, so that a name or a reason with bytes that are no UTF-8 still reads.
        throw py::value_error(base::escaped_at_most(name, 4096) + ": " + failure.what());
    }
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

void save_case(const py::args& positional, const py::kwargs& numbers)
{
    py::kwargs rest;
    const std::optional<py::object> given = take_keyword(numbers, "path", rest);
    if (positional.size() + (given ? 1 : 0) != 1) {
        throw py::type_error("save_case() takes the path once: as its one positional argument "
                             "or as path=");
    }
    const py::object path = given ? *given : py::object(positional[0]);
    const model::Request request =
        checked_case("save_case", py::args(), rest, model::Output::table);
    write_whole(path, model::case_text(request.parameters()));
}

// Every parameter's name, numbers first, then the selections.
py::tuple names()
{
    py::list names;
    for (const FieldSpec* field : model::fields::all) {
        names.append(std::string(field->name));
    }
    for (const model::SelectionSpec* selection : model::selections::all) {
        names.append(std::string(selection->key));
    }
    return py::tuple(names);
}

// The common head of the functions' docstrings: how parameters are given.
const std::string parameters_doc = R"(
Parameters are keyword arguments, by the names of Veltrane's parameter set; those not given
keep the window's starting values, listed below (a plate pair, and a sphere against a plate,
have one radius, radius1). The second line of choices picks the model's formulas, each
starting with the window's own; for example

    veltrane.characteristics(unit='kT', vdw='hamaker', double_layer='bell')
    veltrane.energy_table(shape='sphere-plate', radius1=500, vdw='retarded', wavelength=100)
    veltrane.ccc(electrolyte='salt', cation_valence=2, zeta=-50, constants='codata2018')
    veltrane.characteristics(double_layer='constant_potential', zeta=-30, zeta2=-10,
                             hydrodynamics='honig')

zeta2, the second surface's potential, follows zeta until it is given (None, as defaults()
has it, leaves it following).

)" + veltrane::model::parameter_table("  ", veltrane::model::Quoting::python) + R"(
A number is an int, a float, a numpy integer or floating scalar or 0-d array, or another
real number (a Fraction); sweep() also takes a 1-D sequence or numpy array of them. Every
value is tested as the window's input form tests it, except that values as measured are
taken: zeta, zeta2 and dielectric are real numbers (zeta=-32.4, dielectric=78.4), and the
range reaches max_d=10000 nm. cation_valence and anion_valence are whole numbers: a float
is taken only where it is whole (2.0).
A value of another type (bool, complex, text, bytes, None but for zeta2, an array of two or
more dimensions) or an unknown name raises TypeError; a refused value (NaN, inf, a number beyond
a double, one out of range) raises ValueError naming the parameter, the value and the
reason. An exception raised by an argument's own __float__ or __index__ passes through.
)";

}  // namespace

}  // namespace veltrane::python

PYBIND11_MODULE(veltrane, m)
{
    using namespace veltrane::python;
    m.doc() = R"(Veltrane: the interaction energy of two colloid particles against their separation.

The same model, parameters and range tests as the Veltrane window and veltrane-table.

    >>> import veltrane
    >>> table = veltrane.energy_table(unit='kT', zeta=-32.4, dielectric=78.4)  # rows x 4
    >>> both = veltrane.energy_table(repulsion='both', unit='kT')  # rows x 5
    >>> polar = veltrane.energy_table(acid_base='van_oss', unit='kT')  # rows x 5
    >>> veltrane.characteristics(unit='kT', radius1=100, radius2=100,
    ...                          hydrodynamics='honig')['stability_ratio']
    >>> veltrane.characteristics(unit='kT')['barrier']
    >>> result = veltrane.sweep(unit='kT', ion_conc=numpy.geomspace(1e-3, 0.1, 50))
    >>> veltrane.ccc(cation_valence=2, anion_valence=2)['ccc']      # mol/L
)";
    // Every argument is taken as a Python object and read by the module itself, so that no
    // argument, whatever its type, leaves the wording of a refusal to pybind11.
    m.def("energy_table", &energy_table,
          ("The energy table of one case as a numpy array of floats, a row per separation. Its\n"
           "columns follow from the terms the case switches on: separation (nm), then van der\n"
           "Waals, then the repulsion (electrostatic or steric; both, in that order, with\n"
           "repulsion='both'), then acid-base where acid_base='van_oss', and last the total,\n"
           "energies in erg or kT: rows x 4 for the starting case, rows x 5 with\n"
           "repulsion='both', and a column more with acid_base='van_oss'. The same numbers as\n"
           "the window's table, in full precision. The array holds the model's table itself\n"
           "(column by column, Fortran order): nothing is copied.\n"
           "\n    >>> d, vdw, electrostatic, steric, total = veltrane.energy_table(\n"
           "    ...     repulsion='both', unit='kT', zeta=-32.4, dielectric=78.4).T\n"
           "    >>> d, vdw, electrostatic, acid_base, total = veltrane.energy_table(\n"
           "    ...     acid_base='van_oss', acid_base_energy=-35, unit='kT').T\n" +
           parameters_doc)
              .c_str());
    m.def("characteristics", &characteristics,
          ("What the curves of one case say, as the window shows it, as a dict:\n"
           "  {'unit': 'kT', 'barrier': {'energy': E, 'separation': d} or None,\n"
           "   'secondary_minimum': {...} or None, 'debye_length': nm or None,\n"
           "   'overlap_onset': nm or None, 'stability_ratio': W or None,\n"
           "   'log10_stability_ratio': float or None}\n"
           "Energies are in the case's unit. The barrier is the highest maximum of the total\n"
           "strictly inside min_d..max_d, the secondary minimum the deepest minimum beyond it,\n"
           "W (spheres only) the stability ratio over all separations: Fuchs' without the\n"
           "hydrodynamic drag (hydrodynamics='none'), or with Honig, Roebersen and Wiersema's\n"
           "drag (hydrodynamics='honig'); the same as veltrane-table --characteristics --json.\n"
           "\n    >>> veltrane.characteristics(unit='kT', radius1=100, radius2=100,\n"
           "    ...                          hydrodynamics='honig')['stability_ratio']\n" +
           parameters_doc)
              .c_str());
    m.def("sweep", &sweep,
          ("The characteristics of many cases at once, computed on every core without the GIL.\n"
           "A number given as a sequence (a list, a numpy array) is swept over its values; the\n"
           "cases are every combination, and each result is an array of shape\n"
           "(len(first), len(second), ...), in the order the sequences are given. Returns a\n"
           "dict of such arrays: barrier_energy, barrier_separation, secondary_minimum_energy,\n"
           "secondary_minimum_separation, debye_length, overlap_onset, stability_ratio,\n"
           "log10_stability_ratio (NaN where absent), 'unit', and 'axes': each swept number's\n"
           "values, in order. Element [i, j] equals characteristics() of that case. With\n"
           "frame=True it returns a pandas DataFrame instead: a row per case, a column per swept\n"
           "number and per characteristic, the unit in .attrs['unit']. A case that a range test\n"
           "refuses raises ValueError naming it, before anything is computed.\n" +
           parameters_doc)
              .c_str());
    m.def("ccc", &ccc,
          ("The critical coagulation concentration of a case with the electrostatic repulsion\n"
           "(repulsion='electrostatic' or 'both', the steric term then included): the lowest\n"
           "electrolyte concentration from 1e-6 to 10 mol/L at which the energy barrier falls\n"
           "to 0, as {'ccc': mol/L, 'barrier_separation': nm or None}. ion_conc is searched and\n"
           "not given. Raises ValueError where no concentration of that range makes the\n"
           "barrier vanish.\n"
           "\n    >>> veltrane.ccc(repulsion='both', interaction=0.7)  # an attracting layer\n" +
           parameters_doc)
              .c_str());
    m.def("energy", &energy,
          ("The energies of one case at the separations given (nm): a number, or a 1-D sequence\n"
           "or numpy array of them in any order, each a finite number above 0. Returns a numpy\n"
           "array, as long as the separations, per energy column of energy_table() for the\n"
           "case: van der Waals, the repulsion (two with repulsion='both'), acid-base where\n"
           "acid_base='van_oss', and the total, in erg or kT; three for the starting case.\n"
           "By the same arithmetic as energy_table(), so that at the grid's\n"
           "separations they are its columns to the last bit. A separation that is not a\n"
           "finite number above 0 raises ValueError naming it.\n"
           "\n    >>> vdw, repulsion, total = veltrane.energy([0.5, 1.0, 2.0], unit='kT')\n"
           "    >>> vdw, electrostatic, steric, total = veltrane.energy(\n"
           "    ...     [0.5, 1.0, 2.0], repulsion='both', unit='kT')\n" +
           parameters_doc)
              .c_str());
    m.def("defaults", &defaults,
          "The starting case as a dict of keyword arguments, which every function takes:\n"
          "shape, repulsion and unit by name and every number at its starting value.");
    m.def("load_case", &load_case, py::arg("path"),
          "The case a file holds, as a dict of keyword arguments that every function takes:\n"
          "a case file (written by save_case(), veltrane-table --save-case or the window's\n"
          "\"Save\u2026\"), or a PNG or TIFF figure saved by the window, which carries its case.\n"
          "Keys left out of the file keep their starting values; a plate pair has no radius2,\n"
          "and zeta2 is None where it follows zeta, as in defaults().\n"
          "A file that is no case, an unknown key, a value of the wrong kind or one that the\n"
          "range tests refuse raises ValueError naming the file and the key; a file that\n"
          "cannot be read raises OSError.\n"
          "\n    >>> case = veltrane.load_case('plate.json')\n"
          "    >>> veltrane.energy_table(**dict(case, unit='kT'))");
    m.def("save_case", &save_case,
          ("Writes the case of the keyword arguments, tested as every function tests them, to\n"
           "the path given (str or os.PathLike) as a case file: a small JSON object with every\n"
           "selection and number, written whole or not at all. load_case(), veltrane-table\n"
           "--case and the window's \"Open\u2026\" read it back.\n"
           "\n    >>> veltrane.save_case('plate.json', shape='plate', radius1=30, unit='kT')\n" +
           parameters_doc)
              .c_str());
    m.attr("parameter_names") = names();
    m.attr("__version__") = VELTRANE_VERSION;
}
