#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model_error.h"
#include "parameter_set.h"

// The names by which the command line and the Python module take parameters: each number by
// its name in the record ("radius1", "ion_conc"), and the selections by their keys (shape, repulsion,
// and unit, each choice by a lower-case name.
namespace veltrane::model {

inline constexpr std::string_view shape_key = shapes.key;
inline constexpr std::string_view repulsion_key = repulsions.key;
inline constexpr std::string_view unit_key = units.key;

// A name that names no parameter, or a choice that a selection does not offer; the message
// lists what would be accepted.
class NameError : public Error {
public:
    using Error::Error;
};

// The number of that name, or null.
const FieldSpec* find_field(std::string_view name);

// The selection of that name (shape, repulsion, unit, vdw, ...), or null.
const SelectionSpec* find_selection(std::string_view name);

// Whether `name` is one of the selections.
bool is_selection(std::string_view name);

// The names of a selection's choices: "sphere, cylinder and plate".
std::string listed_choices(const SelectionSpec& selection);

// Sets the selection `name` to the choice named `choice`, compared without regard to letter
// case ("kt" is "kT") and white space at its ends. Throws NameError for a name that is no selection or a choice it does not
// offer: "the choices of shape are sphere, cylinder and plate".
void set_selection(ParameterSet& parameters, std::string_view name, std::string_view choice);

// Every valid name, numbers first: "radius1, radius2, ..., wavelength, shape, repulsion, unit,
// vdw, double_layer, electrolyte, constants".
std::string parameter_names();

// How the command line and the Python module write a choice: shape=sphere, shape='sphere'.
enum class Quoting { bare, python };

// The parameters for a help text, from the record's tables: a line of the three selections of
// the case with their choices, a line of the model's choices, then a line for each number with its unit, the values an entry takes, its
// starting value and, where not every case reads it, the cases that do. Every line starts with
// `indent` and ends with a line feed.
std::string parameter_table(std::string_view indent, Quoting quoting);

// The message for a name that names no parameter, with the valid names; for a name that
// differs from one only in letter case, that name: "did you mean Hamaker?".
std::string unknown_name_text(std::string_view name);

// A number given as a value rather than as text, as the Python module receives it, kept by the
// field's kind in scripts (script_reading): a real field takes any double; a whole field takes a
// whole number, and a double only where it is one (2.0, not 2.5). Throws ReadError with the
// reason otherwise: "Cation Valence must be a whole number".
Number entered_number(const FieldSpec& field, double value);
Number entered_number(const FieldSpec& field, Whole value);

}  // namespace veltrane::model
