#include "results_to_python.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "case_file.h"
#include "characteristic_table.h"
#include "energy_terms.h"
#include "readings.h"

namespace veltrane::python {

namespace {

py::object optional_number(std::optional<double> value)
{
    if (value && std::isfinite(*value)) {
        return py::float_(*value);
    }
    return py::none();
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

}  // namespace

py::array_t<double> table_array(model::EnergyTable table)
{
    auto owned = std::make_unique<model::EnergyTable>(std::move(table));
    const auto rows = static_cast<py::ssize_t>(owned->rows());
    const auto columns = static_cast<py::ssize_t>(owned->columns());
    double* cells = owned->column(model::separation).data();
    py::capsule owner(owned.release(),
                      [](void* data) { delete static_cast<model::EnergyTable*>(data); });
    return py::array_t<double>({rows, columns},
                               {py::ssize_t{sizeof(double)}, rows * py::ssize_t{sizeof(double)}},
                               cells, owner);
}

EnergyArrays energy_arrays(const model::TableLayout& layout, std::size_t rows)
{
    EnergyArrays made;
    py::list arrays;
    const int count = layout.count() - 1;
    if (rows == 0) {
        for (int column = 0; column < count; ++column) {
            arrays.append(py::array_t<double>(0));
            made.columns.emplace_back();
        }
        made.arrays = py::tuple(arrays);
        return made;
    }
    // The columns are runs of one large block, as a table's are, which the arrays keep alive
    // together: freed, it is kept for the next call of the same size, where arrays of numpy's
    // own would have to be faulted in afresh each time (a call's time over again).
    auto owned = std::make_unique<model::EnergyTable>(rows, count);
    model::EnergyTable* const table = owned.get();
    const py::capsule owner(owned.release(),
                            [](void* data) { delete static_cast<model::EnergyTable*>(data); });
    for (int column = 0; column < count; ++column) {
        const std::span<double> cells = table->column(column);
        made.columns.push_back(cells);
        arrays.append(py::array_t<double>(static_cast<py::ssize_t>(rows), cells.data(), owner));
    }
    made.arrays = py::tuple(arrays);
    return made;
}

py::dict characteristics_dict(const model::Characteristics& c)
{
    py::dict d;
    // The unit of the energies; a case in a force unit gives its forces' as "force_unit".
    d["unit"] = std::string(model::unit_name(model::energy_unit(c.unit)));
    if (model::is_force(c.unit)) {
        d["force_unit"] = std::string(model::unit_name(c.unit));
    }
    for (const model::CharacteristicItem& item : model::characteristic_items()) {
        if (!item.given_in(c.unit) || !model::listed(item, c)) {
            continue;
        }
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

SweepArrays::SweepArrays(const model::Request& request)
{
    std::vector<py::ssize_t> shape_of;
    for (const model::SweepAxis& axis : request.sweeps()) {
        shape_of.push_back(static_cast<py::ssize_t>(axis.values.size()));
    }
    for (std::size_t n = 0; n < model::characteristic_table.size(); ++n) {
        cells_.push_back(arrays_.emplace_back(shape_of).mutable_data());
    }
}

void SweepArrays::set(std::size_t index, const model::Characteristics& c)
{
    for (std::size_t n = 0; n < model::characteristic_table.size(); ++n) {
        const std::optional<double> value = model::characteristic_table[n].value(c);
        cells_[n][index] = value && std::isfinite(*value) ? *value : std::nan("");
    }
}

py::dict SweepArrays::dict(const model::Request& request) const
{
    py::dict d;
    const model::Unit unit = request.parameters().unit;
    d["unit"] = std::string(model::unit_name(model::energy_unit(unit)));
    if (model::is_force(unit)) {
        d["force_unit"] = std::string(model::unit_name(unit));
    }
    for (std::size_t n = 0; n < model::characteristic_table.size(); ++n) {
        if (!model::given_in(model::characteristic_table[n], unit) ||
            !model::listed(model::characteristic_table[n], request.parameters())) {
            continue;
        }
        d[std::string(model::characteristic_table[n].name).c_str()] = arrays_[n];
    }
    // The values of each swept number along its axis, in the order given.
    py::dict axes;
    for (const model::SweepAxis& axis : request.sweeps()) {
        axes[std::string(axis.field->name).c_str()] = axis_array(axis);
    }
    d["axes"] = axes;
    return d;
}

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
        if (!model::given_in(number, request.parameters().unit) ||
            !model::listed(number, request.parameters())) {
            continue;
        }
        columns[std::string(number.name).c_str()] =
            swept[std::string(number.name).c_str()].attr("ravel")();
    }
    py::object frame = pandas.attr("DataFrame")(columns);
    frame.attr("attrs")["unit"] = swept["unit"];
    if (swept.contains("force_unit")) {
        frame.attr("attrs")["force_unit"] = swept["force_unit"];
    }
    return frame;
}

py::dict ccc_dict(const model::CriticalConcentration& found)
{
    py::dict d;
    d["ccc"] = found.ion_conc;
    d["barrier_separation"] = optional_number(found.barrier_separation);
    return d;
}

py::dict case_dict(const model::ParameterSet& parameters)
{
    py::dict d;
    for (const model::CaseSelection& selection : model::case_selections(parameters)) {
        d[std::string(selection.key).c_str()] = selection.choice;
    }
    for (const model::FieldSpec* field : model::fields::all) {
        const std::string name(field->name);
        if (field == &model::fields::zeta2 && parameters.zeta2_follows) {
            d[name.c_str()] = py::none();  // zeta's value, whatever zeta is given
            continue;
        }
        if (!model::has_value(parameters, *field)) {
            d[name.c_str()] = py::none();  // not given: particle_conc
            continue;
        }
        // The materials' own: the Hamaker constant they give, and water's dielectric constant
        // at the temperature.
        if ((field == &model::fields::Hamaker && model::from_materials(parameters)) ||
            (field == &model::fields::dielectric && model::dielectric_follows_medium(parameters))) {
            d[name.c_str()] = py::none();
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


}  // namespace veltrane::python
