#include "arguments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <pybind11/numpy.h>

#include "parameter_names.h"
#include "readings.h"

namespace veltrane::python {

namespace {

using model::FieldSpec;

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
        if (field != nullptr && field->given != nullptr && value.is_none()) {
            continue;  // a number without a starting value left out, as defaults() gives it
        }
        // Left to the materials, as load_case() gives a case of materials: the Hamaker constant
        // they give, and with medium='water' the dielectric constant at the temperature.
        if ((field == &model::fields::Hamaker || field == &model::fields::dielectric) &&
            value.is_none()) {
            continue;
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

}  // namespace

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

model::Request read_call(const char* function, const py::args& positional,
                         const py::kwargs& keywords, bool sequences)
{
    if (!positional.empty()) {
        throw py::type_error(std::string(function) +
                             "() takes keyword arguments only, as name=value");
    }
    const Keywords sorted = sort_keywords(keywords, sequences);
    model::Request request;
    for (std::size_t s = 0; s < selection_count; ++s) {
        select(request, model::selections::all[s]->key, sorted.selections[s]);
    }
    // The size of the sweep, before a value is read or kept.
    std::vector<model::PlannedSweep> planned;
    for (const Keywords::Number& number : sorted.numbers) {
        if (number.values) {
            planned.push_back({number.field, length_of(*number.values)});
            request.plan_sweeps(planned);
        }
    }
    for (const Keywords::Number& number : sorted.numbers) {
        const FieldSpec& field = *number.field;
        request.expect_radius(field);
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

py::array_t<double> separations_of(py::handle value)
{
    static const FieldSpec field = [] {
        FieldSpec f = model::fields::min_d;
        f.name = "separations";
        f.caption = "Separation";
        return f;
    }();
    if (is_instance(value, kinds().ndarray) && py::cast<int>(value.attr("ndim")) == 1) {
        // Each such number is a double as it stands, or an integer that float() rounds to the
        // nearest double, as numpy's conversion does: read one by one, a million separations
        // would take thirty times as long as their energies. Long doubles and objects are
        // read one by one, as they may lie beyond a double.
        const char kind = element_kind(value);
        const auto size = py::cast<std::size_t>(value.attr("dtype").attr("itemsize"));
        if ((kind == 'f' && size <= sizeof(double)) || kind == 'i' || kind == 'u') {
            auto array = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(value);
            if (!array) {
                throw py::error_already_set();
            }
            return array;
        }
    }
    std::vector<double> separations;
    if (const std::optional<py::object> values = values_of("separations", value)) {
        for (const model::Number& number : sweep_axis(field, *values).values) {
            separations.push_back(model::as_real(number));
        }
    } else {
        separations.push_back(model::as_real(number_for(field, value)));
    }
    py::array_t<double> array(static_cast<py::ssize_t>(separations.size()));
    std::copy(separations.begin(), separations.end(), array.mutable_data());
    return array;
}

}  // namespace veltrane::python
