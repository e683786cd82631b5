#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "material_table.h"

// The selections: each a table of its choices, by code, name and caption, with what the window
// shows of it and the cases that read it. Every front end, the case files and the messages
// take them from here.
namespace veltrane::model {

struct ParameterSet;

// The selections, by the codes the radio buttons give them.
enum class Shape : int { sphere = 1, cylinder = 2, plate = 3, sphere_plate = 4 };
// `both`: the electrostatic and the steric repulsion together, as for charged dispersant layers.
enum class Repulsion : int { electrostatic = 1, steric = 2, both = 3 };
// The energy units, and the force units, in which the table gives F = -dV/dd instead: nN the
// force itself, mN/m the force over the effective radius (AFM and surface-force work), kPa the
// force per unit face area of two plates (the disjoining pressure).
enum class Unit : int { erg = 1, kT = 2, nN = 3, mN_per_m = 4, kPa = 5 };

// The model's choices of formula, each starting with the form the window has always used.
enum class VanDerWaals : int { derjaguin = 1, hamaker = 2, retarded = 3 };
enum class DoubleLayer : int { superposition = 1, bell = 2, constant_potential = 3, constant_charge = 4,
                               nonlinear_potential = 5, nonlinear_charge = 6,
                               nonlinear_regulated = 7 };
enum class Electrolyte : int { ions = 1, salt = 2 };
enum class ConstantSet : int { classic = 1, codata2018 = 2 };
// The stability ratio without the drag of the liquid between approaching spheres (Fuchs'), or
// with Honig, Roebersen and Wiersema's correction for it.
enum class HydrodynamicDrag : int { none = 1, honig = 2 };
// The energy terms a selection switches on beside the attraction and the repulsion, each off
// (`none`) at the start: the Lewis acid-base interaction of extended DLVO (van Oss).
enum class AcidBase : int { none = 1, van_oss = 2 };

// The cases that use a field or a selection: a bit for each shape and each repulsion.
struct Cases {
    unsigned shapes;
    unsigned repulsions;
};

constexpr unsigned bit(Shape shape) { return 1U << static_cast<int>(shape); }
constexpr unsigned bit(Repulsion repulsion) { return 1U << static_cast<int>(repulsion); }
inline constexpr unsigned every_shape = bit(Shape::sphere) | bit(Shape::cylinder) |
                                        bit(Shape::plate) | bit(Shape::sphere_plate);
inline constexpr unsigned every_repulsion =
    bit(Repulsion::electrostatic) | bit(Repulsion::steric) | bit(Repulsion::both);
inline constexpr Cases every_case{every_shape, every_repulsion};

// One choice of a selection: its code, its name on the command line, in the Python module and
// in case files, and its caption in the window, the saved file's name and the CSV header.
struct ChoiceName {
    int code;
    std::string_view name;     // "sphere"
    std::string_view caption;  // "Sphere"
    // What the "Model…" dialog says of the choice beside its caption; empty where it shows none.
    std::string_view hint = {};
    // The choice in words: the pair a message names for a shape ("two spheres"), or the words
    // a summary gives a choice of formula that differs from the start ("Bell double layer"),
    // where a field's name in braces stands for its value ("{wavelength}"); empty where a
    // summary says nothing of it.
    std::string_view words = {};
    // The shapes that have a form of the choice; a choice is offered for a shape only where a
    // published form of it exists for that geometry.
    unsigned shapes = every_shape;
};

// A selection: its name as a parameter, what it chooses in words for messages, and its choices
// in the order of their codes; the first is the starting choice.
template <class Code, std::size_t count>
struct Selection {
    std::string_view key;   // "shape"
    std::string_view what;  // "particle shape"
    std::array<ChoiceName, count> choices;
    // The heading of its box in the "Model…" dialog; empty for the selections of the case.
    std::string_view heading = {};
    // The cases that read the selection: elsewhere it changes nothing, the dialog greys it
    // and a summary leaves it out.
    Cases reads = every_case;
};

// The cases of either repulsion with an electrostatic term: `both` has one too.
inline constexpr Cases electrostatic_cases{every_shape, bit(Repulsion::electrostatic) |
                                                            bit(Repulsion::both)};

// A sphere against a flat surface (a half-space): "sphere-plate".
inline constexpr Selection<Shape, 4> shapes{
    "shape",
    "particle shape",
    {{{1, "sphere", "Sphere", {}, "two spheres"},
      {2, "cylinder", "Cylinder", {}, "two cylinders"},
      {3, "plate", "Plate", {}, "two plates"},
      {4, "sphere-plate", "Sphere-plate", {}, "a sphere and a plate"}}}};
inline constexpr Selection<Repulsion, 3> repulsions{
    "repulsion",
    "interaction",
    {{{1, "electrostatic", "Electrostatic"}, {2, "steric", "Steric"}, {3, "both", "Both"}}}};
// A force unit is offered only for the shapes where it has a meaning: F/R_eff for spheres and
// a sphere against a plate (Derjaguin's normalisation), the pressure for two plates.
inline constexpr Selection<Unit, 5> units{
    "unit",
    "unit",
    {{{1, "erg", "erg"},
      {2, "kT", "kT"},
      {3, "nN", "nN"},
      {4, "mN/m", "mN/m", {}, {}, bit(Shape::sphere) | bit(Shape::sphere_plate)},
      {5, "kPa", "kPa", {}, {}, bit(Shape::plate)}}}};

// Whether the table of a case in `unit` holds forces (F = -dV/dd) rather than energies.
constexpr bool is_force(Unit unit)
{
    return unit == Unit::nN || unit == Unit::mN_per_m || unit == Unit::kPa;
}
// The title of the axis of a table's values in the unit of caption `unit_caption`: "Energy
// (kT)", "Force (nN)", "F/R (mN/m)", "Pressure (kPa)".
std::string axis_title(std::string_view unit_caption);

// The unit of a case's energies where it asks for them alongside its table (the energy
// characteristics): its own unit, or erg, the starting one, for a force unit.
constexpr Unit energy_unit(Unit unit) { return is_force(unit) ? Unit::erg : unit; }

// The shapes that have a form of the full Hamaker attraction, of the retarded one and of
// Bell's double layer. The plate pair's form already is Hamaker's for two slabs.
inline constexpr unsigned hamaker_shapes =
    bit(Shape::sphere) | bit(Shape::sphere_plate) | bit(Shape::plate);
inline constexpr unsigned sphere_shapes = bit(Shape::sphere) | bit(Shape::sphere_plate);

inline constexpr Selection<VanDerWaals, 3> vdw_forms{
    "vdw",
    "van der Waals form",
    {{{1, "derjaguin", "Derjaguin", "close approach, as the window has always computed"},
      {2, "hamaker", "Hamaker", "the full expression, valid at every separation",
       "Hamaker van der Waals", hamaker_shapes},
      {3, "retarded", "Retarded", "Gregory's, for separations of tens of nm",
       "retarded van der Waals (\xCE\xBB = {wavelength} nm)", sphere_shapes}}},
    "Van der Waals Attraction"};
inline constexpr Selection<DoubleLayer, 7> double_layers{
    "double_layer",
    "double-layer form",
    {{{1, "superposition", "Superposition", "weak overlap, as the window has always computed"},
      {2, "bell", "Bell", "superposition without Derjaguin's approximation", "Bell double layer",
       sphere_shapes},
      {3, "constant_potential", "Constant potential", "Hogg-Healy-Fuerstenau, below about 50 mV",
       "constant-potential double layer"},
      {4, "constant_charge", "Constant charge",
       "its constant-charge counterpart, below about 50 mV", "constant-charge double layer"},
      // The Poisson-Boltzmann equation of two plates solved without linearisation
      // (nonlinear_plates.h), carried to the other shapes by Derjaguin's integration.
      {5, "nonlinear_potential", "Nonlinear potential",
       "Poisson-Boltzmann without linearisation, constant potential",
       "nonlinear constant-potential double layer"},
      {6, "nonlinear_charge", "Nonlinear charge",
       "Poisson-Boltzmann without linearisation, constant charge",
       "nonlinear constant-charge double layer"},
      {7, "nonlinear_regulated", "Nonlinear regulated",
       "Poisson-Boltzmann without linearisation, charge regulation",
       "nonlinear charge-regulated double layer (regulation {regulation})"}}},
    "Electrical Double Layer",
    electrostatic_cases};
inline constexpr Selection<Electrolyte, 2> electrolytes{
    "electrolyte",
    "electrolyte",
    {{{1, "ions", "Ions", "each ion at the concentration entered"},
      {2, "salt", "Salt", "the concentration of a z+:z- salt", "salt electrolyte"}}},
    "Electrolyte",
    electrostatic_cases};
inline constexpr Selection<ConstantSet, 2> constant_sets{
    "constants",
    "set of constants",
    {{{1, "classic", "Classic", "k = 1.381e-23, N0 = 6.02e23, e = 1.6e-19"},
      {2, "codata2018", "CODATA 2018", "exact SI values of 2019", "CODATA 2018 constants"}}},
    "Physical Constants"};
// W is a pair of spheres' only.
inline constexpr Selection<HydrodynamicDrag, 2> drags{
    "hydrodynamics",
    "hydrodynamic drag",
    {{{1, "none", "None", "Fuchs' W, as the window has always computed"},
      {2, "honig", "Honig", "W with Honig's hydrodynamic drag, two spheres",
       "W with Honig's drag"}}},
    "Stability Ratio",
    {bit(Shape::sphere), every_repulsion}};
// A term's choices: "none" leaves its column out; a summary names a term that is on by its
// choice, its words and its fields' values (choices_text).
inline constexpr Selection<AcidBase, 2> acid_base_forms{
    "acid_base",
    "acid-base term",
    {{{1, "none", "None", "left out of the table, as the window has always computed"},
      {2, "van_oss", "van Oss",
       "a column \xE2\x80\x9C" "AcidBase\xE2\x80\x9D of its own, added to the total"}}},
    "Acid-Base Interaction"};

// The materials of the pair and of the medium between them, from which the Hamaker constant is
// worked out (material_table.h). Code 1 is the first choice, which leaves the Hamaker constant
// as entered; codes 2 on are the table's materials in order.
enum class MaterialCode : int { none = 1 };

// A selection of the materials: its first choice, then every material of the table.
constexpr std::array<ChoiceName, materials.size() + 1> material_choices(ChoiceName first)
{
    std::array<ChoiceName, materials.size() + 1> choices{};
    choices[0] = first;
    for (std::size_t i = 0; i < materials.size(); ++i) {
        choices[i + 1] = {static_cast<int>(i) + first_material_code, materials[i].name,
                          materials[i].caption};
    }
    return choices;
}

inline constexpr Selection<MaterialCode, materials.size() + 1> first_materials{
    "material1",
    "material of particle 1",
    material_choices({1, "none", "None", "the Hamaker constant as entered"}),
    "Materials"};
// "same": the pair is of one material, material1's.
inline constexpr Selection<MaterialCode, materials.size() + 1> second_materials{
    "material2", "material of particle 2",
    material_choices({1, "same", "Same as material 1"}), "Materials"};
// The medium's first choice names none: the Hamaker constant and the dielectric constant as
// entered. Water makes the dielectric constant follow the temperature until one is given.
inline constexpr Selection<MaterialCode, materials.size() + 1> media{
    "medium", "medium", material_choices({1, "none", "None", "the dielectric constant as entered"}),
    "Materials"};

// Whether the case's repulsion has an electrostatic term, and a steric one: `both` has the two.
inline bool has_electrostatic(Repulsion repulsion)
{
    return repulsion == Repulsion::electrostatic || repulsion == Repulsion::both;
}
inline bool has_steric(Repulsion repulsion)
{
    return repulsion == Repulsion::steric || repulsion == Repulsion::both;
}

// Any selection without its type, as the front ends, the case files and the help list them:
// its table and how to read and set its code in a record.
struct SelectionSpec {
    std::string_view key;
    std::string_view what;
    std::span<const ChoiceName> choices;  // by code; the first is the starting choice
    int (*get)(const ParameterSet&);
    void (*set)(ParameterSet&, int code);  // the code must be one of `choices`
    std::string_view heading;
    Cases reads;
};

// Whether the case of `shape` and `repulsion` reads the selection.
constexpr bool reads(const SelectionSpec& selection, Shape shape, Repulsion repulsion)
{
    return (selection.reads.shapes & bit(shape)) != 0 &&
           (selection.reads.repulsions & bit(repulsion)) != 0;
}

// Whether `shape` has a form of the choice `code` of `selection`; a code outside the table
// has none.
bool offers(const SelectionSpec& selection, Shape shape, int code);

// The pair of `shape` in words, as messages name it: "two cylinders", "a sphere and a plate";
// "this shape" for a code outside the table.
std::string_view pair_words(Shape shape);

// The choice of `selection` with `code`, or null.
const ChoiceName* find_choice(const SelectionSpec& selection, int code);

// The reason a code is none of a selection's: "no particle shape has the code 4".
std::string no_code_text(std::string_view what, int code);

// Whether a code is one of its selection's.
bool is_known(Shape shape);
bool is_known(Repulsion repulsion);
bool is_known(Unit unit);
bool is_known(VanDerWaals form);
bool is_known(DoubleLayer form);
bool is_known(Electrolyte electrolyte);
bool is_known(ConstantSet constants);
bool is_known(HydrodynamicDrag drag);

// A choice's caption: "Sphere", "Electrostatic", "kT". A code outside the table throws
// std::invalid_argument with no_code_text.
std::string_view caption(Shape shape);
std::string_view caption(Repulsion repulsion);
std::string_view caption(Unit unit);
std::string_view caption(VanDerWaals form);
std::string_view caption(DoubleLayer form);
std::string_view caption(Electrolyte electrolyte);
std::string_view caption(ConstantSet constants);
std::string_view caption(HydrodynamicDrag drag);

// The captions by the codes as ints, as the CSV writer takes them; the same rule.
std::string_view particle_name(int particle_No);
std::string_view interaction_name(int interaction_No);
std::string_view unit_name(int unit_No);
inline std::string_view unit_name(Unit unit) { return caption(unit); }

}  // namespace veltrane::model
