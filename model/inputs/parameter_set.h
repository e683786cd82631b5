#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "field_rules.h"
#include "number.h"
#include "selections.h"

namespace veltrane::model {

// The one record of everything the user chooses or enters. It lives for the whole run and is
// never reset between passes. The computation, the summary and the export use its numbers;
// what the input form shows in its entries beside them, the value last entered in each, is the
// form's own (input_form/form_memory.h).
struct ParameterSet {
    // Selections; the tables of selections.h name them.
    Shape shape = Shape::sphere;
    Repulsion repulsion = Repulsion::electrostatic;
    Unit unit = Unit::erg;
    VanDerWaals vdw = VanDerWaals::derjaguin;
    DoubleLayer double_layer = DoubleLayer::superposition;
    Electrolyte electrolyte = Electrolyte::ions;
    ConstantSet constant_set = ConstantSet::classic;
    HydrodynamicDrag hydrodynamics = HydrodynamicDrag::none;
    AcidBase acid_base = AcidBase::none;
    // The materials the Hamaker constant is worked out from; none at the start, which keeps
    // the Hamaker constant entered. material2 starts as material1 ("same").
    MaterialCode material1 = MaterialCode::none;
    MaterialCode material2 = MaterialCode::none;
    MaterialCode medium = MaterialCode::none;

    // Sizes.
    Number radius1 = Whole{10};  // nm; for plates the radius of each face, for a sphere
                                 // against a plate the sphere's
    Number radius2 = Whole{10};  // nm; for plates set equal to radius1
    Number length = Whole{100};  // nm; cylinder length or plate thickness

    // Common parameters.
    Number Hamaker = Whole{5};  // units of 1e-13 erg
    Number temperature_c = Whole{25};  // degrees Celsius

    // Electrostatic repulsion.
    Number ion_conc = 0.01;  // mol/L
    Number cation_valence = Whole{1};
    Number anion_valence = Whole{1};
    Number dielectric = Whole{80};  // relative permittivity
    // Whether the dielectric constant was given. With medium=water and none given, the
    // medium's follows the temperature (hamaker_from_materials.h); every other case uses the
    // field's value, 80 until given.
    bool dielectric_given = false;
    Number zeta = Whole{50};  // mV
    // The second surface's potential, for the pair; until it is given it takes zeta's value
    // wherever it is used (`zeta2_follows`), so that a set of one potential stays one.
    Number zeta2 = Whole{50};  // mV
    bool zeta2_follows = true;
    // How the surfaces of the nonlinear double layer regulate their charge as they approach
    // (double_layer=nonlinear_regulated): 0 keeps their potential, 1 their charge.
    Number regulation = 0.5;  // no unit

    // Characteristic wavelength of the retarded van der Waals attraction.
    Number wavelength = Whole{100};  // nm

    // Steric repulsion.
    Number solvent_MW = Whole{72};
    Number dispersant_MW = Whole{10000};
    Number adl_thickness = 2.5;  // nm
    Number adl_conc = Whole{15};  // per cent dispersant in the adsorbed layer
    Number interaction = 0.4;  // chi, no unit

    // Acid-base term (acid_base=van_oss): its free energy per unit area at contact (h0 =
    // 0.158 nm), negative for the hydrophobic attraction, and its decay length.
    Number acid_base_energy = Whole{-20};  // mJ/m^2 = erg/cm^2
    Number acid_base_length = 0.6;  // nm

    // Coagulation of two spheres: the viscosity of the medium, which the rates take, and the
    // number concentration of the particles, which the half-life takes. The concentration has
    // no starting value: it holds one only once given (`particle_conc_given`), and without it
    // there is no half-life.
    Number viscosity = 0.89;  // mPa s; water at 25 degrees Celsius
    Number particle_conc = Whole{0};  // particles per mL
    bool particle_conc_given = false;

    // Separation grid.
    Number min_d = 0.1;  // nm
    Number max_d = Whole{20};  // nm
    Number step = 0.1;  // nm
};

// The stored selections. Only a set that passed check_domain is sure to hold one of the listed
// codes; a switch over these names every case and has no default.
inline Shape shape(const ParameterSet& p) { return p.shape; }
inline Repulsion repulsion(const ParameterSet& p) { return p.repulsion; }
inline Unit unit(const ParameterSet& p) { return p.unit; }
inline VanDerWaals vdw(const ParameterSet& p) { return p.vdw; }
inline DoubleLayer double_layer(const ParameterSet& p) { return p.double_layer; }
inline Electrolyte electrolyte(const ParameterSet& p) { return p.electrolyte; }
inline ConstantSet constant_set(const ParameterSet& p) { return p.constant_set; }
inline HydrodynamicDrag hydrodynamics(const ParameterSet& p) { return p.hydrodynamics; }

// The potential of the second surface as the model uses it: zeta until zeta2 is given.
inline Number second_zeta(const ParameterSet& p) { return p.zeta2_follows ? p.zeta : p.zeta2; }

// Whether the Hamaker constant is worked out from the materials rather than entered.
inline bool from_materials(const ParameterSet& p) { return p.material1 != MaterialCode::none; }
// Whether the dielectric constant is the medium's, water's at the temperature, rather than the
// field's.
inline bool dielectric_follows_medium(const ParameterSet& p)
{
    return !p.dielectric_given && p.medium == MaterialCode{material_code("water")};
}

namespace selections {
// The selection of `table` stored in the record's `member`, its type left behind.
template <auto member, class Code, std::size_t count>
constexpr SelectionSpec untyped(const Selection<Code, count>& table)
{
    return {table.key,
            table.what,
            table.choices,
            [](const ParameterSet& p) { return static_cast<int>(p.*member); },
            [](ParameterSet& p, int code) { p.*member = Code{code}; },
            table.heading,
            table.reads};
}
inline constexpr SelectionSpec shape = untyped<&ParameterSet::shape>(shapes);
inline constexpr SelectionSpec repulsion = untyped<&ParameterSet::repulsion>(repulsions);
inline constexpr SelectionSpec unit = untyped<&ParameterSet::unit>(units);
inline constexpr SelectionSpec vdw = untyped<&ParameterSet::vdw>(vdw_forms);
inline constexpr SelectionSpec double_layer = untyped<&ParameterSet::double_layer>(double_layers);
inline constexpr SelectionSpec electrolyte = untyped<&ParameterSet::electrolyte>(electrolytes);
inline constexpr SelectionSpec constants = untyped<&ParameterSet::constant_set>(constant_sets);
inline constexpr SelectionSpec hydrodynamics = untyped<&ParameterSet::hydrodynamics>(drags);
inline constexpr SelectionSpec acid_base = untyped<&ParameterSet::acid_base>(acid_base_forms);
inline constexpr SelectionSpec material1 = untyped<&ParameterSet::material1>(first_materials);
inline constexpr SelectionSpec material2 = untyped<&ParameterSet::material2>(second_materials);
inline constexpr SelectionSpec medium = untyped<&ParameterSet::medium>(media);

// Every selection, the three of the case first, then the model's choices of formula, then the
// selections of further terms.
inline constexpr std::array<const SelectionSpec*, 12> all{
    &shape,       &repulsion, &unit,          &vdw,      &double_layer,
    &electrolyte, &constants, &hydrodynamics, &acid_base,
    &material1,   &material2, &medium};
// The model's choices alone: those the "Model…" dialog offers.
inline constexpr std::array<const SelectionSpec*, 5> model{&vdw, &double_layer, &electrolyte,
                                                           &constants, &hydrodynamics};
// The selections that switch a further energy term on: each starts at its first choice,
// "none", which leaves the term out of the table, and a case file names it only where it is on.
inline constexpr std::array<const SelectionSpec*, 1> terms{&acid_base};
// The materials the Hamaker constant is worked out from: each starts at its first choice, which
// keeps the Hamaker constant entered, and a case file names it only where it is not that.
inline constexpr std::array<const SelectionSpec*, 3> materials{&material1, &material2, &medium};
}  // namespace selections

// Set a selection from a code given as an int, as a radio button's id. A code outside the
// table throws std::invalid_argument and changes nothing.
void set_shape(ParameterSet& parameters, int particle_No);
void set_repulsion(ParameterSet& parameters, int interaction_No);
void set_unit(ParameterSet& parameters, int unit_No);
inline void set_shape(ParameterSet& p, Shape code) { p.shape = code; }
inline void set_repulsion(ParameterSet& p, Repulsion code) { p.repulsion = code; }
inline void set_unit(ParameterSet& p, Unit code) { p.unit = code; }

}  // namespace veltrane::model

// The fields of the record, for every file that includes the record.
#include "fields.h"
