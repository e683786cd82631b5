// The module's studies of uncertain numbers: propagate(), which draws the samples of a study
// (or a block of them) and computes them on every core without the GIL, and
// combine_samples(), which puts blocks computed elsewhere (on the workers of a Dask cluster)
// back together into the study they are parts of, to the last bit.
#include "propagation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "arguments.h"
#include "errors.h"
#include "parameter_names.h"
#include "studies.h"

namespace veltrane::python {

namespace {

using model::FieldSpec;
using model::Output;

// Ctrl-C stops a long study within a tenth of a second; its KeyboardInterrupt is raised once
// the threads have stopped.
struct Interrupted {};
void check_signals_without_gil(std::size_t)
{
    py::gil_scoped_acquire acquire;
    if (PyErr_CheckSignals() != 0) {
        throw Interrupted{};
    }
}

bool is_real(py::handle value)
{
    static const py::object* const real =
        new py::object(py::module_::import("numbers").attr("Real"));
    if (PyBool_Check(value.ptr())) {
        return false;
    }
    const int result = PyObject_IsInstance(value.ptr(), real->ptr());
    if (result < 0) {
        throw py::error_already_set();
    }
    return result == 1;
}

double real_of(py::handle value)
{
    const auto real = py::reinterpret_steal<py::object>(PyNumber_Float(value.ptr()));
    if (!real) {
        throw py::error_already_set();
    }
    return PyFloat_AsDouble(real.ptr());
}

// A whole number of a keyword, from `least` to `most`.
std::uint64_t count_of(std::string_view name, py::handle value, std::uint64_t least,
                       std::uint64_t most)
{
    if (PyBool_Check(value.ptr()) || PyIndex_Check(value.ptr()) == 0) {
        throw py::type_error(std::string(name) + " takes a whole number, not " + text_of(value));
    }
    const auto index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!index) {
        throw py::error_already_set();
    }
    int overflow = 0;
    const long long whole = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (whole == -1 && PyErr_Occurred() != nullptr) {
        throw py::error_already_set();
    }
    if (overflow != 0 || whole < 0 || static_cast<std::uint64_t>(whole) < least ||
        static_cast<std::uint64_t>(whole) > most) {
        throw py::value_error(std::string(name) + "=" + text_of(value) + ": must be from " +
                              std::to_string(least) + " to " + std::to_string(most));
    }
    return static_cast<std::uint64_t>(whole);
}

bool flag_of(std::string_view name, const std::optional<py::object>& value)
{
    if (!value) {
        return false;
    }
    if (!PyBool_Check(value->ptr())) {
        throw py::type_error(std::string(name) + " takes True or False, not " + text_of(*value));
    }
    return value->ptr() == Py_True;
}

// One uncertain number of uncertain={name: (mean, sd)}: its field and its standard deviation;
// the mean is read as the keyword name=mean is.
struct UncertainArgument {
    const FieldSpec* field;
    py::object mean;
    double sd;
};

std::vector<UncertainArgument> uncertain_of(py::handle given)
{
    if (!PyDict_Check(given.ptr())) {
        throw py::type_error("uncertain takes a dict of {name: (mean, sd)}, not " +
                             text_of(given));
    }
    std::vector<UncertainArgument> inputs;
    for (const auto& [key, value] : py::reinterpret_borrow<py::dict>(given)) {
        if (!PyUnicode_Check(key.ptr())) {
            throw py::type_error("uncertain: a name is a str, not " + text_of(key));
        }
        const std::string name = py::cast<std::string>(key);
        const FieldSpec* field = model::find_field(name);
        if (field == nullptr) {
            if (model::is_selection(name)) {
                throw py::type_error("uncertain: only numbers can be uncertain, not " + name);
            }
            throw py::type_error("uncertain: " + model::unknown_name_text(name));
        }
        const std::string where = "uncertain['" + name + "']";
        if (!(PyTuple_Check(value.ptr()) || PyList_Check(value.ptr())) ||
            PySequence_Length(value.ptr()) != 2) {
            throw py::type_error(where + " takes a pair (mean, sd), not " + text_of(value));
        }
        const auto pair = py::reinterpret_borrow<py::sequence>(value);
        const py::object sd = pair[1];
        if (!is_real(sd)) {
            throw py::type_error(where + ": the standard deviation takes a real number, not " +
                                 text_of(sd));
        }
        inputs.push_back({field, pair[0], real_of(sd)});
    }
    if (inputs.empty()) {
        throw py::value_error("uncertain names no number: give {name: (mean, sd), ...}");
    }
    return inputs;
}

// A study's spreads and, with `values`, its samples, as propagate() returns them. `units`
// holds the case's 'unit' (and 'force_unit'), none for a study of the critical concentration.
py::dict study_dict(const model::StudyResult& study, const py::dict& units, bool values)
{
    py::dict d;
    for (const auto& [key, value] : units) {
        d[key] = value;
    }
    d["samples"] = study.samples;
    d["first"] = study.first;
    d["seed"] = study.seed;
    d["refused"] = study.refused_count;
    d["first_refusal"] =
        study.first_refusal.empty() ? py::object(py::none()) : py::str(study.first_refusal);
    py::dict uncertain;
    for (const model::Uncertainty& input : study.uncertain) {
        py::dict one;
        one["distribution"] =
            std::string(model::distribution_name(model::distribution_of(*input.field)));
        one["mean"] = input.mean;
        one["sd"] = input.sd;
        uncertain[std::string(input.field->name).c_str()] = one;
    }
    d["uncertain"] = uncertain;
    const auto number = [](const std::optional<double>& value) {
        return value ? py::object(py::float_(*value)) : py::object(py::none());
    };
    py::dict spreads;
    for (std::size_t n = 0; n < study.numbers.size(); ++n) {
        const model::Spread& spread = study.spreads[n];
        py::dict one;
        one["unit"] = study.numbers[n].unit;
        one["mean"] = number(spread.mean);
        one["sd"] = number(spread.sd);
        one["q2.5"] = number(spread.q2_5);
        one["q50"] = number(spread.q50);
        one["q97.5"] = number(spread.q97_5);
        one["count"] = spread.count;
        one["missing"] = spread.missing;
        spreads[study.numbers[n].name.c_str()] = one;
    }
    d["characteristics"] = spreads;
    if (values) {
        const auto array = [](const auto& cells) {
            using Cell = typename std::decay_t<decltype(cells)>::value_type;
            py::array_t<Cell> made(static_cast<py::ssize_t>(cells.size()));
            std::copy(cells.begin(), cells.end(), made.mutable_data());
            return made;
        };
        py::dict per_sample;
        for (std::size_t n = 0; n < study.numbers.size(); ++n) {
            per_sample[study.numbers[n].name.c_str()] = array(study.values[n]);
        }
        d["values"] = per_sample;
        py::dict drawn;
        for (std::size_t k = 0; k < study.uncertain.size(); ++k) {
            drawn[std::string(study.uncertain[k].field->name).c_str()] = array(study.inputs[k]);
        }
        d["inputs"] = drawn;
        d["refused_samples"] = array(study.refused).attr("astype")("bool");
    }
    return d;
}

py::dict propagate(const py::args& positional, const py::kwargs& keywords)
{
    // The study's own keywords; every other keyword is a parameter of the case.
    py::kwargs rest = keywords;
    const auto take = [&](std::string_view name) {
        py::kwargs others;
        std::optional<py::object> value = take_keyword(rest, name, others);
        rest = others;
        return value;
    };
    const std::optional<py::object> uncertain_given = take("uncertain");
    const std::optional<py::object> samples = take("samples");
    const std::optional<py::object> seed = take("seed");
    const std::optional<py::object> first = take("first");
    const bool ccc = flag_of("ccc", take("ccc"));
    const bool values = flag_of("values", take("values"));
    if (!uncertain_given) {
        throw py::type_error("propagate() needs uncertain={name: (mean, sd), ...}");
    }
    const Output output = ccc ? Output::ccc : Output::characteristics;
    return translated(output, [&] {
        const std::vector<UncertainArgument> inputs = uncertain_of(*uncertain_given);
        for (const UncertainArgument& input : inputs) {
            const std::string name(input.field->name);
            for (const auto& [key, value] : rest) {
                if (PyUnicode_Check(key.ptr()) && py::cast<std::string>(key) == name) {
                    throw py::value_error(name + " is both given and uncertain");
                }
            }
            rest[name.c_str()] = input.mean;
        }
        model::Study study;
        if (samples) {
            study.samples = count_of("samples", *samples, 1, model::max_samples);
        }
        if (seed) {
            study.seed = count_of("seed", *seed, 0, std::numeric_limits<std::int64_t>::max());
        }
        if (first) {
            study.first =
                count_of("first", *first, 0, std::numeric_limits<std::int64_t>::max());
        }
        model::Request request = read_call("propagate", positional, rest, false);
        request.ask(output);
        for (const UncertainArgument& input : inputs) {
            study.inputs.push_back(
                {input.field, model::real_value(request.parameters(), *input.field), input.sd});
        }
        model::StudySteps steps;
        steps.computed = check_signals_without_gil;
        std::optional<model::StudyResult> result;
        try {
            py::gil_scoped_release release;
            result = model::propagate(request, study, steps);
        } catch (const Interrupted&) {
            throw py::error_already_set();
        }
        py::dict units;
        if (output != Output::ccc) {
            const model::Unit unit = request.parameters().unit;
            units["unit"] = std::string(model::unit_name(model::energy_unit(unit)));
            if (model::is_force(unit)) {
                units["force_unit"] = std::string(model::unit_name(unit));
            }
        }
        return study_dict(*result, units, values);
    });
}

// An item of a block, which must be there.
py::object item_of(const py::dict& block, const char* key)
{
    if (!block.contains(key)) {
        throw py::value_error(std::string("combine_samples: a block has no '") + key +
                              "': give the dicts of propagate(..., values=True)");
    }
    return block[key];
}

py::dict combine_samples(const py::sequence& given, bool values)
{
    std::vector<py::dict> blocks;
    for (const py::object block : given) {
        if (!PyDict_Check(block.ptr())) {
            throw py::type_error("combine_samples takes the dicts of propagate(..., "
                                 "values=True), not " +
                                 text_of(block));
        }
        blocks.push_back(py::reinterpret_borrow<py::dict>(block));
    }
    if (blocks.empty()) {
        throw py::value_error("combine_samples: no blocks");
    }
    // In the order of their first samples, whatever order they were gathered in.
    std::stable_sort(blocks.begin(), blocks.end(), [](const py::dict& a, const py::dict& b) {
        return py::cast<std::size_t>(item_of(a, "first")) <
               py::cast<std::size_t>(item_of(b, "first"));
    });
    const py::dict& head = blocks.front();
    model::StudyResult study;
    study.first = py::cast<std::size_t>(item_of(head, "first"));
    study.seed = py::cast<std::uint64_t>(item_of(head, "seed"));
    const py::dict characteristics = item_of(head, "characteristics");
    for (const auto& [name, spread] : characteristics) {
        study.numbers.push_back(
            {py::cast<std::string>(name), py::cast<std::string>(spread["unit"])});
    }
    const py::dict uncertain = item_of(head, "uncertain");
    for (const auto& [name, input] : uncertain) {
        const FieldSpec* field = model::find_field(py::cast<std::string>(name));
        if (field == nullptr) {
            throw py::value_error("combine_samples: no parameter is named " + text_of(name));
        }
        study.uncertain.push_back(
            {field, py::cast<double>(input["mean"]), py::cast<double>(input["sd"])});
    }
    study.values.resize(study.numbers.size());
    study.inputs.resize(study.uncertain.size());
    const auto append = [](auto& cells, py::handle array) {
        using Cell = typename std::decay_t<decltype(cells)>::value_type;
        const auto read = py::array_t<Cell, py::array::c_style | py::array::forcecast>::ensure(array);
        if (!read || read.ndim() != 1) {
            throw py::value_error("combine_samples: a block's values are no 1-D array");
        }
        cells.insert(cells.end(), read.data(), read.data() + read.size());
    };
    for (const py::dict& block : blocks) {
        // One study cut into blocks: the same seed, numbers and uncertain numbers, and each
        // block starting where the one before ends.
        if (py::cast<std::size_t>(item_of(block, "first")) != study.first + study.samples) {
            throw py::value_error("combine_samples: the blocks are not one run of samples: "
                                  "sample " +
                                  std::to_string(study.first + study.samples) +
                                  " is missing or given twice");
        }
        if (!item_of(block, "seed").equal(head["seed"]) ||
            !item_of(block, "uncertain").equal(uncertain) ||
            !py::dict(item_of(block, "characteristics")).attr("keys")().equal(
                characteristics.attr("keys")())) {
            throw py::value_error("combine_samples: the blocks are of different studies");
        }
        const py::dict per_sample = item_of(block, "values");
        for (std::size_t n = 0; n < study.numbers.size(); ++n) {
            append(study.values[n], per_sample[study.numbers[n].name.c_str()]);
        }
        const py::dict drawn = item_of(block, "inputs");
        for (std::size_t k = 0; k < study.uncertain.size(); ++k) {
            append(study.inputs[k], drawn[std::string(study.uncertain[k].field->name).c_str()]);
        }
        append(study.refused, item_of(block, "refused_samples"));
        const std::size_t samples = py::cast<std::size_t>(item_of(block, "samples"));
        study.samples += samples;
        if (study.refused.size() != study.samples) {
            throw py::value_error("combine_samples: a block's arrays do not have its samples");
        }
        if (study.first_refusal.empty() && !item_of(block, "first_refusal").is_none()) {
            study.first_refusal = py::cast<std::string>(block["first_refusal"]);
        }
    }
    study.refused_count = static_cast<std::size_t>(
        std::count_if(study.refused.begin(), study.refused.end(),
                      [](std::uint8_t r) { return r != 0; }));
    for (const std::vector<double>& column : study.values) {
        if (column.size() != study.samples) {
            throw py::value_error("combine_samples: a block's arrays do not have its samples");
        }
        study.spreads.push_back(model::spread_of(column, study.refused));
    }
    py::dict units;
    for (const char* key : {"unit", "force_unit"}) {
        if (head.contains(key)) {
            units[key] = head[key];
        }
    }
    return study_dict(study, units, values);
}

}  // namespace

void add_studies(py::module_& m)
{
    m.def("propagate", &propagate,
          R"(The spread of a case's characteristics where some of its numbers are uncertain, by
Monte Carlo, on every core without the GIL:

    >>> study = veltrane.propagate(uncertain={'zeta': (-32, 3), 'Hamaker': (1, 0.2)},
    ...                            unit='kT', samples=10000, seed=1)
    >>> study['characteristics']['barrier_energy']['q97.5']

uncertain={name: (mean, sd)} names each uncertain number with its mean and standard deviation
in the parameter's unit; the other keywords give the case as characteristics() takes them
(an uncertain number is not given besides). A number that must be above 0 (a radius, ion_conc,
Hamaker) is drawn from the log-normal distribution with that mean and sd (its logarithm is
normal with variance s2 = log(1 + (sd/mean)**2) and mean log(mean) - s2/2); any other (zeta,
temperature_c) from the normal one. zeta2, where not given, follows each sample's zeta.
samples= (default 10000, at most 1000000) and seed= (default 1) make the study; sample i
depends on the seed and i alone, so that a study repeats exactly on any number of cores. The
case at the means is tested as every function tests its case (ValueError). A sample that the
range tests refuse (a length drawn beyond its bound) or that cannot be computed is counted in
'refused' and left out of every spread, the first named in 'first_refusal'.

Returns {'unit': 'kT', 'samples': n, 'first': 0, 'seed': s, 'refused': count,
'first_refusal': str or None, 'uncertain': {name: {'distribution', 'mean', 'sd'}},
'characteristics': {name: {'unit', 'mean', 'sd', 'q2.5', 'q50', 'q97.5', 'count',
'missing'}}}, a characteristic for each that sweep() returns for the case ('barrier_energy',
'stability_ratio', 'rate', 'half_life', ...): the mean, the standard deviation (n - 1 in the
denominator), the 2.5, 50 and 97.5 % quantiles (linear between the sorted values, as
numpy.quantile's default) of the samples that have it, how many do ('count') and how many
were computed without it ('missing', no barrier say); None where no sample has it.
ccc=True studies the critical coagulation concentration instead, as ccc() finds it:
'characteristics' then holds 'ccc' (mol/L) and 'barrier_separation' (nm), and 'unit' is
left out; a sample without a concentration counts as missing it.
values=True adds every sample: 'values' {name: array, NaN where absent}, 'inputs' {name:
array of the drawn values} and 'refused_samples' (bool array). first= computes samples first
to first + samples - 1 of the study alone, a block that combine_samples() puts together with
the others, on workers of a Dask cluster say.
)");
    m.def("combine_samples", &combine_samples, py::arg("blocks"), py::arg("values") = false,
          R"(The study that blocks of it make together: `blocks` are the dicts of
propagate(..., first=..., samples=..., values=True) for runs of samples that follow one
another (in any order), and the result is the dict of propagate() for all their samples at
once, to the last bit, with every sample where values=True. Raises ValueError where the
blocks leave out or repeat samples or come from different studies.

    >>> blocks = [veltrane.propagate(uncertain={'zeta': (-32, 3)}, first=f, samples=2500,
    ...                              values=True) for f in range(0, 10000, 2500)]
    >>> veltrane.combine_samples(blocks) == veltrane.propagate(uncertain={'zeta': (-32, 3)})
)");
}

}  // namespace veltrane::python
