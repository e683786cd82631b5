// The input form's memory of the values entered: what each entry is pre-filled with, from the
// start and from one pass's window to the next.

#include "form_memory.h"

#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "value_text.h"

namespace veltrane::testing {
namespace {

using namespace model;
using input_form::FormMemory;

std::string entry_text(const FormMemory& memory, const FieldSpec& field)
{
    return value_text(memory.twin(field), Place::entry_field);
}

TEST(FormMemory, starts_with_the_starting_values_and_the_sizes_empty)
{
    const FormMemory memory;
    const struct {
        const FieldSpec* field;
        const char* twin;  // entry text
    } cases[] = {
        {&fields::radius1, ""},          {&fields::radius2, ""},
        {&fields::length, ""},           {&fields::Hamaker, "5"},
        {&fields::temperature_c, "25"},  {&fields::ion_conc, "0.01"},
        {&fields::cation_valence, "1"},  {&fields::anion_valence, "1"},
        {&fields::dielectric, "80"},     {&fields::zeta, "50"},
        {&fields::solvent_MW, "72"},     {&fields::dispersant_MW, "10000"},
        {&fields::adl_thickness, "2.5"}, {&fields::adl_conc, "15"},
        {&fields::interaction, "0.4"},   {&fields::min_d, "0.1"},
        {&fields::max_d, "20"},          {&fields::step, "0.1"},
        {&fields::zeta2, "50"},          {&fields::wavelength, "100"},
        {&fields::acid_base_energy, "-20"}, {&fields::acid_base_length, "0.6"},
        {&fields::viscosity, "0.89"},    {&fields::particle_conc, ""},
        {&fields::regulation, "0.5"},
    };
    ASSERT_EQ(std::size(cases), fields::all.size());
    for (const auto& c : cases) {
        EXPECT_EQ(entry_text(memory, *c.field), c.twin) << c.field->name;
    }
}

// Between two windows the record may change outside the form, as an explored value applied
// does: the next window shows it as entered, but a plate pair's radius2, which the plate rule
// set, keeps what was last entered for it.
TEST(FormMemory, the_next_window_takes_in_values_set_outside_but_not_the_plate_rule)
{
    FormMemory memory;
    ParameterSet p;
    memory.catch_up(p);
    read_field(p, fields::radius2, "8");
    memory.entered(p, fields::radius2);
    set_shape(p, Shape::plate);
    read_field(p, fields::radius1, "5");
    memory.entered(p, fields::radius1);
    apply_plate_rule(p);
    memory.leave(p);
    EXPECT_EQ(entry_text(memory, fields::radius2), "8.0");

    // Applied from the graph window: a radius slid to 7 and a potential to 52 mV.
    store(p, fields::radius1, 7.0);
    keep_plate_rule(p);
    store(p, fields::zeta, Whole{52});
    memory.catch_up(p);
    EXPECT_EQ(entry_text(memory, fields::radius1), "7.0");
    EXPECT_EQ(entry_text(memory, fields::zeta), "52");
    EXPECT_EQ(entry_text(memory, fields::radius2), "8.0");
    EXPECT_EQ(entry_text(memory, fields::length), "");  // never entered, never changed

    // A window over the record as the last one left it changes no twin.
    read_field(p, fields::zeta, "-30");
    memory.entered(p, fields::zeta);
    memory.leave(p);
    memory.catch_up(p);
    EXPECT_EQ(entry_text(memory, fields::zeta), "-30");
    EXPECT_EQ(entry_text(memory, fields::radius2), "8.0");

    // A change that == does not see is a change all the same: -0.0 applied over 0.0.
    store(p, fields::interaction, 0.0);
    memory.catch_up(p);
    store(p, fields::interaction, -0.0);
    memory.catch_up(p);
    EXPECT_EQ(entry_text(memory, fields::interaction), "-0.0");
}

}  // namespace
}  // namespace veltrane::testing
