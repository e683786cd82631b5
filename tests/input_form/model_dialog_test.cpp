// The "Model…" dialog of the parameter stage, driven by clicks and typing.

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "hamaker_from_materials.h"
#include "model_dialog.h"
#include "value_text.h"

namespace veltrane::testing {
namespace {

class ModelDialogTest : public InputFormTest {
protected:
    // Opens the dialog from the parameter stage of `shape` and `interaction`.
    QDialog* open_dialog(int shape, int interaction = 1)
    {
        reach_parameter_stage(shape, interaction);
        click(window(), "model_button");
        QDialog* dialog = window()->findChild<QDialog*>(QStringLiteral("model_dialog"));
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog != nullptr && dialog->isVisible());
        return dialog;
    }

    static QRadioButton* radio(QDialog* dialog, const char* name)
    {
        return newest<QRadioButton>(dialog, name);
    }

    bool dialog_open() const
    {
        const QDialog* dialog = window()->findChild<QDialog*>(QStringLiteral("model_dialog"));
        return dialog != nullptr && dialog->isVisible();
    }
};

TEST_F(ModelDialogTest, ok_stores_the_choices_and_fields_and_run_computes_them)
{
    QDialog* dialog = open_dialog(1);
    ASSERT_NE(dialog, nullptr);
    // Today's forms are the start.
    EXPECT_TRUE(radio(dialog, "vdw_derjaguin")->isChecked());
    EXPECT_TRUE(radio(dialog, "double_layer_superposition")->isChecked());
    EXPECT_EQ(text_of(dialog, "wavelength_in"), "100");
    EXPECT_EQ(text_of(dialog, "zeta2_in"), "50");  // following zeta

    click(dialog, "vdw_retarded");
    type_into(dialog, "wavelength_in", "50");
    click(dialog, "electrolyte_salt");
    click(dialog, "constants_codata2018");
    click(dialog, "model_ok_button");
    EXPECT_FALSE(dialog_open());
    EXPECT_EQ(parameters.vdw, VanDerWaals::retarded);
    EXPECT_EQ(as_real(parameters.wavelength), 50.0);
    EXPECT_EQ(parameters.electrolyte, Electrolyte::salt);
    EXPECT_EQ(parameters.constant_set, ConstantSet::codata2018);
    EXPECT_TRUE(parameters.zeta2_follows);  // left as shown
    EXPECT_TRUE(box.calls.empty());

    click(window(), "run_button");
    EXPECT_TRUE(box.calls.empty());
    EXPECT_TRUE(window_destroyed());
}

// The acid-base term: its choice and fields under the model's captions, the fields read only
// while the term is on; a refused one names itself; OK stores the term and RUN computes it.
TEST_F(ModelDialogTest, the_acid_base_term_is_switched_on_with_its_fields)
{
    QDialog* dialog = open_dialog(1);
    ASSERT_NE(dialog, nullptr);
    const auto* box_of_term = newest<QGroupBox>(dialog, "acid_base_box");
    ASSERT_NE(box_of_term, nullptr);
    EXPECT_EQ(box_of_term->title(), "Acid-Base Interaction");
    EXPECT_TRUE(box_of_term->isEnabled());
    EXPECT_EQ(radio(dialog, "acid_base_none")->text(), "None");
    EXPECT_EQ(radio(dialog, "acid_base_van_oss")->text(), "van Oss");
    EXPECT_EQ(newest<QLabel>(dialog, "acid_base_van_oss_note")->text(),
              QString::fromUtf8("a column \u201CAcidBase\u201D of its own, added to the total"));
    QStringList captions;
    for (const QLabel* label : box_of_term->findChildren<QLabel*>()) {
        captions.append(label->text());
    }
    EXPECT_TRUE(captions.contains("Acid-Base Energy =")) << captions.join("|").toStdString();
    EXPECT_TRUE(captions.contains("Acid-Base Length =")) << captions.join("|").toStdString();
    EXPECT_TRUE(captions.contains(QString::fromUtf8("( mJ/m\u00B2 )")));
    // Off at the start, its fields showing their starting values, greyed.
    EXPECT_TRUE(radio(dialog, "acid_base_none")->isChecked());
    EXPECT_EQ(text_of(dialog, "acid_base_energy_in"), "-20");
    EXPECT_EQ(text_of(dialog, "acid_base_length_in"), "0.6");
    EXPECT_FALSE(newest<QLineEdit>(dialog, "acid_base_energy_in")->isEnabled());

    click(dialog, "acid_base_van_oss");
    EXPECT_TRUE(newest<QLineEdit>(dialog, "acid_base_energy_in")->isEnabled());
    EXPECT_TRUE(newest<QLineEdit>(dialog, "acid_base_length_in")->isEnabled());
    type_into(dialog, "acid_base_energy_in", "-35");
    type_into(dialog, "acid_base_length_in", "0");
    click(dialog, "model_ok_button");
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].message, input_form::out_of_range);
    EXPECT_EQ(box.calls[0].reasons.at(0), "Acid-Base Length must be greater than 0");
    EXPECT_EQ(parameters.acid_base, AcidBase::none);  // nothing stored

    type_into(dialog, "acid_base_length_in", "1");
    click(dialog, "model_ok_button");
    EXPECT_FALSE(dialog_open());
    EXPECT_EQ(parameters.acid_base, AcidBase::van_oss);
    EXPECT_EQ(as_real(parameters.acid_base_energy), -35.0);
    EXPECT_EQ(as_real(parameters.acid_base_length), 1.0);

    // Switched off again, a field's text is not read: the values stay as stored.
    click(window(), "model_button");
    dialog = window()->findChildren<QDialog*>(QStringLiteral("model_dialog")).last();
    EXPECT_TRUE(radio(dialog, "acid_base_van_oss")->isChecked());
    EXPECT_EQ(text_of(dialog, "acid_base_energy_in"), "-35.0");  // as stored
    type_into(dialog, "acid_base_length_in", "abc");
    click(dialog, "acid_base_none");
    EXPECT_FALSE(newest<QLineEdit>(dialog, "acid_base_length_in")->isEnabled());
    click(dialog, "model_ok_button");
    EXPECT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(parameters.acid_base, AcidBase::none);
    EXPECT_EQ(as_real(parameters.acid_base_length), 1.0);

    click(window(), "model_button");
    dialog = window()->findChildren<QDialog*>(QStringLiteral("model_dialog")).last();
    click(dialog, "acid_base_van_oss");
    click(dialog, "model_ok_button");
    click(window(), "run_button");
    EXPECT_EQ(box.calls.size(), 1u);
    EXPECT_TRUE(window_destroyed());
}

// The nonlinear forms are choices of the double layer; the regulation is read only where the
// form regulates.
TEST_F(ModelDialogTest, the_regulation_is_read_with_the_regulated_double_layer)
{
    QDialog* dialog = open_dialog(1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(radio(dialog, "double_layer_nonlinear_potential")->text(), "Nonlinear potential");
    EXPECT_EQ(text_of(dialog, "regulation_in"), "0.5");
    EXPECT_FALSE(newest<QLineEdit>(dialog, "regulation_in")->isEnabled());
    click(dialog, "double_layer_nonlinear_regulated");
    EXPECT_TRUE(newest<QLineEdit>(dialog, "regulation_in")->isEnabled());
    type_into(dialog, "regulation_in", "1.5");
    click(dialog, "model_ok_button");
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].reasons.at(0), "Regulation must be from 0 to 1");
    type_into(dialog, "regulation_in", "0.25");
    click(dialog, "model_ok_button");
    EXPECT_FALSE(dialog_open());
    EXPECT_EQ(parameters.double_layer, DoubleLayer::nonlinear_regulated);
    EXPECT_EQ(as_real(parameters.regulation), 0.25);

    // Another form leaves the regulation's text unread.
    click(window(), "model_button");
    dialog = window()->findChildren<QDialog*>(QStringLiteral("model_dialog")).last();
    click(dialog, "double_layer_nonlinear_charge");
    EXPECT_FALSE(newest<QLineEdit>(dialog, "regulation_in")->isEnabled());
    type_into(dialog, "regulation_in", "abc");
    click(dialog, "model_ok_button");
    EXPECT_FALSE(dialog_open());
    EXPECT_EQ(parameters.double_layer, DoubleLayer::nonlinear_charge);
    EXPECT_EQ(as_real(parameters.regulation), 0.25);
}

TEST_F(ModelDialogTest, a_second_potential_entered_stops_following_zeta_and_cancel_stores_nothing)
{
    QDialog* dialog = open_dialog(1);
    ASSERT_NE(dialog, nullptr);
    click(dialog, "double_layer_constant_potential");
    type_into(dialog, "zeta2_in", "-30");
    click(dialog, "model_cancel_button");
    EXPECT_EQ(parameters.double_layer, DoubleLayer::superposition);
    EXPECT_TRUE(parameters.zeta2_follows);

    click(window(), "model_button");
    dialog = window()->findChildren<QDialog*>(QStringLiteral("model_dialog")).last();
    click(dialog, "double_layer_constant_potential");
    type_into(dialog, "zeta2_in", "-30");
    click(dialog, "model_ok_button");
    EXPECT_EQ(parameters.double_layer, DoubleLayer::constant_potential);
    EXPECT_FALSE(parameters.zeta2_follows);
    EXPECT_EQ(std::get<Whole>(second_zeta(parameters)), -30);
}

// The viscosity and the particles' concentration of the rates of coagulation stand with the
// stability ratio; the concentration is empty while it is not given, and emptied is not given
// again; a refused one names itself and stores nothing.
TEST_F(ModelDialogTest, the_rates_fields_stand_with_the_stability_ratio_and_may_be_left_empty)
{
    QDialog* dialog = open_dialog(1);
    ASSERT_NE(dialog, nullptr);
    QGroupBox* ratio_box = newest<QGroupBox>(dialog, "hydrodynamics_box");
    ASSERT_NE(ratio_box, nullptr);
    EXPECT_NE(ratio_box->findChild<QLineEdit*>(QStringLiteral("viscosity_in")), nullptr);
    EXPECT_NE(ratio_box->findChild<QLineEdit*>(QStringLiteral("particle_conc_in")), nullptr);
    EXPECT_EQ(text_of(dialog, "viscosity_in"), "0.89");
    EXPECT_EQ(text_of(dialog, "particle_conc_in"), "");

    type_into(dialog, "particle_conc_in", "-1e10");
    click(dialog, "model_ok_button");
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].message, input_form::out_of_range);
    EXPECT_EQ(box.calls[0].reasons.at(0), "Particle Conc. must be greater than 0");
    EXPECT_FALSE(parameters.particle_conc_given);

    box.calls.clear();
    type_into(dialog, "viscosity_in", "1.002");
    type_into(dialog, "particle_conc_in", "1e10");
    click(dialog, "model_ok_button");
    EXPECT_TRUE(box.calls.empty());
    EXPECT_FALSE(dialog_open());
    EXPECT_EQ(as_real(parameters.viscosity), 1.002);
    EXPECT_TRUE(parameters.particle_conc_given);
    EXPECT_EQ(as_real(parameters.particle_conc), 1e10);

    click(window(), "model_button");
    dialog = window()->findChildren<QDialog*>(QStringLiteral("model_dialog")).last();
    EXPECT_EQ(text_of(dialog, "particle_conc_in"), "10000000000.0");
    type_into(dialog, "particle_conc_in", "");
    click(dialog, "model_ok_button");
    EXPECT_FALSE(parameters.particle_conc_given);
    EXPECT_EQ(as_real(parameters.viscosity), 1.002);
}

TEST_F(ModelDialogTest, a_refused_field_names_itself_and_keeps_the_dialog_and_the_set)
{
    QDialog* dialog = open_dialog(1);
    ASSERT_NE(dialog, nullptr);
    click(dialog, "vdw_hamaker");
    const struct {
        const char* entry;
        const char* text;
        const char* message;
        const char* reason;
    } cases[] = {
        {"wavelength_in", "0", input_form::out_of_range, "Wavelength must be greater than 0"},
        {"wavelength_in", "abc", input_form::not_a_number, "Wavelength: "},
        {"zeta2_in", "12,5", input_form::not_a_number, "\u03B6-Potential 2: "},
    };
    for (const auto& c : cases) {
        box.calls.clear();
        type_into(dialog, "wavelength_in", "100");
        type_into(dialog, c.entry, c.text);
        click(dialog, "model_ok_button");
        ASSERT_EQ(box.calls.size(), 1u) << c.entry << " " << c.text;
        EXPECT_EQ(box.calls[0].message, c.message);
        EXPECT_TRUE(box.calls[0].reasons.at(0).starts_with(c.reason)) << box.calls[0].reasons[0];
        EXPECT_TRUE(dialog_open());
        EXPECT_EQ(parameters.vdw, VanDerWaals::derjaguin);  // nothing stored
        EXPECT_EQ(as_real(parameters.wavelength), 100.0);
    }
}

// A choice the shape has no form of cannot be chosen; the double layer and electrolyte are
// out of reach for a steric pass; Reset shows the start again.
TEST_F(ModelDialogTest, choices_follow_the_case_and_reset_returns_to_the_start)
{
    QDialog* dialog = open_dialog(2, 2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(radio(dialog, "vdw_retarded")->isEnabled());
    EXPECT_FALSE(radio(dialog, "vdw_hamaker")->isEnabled());
    EXPECT_TRUE(radio(dialog, "vdw_derjaguin")->isEnabled());
    EXPECT_FALSE(newest<QLineEdit>(dialog, "zeta2_in")->isEnabled());
    EXPECT_FALSE(radio(dialog, "electrolyte_salt")->isEnabled());
    // Every shape and repulsion has a form of the acid-base term.
    EXPECT_TRUE(radio(dialog, "acid_base_van_oss")->isEnabled());

    click(dialog, "constants_codata2018");
    click(dialog, "acid_base_van_oss");
    type_into(dialog, "acid_base_energy_in", "10");
    click(dialog, "reset_button");
    EXPECT_TRUE(radio(dialog, "constants_classic")->isChecked());
    EXPECT_TRUE(radio(dialog, "acid_base_none")->isChecked());
    EXPECT_EQ(text_of(dialog, "acid_base_energy_in"), "-20");
    EXPECT_FALSE(newest<QLineEdit>(dialog, "acid_base_energy_in")->isEnabled());
    click(dialog, "model_ok_button");
    EXPECT_EQ(parameters.constant_set, ConstantSet::classic);
    EXPECT_EQ(parameters.acid_base, AcidBase::none);
}

// A choice the shape lacks looks disabled and says why, beside it and on hover.
TEST_F(ModelDialogTest, choices_a_shape_lacks_look_disabled_and_say_why)
{
    QDialog* dialog = open_dialog(2);
    ASSERT_NE(dialog, nullptr);
    QRadioButton* lacking = radio(dialog, "vdw_hamaker");
    QRadioButton* offered = radio(dialog, "vdw_derjaguin");
    ASSERT_FALSE(lacking->isEnabled());
    EXPECT_NE(lacking->palette().color(QPalette::Disabled, QPalette::WindowText),
              offered->palette().color(QPalette::Active, QPalette::WindowText));
    EXPECT_EQ(lacking->toolTip(), "No form for two cylinders");
    EXPECT_TRUE(offered->toolTip().isEmpty());
    const auto* note = newest<QLabel>(dialog, "vdw_hamaker_note");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().endsWith("no form for two cylinders")) << note->text().toStdString();
    click(dialog, "vdw_hamaker");  // a click on it does nothing
    EXPECT_TRUE(offered->isChecked());
}

// Hamaker's attraction chosen for spheres goes back to the start when the shape becomes
// cylinders, and the parameter stage says so beside "Model…"; RUN then runs.
TEST_F(ModelDialogTest, a_change_of_shape_returns_a_choice_it_lacks_to_the_start)
{
    QDialog* dialog = open_dialog(1);
    ASSERT_NE(dialog, nullptr);
    click(dialog, "vdw_hamaker");
    click(dialog, "double_layer_bell");
    click(dialog, "model_ok_button");
    ASSERT_EQ(parameters.vdw, VanDerWaals::hamaker);

    choose_particle(2);
    EXPECT_EQ(parameters.vdw, VanDerWaals::derjaguin);
    EXPECT_EQ(parameters.double_layer, DoubleLayer::superposition);
    confirm_geometry();
    const auto* note = newest<QLabel>(window(), "model_note_out");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(),
              "Van der Waals Attraction: Hamaker has no form for two cylinders; back to "
              "Derjaguin\nElectrical Double Layer: Bell has no form for two cylinders; back to "
              "Superposition");
    // Choosing anew in the dialog takes the note away.
    click(window(), "model_button");
    click(window()->findChildren<QDialog*>(QStringLiteral("model_dialog")).last(),
          "model_ok_button");
    EXPECT_TRUE(newest<QLabel>(window(), "model_note_out")->text().isEmpty());
    click(window(), "run_button");
    EXPECT_TRUE(box.calls.empty());
    EXPECT_TRUE(window_destroyed());
}

// A choice the shape lacks that reaches OK or RUN all the same (from a case file) is refused in
// the dialog's words.
TEST_F(ModelDialogTest, ok_and_run_refuse_a_choice_the_shape_lacks_in_the_dialogs_words)
{
    reach_parameter_stage(2, 1);
    parameters.vdw = VanDerWaals::hamaker;
    const std::vector<std::string> reasons{
        "Van der Waals Attraction: Hamaker has no form for two cylinders"};
    click(window(), "model_button");
    QDialog* dialog = window()->findChildren<QDialog*>(QStringLiteral("model_dialog")).last();
    click(dialog, "model_ok_button");
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].message, input_form::not_for_this_shape);
    EXPECT_EQ(box.calls[0].reasons, reasons);
    EXPECT_TRUE(dialog_open());
    click(dialog, "model_cancel_button");

    click(window(), "run_button");
    ASSERT_EQ(box.calls.size(), 2u);
    EXPECT_EQ(box.calls[1].message, input_form::not_for_this_shape);
    EXPECT_EQ(box.calls[1].reasons, reasons);
    EXPECT_FALSE(window_destroyed());
}

// The materials: a list each, from the selections' tables; chosen, the Hamaker entry shows the
// constant they give and takes no typing, the water's dielectric constant follows the
// temperature while it is left as shown, and RUN computes both; None gives the entry back.
TEST_F(ModelDialogTest, materials_give_a_read_only_hamaker_constant_and_the_waters_dielectric)
{
    QDialog* dialog = open_dialog(1);
    ASSERT_NE(dialog, nullptr);
    const auto choose = [&](const char* list_name, std::string_view material) {
        auto* list = newest<QComboBox>(dialog, list_name);
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(list->findData(material_code(material)));
        ASSERT_GE(list->currentIndex(), 0);
    };
    auto* first = newest<QComboBox>(dialog, "material1_list");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->count(), static_cast<int>(materials.size()) + 1);
    EXPECT_EQ(first->currentText(), "None");
    EXPECT_EQ(newest<QComboBox>(dialog, "material2_list")->currentText(), "Same as material 1");

    // A material without a medium names no constant: the dialog says so and stays open.
    choose("material1_list", "polystyrene");
    click(dialog, "model_ok_button");
    ASSERT_EQ(box.calls.size(), 1U);
    EXPECT_EQ(box.calls[0].message, "Materials Incomplete");
    EXPECT_EQ(box.calls[0].reasons,
              std::vector<std::string>{"material1=polystyrene needs the medium between the "
                                       "particles: medium=water, for one"});
    EXPECT_TRUE(dialog_open());
    box.calls.clear();

    choose("medium_list", "water");
    click(dialog, "model_ok_button");
    EXPECT_FALSE(dialog_open());
    EXPECT_TRUE(box.calls.empty());
    auto* Hamaker = newest<QLineEdit>(window(), "Hamaker_in");
    ASSERT_NE(Hamaker, nullptr);
    EXPECT_TRUE(Hamaker->isReadOnly());
    // To four figures, as the entries have room for them.
    const std::string shown_Hamaker = figures_text(as_real(hamaker_of(parameters)), 4);
    EXPECT_EQ(Hamaker->text().toStdString(), shown_Hamaker);
    EXPECT_EQ(shown_Hamaker, "1.355");
    EXPECT_EQ(text_of(window(), "dielectric_in").toStdString(), "78.30");
    QTest::keyClicks(Hamaker, "9");  // read-only: typing changes nothing
    EXPECT_EQ(Hamaker->text().toStdString(), shown_Hamaker);

    // A warmer pass: the constant and the water's dielectric constant follow it.
    type_into(window(), "temperature_c_in", "40");
    click(window(), "run_button");
    EXPECT_TRUE(box.calls.empty());
    EXPECT_TRUE(window_destroyed());
    EXPECT_EQ(parameters.material1, MaterialCode{material_code("polystyrene")});
    EXPECT_FALSE(parameters.dielectric_given);
    EXPECT_EQ(parameters.Hamaker, Number{Whole{5}});  // the entered one, kept for None
    EXPECT_EQ(as_real(dielectric_of(parameters)), water_dielectric(40));
}

TEST_F(ModelDialogTest, materials_back_to_none_give_the_hamaker_entry_back)
{
    QDialog* dialog = open_dialog(1);
    ASSERT_NE(dialog, nullptr);
    auto* first = newest<QComboBox>(dialog, "material1_list");
    first->setCurrentIndex(first->findData(material_code("mica")));
    auto* medium = newest<QComboBox>(dialog, "medium_list");
    medium->setCurrentIndex(medium->findData(material_code("hexadecane")));
    click(dialog, "model_ok_button");
    EXPECT_TRUE(newest<QLineEdit>(window(), "Hamaker_in")->isReadOnly());
    // Hexadecane is no water: the dielectric constant stays the entered one.
    EXPECT_EQ(text_of(window(), "dielectric_in"), "80");

    click(window(), "model_button");
    dialog = newest<QDialog>(window(), "model_dialog");
    ASSERT_NE(dialog, nullptr);
    first = newest<QComboBox>(dialog, "material1_list");
    first->setCurrentIndex(first->findData(1));
    medium = newest<QComboBox>(dialog, "medium_list");
    medium->setCurrentIndex(medium->findData(1));
    click(dialog, "model_ok_button");
    auto* Hamaker = newest<QLineEdit>(window(), "Hamaker_in");
    EXPECT_FALSE(Hamaker->isReadOnly());
    EXPECT_EQ(Hamaker->text(), "5");
    type_into(Hamaker, "7");
    click(window(), "run_button");
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(as_real(parameters.Hamaker), 7.0);
}

}  // namespace
}  // namespace veltrane::testing
