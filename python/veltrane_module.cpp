// The Python module `veltrane`: Veltrane's model for scripts and notebooks. Arguments are
// turned into the same parameter set the window fills, tested by the same rules, and computed by
// the same model; the module holds no formula or rule of its own.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "model/characteristics.h"
#include "model/compute_energy_table.h"
#include "model/critical_concentration.h"
#include "model/entry_rules.h"
#include "model/parameter_names.h"
#include "model/readings.h"
#include "model/sweep.h"
#include "model/value_text.h"

namespace py = pybind11;

namespace veltrane::python {

namespace {

using model::FieldSpec;
using model::ParameterSet;

// A number given for a field: its value, and its text for messages (the argument's repr).
using Given = model::GivenValue;

// The parameter set of a call, with what was given for it.
struct Call {
    ParameterSet parameters;
    std::vector<Given> given;
    std::vector<model::SweepAxis> sweeps;  // sweep() only
};

std::string text_of(py::handle value) { return py::str(py::repr(value)); }

// The value of a Python real number (float, numpy float, int); throws error_already_set.
double real_of(py::handle value)
{
    const double real = PyFloat_AsDouble(value.ptr());
    if (real == -1.0 && PyErr_Occurred() != nullptr) {
        throw py::error_already_set();
    }
    return real;
}

// A Python number as the field keeps it: a real field takes any real number, a whole field an
// int, or a float that is whole. bool is refused, although Python counts it as an int.
model::Number number_for(const FieldSpec& field, py::handle value)
{
    const std::string name(field.name);
    if (PyBool_Check(value.ptr())) {
        throw py::type_error(name + " takes a number, not " + text_of(value));
    }
    try {
        if (PyIndex_Check(value.ptr())) {
            if (field.reading == model::Reading::real) {
                return model::entered_number(field, real_of(value));
            }
            const auto index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
            if (!index) {
                throw py::error_already_set();
            }
            int overflow = 0;
            const long long whole = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
            if (overflow != 0) {
                const std::string reason =
                    std::string(field.caption) + " must be a whole number of at most 19 digits";
                throw model::ReadError(reason, reason);
            }
            return model::entered_number(field, static_cast<model::Whole>(whole));
        }
        return model::entered_number(field, real_of(value));
    } catch (const model::ReadError& failure) {
        throw py::value_error(name + "=" + text_of(value) + ": " + failure.what());
    } catch (const py::error_already_set&) {
        throw py::type_error(name + " takes a number, not " + text_of(value));
    }
}

// A sequence of values for sweep(): anything with a length that is not text. A 0-d numpy
// array has no length and is a number.
std::optional<py::sequence> values_of(py::handle value)
{
    if (PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr()) ||
        !PySequence_Check(value.ptr())) {
        return std::nullopt;
    }
    if (PySequence_Size(value.ptr()) < 0) {
        PyErr_Clear();
        return std::nullopt;
    }
    return py::reinterpret_borrow<py::sequence>(value);
}

void set_selection(ParameterSet& p, std::string_view name, const std::string& choice)
{
    try {
        model::set_selection(p, name, choice);
    } catch (const model::NameError& failure) {
        throw py::value_error(std::string(name) + "=" + "'" + choice + "'" + ": " +
                              failure.what());
    }
}

Call read_call(const std::string& shape, const std::string& repulsion, const std::string& unit,
               const py::kwargs& numbers, bool sequences)
{
    Call call;
    set_selection(call.parameters, model::shape_key, shape);
    set_selection(call.parameters, model::repulsion_key, repulsion);
    set_selection(call.parameters, model::unit_key, unit);
    for (const auto& [key, value] : numbers) {
        const std::string name = py::cast<std::string>(key);
        const FieldSpec* field = model::find_field(name);
        if (field == nullptr) {
            throw py::type_error(model::unknown_name_text(name));
        }
        if (field == &model::fields::radius2 &&
            model::particle(call.parameters) == model::Particle::plate) {
            throw py::value_error("a plate pair has one radius: give radius1, not radius2");
        }
        if (sequences) {
            if (const std::optional<py::sequence> values = values_of(value)) {
                model::SweepAxis axis{field, {}};
                for (const py::handle item : *values) {
                    axis.values.push_back(number_for(*field, item));
                }
                if (axis.values.empty()) {
                    throw py::value_error(name + " is swept over no values");
                }
                call.sweeps.push_back(std::move(axis));
                continue;
            }
        }
        model::store(call.parameters, *field, number_for(*field, value));
        call.given.push_back({field, text_of(value)});
    }
    if (model::particle(call.parameters) == model::Particle::plate) {
        model::apply_plate_rule(call.parameters);
    }
    return call;
}

[[noreturn]] void refuse(const Call& call, const ParameterSet& set,
                         const std::vector<model::DomainProblem>& problems,
                         const std::string& prefix = {})
{
    std::string message;
    for (const std::string& line : model::refusal_texts(problems, call.given, call.sweeps, set)) {
        if (!message.empty()) {
            message += "; ";
        }
        message += prefix + line;
    }
    throw py::value_error(message);
}

// A single case: every value tested as the window's form tests it.
Call checked_case(const std::string& shape, const std::string& repulsion, const std::string& unit,
                  const py::kwargs& numbers)
{
    Call call = read_call(shape, repulsion, unit, numbers, false);
    const std::vector<const FieldSpec*> entered = model::fields_of(call.given);
    if (const std::vector<model::DomainProblem> problems =
            model::check_entries(call.parameters, entered);
        !problems.empty()) {
        refuse(call, call.parameters, problems);
    }
    return call;
}

py::object optional_number(std::optional<double> value)
{
    if (value && std::isfinite(*value)) {
        return py::float_(*value);
    }
    return py::none();
}

py::object extremum(const std::optional<model::Extremum>& e)
{
    if (!e) {
        return py::none();
    }
    py::dict d;
    d["energy"] = e->energy;
    d["separation"] = e->separation;
    return d;
}

py::dict characteristics_dict(const model::Characteristics& c)
{
    py::dict d;
    d["unit"] = std::string(model::unit_name(c.unit_No));
    d["barrier"] = extremum(c.barrier);
    d["secondary_minimum"] = extremum(c.secondary_minimum);
    d["debye_length"] = optional_number(c.debye_length);
    d["overlap_onset"] = optional_number(c.overlap_onset);
    d["stability_ratio"] = optional_number(c.stability_ratio);
    d["log10_stability_ratio"] = optional_number(c.log10_stability_ratio);
    return d;
}

py::array_t<double> energy_table(const std::string& shape, const std::string& repulsion,
                                 const std::string& unit, const py::kwargs& numbers)
{
    const Call call = checked_case(shape, repulsion, unit, numbers);
    std::unique_ptr<model::EnergyTable> table;
    {
        py::gil_scoped_release release;
        table = std::make_unique<model::EnergyTable>(model::compute_energy_table(call.parameters));
    }
    // The array shows the table's own block, column by column (Fortran order), and keeps the
    // table alive: nothing is copied.
    const auto rows = static_cast<py::ssize_t>(table->rows());
    double* cells = table->column(model::separation).data();
    py::capsule owner(table.release(),
                      [](void* data) { delete static_cast<model::EnergyTable*>(data); });
    return py::array_t<double>({rows, py::ssize_t{4}},
                               {py::ssize_t{sizeof(double)}, rows * py::ssize_t{sizeof(double)}},
                               cells, owner);
}

py::dict characteristics(const std::string& shape, const std::string& repulsion,
                         const std::string& unit, const py::kwargs& numbers)
{
    const Call call = checked_case(shape, repulsion, unit, numbers);
    model::Characteristics c{};
    {
        py::gil_scoped_release release;
        c = model::characterise(call.parameters);
    }
    return characteristics_dict(c);
}

py::dict sweep(const std::string& shape, const std::string& repulsion, const std::string& unit,
               const py::kwargs& numbers)
{
    const Call call = read_call(shape, repulsion, unit, numbers, true);
    std::optional<model::Sweep> sets;
    try {
        sets.emplace(call.parameters, call.sweeps);
    } catch (const std::invalid_argument& failure) {
        throw py::value_error(failure.what());
    }
    const std::vector<const FieldSpec*> entered = model::fields_of(call.given);
    std::optional<model::RefusedSet> refused;
    std::vector<model::Characteristics> results;
    struct Interrupted {};
    try {
        py::gil_scoped_release release;
        refused = model::check_sweep(*sets, entered);
        if (!refused) {
            // Ctrl-C (or any signal Python handles) stops a long sweep within a tenth of a
            // second; its KeyboardInterrupt is raised once the threads have stopped.
            results = model::characterise_sweep(*sets, [](std::size_t) {
                py::gil_scoped_acquire acquire;
                if (PyErr_CheckSignals() != 0) {
                    throw Interrupted{};
                }
            });
        }
    } catch (const Interrupted&) {
        throw py::error_already_set();
    }
    if (refused) {
        // Without a sequence the one set is the case itself, and is not named as a set.
        refuse(call, sets->set(refused->index), refused->problems,
               call.sweeps.empty() ? std::string() : sets->describe(refused->index) + ": ");
    }

    std::vector<py::ssize_t> shape_of;
    for (const model::SweepAxis& axis : call.sweeps) {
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
    using C = model::Characteristics;
    py::dict d;
    d["unit"] = std::string(model::unit_name(call.parameters.unit_No));
    d["barrier_energy"] = column([](const C& c) {
        return c.barrier ? std::optional(c.barrier->energy) : std::nullopt;
    });
    d["barrier_separation"] = column([](const C& c) {
        return c.barrier ? std::optional(c.barrier->separation) : std::nullopt;
    });
    d["secondary_minimum_energy"] = column([](const C& c) {
        return c.secondary_minimum ? std::optional(c.secondary_minimum->energy) : std::nullopt;
    });
    d["secondary_minimum_separation"] = column([](const C& c) {
        return c.secondary_minimum ? std::optional(c.secondary_minimum->separation)
                                   : std::nullopt;
    });
    d["debye_length"] = column([](const C& c) { return c.debye_length; });
    d["overlap_onset"] = column([](const C& c) { return c.overlap_onset; });
    d["stability_ratio"] = column([](const C& c) { return c.stability_ratio; });
    d["log10_stability_ratio"] = column([](const C& c) { return c.log10_stability_ratio; });
    return d;
}

py::dict ccc(const std::string& shape, const std::string& repulsion, const std::string& unit,
             const py::kwargs& numbers)
{
    if (numbers.contains("ion_conc")) {
        throw py::value_error("ccc() searches the concentration itself: leave out ion_conc");
    }
    const Call call = checked_case(shape, repulsion, unit, numbers);
    std::optional<model::CriticalConcentration> found;
    std::string failure;
    {
        py::gil_scoped_release release;
        try {
            found = model::critical_coagulation_concentration(call.parameters);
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

// The common head of the functions' docstrings: how parameters are given.
const std::string parameters_doc = R"(
Parameters are keyword arguments, by the names of Veltrane's parameter set; those not given
keep the window's starting values (two spheres of 10 nm, electrostatic, erg, separations
0.1 to 20 nm by 0.1 nm):

  shape='sphere'|'cylinder'|'plate', repulsion='electrostatic'|'steric', unit='erg'|'kT'
  radius1, radius2, length (nm; a plate pair has one radius, radius1), Hamaker (1e-13 erg),
  temperature_c (degrees Celsius), ion_conc (mol/L), cation_valence, anion_valence,
  dielectric, zeta (mV), solvent_MW, dispersant_MW, adl_thickness (nm), adl_conc (%),
  interaction (chi), min_d, max_d, step (nm)

Every value is tested as the window's input form tests it. cation_valence, anion_valence,
dielectric and zeta are whole numbers: a float is taken only where it is whole (50.0).
A refused value raises ValueError naming the parameter, the value and the reason; an unknown
name raises TypeError.
)";

}  // namespace

}  // namespace veltrane::python

PYBIND11_MODULE(veltrane, m)
{
    using namespace veltrane::python;
    m.doc() = R"(Veltrane: the interaction energy of two colloid particles against their separation.

The same model, parameters and range tests as the Veltrane window and veltrane-table.

    >>> import veltrane
    >>> table = veltrane.energy_table(unit='kT', zeta=-30)   # rows x 4 numpy array
    >>> veltrane.characteristics(unit='kT')['barrier']
    >>> result = veltrane.sweep(unit='kT', ion_conc=numpy.geomspace(1e-3, 0.1, 50))
    >>> veltrane.ccc(cation_valence=2, anion_valence=2)['ccc']      # mol/L
)";
    const auto selections = [] {
        return std::make_tuple(py::kw_only(), py::arg("shape") = "sphere",
                               py::arg("repulsion") = "electrostatic", py::arg("unit") = "erg");
    };
    const auto [kw_only, shape, repulsion, unit] = selections();

    m.def("energy_table", &energy_table, kw_only, shape, repulsion, unit,
          ("The energy table of one case as a numpy array of rows x 4 floats: separation (nm),\n"
           "van der Waals energy, repulsion energy and total, energies in erg or kT. The same\n"
           "numbers as the window's table, in full precision. The array holds the model's\n"
           "table itself (column by column, Fortran order): nothing is copied.\n" +
           parameters_doc)
              .c_str());
    m.def("characteristics", &characteristics, kw_only, shape, repulsion, unit,
          ("What the curves of one case say, as the window shows it, as a dict:\n"
           "  {'unit': 'kT', 'barrier': {'energy': E, 'separation': d} or None,\n"
           "   'secondary_minimum': {...} or None, 'debye_length': nm or None,\n"
           "   'overlap_onset': nm or None, 'stability_ratio': W or None,\n"
           "   'log10_stability_ratio': float or None}\n"
           "Energies are in the case's unit. The barrier is the highest maximum of the total\n"
           "strictly inside min_d..max_d, the secondary minimum the deepest minimum beyond it,\n"
           "W (spheres only) Fuchs' stability ratio over all separations; the same as\n"
           "veltrane-table --characteristics --json.\n" +
           parameters_doc)
              .c_str());
    m.def("sweep", &sweep, kw_only, shape, repulsion, unit,
          ("The characteristics of many cases at once, computed on every core without the GIL.\n"
           "A number given as a sequence (a list, a numpy array) is swept over its values; the\n"
           "cases are every combination, and each result is an array of shape\n"
           "(len(first), len(second), ...), in the order the sequences are given. Returns a\n"
           "dict of such arrays: barrier_energy, barrier_separation, secondary_minimum_energy,\n"
           "secondary_minimum_separation, debye_length, overlap_onset, stability_ratio,\n"
           "log10_stability_ratio (NaN where absent), and 'unit'. Element [i, j] equals\n"
           "characteristics() of that case. A case that a range test refuses raises ValueError\n"
           "naming it, before anything is computed.\n" +
           parameters_doc)
              .c_str());
    m.def("ccc", &ccc, kw_only, shape, repulsion, unit,
          ("The critical coagulation concentration of an electrostatic case: the lowest\n"
           "electrolyte concentration from 1e-6 to 10 mol/L at which the energy barrier falls\n"
           "to 0, as {'ccc': mol/L, 'barrier_separation': nm or None}. ion_conc is searched and\n"
           "not given. Raises ValueError where no concentration of that range makes the\n"
           "barrier vanish.\n" +
           parameters_doc)
              .c_str());
    m.attr("parameter_names") = veltrane::model::parameter_names();
}
