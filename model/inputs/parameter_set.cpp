#include "parameter_set.h"

#include <stdexcept>
#include <string>

#include "readings.h"

namespace veltrane::model {

namespace {

std::string_view name_from(int code, std::initializer_list<std::string_view> names,
                           std::string_view selection)
{
    if (code < 1 || code > static_cast<int>(names.size())) {
        throw std::invalid_argument("no " + std::string(selection) + " has the code " +
                                    std::to_string(code));
    }
    return *(names.begin() + (code - 1));
}

}  // namespace

bool is_particle_code(int particle_No) { return particle_No >= 1 && particle_No <= 3; }
bool is_interaction_code(int interaction_No) { return interaction_No == 1 || interaction_No == 2; }
bool is_unit_code(int unit_No) { return unit_No == 1 || unit_No == 2; }

std::string_view particle_name(int particle_No)
{
    return name_from(particle_No, {"Sphere", "Cylinder", "Plate"}, "particle shape");
}

std::string_view interaction_name(int interaction_No)
{
    return name_from(interaction_No, {"Electrostatic", "Steric"}, "interaction");
}

std::string_view unit_name(int unit_No) { return name_from(unit_No, {"erg", "kT"}, "unit"); }

void set_particle(ParameterSet& parameters, int particle_No)
{
    parameters.particle_type = particle_name(particle_No);
    parameters.particle_No = particle_No;
}

void set_interaction(ParameterSet& parameters, int interaction_No)
{
    parameters.interaction_type = interaction_name(interaction_No);
    parameters.interaction_No = interaction_No;
}

void set_unit(ParameterSet& parameters, int unit_No)
{
    parameters.unit_type = unit_name(unit_No);
    parameters.unit_No = unit_No;
}

void store(ParameterSet& parameters, const FieldSpec& field, Number value)
{
    parameters.*field.number = value;
    parameters.*field.twin = value;
}

Number read_number(const FieldSpec& field, std::string_view text)
{
    if (field.reading == Reading::whole) {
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

std::string_view caption(const FieldSpec& field, int particle_No)
{
    if (&field == &fields::radius1 && particle_No == static_cast<int>(Particle::plate)) {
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

std::vector<const FieldSpec*> size_fields(Particle shape)
{
    return fields_where([shape](const FieldSpec& field) {
        return field.block == Block::size && (field.cases.shapes & bit(shape)) != 0;
    });
}

std::vector<const FieldSpec*> repulsion_fields(Interaction repulsion)
{
    return fields_where([repulsion](const FieldSpec& field) {
        return field.block == Block::repulsion && (field.cases.repulsions & bit(repulsion)) != 0;
    });
}

std::vector<const FieldSpec*> case_fields(Particle shape, Interaction repulsion)
{
    std::vector<const FieldSpec*> used = size_fields(shape);
    for (const FieldSpec* field : repulsion_fields(repulsion)) {
        used.push_back(field);
    }
    for (Block block : {Block::common, Block::grid}) {
        for (const FieldSpec* field : fields::all) {
            if (field->block == block && used_by(*field, shape, repulsion)) {
                used.push_back(field);
            }
        }
    }
    return used;
}

std::vector<const FieldSpec*> case_fields(Particle shape, Interaction repulsion, Block block)
{
    std::vector<const FieldSpec*> used = case_fields(shape, repulsion);
    std::erase_if(used, [block](const FieldSpec* field) { return field->block != block; });
    return used;
}

std::string entry_caption(const FieldSpec& field, Particle shape)
{
    const std::string_view shown =
        field.form_caption.empty() ? caption(field, static_cast<int>(shape)) : field.form_caption;
    return std::string(shown) + " =";
}

std::string_view summary_caption(const FieldSpec& field, Particle shape)
{
    return field.short_caption.empty() ? caption(field, static_cast<int>(shape))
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

void apply_plate_rule(ParameterSet& parameters) { parameters.radius2 = parameters.radius1; }

}  // namespace veltrane::model
