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

void apply_plate_rule(ParameterSet& parameters) { parameters.radius2 = parameters.radius1; }

}  // namespace veltrane::model
