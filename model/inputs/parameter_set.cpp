#include "parameter_set.h"

#include <stdexcept>
#include <string>

#include "readings.h"

namespace veltrane::model {

namespace {

template <class Code, std::size_t count>
const ChoiceName* find_choice(const Selection<Code, count>& selection, Code code)
{
    for (const ChoiceName& choice : selection.choices) {
        if (choice.code == static_cast<int>(code)) {
            return &choice;
        }
    }
    return nullptr;
}

template <class Code, std::size_t count>
std::string_view caption_of(const Selection<Code, count>& selection, Code code)
{
    if (const ChoiceName* choice = find_choice(selection, code)) {
        return choice->caption;
    }
    throw std::invalid_argument(no_code_text(selection.what, static_cast<int>(code)));
}

}  // namespace

std::string no_code_text(std::string_view what, int code)
{
    return "no " + std::string(what) + " has the code " + std::to_string(code);
}

bool is_known(Shape shape) { return find_choice(shapes, shape) != nullptr; }
bool is_known(Repulsion repulsion) { return find_choice(repulsions, repulsion) != nullptr; }
bool is_known(Unit unit) { return find_choice(units, unit) != nullptr; }
bool is_known(VanDerWaals form) { return find_choice(vdw_forms, form) != nullptr; }
bool is_known(DoubleLayer form) { return find_choice(double_layers, form) != nullptr; }
bool is_known(Electrolyte electrolyte) { return find_choice(electrolytes, electrolyte) != nullptr; }
bool is_known(ConstantSet constants) { return find_choice(constant_sets, constants) != nullptr; }
bool is_known(HydrodynamicDrag drag) { return find_choice(drags, drag) != nullptr; }

const ChoiceName* find_choice(const SelectionSpec& selection, int code)
{
    for (const ChoiceName& choice : selection.choices) {
        if (choice.code == code) {
            return &choice;
        }
    }
    return nullptr;
}

bool offers(const SelectionSpec& selection, Shape shape, int code)
{
    const ChoiceName* choice = find_choice(selection, code);
    return choice != nullptr && (choice->shapes & bit(shape)) != 0;
}

std::string_view pair_words(Shape shape)
{
    const ChoiceName* choice = find_choice(shapes, shape);
    return choice != nullptr ? choice->words : "this shape";
}

std::string_view caption(Shape shape) { return caption_of(shapes, shape); }
std::string_view caption(Repulsion repulsion) { return caption_of(repulsions, repulsion); }
std::string_view caption(Unit unit) { return caption_of(units, unit); }
std::string_view caption(VanDerWaals form) { return caption_of(vdw_forms, form); }
std::string_view caption(DoubleLayer form) { return caption_of(double_layers, form); }
std::string_view caption(Electrolyte electrolyte) { return caption_of(electrolytes, electrolyte); }
std::string_view caption(ConstantSet constants) { return caption_of(constant_sets, constants); }
std::string_view caption(HydrodynamicDrag drag) { return caption_of(drags, drag); }

std::string_view particle_name(int particle_No) { return caption(Shape{particle_No}); }
std::string_view interaction_name(int interaction_No)
{
    return caption(Repulsion{interaction_No});
}
std::string_view unit_name(int unit_No) { return caption(Unit{unit_No}); }

std::string axis_title(std::string_view unit_caption)
{
    std::string_view quantity = "Energy";
    for (const ChoiceName& choice : units.choices) {
        if (choice.caption == unit_caption) {
            switch (Unit{choice.code}) {
            case Unit::erg:
            case Unit::kT:
                break;
            case Unit::nN:
                quantity = "Force";
                break;
            case Unit::mN_per_m:
                quantity = "F/R";
                break;
            case Unit::kPa:
                quantity = "Pressure";
                break;
            }
        }
    }
    return std::string(quantity) + " (" + std::string(unit_caption) + ")";
}

void set_shape(ParameterSet& parameters, int particle_No)
{
    caption(Shape{particle_No});  // throws for a code outside the table
    parameters.shape = Shape{particle_No};
}

void set_repulsion(ParameterSet& parameters, int interaction_No)
{
    caption(Repulsion{interaction_No});
    parameters.repulsion = Repulsion{interaction_No};
}

void set_unit(ParameterSet& parameters, int unit_No)
{
    caption(Unit{unit_No});
    parameters.unit = Unit{unit_No};
}

void store(ParameterSet& parameters, const FieldSpec& field, Number value)
{
    parameters.*field.number = value;
    if (&field == &fields::zeta2) {
        parameters.zeta2_follows = false;
    }
    if (field.given != nullptr) {
        parameters.*field.given = true;
    }
    if (&field == &fields::dielectric) {
        parameters.dielectric_given = true;
    }
}

void forget(ParameterSet& parameters, const FieldSpec& field)
{
    const ParameterSet start;
    parameters.*field.number = start.*field.number;
    if (&field == &fields::zeta2) {
        parameters.zeta2_follows = true;
    }
    if (&field == &fields::dielectric) {
        parameters.dielectric_given = false;
    }
    if (field.given != nullptr) {
        parameters.*field.given = false;
    }
}

Number read_number(const FieldSpec& field, std::string_view text)
{
    if (field.reading == Reading::whole && field.real_in_scripts) {
        // A measured value: any number that reads as a real, kept whole where its text is a
        // whole number, so that "80" stays 80 and "78.4" is 78.4.
        const double real = read_real(text);
        try {
            return read_whole(text);
        } catch (const ReadError&) {
            return real;
        }
    }
    if (field.reading == Reading::whole) {
        return read_whole(text);
    }
    return read_real(text);
}

Number read_script_number(const FieldSpec& field, std::string_view text)
{
    if (script_reading(field) == Reading::whole) {
        return read_whole(text);
    }
    return read_real(text);
}

void read_field(ParameterSet& parameters, const FieldSpec& field, std::string_view text)
{
    Number value;
    try {
        value = read_number(field, text);
    } catch (const ReadError& failure) {
        throw ReadError(std::string(field.caption) + ": " + failure.what(), failure.reason());
    }
    store(parameters, field, value);
}

std::string_view caption(const FieldSpec& field, Shape shape)
{
    if (&field == &fields::radius1 && (shape == Shape::plate || shape == Shape::sphere_plate)) {
        return "Radius";
    }
    return field.caption;
}

namespace {

std::vector<const FieldSpec*> fields_where(auto wanted)
{
    std::vector<const FieldSpec*> found;
    for (const FieldSpec* field : fields::all) {
        if (wanted(*field)) {
            found.push_back(field);
        }
    }
    return found;
}

}  // namespace

std::vector<const FieldSpec*> size_fields(Shape shape)
{
    return fields_where([shape](const FieldSpec& field) {
        return field.block == Block::size && (field.cases.shapes & bit(shape)) != 0;
    });
}

std::vector<const FieldSpec*> repulsion_fields(Repulsion repulsion)
{
    return fields_where([repulsion](const FieldSpec& field) {
        return field.block == Block::repulsion && (field.cases.repulsions & bit(repulsion)) != 0;
    });
}

std::vector<const FieldSpec*> case_fields(Shape shape, Repulsion repulsion)
{
    std::vector<const FieldSpec*> used = size_fields(shape);
    for (const FieldSpec* field : repulsion_fields(repulsion)) {
        used.push_back(field);
    }
    for (Block block : {Block::common, Block::grid, Block::model}) {
        for (const FieldSpec* field : fields::all) {
            if (field->block == block && used_by(*field, shape, repulsion)) {
                used.push_back(field);
            }
        }
    }
    return used;
}

std::vector<const FieldSpec*> case_fields(Shape shape, Repulsion repulsion, Block block)
{
    std::vector<const FieldSpec*> used = case_fields(shape, repulsion);
    std::erase_if(used, [block](const FieldSpec* field) { return field->block != block; });
    return used;
}

std::string entry_caption(const FieldSpec& field, Shape shape)
{
    const std::string_view shown =
        field.form_caption.empty() ? caption(field, shape) : field.form_caption;
    return std::string(shown) + " =";
}

std::string_view summary_caption(const FieldSpec& field, Shape shape)
{
    return field.short_caption.empty() ? caption(field, shape)
                                       : field.short_caption;
}

std::string entry_unit(const FieldSpec& field)
{
    return field.unit.empty() ? std::string() : "( " + std::string(field.unit) + " )";
}

std::string summary_unit(const FieldSpec& field)
{
    if (field.unit.empty() || !field.unit_in_summary) {
        return {};
    }
    return " (" + std::string(field.unit) + ")";
}

void apply_plate_rule(ParameterSet& parameters)
{
    for (const FieldSpec* field : fields::all) {
        if (field->plate_takes != nullptr) {
            parameters.*field->number = parameters.*field->plate_takes->number;
        }
    }
}

void keep_plate_rule(ParameterSet& parameters)
{
    if (parameters.shape == Shape::plate) {
        apply_plate_rule(parameters);
    }
}

}  // namespace veltrane::model
