// The Python module `veltrane`: Veltrane's model for scripts and notebooks. Arguments are
// turned into the same request the command line makes and the window's parameter set, tested by
// the same rules, and computed by the same run step; the module holds no formula or rule of its
// own.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/eval.h>
#include <pybind11/pybind11.h>

#include "arguments.h"
#include "case_files.h"
#include "characteristic_table.h"
#include "material_table.h"
#include "errors.h"
#include "fitting.h"
#include "parameter_names.h"
#include "results_to_python.h"
#include "run.h"
#include "studies.h"

namespace py = pybind11;

namespace veltrane::python {

namespace {

using model::FieldSpec;
using model::Output;

// A single case asked for `output`, tested and computed without the GIL.
model::Result run_case(const char* function, const py::args& positional,
                       const py::kwargs& numbers, Output output)
{
    model::Request request = read_call(function, positional, numbers, false);
    request.ask(output);
    py::gil_scoped_release release;
    return model::run(request);
}

py::array_t<double> energy_table(const py::args& positional, const py::kwargs& numbers)
{
    return translated(Output::table, [&] {
        return table_array(
            std::move(run_case("energy_table", positional, numbers, Output::table).energies.data));
    });
}

py::tuple energy(const py::args& positional, const py::kwargs& numbers)
{
    py::kwargs rest;
    const std::optional<py::object> given = take_keyword(numbers, "separations", rest);
    if (positional.size() + (given ? 1 : 0) != 1) {
        throw py::type_error("energy() takes the separations (nm) once: as its one positional "
                             "argument or as separations=");
    }
    return translated(Output::energies_at, [&] {
        const py::array_t<double> separations =
            separations_of(given ? *given : py::object(positional[0]));
        model::Request request = read_call("energy", py::args(), rest, false);
        request.ask(Output::energies_at);
        {
            py::gil_scoped_release release;
            model::check(request);
        }
        // The model writes the energies straight into the arrays returned.
        const auto rows = static_cast<std::size_t>(separations.size());
        EnergyArrays out = energy_arrays(model::table_layout(request.parameters()), rows);
        {
            py::gil_scoped_release release;
            model::compute_energies_at(request.parameters(), {separations.data(), rows},
                                       out.columns);
        }
        return out.arrays;
    });
}

py::dict characteristics(const py::args& positional, const py::kwargs& numbers)
{
    return translated(Output::characteristics, [&] {
        return characteristics_dict(
            *run_case("characteristics", positional, numbers, Output::characteristics)
                 .characteristics);
    });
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

py::object sweep(const py::args& positional, const py::kwargs& numbers)
{
    // frame= chooses the form of the result; every other keyword is a parameter.
    py::kwargs parameters;
    const std::optional<py::object> frame_given = take_keyword(numbers, "frame", parameters);
    if (frame_given && !PyBool_Check(frame_given->ptr())) {
        throw py::type_error("frame takes True or False, not " + text_of(*frame_given));
    }
    const bool frame = frame_given && frame_given->ptr() == Py_True;
    return translated(Output::sweep, [&]() -> py::object {
        model::Request request = read_call("sweep", positional, parameters, true);
        request.ask(Output::sweep);
        // Every set tested, then computed, on every core without the GIL, and written into
        // its arrays as it comes.
        std::optional<SweepArrays> arrays;
        model::RunSteps steps;
        steps.tested = check_signals_without_gil;
        steps.accepted = [&](model::Request&) {
            py::gil_scoped_acquire acquire;
            arrays.emplace(request);
        };
        steps.computed = check_signals_without_gil;
        steps.each_set = [&](std::size_t index, const model::Characteristics& set) {
            arrays->set(index, set);
        };
        try {
            py::gil_scoped_release release;
            model::run(request, steps);
        } catch (const Interrupted&) {
            throw py::error_already_set();
        }
        const py::dict swept = arrays->dict(request);
        if (frame) {
            return sweep_frame(request, swept);
        }
        return swept;
    });
}

py::dict ccc(const py::args& positional, const py::kwargs& numbers)
{
    return translated(Output::ccc, [&] {
        return ccc_dict(*run_case("ccc", positional, numbers, Output::ccc).ccc);
    });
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

// `text` in lines of at most 88 characters, broken at spaces outside brackets, so that
// "(len(first), len(second), ...)" stays on one line; each line ends in a line feed.
std::string wrapped(const std::string& text)
{
    constexpr std::size_t width = 88;
    std::string lines;
    std::size_t line_start = 0;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = begin;
        int depth = 0;
        for (; end < text.size() && (text[end] != ' ' || depth > 0); ++end) {
            depth += text[end] == '(' ? 1 : text[end] == ')' ? -1 : 0;
        }
        const std::string_view word(text.data() + begin, end - begin);
        if (lines.size() > line_start && lines.size() - line_start + 1 + word.size() > width) {
            lines += '\n';
            line_start = lines.size();
        } else if (lines.size() > line_start) {
            lines += ' ';
        }
        lines += word;
        begin = end + 1;
    }
    return lines + '\n';
}

// The names of the characteristics a sweep returns, in their order: "barrier_energy,
// barrier_separation, ...".
std::string characteristic_names()
{
    std::string names;
    for (const model::Characteristic& number : model::characteristic_table) {
        if (number.forces_only) {
            continue;  // named where the force units are
        }
        names += (names.empty() ? "" : ", ") + std::string(number.name);
    }
    return names;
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

// The table of materials: {name: {'dielectric', 'refractive_index', 'absorption_frequency',
// 'source'}}, in the table's order.
py::dict materials()
{
    py::dict table;
    for (const model::Material& material : model::materials) {
        py::dict row;
        row["dielectric"] = material.dielectric;
        row["refractive_index"] = material.refractive_index;
        row["absorption_frequency"] = material.absorption_frequency;
        row["source"] = std::string(material.source);
        table[std::string(material.name).c_str()] = row;
    }
    return table;
}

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
           "(column by column, Fortran order): nothing is copied. In a force unit the\n"
           "columns hold the force F = -dV/dh instead, positive where the pair repels:\n"
           "unit='nN' (every shape), 'mN/m' (F/R_eff, spheres and sphere-plate), 'kPa'\n"
           "(the force per unit face area of two plates).\n"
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
           "In a force unit (unit='nN', 'mN/m', 'kPa') the energies stay the energy's, in erg\n"
           "('unit': 'erg'), and 'force_unit' names the unit of 'force_maximum', the largest\n"
           "repulsive force in the range, and 'force_minimum', the largest attractive one (the\n"
           "pull-off force), each {'force': F, 'separation': d} or None.\n"
           "\n    >>> veltrane.characteristics(unit='kT', radius1=100, radius2=100,\n"
           "    ...                          hydrodynamics='honig')['stability_ratio']\n" +
           parameters_doc)
              .c_str());
    m.def("sweep", &sweep,
          ("The characteristics of many cases at once, computed on every core without the GIL.\n" +
           wrapped("A number given as a sequence (a list, a numpy array) is swept over its "
                   "values; the cases are every combination, and each result is an array of "
                   "shape (len(first), len(second), ...), in the order the sequences are given. "
                   "Returns a dict of such arrays: " +
                   characteristic_names() +
                   " (NaN where absent), 'unit', and 'axes': each swept number's values, in "
                   "order. Element [i, j] equals characteristics() of that case. With "
                   "frame=True it returns a pandas DataFrame instead: a row per case, a column "
                   "per swept number and per characteristic, the unit in .attrs['unit']. A case "
                   "that a range test refuses raises ValueError naming it, before anything is "
                   "computed.") +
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
    m.def("materials", &materials,
          "The materials that material1, material2 and medium name, as a dict of dicts:\n"
          "  {'water': {'dielectric': 80.0, 'refractive_index': 1.333,\n"
          "             'absorption_frequency': 3e+15, 'source': '...'}, ...}\n"
          "with the static dielectric constant, the refractive index, the main electronic\n"
          "absorption frequency in Hz (0 for vacuum) and the published source of the values.\n"
          "Given material1 (material2 is material1's unless given) and a medium, the Hamaker\n"
          "constant is worked out from them (Tabor-Winterton / Lifshitz with one absorption\n"
          "frequency, the mean of the three bodies', vacuum's left out) and is not to be given;\n"
          "characteristics() returns it as 'hamaker', in 1e-13 erg.\n"
          "\n    >>> veltrane.characteristics(material1='polystyrene', medium='water')['hamaker']");
    m.def("fit", &fit,
          ("A case fitted to measured data: the fields named in vary are varied, every other\n"
           "value stays as the keywords give it, and the weighted sum of squared residuals\n"
           "(measured - model) / sigma is made least (GSL's trust-region Levenberg-Marquardt,\n"
           "from 5 starts). data is the path of a data file, a pandas DataFrame whose columns\n"
           "are named as a data file's header, or a tuple (separations, values[, sigma]) or\n"
           "(concentrations, W[, sigma]) with quantity= naming the values as that header\n"
           "would: 'F/R(mN/m)', 'Total(kT)', 'Electrostatic(nN)', 'W', 'log10_W'. A data\n"
           "file is headed d(nm),QUANTITY(UNIT)[,sigma] or ion_conc(M),W[,sigma] (or\n"
           "log10_W); a curve is computed in its unit. Critical coagulation concentrations\n"
           "are headed valence,ccc(M)[,sigma] (z:z electrolytes) or salt,ccc(M)[,sigma]\n"
           "(salts as '2:1'), or log10_ccc; as arrays, (valences or salts, ccc[, sigma]) with\n"
           "quantity='ccc(M)' or 'log10_ccc'. They are fitted in log10: a sigma in mol/L\n"
           "counts as sigma / (ccc ln 10) there, and a ccc(M)'s residual is\n"
           "log10(measured / model). bounds={'zeta': (-80, -5)} keeps a\n"
           "field between bounds, either None where open. Fields above 0 are fitted in their\n"
           "logarithm. Returns a dict:\n"
           "  {'fields': [...], 'values': {name: best}, 'errors': {name: standard error or\n"
           "   None}, 'determined': {name: bool}, 'notes': {name: why not determined, or ''},\n"
           "   'correlation': array (NaN where not determined), 'chi2', 'dof', 'chi2_per_dof',\n"
           "   'weighted', 'starts', 'starts_at_best', 'quantity',\n"
           "   'residuals': {'d', 'ion_conc', 'valence' or 'salt', 'measured', 'sigma',\n"
           "                 'model', 'residual',\n"
           "                 'normalized'} (arrays; sigma and normalized None without sigma),\n"
           "   'case': the fitted case as keyword arguments, for save_case()}\n"
           "Without sigma the errors are scaled by chi2 per degree of freedom. A field the\n"
           "data cannot see is not determined: its error is None and its note says why. A\n"
           "bad data file raises ValueError naming its line and column.\n"
           "\n    >>> result = veltrane.fit('afm.csv', vary=['zeta', 'Hamaker'],\n"
           "    ...                       radius1=1000, radius2=1000, ion_conc=0.001)\n"
           "    >>> veltrane.save_case('fitted.json', **result['case'])\n" +
           parameters_doc)
              .c_str());
    add_studies(m);
    // Dask and multiprocessing ship a function to their workers by pickling it, which names
    // it by its module and name; pybind11's functions hold their record in a capsule, which
    // cannot be pickled. So each function the module offers is a Python function of the
    // module's own, of the same name and docstring, that calls the compiled one.
    py::exec(R"(
def _picklable(compiled):
    def function(*args, **kwargs):
        return compiled(*args, **kwargs)
    function.__name__ = function.__qualname__ = compiled.__name__
    function.__module__ = __name__
    function.__doc__ = compiled.__doc__
    return function
for _name, _value in list(globals().items()):
    if type(_value).__name__ == 'builtin_function_or_method':
        globals()[_name] = _picklable(_value)
del _picklable, _name, _value
)",
             m.attr("__dict__"));
    m.attr("parameter_names") = names();
    m.attr("__version__") = VELTRANE_VERSION;
}
