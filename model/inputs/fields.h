#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "field_rules.h"
#include "number.h"
#include "parameter_set.h"

// The numbers of the record as a table: each field's name, caption, reading, bounds and the
// cases that read it, driving reading, messages and test loops.
namespace veltrane::model {

enum class Reading { real, whole };

// The parts of the form a field belongs to, in the order the form asks for them: the sizes of
// the shape, the block of the repulsion, the common block and the separation grid; then the
// fields of the model's choices, which the "Model…" dialog asks for.
enum class Block { size, repulsion, common, grid, model };

// One number of the record, the rule that reads it, the caption it goes by in
// messages, its unit, the cases that use it and the values the model can compute with (the
// input form may ask for less).
struct FieldSpec {
    std::string_view name;     // as in the record: "radius1"
    std::string_view caption;  // as the user knows it: "Radius-1"
    Reading reading;
    Number ParameterSet::*number;
    Range domain;           // open where the model takes any finite value
    std::string_view unit;  // as the form writes it: "nm"; empty for a number without one
    Block block;
    Cases cases;
    // The caption where room is short (the summary); empty where it is the caption itself.
    std::string_view short_caption = {};
    // The caption as the entry form spaces it; empty where it is the caption itself.
    std::string_view form_caption = {};
    // Whether the summary writes the unit after the value; its narrow steric columns do not.
    bool unit_in_summary = true;
    // The stricter bound that entries keep beyond the domain, although the model computes
    // beyond it (a Hamaker constant of 200); open where the domain is the whole rule.
    Range entry_bound = {};
    // The bound of the command line and the Python module where it is wider than the form's
    // entry_bound (a range to 10,000 nm); open where they keep entry_bound.
    Range script_bound = {};
    // Whether the field takes a real although its starting value and a whole-number entry
    // stay whole: a measured potential of -32.4 mV, a permittivity of 78.4. The command line
    // and the Python module read it as a real; the form keeps a whole-number text whole.
    bool real_in_scripts = false;
    // The selection of selections::terms that switches on the term the field belongs to: the
    // field is read where it is not "none", and a case file leaves it out where it is.
    const SelectionSpec* switched_by = nullptr;
    // The field a plate pair gives this one's value, as it has no value of its own: a plate
    // pair has one radius, so radius2 takes radius1. A plate pair is not asked for it, a case
    // file of one leaves it out and the command line and the Python module refuse it.
    const FieldSpec* plate_takes = nullptr;
    // For a field without a starting value (particle_conc): the flag of the record that says
    // it has been given. Until then the case holds no value of it, the domain is not asked of
    // it and what needs it is absent.
    bool ParameterSet::*given = nullptr;
    // With switched_by, the one choice of it that reads the field (the regulation parameter of
    // double_layer=nonlinear_regulated); 0 where every choice but the first does.
    int switched_code = 0;
};

// The bounds the model needs. Below -273 degrees Celsius kT is no longer positive; from 50 %
// dispersant on, the solvent fraction of the overlap region is no longer positive and the
// steric mixing term has no value.
inline constexpr Range positive{above(0), {}};
inline constexpr Range temperature_domain{at_least(-273), {}};
inline constexpr Range adl_conc_domain{above(0), below(50)};

namespace fields {
// A field of either repulsion is read by `both` as well.
inline constexpr Cases electrostatic = electrostatic_cases;
inline constexpr Cases steric{every_shape, bit(Repulsion::steric) | bit(Repulsion::both)};

inline constexpr FieldSpec radius1{"radius1", "Radius-1", Reading::real, &ParameterSet::radius1,
                                   positive, "nm", Block::size,
                                   every_case};
inline constexpr FieldSpec radius2{"radius2", "Radius-2", Reading::real, &ParameterSet::radius2,
                                   positive, "nm", Block::size,
                                   {bit(Shape::sphere) | bit(Shape::cylinder),
                                    every_repulsion},
                                   {}, {}, true, {}, {}, false, nullptr, &radius1};
inline constexpr FieldSpec length{"length", "Length", Reading::real, &ParameterSet::length,
                                  positive, "nm", Block::size,
                                  {bit(Shape::cylinder) | bit(Shape::plate),
                                   every_repulsion}};
inline constexpr FieldSpec Hamaker{"Hamaker", "Hamaker Const.", Reading::real,
                                   &ParameterSet::Hamaker, {},
                                   "1e-13 erg", Block::common, every_case, {}, {}, true,
                                   Range{at_least(0.1), at_most(100)}};
inline constexpr FieldSpec temperature_c{"temperature_c", "Temperature", Reading::real,
                                         &ParameterSet::temperature_c,
                                         temperature_domain,
                                         "\xE2\x84\x83", Block::common, every_case};
inline constexpr FieldSpec ion_conc{"ion_conc", "Electrolyte Conc.", Reading::real,
                                    &ParameterSet::ion_conc, positive,
                                    "M", Block::repulsion, electrostatic, "Ion Conc."};
inline constexpr FieldSpec cation_valence{"cation_valence", "Cation Valence", Reading::whole,
                                          &ParameterSet::cation_valence,
                                          positive, "",
                                          Block::repulsion, electrostatic};
inline constexpr FieldSpec anion_valence{"anion_valence", "Anion Valence", Reading::whole,
                                         &ParameterSet::anion_valence,
                                         positive, "",
                                         Block::repulsion, electrostatic};
inline constexpr FieldSpec dielectric{"dielectric", "Dielectric Const.", Reading::whole,
                                      &ParameterSet::dielectric, positive, "", Block::repulsion,
                                      electrostatic, {}, {}, true, {}, {}, true};
inline constexpr FieldSpec zeta{"zeta", "\xCE\xB6-Potential", Reading::whole, &ParameterSet::zeta,
                                {}, "mV", Block::repulsion,
                                electrostatic, {}, " \xCE\xB6 - Potential", true, {}, {}, true};
inline constexpr FieldSpec zeta2{"zeta2", "\xCE\xB6-Potential 2", Reading::whole,
                                 &ParameterSet::zeta2, {}, "mV",
                                 Block::model, electrostatic, {}, {}, true, {}, {}, true};
inline constexpr FieldSpec wavelength{"wavelength", "Wavelength", Reading::real,
                                      &ParameterSet::wavelength, positive, "nm", Block::model,
                                      every_case};
inline constexpr FieldSpec solvent_MW{"solvent_MW", "Solvent MW", Reading::real,
                                      &ParameterSet::solvent_MW, positive, "", Block::repulsion,
                                      steric};
inline constexpr FieldSpec dispersant_MW{"dispersant_MW", "Dispersant MW", Reading::real,
                                         &ParameterSet::dispersant_MW,
                                         positive, "",
                                         Block::repulsion, steric};
inline constexpr FieldSpec adl_thickness{"adl_thickness", "Ad-Layer Thick.", Reading::real,
                                         &ParameterSet::adl_thickness,
                                         positive, "nm",
                                         Block::repulsion, steric, {}, {}, false};
inline constexpr FieldSpec adl_conc{"adl_conc", "Ad-Layer Conc.", Reading::real,
                                    &ParameterSet::adl_conc, adl_conc_domain, "%", Block::repulsion,
                                    steric, {}, {}, false};
inline constexpr FieldSpec interaction{"interaction", "Interaction Coeff.", Reading::real,
                                       &ParameterSet::interaction,
                                       {}, "", Block::repulsion,
                                       steric};
inline constexpr FieldSpec acid_base_energy{
    "acid_base_energy", "Acid-Base Energy", Reading::real, &ParameterSet::acid_base_energy,
    {}, "mJ/m\xC2\xB2", Block::model, every_case,
    {}, {}, true, {}, {}, false, &selections::acid_base};
inline constexpr FieldSpec acid_base_length{
    "acid_base_length", "Acid-Base Length", Reading::real, &ParameterSet::acid_base_length,
    positive, "nm", Block::model, every_case,
    {}, {}, true, {}, {}, false, &selections::acid_base};
inline constexpr FieldSpec min_d{"min_d", "Data Range (from)", Reading::real,
                                 &ParameterSet::min_d, positive, "nm",
                                 Block::grid, every_case};
inline constexpr FieldSpec max_d{"max_d", "Data Range (to)", Reading::real, &ParameterSet::max_d,
                                 {}, "nm", Block::grid, every_case,
                                 {}, {}, true, Range{{}, at_most(100)}, Range{{}, at_most(10000)}};
inline constexpr FieldSpec step{"step", "Step", Reading::real, &ParameterSet::step,
                                positive, "nm", Block::grid,
                                every_case};

// The coagulation of two spheres: the rates and the half-life take them; the energies do not.
inline constexpr Cases two_spheres{bit(Shape::sphere), every_repulsion};
inline constexpr FieldSpec viscosity{"viscosity", "Viscosity", Reading::real,
                                     &ParameterSet::viscosity, positive, "mPa\xC2\xB7s",
                                     Block::model, two_spheres};
inline constexpr FieldSpec particle_conc{
    "particle_conc", "Particle Conc.", Reading::real, &ParameterSet::particle_conc,
    positive, "1/mL", Block::model, two_spheres,
    {}, {}, true, {}, {}, false, nullptr, nullptr, &ParameterSet::particle_conc_given};

// The regulation of the nonlinear double layer, from 0 (constant potential) to 1 (constant
// charge): read by the one form that regulates.
inline constexpr FieldSpec regulation{
    .name = "regulation", .caption = "Regulation", .reading = Reading::real,
    .number = &ParameterSet::regulation, .domain = Range{at_least(0), at_most(1)}, .unit = "",
    .block = Block::model, .cases = electrostatic, .switched_by = &selections::double_layer,
    .switched_code = static_cast<int>(DoubleLayer::nonlinear_regulated)};

inline constexpr std::array<const FieldSpec*, 25> all{
    &radius1,       &radius2,       &length,      &Hamaker, &temperature_c, &ion_conc,
    &cation_valence, &anion_valence, &dielectric,  &zeta,    &solvent_MW,    &dispersant_MW,
    &adl_thickness, &adl_conc,      &interaction, &min_d,   &max_d,         &step,
    &zeta2,         &wavelength,    &acid_base_energy, &acid_base_length,
    &viscosity,     &particle_conc, &regulation};
}  // namespace fields

// Whether the choices of `p` read a field that a selection switches on: a term's field where
// the term is on, the regulation where its form is chosen; any other field, always.
constexpr bool switched_on(const FieldSpec& field, const ParameterSet& p)
{
    if (field.switched_by == nullptr) {
        return true;
    }
    const int code = field.switched_by->get(p);
    return field.switched_code != 0 ? code == field.switched_code
                                    : code != field.switched_by->choices.front().code;
}

// Whether the case of `shape` and `repulsion` reads the field.
constexpr bool used_by(const FieldSpec& field, Shape shape, Repulsion repulsion)
{
    return (field.cases.shapes & bit(shape)) != 0 && (field.cases.repulsions & bit(repulsion)) != 0;
}

// The fields the case of `shape` and `repulsion` reads, as the form asks for them: the sizes of
// the shape, the block of the repulsion, the common block, the grid and the fields of the
// model's choices, each in record order. The wavelength belongs to every case, although only
// the retarded attraction reads it.
// The one list of what a case uses: the entry rules take it whole; the domain check, the
// stages and the summary take it by its blocks, which size_fields and repulsion_fields give.
std::vector<const FieldSpec*> case_fields(Shape shape, Repulsion repulsion);

// The fields of one block of the case, in the order of case_fields.
std::vector<const FieldSpec*> case_fields(Shape shape, Repulsion repulsion, Block block);

// The blocks of case_fields that one selection decides: the sizes of a shape, whatever the
// repulsion, and the block of a repulsion, whatever the shape. A code outside the table has
// none.
std::vector<const FieldSpec*> size_fields(Shape shape);
std::vector<const FieldSpec*> repulsion_fields(Repulsion repulsion);

// The caption of a field for the chosen shape as the entry form shows it, with the sign it
// sets after it: "Radius-1 =", "Radius =" for a plate pair.
std::string entry_caption(const FieldSpec& field, Shape shape);

// The caption the summary gives a value: the short caption where the field has one.
std::string_view summary_caption(const FieldSpec& field, Shape shape);

// The unit as a label beside an entry shows it, "( nm )", and as the summary adds it to a
// value, " (nm)"; both empty for a field without a unit.
std::string entry_unit(const FieldSpec& field);
std::string summary_unit(const FieldSpec& field);

// Whether the record holds a value of the field: always, but for a field without a starting
// value that has not been given.
constexpr bool has_value(const ParameterSet& parameters, const FieldSpec& field)
{
    return field.given == nullptr || parameters.*field.given;
}

// Sets a number of the record; a field without a starting value has one from then on.
void store(ParameterSet& parameters, const FieldSpec& field, Number value);

// A field without a starting value back to none, as before it was given; other fields back to
// their starting value.
void forget(ParameterSet& parameters, const FieldSpec& field);

// The number `text` gives by the field's reading (read_real or read_whole), which throws
// ReadError naming the text and the reason, not the field. A whole field that is
// real_in_scripts (a ζ-potential, a dielectric constant) takes any real as well, and keeps a
// whole-number text whole: "80" gives 80, "78.4" gives 78.4.
Number read_number(const FieldSpec& field, std::string_view text);

// The reading of the command line and the Python module: real for a field that is
// real_in_scripts, the field's own otherwise.
inline Reading script_reading(const FieldSpec& field)
{
    return field.real_in_scripts ? Reading::real : field.reading;
}

// read_number by script_reading, as the command line reads its words.
Number read_script_number(const FieldSpec& field, std::string_view text);

// The bound of the command line and the Python module on a field: its script_bound where it
// has one, its entry_bound otherwise.
inline const Range& script_entry_bound(const FieldSpec& field)
{
    return field.script_bound.lower || field.script_bound.upper ? field.script_bound
                                                                : field.entry_bound;
}

// Reading a field, as every stage handler does: converts the entry's text by the field's
// reading and stores the number at once, before any range test. Text that does
// not read throws ReadError naming the field in what() (its reason() stays the reader's), and
// leaves the number as it was.
void read_field(ParameterSet& parameters, const FieldSpec& field, std::string_view text);

// The caption of a field for the chosen shape: a plate pair and a sphere against a plate have
// one radius field, "Radius".
std::string_view caption(const FieldSpec& field, Shape shape);

// Whether a pair of `shape` has no value of its own for the field, and takes that of the
// field's plate_takes: radius2 of a plate pair.
constexpr bool plate_pair_lacks(const FieldSpec& field, Shape shape)
{
    return shape == Shape::plate && field.plate_takes != nullptr;
}

// Plate rule: each field with a plate_takes (radius2) takes the value of that field (radius1).
void apply_plate_rule(ParameterSet& parameters);

// The plate rule where the pair of `parameters` is a plate pair; other pairs keep their values.
void keep_plate_rule(ParameterSet& parameters);

// Number of a field as a real, for range tests and the computation.
inline double real_value(const ParameterSet& parameters, const FieldSpec& field)
{
    return as_real(parameters.*field.number);
}

}  // namespace veltrane::model
