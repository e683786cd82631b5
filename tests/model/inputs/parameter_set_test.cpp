#include "parameter_set.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/expect_throw.h"

#include "parameter_names.h"
#include "readings.h"
#include "value_text.h"

namespace veltrane::model {
namespace {

// The number of a field as an entry shows it.
std::string entry_text(const ParameterSet& p, const FieldSpec& field)
{
    return value_text(p.*field.number, Place::entry_field);
}

TEST(ParameterSet, starts_with_the_documented_values_and_kinds)
{
    const ParameterSet p;
    EXPECT_EQ(static_cast<int>(p.shape), 1);
    EXPECT_EQ(veltrane::model::caption(p.shape), "Sphere");
    EXPECT_EQ(static_cast<int>(p.repulsion), 1);
    EXPECT_EQ(veltrane::model::caption(p.repulsion), "Electrostatic");
    EXPECT_EQ(static_cast<int>(p.unit), 1);
    EXPECT_EQ(veltrane::model::caption(p.unit), "erg");

    const struct {
        const FieldSpec* field;
        const char* number;  // summary text: shows the value and its kind
    } cases[] = {
        {&fields::radius1, "10"},          {&fields::radius2, "10"},
        {&fields::length, "100"},          {&fields::Hamaker, "5"},
        {&fields::temperature_c, "25"},    {&fields::ion_conc, "0.01"},
        {&fields::cation_valence, "1"},    {&fields::anion_valence, "1"},
        {&fields::dielectric, "80"},       {&fields::zeta, "50"},
        {&fields::solvent_MW, "72"},       {&fields::dispersant_MW, "10000"},
        {&fields::adl_thickness, "2.5"},   {&fields::adl_conc, "15"},
        {&fields::interaction, "0.4"},     {&fields::min_d, "0.1"},
        {&fields::max_d, "20"},            {&fields::step, "0.1"},
        {&fields::zeta2, "50"},            {&fields::wavelength, "100"},
        {&fields::acid_base_energy, "-20"}, {&fields::acid_base_length, "0.6"},
        {&fields::viscosity, "0.89"},      {&fields::particle_conc, nullptr},
        {&fields::regulation, "0.5"},
    };
    ASSERT_EQ(std::size(cases), fields::all.size());
    for (const auto& c : cases) {
        // A field without a starting value holds none until it is given.
        ASSERT_EQ(has_value(p, *c.field), c.number != nullptr) << c.field->name;
        if (c.number != nullptr) {
            EXPECT_EQ(value_text(p.*c.field->number, Place::summary_label), c.number)
                << c.field->name;
        }
    }
}

TEST(ParameterSet, selections_set_code_and_name_together)
{
    ParameterSet p;
    set_shape(p, 2);
    set_repulsion(p, 2);
    set_unit(p, 2);
    EXPECT_EQ(static_cast<int>(p.shape), 2);
    EXPECT_EQ(veltrane::model::caption(p.shape), "Cylinder");
    EXPECT_EQ(veltrane::model::caption(p.repulsion), "Steric");
    EXPECT_EQ(veltrane::model::caption(p.unit), "kT");
    set_shape(p, 3);
    EXPECT_EQ(veltrane::model::caption(p.shape), "Plate");

    EXPECT_THROW(set_shape(p, 5), std::invalid_argument);
    EXPECT_THROW(set_unit(p, 0), std::invalid_argument);
    EXPECT_EQ(static_cast<int>(p.shape), 3);
    EXPECT_EQ(veltrane::model::caption(p.shape), "Plate");
    EXPECT_EQ(veltrane::model::caption(p.unit), "kT");
}

TEST(ParameterSet, reading_stores_the_number_as_the_real_or_whole_kind)
{
    ParameterSet p;
    read_field(p, fields::length, "1e2");
    EXPECT_EQ(entry_text(p, fields::length), "100.0");
    EXPECT_EQ(value_text(p.length, Place::summary_label), "100.0");

    read_field(p, fields::adl_thickness, " 2.50 ");
    EXPECT_EQ(entry_text(p, fields::adl_thickness), "2.5");

    read_field(p, fields::ion_conc, "0.00001");
    EXPECT_EQ(entry_text(p, fields::ion_conc), "1e-5");
    EXPECT_EQ(value_text(p.ion_conc, Place::summary_label), "1e-05");

    read_field(p, fields::dielectric, "80");
    EXPECT_EQ(entry_text(p, fields::dielectric), "80");
    EXPECT_TRUE(is_whole(p.dielectric));
    // Measured values: a ζ-potential and a dielectric constant take any real, and a text with
    // a point stays real.
    read_field(p, fields::dielectric, "78.4");
    EXPECT_EQ(p.dielectric, Number{78.4});
    read_field(p, fields::dielectric, "80.0");
    EXPECT_EQ(entry_text(p, fields::dielectric), "80.0");
    read_field(p, fields::zeta, "-32.4");
    EXPECT_EQ(value_text(p.zeta, Place::summary_label), "-32.4");
    read_field(p, fields::zeta2, "-40");
    EXPECT_EQ(p.zeta2, Number{Whole{-40}});

    // Stored before any range test: a negative radius is kept and shown again.
    read_field(p, fields::radius1, "-5");
    EXPECT_EQ(entry_text(p, fields::radius1), "-5.0");
    EXPECT_EQ(real_value(p, fields::radius1), -5.0);
}

TEST(ParameterSet, text_that_does_not_read_leaves_the_field_and_names_it)
{
    ParameterSet p;
    EXPECT_THROW_MSG(read_field(p, fields::cation_valence, "1.5"), ReadError,
                     "Cation Valence: cannot read \"1.5\" as a whole number: it is not a "
                     "whole number");
    EXPECT_THROW(read_field(p, fields::dielectric, "80 F/m"), ReadError);
    try {
        read_field(p, fields::step, "1e999");
        ADD_FAILURE() << "1e999 read";
    } catch (const ReadError& failure) {
        EXPECT_EQ(failure.reason(), "1e999 is beyond the largest real number");  // no caption
    }
    EXPECT_EQ(std::get<Whole>(p.dielectric), 80);
    EXPECT_EQ(entry_text(p, fields::dielectric), "80");

    EXPECT_THROW(read_field(p, fields::radius1, ""), ReadError);
    EXPECT_EQ(std::get<Whole>(p.radius1), 10);
}

TEST(ParameterSet, a_plate_radius_goes_by_its_own_caption)
{
    EXPECT_EQ(caption(fields::radius1, Shape::plate), "Radius");
    EXPECT_EQ(caption(fields::radius1, Shape::sphere), "Radius-1");
    EXPECT_EQ(caption(fields::length, Shape::plate), "Length");
}

TEST(ParameterSet, plate_rule_copies_radius1)
{
    ParameterSet p;
    read_field(p, fields::radius2, "7");
    read_field(p, fields::radius1, "5");
    apply_plate_rule(p);
    EXPECT_EQ(std::get<double>(p.radius2), 5.0);
    EXPECT_EQ(std::get<double>(p.radius1), 5.0);
}

// The fields of each case, in the order the stages ask for them: the sizes, the repulsion's
// block, the common block and the grid; then those of the model's choices.
TEST(CaseFields, lists_what_each_case_reads_in_the_order_of_the_stages)
{
    const std::string electrostatic = "ion_conc cation_valence anion_valence dielectric zeta ";
    const std::string steric = "solvent_MW dispersant_MW adl_thickness adl_conc interaction ";
    const std::string common = "Hamaker temperature_c min_d max_d step ";
    const std::string with_zeta2 = common + "zeta2 wavelength acid_base_energy acid_base_length";
    const std::string without = common + "wavelength acid_base_energy acid_base_length";
    const std::string coagulation = " viscosity particle_conc";
    const std::string regulation = " regulation";
    const struct {
        Shape shape;
        Repulsion repulsion;
        std::string names;
    } cases[] = {
        {Shape::sphere, Repulsion::electrostatic,
         "radius1 radius2 " + electrostatic + with_zeta2 + coagulation + regulation},
        {Shape::sphere, Repulsion::steric, "radius1 radius2 " + steric + without + coagulation},
        {Shape::cylinder, Repulsion::electrostatic,
         "radius1 radius2 length " + electrostatic + with_zeta2 + regulation},
        {Shape::cylinder, Repulsion::steric, "radius1 radius2 length " + steric + without},
        {Shape::plate, Repulsion::electrostatic,
         "radius1 length " + electrostatic + with_zeta2 + regulation},
        {Shape::plate, Repulsion::steric, "radius1 length " + steric + without},
    };
    for (const auto& c : cases) {
        std::string names;
        for (const FieldSpec* field : case_fields(c.shape, c.repulsion)) {
            names += (names.empty() ? "" : " ") + std::string(field->name);
            EXPECT_TRUE(used_by(*field, c.shape, c.repulsion)) << field->name;
        }
        EXPECT_EQ(names, c.names) << static_cast<int>(c.shape) << static_cast<int>(c.repulsion);
        std::string blocks;
        for (Block block :
             {Block::size, Block::repulsion, Block::common, Block::grid, Block::model}) {
            for (const FieldSpec* field : case_fields(c.shape, c.repulsion, block)) {
                blocks += (blocks.empty() ? "" : " ") + std::string(field->name);
            }
        }
        EXPECT_EQ(blocks, c.names);
    }
}

TEST(CaseFields, every_field_of_the_record_is_read_by_some_case)
{
    for (const FieldSpec* field : fields::all) {
        bool used = false;
        for (Shape shape : {Shape::sphere, Shape::cylinder, Shape::plate}) {
            for (Repulsion repulsion : {Repulsion::electrostatic, Repulsion::steric}) {
                const std::vector<const FieldSpec*> read = case_fields(shape, repulsion);
                used = used || std::find(read.begin(), read.end(), field) != read.end();
            }
        }
        EXPECT_TRUE(used) << field->name;
    }
}

// The caption forms each place derives from the field: the entry form's with " =", the
// summary's short one, and the unit as a label beside the entry and after a summary value.
TEST(CaseFields, captions_and_units_as_the_form_and_the_summary_show_them)
{
    EXPECT_EQ(entry_caption(fields::radius1, Shape::sphere), "Radius-1 =");
    EXPECT_EQ(entry_caption(fields::radius1, Shape::plate), "Radius =");
    EXPECT_EQ(entry_caption(fields::ion_conc, Shape::sphere), "Electrolyte Conc. =");
    EXPECT_EQ(entry_caption(fields::zeta, Shape::sphere), " \u03B6 - Potential =");
    EXPECT_EQ(summary_caption(fields::ion_conc, Shape::cylinder), "Ion Conc.");
    EXPECT_EQ(summary_caption(fields::radius1, Shape::plate), "Radius");
    EXPECT_EQ(summary_caption(fields::zeta, Shape::plate), "\u03B6-Potential");
    EXPECT_EQ(entry_unit(fields::ion_conc), "( M )");
    EXPECT_EQ(entry_unit(fields::temperature_c), "( \u2103 )");
    EXPECT_EQ(entry_unit(fields::cation_valence), "");
    EXPECT_EQ(summary_unit(fields::zeta), " (mV)");
    EXPECT_EQ(summary_unit(fields::adl_thickness), "");  // the narrow steric columns
    EXPECT_EQ(summary_unit(fields::dielectric), "");
}

// The help texts' table of parameters: a line of the selections, a heading and a line for each
// number, made from the record's tables.
TEST(CaseFields, the_parameter_table_is_made_from_the_fields)
{
    const std::string table = parameter_table("  ", Quoting::bare);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = table.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(table.substr(start, end - start));
    }
    // The selections of the case, the model's, the terms', a line for each material, the
    // heading, then the fields.
    constexpr std::size_t first_field = 7;
    ASSERT_EQ(lines.size(), first_field + fields::all.size());
    EXPECT_EQ(lines[0], "  shape=sphere|cylinder|plate|sphere-plate  "
                        "repulsion=electrostatic|steric|both  unit=erg|kT|nN|mN/m|kPa");
    EXPECT_EQ(lines[1], "  vdw=derjaguin|hamaker|retarded  "
                        "double_layer=superposition|bell|constant_potential|constant_charge|"
                        "nonlinear_potential|nonlinear_charge|nonlinear_regulated  "
                        "electrolyte=ions|salt  constants=classic|codata2018  "
                        "hydrodynamics=none|honig");
    EXPECT_EQ(lines[2], "  acid_base=none|van_oss");
    EXPECT_EQ(lines[3], "  material1=none|water|fused_silica|quartz|polystyrene|pmma|alumina|"
                        "titania|mica|hematite|hexadecane|air");
    EXPECT_TRUE(lines[4].starts_with("  material2=same|water|")) << lines[4];
    EXPECT_TRUE(lines[5].starts_with("  medium=none|water|")) << lines[5];
    EXPECT_EQ(parameter_table("", Quoting::python).substr(0, 34),
              "shape='sphere'|'cylinder'|'plate'|");
    const struct {
        const FieldSpec* field;
        std::vector<std::string> fragments;  // in the order they stand
    } rows[] = {
        {&fields::radius2, {"radius2 ", " nm ", "greater than 0", " 10 ", "sphere, cylinder"}},
        {&fields::length, {"length ", " nm ", "greater than 0", " 100 ", "cylinder, plate"}},
        {&fields::Hamaker, {"Hamaker ", "1e-13 erg", "from 0.1 to 100", " 5"}},
        {&fields::ion_conc, {"ion_conc ", " M ", "greater than 0", " 0.01 ",
                             "electrostatic, both"}},
        {&fields::cation_valence, {"cation_valence ", "whole, greater than 0", " 1 ",
                                   "electrostatic, both"}},
        // Measured values: real in the scripts, although the form takes whole numbers.
        {&fields::zeta, {"zeta ", " mV ", " any ", " 50 ", "electrostatic, both"}},
        {&fields::dielectric, {"dielectric ", " greater than 0 ", " 80 ", "electrostatic, both"}},
        // The scripts' range reaches 10,000 nm.
        {&fields::max_d, {"max_d ", " nm ", "10000 or below", " 20"}},
        {&fields::adl_conc, {"adl_conc ", " % ", "above 0 and below 50", " 15 ", "steric, both"}},
        {&fields::interaction, {"interaction ", " any ", " 0.4 ", "steric, both"}},
        {&fields::wavelength, {"wavelength ", " nm ", "greater than 0", " 100 ",
                               "vdw=retarded"}},
        // A term's fields by the choice that switches the term on.
        {&fields::acid_base_energy, {"acid_base_energy ", "mJ/m\xC2\xB2 ", " any ", " -20 ",
                                     "acid_base=van_oss"}},
        {&fields::acid_base_length, {"acid_base_length ", "nm ", "greater than 0", " 0.6 ",
                                     "acid_base=van_oss"}},
        // A form's field by the one choice that reads it.
        {&fields::regulation, {"regulation ", "from 0 to 1", " 0.5 ", "electrostatic, both, "
                               "double_layer=nonlinear_regulated"}},
    };
    for (const auto& row : rows) {
        const auto at = std::find(fields::all.begin(), fields::all.end(), row.field);
        const std::string& line =
            lines[first_field + static_cast<std::size_t>(at - fields::all.begin())];
        std::size_t from = 0;
        for (const std::string& fragment : row.fragments) {
            const std::size_t found = line.find(fragment, from);
            ASSERT_NE(found, std::string::npos) << line << " lacks " << fragment;
            from = found + fragment.size();
        }
        EXPECT_EQ(from, line.size()) << line;  // the cases that read it end the line
    }
}

// The "Model…" dialog, the summary and the messages take a selection's heading, hints and
// words from its table: a selection added to the dialog's without them would show an empty box
// heading or a choice without its note.
TEST(Selections, every_selection_of_the_model_dialog_has_a_heading_and_every_choice_a_hint)
{
    std::vector<const SelectionSpec*> listed(selections::model.begin(), selections::model.end());
    listed.insert(listed.end(), selections::terms.begin(), selections::terms.end());
    for (const SelectionSpec* selection : listed) {
        EXPECT_FALSE(selection->heading.empty()) << selection->key;
        for (const ChoiceName& choice : selection->choices) {
            EXPECT_FALSE(choice.hint.empty()) << selection->key << "=" << choice.name;
        }
    }
    // The starting choice of formula is the window's own, which a summary leaves unsaid; a
    // term that is on is named by its term's words instead.
    for (const SelectionSpec* selection : selections::model) {
        for (const ChoiceName& choice : selection->choices) {
            EXPECT_EQ(choice.words.empty(), &choice == &selection->choices.front())
                << selection->key << "=" << choice.name;
        }
    }
    for (const ChoiceName& shape : shapes.choices) {
        EXPECT_EQ(pair_words(Shape{shape.code}), shape.words);
    }
    EXPECT_EQ(pair_words(Shape{9}), "this shape");
}

TEST(Selections, the_cases_that_read_a_selection_and_the_shapes_that_offer_a_choice)
{
    EXPECT_TRUE(reads(selections::vdw, Shape::plate, Repulsion::steric));
    EXPECT_TRUE(reads(selections::double_layer, Shape::cylinder, Repulsion::both));
    EXPECT_FALSE(reads(selections::double_layer, Shape::sphere, Repulsion::steric));
    EXPECT_FALSE(reads(selections::electrolyte, Shape::sphere, Repulsion::steric));
    EXPECT_TRUE(reads(selections::hydrodynamics, Shape::sphere, Repulsion::steric));
    EXPECT_FALSE(reads(selections::hydrodynamics, Shape::sphere_plate, Repulsion::both));

    EXPECT_TRUE(offers(selections::vdw, Shape::plate, static_cast<int>(VanDerWaals::hamaker)));
    EXPECT_FALSE(offers(selections::vdw, Shape::plate, static_cast<int>(VanDerWaals::retarded)));
    EXPECT_FALSE(offers(selections::double_layer, Shape::cylinder,
                        static_cast<int>(DoubleLayer::bell)));
    EXPECT_TRUE(offers(selections::electrolyte, Shape::cylinder,
                       static_cast<int>(Electrolyte::salt)));
    EXPECT_FALSE(offers(selections::vdw, Shape::sphere, 7));  // no such choice
}

// The plate rule follows the fields' table: radius2 takes radius1, and only a plate pair
// lacks it.
TEST(ParameterSet, a_plate_pair_lacks_the_fields_that_take_another)
{
    for (const FieldSpec* field : fields::all) {
        EXPECT_EQ(plate_pair_lacks(*field, Shape::plate), field == &fields::radius2)
            << field->name;
        EXPECT_FALSE(plate_pair_lacks(*field, Shape::sphere_plate)) << field->name;
    }
    ParameterSet sphere;
    read_field(sphere, fields::radius1, "5");
    keep_plate_rule(sphere);
    EXPECT_EQ(sphere.radius2, Number{Whole{10}});
    sphere.shape = Shape::plate;
    keep_plate_rule(sphere);
    EXPECT_EQ(sphere.radius2, Number{5.0});
}

}  // namespace
}  // namespace veltrane::model
