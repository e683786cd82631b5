#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "field_rules.h"
#include "number.h"

namespace veltrane::model {

// The selections, by the codes the radio buttons give them.
enum class Particle : int { sphere = 1, cylinder = 2, plate = 3, sphere_plate = 4 };
// `both`: the electrostatic and the steric repulsion together, as for charged dispersant layers.
enum class Interaction : int { electrostatic = 1, steric = 2, both = 3 };
enum class Unit : int { erg = 1, kT = 2 };

// The model's choices of formula, each starting with the form the window has always used.
enum class VanDerWaals : int { derjaguin = 1, hamaker = 2, retarded = 3 };
enum class DoubleLayer : int { superposition = 1, bell = 2, constant_potential = 3, constant_charge = 4 };
enum class Electrolyte : int { ions = 1, salt = 2 };
enum class ConstantSet : int { classic = 1, codata2018 = 2 };
// The stability ratio without the drag of the liquid between approaching spheres (Fuchs'), or
// with Honig, Roebersen and Wiersema's correction for it.
enum class HydrodynamicDrag : int { none = 1, honig = 2 };
// The energy terms a selection switches on beside the attraction and the repulsion, each off
// (`none`) at the start: the Lewis acid-base interaction of extended DLVO (van Oss).
enum class AcidBase : int { none = 1, van_oss = 2 };

// One choice of a selection: its code, its name on the command line, in the Python module and
// in case files, and its caption in the window, the saved file's name and the CSV header.
struct ChoiceName {
    int code;
    std::string_view name;     // "sphere"
    std::string_view caption;  // "Sphere"
};

// A selection: its name as a parameter, what it chooses in words for messages, and its choices
// in the order of their codes; the first is the starting choice.
template <class Code, std::size_t count>
struct Selection {
    std::string_view key;   // "shape"
    std::string_view what;  // "particle shape"
    std::array<ChoiceName, count> choices;
};

// A sphere against a flat surface (a half-space): "sphere-plate".
inline constexpr Selection<Particle, 4> shapes{"shape",
                                               "particle shape",
                                               {{{1, "sphere", "Sphere"},
                                                 {2, "cylinder", "Cylinder"},
                                                 {3, "plate", "Plate"},
                                                 {4, "sphere-plate", "Sphere-plate"}}}};
inline constexpr Selection<Interaction, 3> repulsions{
    "repulsion",
    "interaction",
    {{{1, "electrostatic", "Electrostatic"}, {2, "steric", "Steric"}, {3, "both", "Both"}}}};
inline constexpr Selection<Unit, 2> units{"unit", "unit", {{{1, "erg", "erg"}, {2, "kT", "kT"}}}};
inline constexpr Selection<VanDerWaals, 3> vdw_forms{
    "vdw",
    "van der Waals form",
    {{{1, "derjaguin", "Derjaguin"}, {2, "hamaker", "Hamaker"}, {3, "retarded", "Retarded"}}}};
inline constexpr Selection<DoubleLayer, 4> double_layers{"double_layer",
                                                         "double-layer form",
                                                         {{{1, "superposition", "Superposition"},
                                                           {2, "bell", "Bell"},
                                                           {3, "constant_potential", "Constant potential"},
                                                           {4, "constant_charge", "Constant charge"}}}};
inline constexpr Selection<Electrolyte, 2> electrolytes{
    "electrolyte", "electrolyte", {{{1, "ions", "Ions"}, {2, "salt", "Salt"}}}};
inline constexpr Selection<ConstantSet, 2> constant_sets{
    "constants", "set of constants", {{{1, "classic", "Classic"}, {2, "codata2018", "CODATA 2018"}}}};
inline constexpr Selection<HydrodynamicDrag, 2> drags{
    "hydrodynamics", "hydrodynamic drag", {{{1, "none", "None"}, {2, "honig", "Honig"}}}};
inline constexpr Selection<AcidBase, 2> acid_base_forms{
    "acid_base", "acid-base term", {{{1, "none", "None"}, {2, "van_oss", "van Oss"}}}};

// The one record of everything the user chooses or enters. It lives for the whole run and is
// never reset between passes. Each number has a twin (`_last`) that holds the value last
// entered; the stages pre-fill their entry fields from the twins, while the computation, the
// summary and the export use the numbers themselves.
struct ParameterSet {
    // Selections; the tables above name them.
    Particle particle = Particle::sphere;
    Interaction repulsion = Interaction::electrostatic;
    Unit unit = Unit::erg;
    VanDerWaals vdw = VanDerWaals::derjaguin;
    DoubleLayer double_layer = DoubleLayer::superposition;
    Electrolyte electrolyte = Electrolyte::ions;
    ConstantSet constant_set = ConstantSet::classic;
    HydrodynamicDrag hydrodynamics = HydrodynamicDrag::none;
    AcidBase acid_base = AcidBase::none;

    // Sizes; their twins start empty so that the size fields open empty.
    Number radius1 = Whole{10};  // nm; for plates the radius of each face, for a sphere
                                 // against a plate the sphere's
    Twin radius1_last;
    Number radius2 = Whole{10};  // nm; for plates set equal to radius1
    Twin radius2_last;
    Number length = Whole{100};  // nm; cylinder length or plate thickness
    Twin length_last;

    // Common parameters.
    Number Hamaker = Whole{5};  // units of 1e-13 erg
    Twin Hamaker_last = Whole{5};
    Number temperature_c = Whole{25};  // degrees Celsius
    Twin temperature_c_last = Whole{25};

    // Electrostatic repulsion.
    Number ion_conc = 0.01;  // mol/L
    Twin ion_conc_last = 0.01;
    Number cation_valence = Whole{1};
    Twin cation_valence_last = Whole{1};
    Number anion_valence = Whole{1};
    Twin anion_valence_last = Whole{1};
    Number dielectric = Whole{80};  // relative permittivity
    Twin dielectric_last = Whole{80};
    Number zeta = Whole{50};  // mV
    Twin zeta_last = Whole{50};
    // The second surface's potential, for the pair; until it is given it takes zeta's value
    // wherever it is used (`zeta2_follows`), so that a set of one potential stays one.
    Number zeta2 = Whole{50};  // mV
    Twin zeta2_last = Whole{50};
    bool zeta2_follows = true;

    // Characteristic wavelength of the retarded van der Waals attraction.
    Number wavelength = Whole{100};  // nm
    Twin wavelength_last = Whole{100};

    // Steric repulsion.
    Number solvent_MW = Whole{72};
    Twin solvent_MW_last = Whole{72};
    Number dispersant_MW = Whole{10000};
    Twin dispersant_MW_last = Whole{10000};
    Number adl_thickness = 2.5;  // nm
    Twin adl_thickness_last = 2.5;
    Number adl_conc = Whole{15};  // per cent dispersant in the adsorbed layer
    Twin adl_conc_last = Whole{15};
    Number interaction = 0.4;  // chi, no unit
    Twin interaction_last = 0.4;

    // Acid-base term (acid_base=van_oss): its free energy per unit area at contact (h0 =
    // 0.158 nm), negative for the hydrophobic attraction, and its decay length.
    Number acid_base_energy = Whole{-20};  // mJ/m^2 = erg/cm^2
    Twin acid_base_energy_last = Whole{-20};
    Number acid_base_length = 0.6;  // nm
    Twin acid_base_length_last = 0.6;

    // Separation grid.
    Number min_d = 0.1;  // nm
    Twin min_d_last = 0.1;
    Number max_d = Whole{20};  // nm
    Twin max_d_last = Whole{20};
    Number step = 0.1;  // nm
    Twin step_last = 0.1;
};

// The stored selections. Only a set that passed check_domain is sure to hold one of the listed
// codes; a switch over these names every case and has no default.
inline Particle particle(const ParameterSet& p) { return p.particle; }
inline Interaction interaction(const ParameterSet& p) { return p.repulsion; }
inline Unit unit(const ParameterSet& p) { return p.unit; }
inline VanDerWaals vdw(const ParameterSet& p) { return p.vdw; }
inline DoubleLayer double_layer(const ParameterSet& p) { return p.double_layer; }
inline Electrolyte electrolyte(const ParameterSet& p) { return p.electrolyte; }
inline ConstantSet constant_set(const ParameterSet& p) { return p.constant_set; }
inline HydrodynamicDrag hydrodynamics(const ParameterSet& p) { return p.hydrodynamics; }

// Whether the case's repulsion has an electrostatic term, and a steric one: `both` has the two.
inline bool has_electrostatic(Interaction repulsion)
{
    return repulsion == Interaction::electrostatic || repulsion == Interaction::both;
}
inline bool has_steric(Interaction repulsion)
{
    return repulsion == Interaction::steric || repulsion == Interaction::both;
}

// The potential of the second surface as the model uses it: zeta until zeta2 is given.
inline Number second_zeta(const ParameterSet& p) { return p.zeta2_follows ? p.zeta : p.zeta2; }

// Any selection without its type, as the front ends, the case files and the help list them:
// its table and how to read and set its code in a record.
struct SelectionSpec {
    std::string_view key;
    std::string_view what;
    std::span<const ChoiceName> choices;  // by code; the first is the starting choice
    int (*get)(const ParameterSet&);
    void (*set)(ParameterSet&, int code);  // the code must be one of `choices`
};

namespace selections {
// The selection of `table` stored in the record's `member`, its type left behind.
template <auto member, class Code, std::size_t count>
constexpr SelectionSpec untyped(const Selection<Code, count>& table)
{
    return {table.key, table.what, table.choices,
            [](const ParameterSet& p) { return static_cast<int>(p.*member); },
            [](ParameterSet& p, int code) { p.*member = Code{code}; }};
}
inline constexpr SelectionSpec shape = untyped<&ParameterSet::particle>(shapes);
inline constexpr SelectionSpec repulsion = untyped<&ParameterSet::repulsion>(repulsions);
inline constexpr SelectionSpec unit = untyped<&ParameterSet::unit>(units);
inline constexpr SelectionSpec vdw = untyped<&ParameterSet::vdw>(vdw_forms);
inline constexpr SelectionSpec double_layer = untyped<&ParameterSet::double_layer>(double_layers);
inline constexpr SelectionSpec electrolyte = untyped<&ParameterSet::electrolyte>(electrolytes);
inline constexpr SelectionSpec constants = untyped<&ParameterSet::constant_set>(constant_sets);
inline constexpr SelectionSpec hydrodynamics = untyped<&ParameterSet::hydrodynamics>(drags);
inline constexpr SelectionSpec acid_base = untyped<&ParameterSet::acid_base>(acid_base_forms);

// Every selection, the three of the case first, then the model's choices of formula, then the
// selections of further terms.
inline constexpr std::array<const SelectionSpec*, 9> all{
    &shape,       &repulsion, &unit,          &vdw,      &double_layer,
    &electrolyte, &constants, &hydrodynamics, &acid_base};
// The model's choices alone: those the "Model…" dialog offers.
inline constexpr std::array<const SelectionSpec*, 5> model{&vdw, &double_layer, &electrolyte,
                                                           &constants, &hydrodynamics};
// The selections that switch a further energy term on: each starts at its first choice,
// "none", which leaves the term out of the table, and a case file names it only where it is on.
inline constexpr std::array<const SelectionSpec*, 1> terms{&acid_base};
}  // namespace selections

// The choice of `selection` with `code`, or null.
const ChoiceName* find_choice(const SelectionSpec& selection, int code);

// The reason a code is none of a selection's: "no particle shape has the code 4".
std::string no_code_text(std::string_view what, int code);

// Whether a code is one of its selection's.
bool is_known(Particle shape);
bool is_known(Interaction repulsion);
bool is_known(Unit unit);
bool is_known(VanDerWaals form);
bool is_known(DoubleLayer form);
bool is_known(Electrolyte electrolyte);
bool is_known(ConstantSet constants);
bool is_known(HydrodynamicDrag drag);

// A choice's caption: "Sphere", "Electrostatic", "kT". A code outside the table throws
// std::invalid_argument with no_code_text.
std::string_view caption(Particle shape);
std::string_view caption(Interaction repulsion);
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

// Set a selection from a code given as an int, as a radio button's id. A code outside the
// table throws std::invalid_argument and changes nothing.
void set_particle(ParameterSet& parameters, int particle_No);
void set_interaction(ParameterSet& parameters, int interaction_No);
void set_unit(ParameterSet& parameters, int unit_No);
inline void set_particle(ParameterSet& p, Particle code) { p.particle = code; }
inline void set_interaction(ParameterSet& p, Interaction code) { p.repulsion = code; }
inline void set_unit(ParameterSet& p, Unit code) { p.unit = code; }

enum class Reading { real, whole };

// The parts of the form a field belongs to, in the order the form asks for them: the sizes of
// the shape, the block of the repulsion, the common block and the separation grid; then the
// fields of the model's choices, which the "Model…" dialog asks for.
enum class Block { size, repulsion, common, grid, model };

// The cases that use a field: a bit for each shape and each repulsion.
struct Cases {
    unsigned shapes;
    unsigned repulsions;
};

constexpr unsigned bit(Particle shape) { return 1U << static_cast<int>(shape); }
constexpr unsigned bit(Interaction repulsion) { return 1U << static_cast<int>(repulsion); }
inline constexpr unsigned every_shape = bit(Particle::sphere) | bit(Particle::cylinder) |
                                        bit(Particle::plate) | bit(Particle::sphere_plate);
inline constexpr unsigned every_repulsion =
    bit(Interaction::electrostatic) | bit(Interaction::steric) | bit(Interaction::both);
inline constexpr Cases every_case{every_shape, every_repulsion};

// One number of the record with its twin, the rule that reads it, the caption it goes by in
// messages, its unit, the cases that use it and the values the model can compute with (the
// input form may ask for less).
struct FieldSpec {
    std::string_view name;     // as in the record: "radius1"
    std::string_view caption;  // as the user knows it: "Radius-1"
    Reading reading;
    Number ParameterSet::*number;
    Twin ParameterSet::*twin;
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
};

// The bounds the model needs. Below -273 degrees Celsius kT is no longer positive; from 50 %
// dispersant on, the solvent fraction of the overlap region is no longer positive and the
// steric mixing term has no value.
inline constexpr Range positive{above(0), {}};
inline constexpr Range temperature_domain{at_least(-273), {}};
inline constexpr Range adl_conc_domain{above(0), below(50)};

namespace fields {
// A field of either repulsion is read by `both` as well.
inline constexpr Cases electrostatic{every_shape,
                                     bit(Interaction::electrostatic) | bit(Interaction::both)};
inline constexpr Cases steric{every_shape, bit(Interaction::steric) | bit(Interaction::both)};

inline constexpr FieldSpec radius1{"radius1", "Radius-1", Reading::real, &ParameterSet::radius1,
                                   &ParameterSet::radius1_last, positive, "nm", Block::size,
                                   every_case};
inline constexpr FieldSpec radius2{"radius2", "Radius-2", Reading::real, &ParameterSet::radius2,
                                   &ParameterSet::radius2_last, positive, "nm", Block::size,
                                   {bit(Particle::sphere) | bit(Particle::cylinder),
                                    every_repulsion}};
inline constexpr FieldSpec length{"length", "Length", Reading::real, &ParameterSet::length,
                                  &ParameterSet::length_last, positive, "nm", Block::size,
                                  {bit(Particle::cylinder) | bit(Particle::plate),
                                   every_repulsion}};
inline constexpr FieldSpec Hamaker{"Hamaker", "Hamaker Const.", Reading::real,
                                   &ParameterSet::Hamaker, &ParameterSet::Hamaker_last, {},
                                   "1e-13 erg", Block::common, every_case, {}, {}, true,
                                   Range{at_least(0.1), at_most(100)}};
inline constexpr FieldSpec temperature_c{"temperature_c", "Temperature", Reading::real,
                                         &ParameterSet::temperature_c,
                                         &ParameterSet::temperature_c_last, temperature_domain,
                                         "\xE2\x84\x83", Block::common, every_case};
inline constexpr FieldSpec ion_conc{"ion_conc", "Electrolyte Conc.", Reading::real,
                                    &ParameterSet::ion_conc, &ParameterSet::ion_conc_last, positive,
                                    "M", Block::repulsion, electrostatic, "Ion Conc."};
inline constexpr FieldSpec cation_valence{"cation_valence", "Cation Valence", Reading::whole,
                                          &ParameterSet::cation_valence,
                                          &ParameterSet::cation_valence_last, positive, "",
                                          Block::repulsion, electrostatic};
inline constexpr FieldSpec anion_valence{"anion_valence", "Anion Valence", Reading::whole,
                                         &ParameterSet::anion_valence,
                                         &ParameterSet::anion_valence_last, positive, "",
                                         Block::repulsion, electrostatic};
inline constexpr FieldSpec dielectric{"dielectric", "Dielectric Const.", Reading::whole,
                                      &ParameterSet::dielectric, &ParameterSet::dielectric_last,
                                      positive, "", Block::repulsion, electrostatic, {}, {}, true,
                                      {}, {}, true};
inline constexpr FieldSpec zeta{"zeta", "\xCE\xB6-Potential", Reading::whole, &ParameterSet::zeta,
                                &ParameterSet::zeta_last, {}, "mV", Block::repulsion,
                                electrostatic, {}, " \xCE\xB6 - Potential", true, {}, {}, true};
inline constexpr FieldSpec zeta2{"zeta2", "\xCE\xB6-Potential 2", Reading::whole,
                                 &ParameterSet::zeta2, &ParameterSet::zeta2_last, {}, "mV",
                                 Block::model, electrostatic, {}, {}, true, {}, {}, true};
inline constexpr FieldSpec wavelength{"wavelength", "Wavelength", Reading::real,
                                      &ParameterSet::wavelength, &ParameterSet::wavelength_last,
                                      positive, "nm", Block::model, every_case};
inline constexpr FieldSpec solvent_MW{"solvent_MW", "Solvent MW", Reading::real,
                                      &ParameterSet::solvent_MW, &ParameterSet::solvent_MW_last,
                                      positive, "", Block::repulsion, steric};
inline constexpr FieldSpec dispersant_MW{"dispersant_MW", "Dispersant MW", Reading::real,
                                         &ParameterSet::dispersant_MW,
                                         &ParameterSet::dispersant_MW_last, positive, "",
                                         Block::repulsion, steric};
inline constexpr FieldSpec adl_thickness{"adl_thickness", "Ad-Layer Thick.", Reading::real,
                                         &ParameterSet::adl_thickness,
                                         &ParameterSet::adl_thickness_last, positive, "nm",
                                         Block::repulsion, steric, {}, {}, false};
inline constexpr FieldSpec adl_conc{"adl_conc", "Ad-Layer Conc.", Reading::real,
                                    &ParameterSet::adl_conc, &ParameterSet::adl_conc_last,
                                    adl_conc_domain, "%", Block::repulsion, steric, {}, {}, false};
inline constexpr FieldSpec interaction{"interaction", "Interaction Coeff.", Reading::real,
                                       &ParameterSet::interaction,
                                       &ParameterSet::interaction_last, {}, "", Block::repulsion,
                                       steric};
inline constexpr FieldSpec acid_base_energy{
    "acid_base_energy", "Acid-Base Energy", Reading::real, &ParameterSet::acid_base_energy,
    &ParameterSet::acid_base_energy_last, {}, "mJ/m\xC2\xB2", Block::model, every_case,
    {}, {}, true, {}, {}, false, &selections::acid_base};
inline constexpr FieldSpec acid_base_length{
    "acid_base_length", "Acid-Base Length", Reading::real, &ParameterSet::acid_base_length,
    &ParameterSet::acid_base_length_last, positive, "nm", Block::model, every_case,
    {}, {}, true, {}, {}, false, &selections::acid_base};
inline constexpr FieldSpec min_d{"min_d", "Data Range (from)", Reading::real,
                                 &ParameterSet::min_d, &ParameterSet::min_d_last, positive, "nm",
                                 Block::grid, every_case};
inline constexpr FieldSpec max_d{"max_d", "Data Range (to)", Reading::real, &ParameterSet::max_d,
                                 &ParameterSet::max_d_last, {}, "nm", Block::grid, every_case,
                                 {}, {}, true, Range{{}, at_most(100)}, Range{{}, at_most(10000)}};
inline constexpr FieldSpec step{"step", "Step", Reading::real, &ParameterSet::step,
                                &ParameterSet::step_last, positive, "nm", Block::grid,
                                every_case};

inline constexpr std::array<const FieldSpec*, 22> all{
    &radius1,       &radius2,       &length,      &Hamaker, &temperature_c, &ion_conc,
    &cation_valence, &anion_valence, &dielectric,  &zeta,    &solvent_MW,    &dispersant_MW,
    &adl_thickness, &adl_conc,      &interaction, &min_d,   &max_d,         &step,
    &zeta2,         &wavelength,    &acid_base_energy, &acid_base_length};
}  // namespace fields

// Whether the case of `shape` and `repulsion` reads the field.
constexpr bool used_by(const FieldSpec& field, Particle shape, Interaction repulsion)
{
    return (field.cases.shapes & bit(shape)) != 0 && (field.cases.repulsions & bit(repulsion)) != 0;
}

// The fields the case of `shape` and `repulsion` reads, as the form asks for them: the sizes of
// the shape, the block of the repulsion, the common block, the grid and the fields of the
// model's choices, each in record order. The wavelength belongs to every case, although only
// the retarded attraction reads it.
// The one list of what a case uses: the entry rules take it whole; the domain check, the
// stages and the summary take it by its blocks, which size_fields and repulsion_fields give.
std::vector<const FieldSpec*> case_fields(Particle shape, Interaction repulsion);

// The fields of one block of the case, in the order of case_fields.
std::vector<const FieldSpec*> case_fields(Particle shape, Interaction repulsion, Block block);

// The blocks of case_fields that one selection decides: the sizes of a shape, whatever the
// repulsion, and the block of a repulsion, whatever the shape. A code outside the table has
// none.
std::vector<const FieldSpec*> size_fields(Particle shape);
std::vector<const FieldSpec*> repulsion_fields(Interaction repulsion);

// The caption of a field for the chosen shape as the entry form shows it, with the sign it
// sets after it: "Radius-1 =", "Radius =" for a plate pair.
std::string entry_caption(const FieldSpec& field, Particle shape);

// The caption the summary gives a value: the short caption where the field has one.
std::string_view summary_caption(const FieldSpec& field, Particle shape);

// The unit as a label beside an entry shows it, "( nm )", and as the summary adds it to a
// value, " (nm)"; both empty for a field without a unit.
std::string entry_unit(const FieldSpec& field);
std::string summary_unit(const FieldSpec& field);

// Sets a number and its twin together, to the same value and kind.
void store(ParameterSet& parameters, const FieldSpec& field, Number value);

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
// reading and stores the number with its twin at once, before any range test. Text that does
// not read throws ReadError naming the field in what() (its reason() stays the reader's), and
// leaves number and twin as they were.
void read_field(ParameterSet& parameters, const FieldSpec& field, std::string_view text);

// The caption of a field for the chosen shape: a plate pair and a sphere against a plate have
// one radius field, "Radius".
std::string_view caption(const FieldSpec& field, Particle shape);

// Plate rule: radius2 takes the value of radius1; its twin stays as it was.
void apply_plate_rule(ParameterSet& parameters);

// Number of a field as a real, for range tests and the computation.
inline double real_value(const ParameterSet& parameters, const FieldSpec& field)
{
    return as_real(parameters.*field.number);
}

}  // namespace veltrane::model
