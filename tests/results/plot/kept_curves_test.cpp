// Curves kept with "Keep": labelled by what differs from the pass shown, converted to its unit,
// at most eight, drawn under the pass's curves and in the saved figure, dropped with "Clear".

#include "case_file.h"
#include "graph_window_fixture.h"
#include "energy_plot.h"
#include "figure_writer.h"
#include "kept_curves.h"

namespace veltrane::testing {
namespace {

TEST(KeptLabel, names_what_differs_from_the_pass_shown)
{
    const ParameterSet shown = confirmed_case(1, 1, 1);
    struct Case {
        const char* what;
        std::function<void(ParameterSet&)> change;
        const char* label;
    };
    const Case cases[] = {
        {"nothing", [](ParameterSet&) {}, "same inputs"},
        {"whole and real alike", [](ParameterSet& p) { p.radius1 = Whole{10}; }, "same inputs"},
        {"concentration", [](ParameterSet& p) { read_field(p, fields::ion_conc, "0.05"); },
         "Electrolyte Conc. = 0.05 M"},
        {"two numbers",
         [](ParameterSet& p) {
             read_field(p, fields::zeta, "30");
             read_field(p, fields::Hamaker, "3");
         },
         "Hamaker Const. = 3.0 \u00D7 1e-13 erg, \u03B6-Potential = 30 mV"},
        {"a shape", [](ParameterSet& p) { set_shape(p, 2); read_field(p, fields::length, "100"); },
         "cylinder"},
        {"a number of the other repulsion", [](ParameterSet& p) {
             read_field(p, fields::adl_thickness, "3");
         }, "same inputs"},
        {"the repulsion", [](ParameterSet& p) { set_repulsion(p, 2); }, "steric"},
        {"the unit", [](ParameterSet& p) { set_unit(p, 2); }, "same inputs (from kT)"},
        {"choices of formula",
         [](ParameterSet& p) {
             p.vdw = VanDerWaals::hamaker;
             p.double_layer = DoubleLayer::bell;
         },
         "van der Waals form: Hamaker, double-layer form: Bell"},
        {"a term switched on", [](ParameterSet& p) { p.acid_base = AcidBase::van_oss; },
         "acid-base term: van Oss"},
        {"a field of a term that is off", [](ParameterSet& p) {
             read_field(p, fields::acid_base_energy, "-35");
         }, "same inputs"},
        {"more than three",
         [](ParameterSet& p) {
             read_field(p, fields::radius1, "20");
             read_field(p, fields::radius2, "30");
             read_field(p, fields::Hamaker, "3");
             read_field(p, fields::ion_conc, "0.1");
             read_field(p, fields::zeta, "20");
         },
         "Radius-1 = 20.0 nm, Radius-2 = 30.0 nm, Hamaker Const. = 3.0 \u00D7 1e-13 erg +2 more"},
    };
    for (const Case& c : cases) {
        ParameterSet kept = shown;
        c.change(kept);
        EXPECT_EQ(results::kept_label(kept, shown).toStdString(), c.label) << c.what;
        // Only a pass that differs in nothing is the same pass, whatever the label says.
        EXPECT_EQ(results::same_inputs(kept, shown),
                  std::string(c.what) == "nothing" || std::string(c.what) == "whole and real alike" ||
                      std::string(c.what) == "a number of the other repulsion" ||
                      std::string(c.what) == "a field of a term that is off")
            << c.what;
    }
}

bool keep(results::KeptCurves& kept, const ParameterSet& p, const EnergyTable& data)
{
    return kept.keep(p, characterise(p, data), data.column(separation), data.column(total));
}

// Two passes with the acid-base term on differ in its fields, and a set of them is a family
// of the one field that differs; with the term on in one pass only, its selection differs.
TEST(KeptLabel, a_terms_selection_and_fields_set_passes_apart)
{
    ParameterSet shown = confirmed_case(1, 1, 1);
    shown.acid_base = AcidBase::van_oss;
    ParameterSet kept = shown;
    read_field(kept, fields::acid_base_energy, "-35");
    EXPECT_FALSE(results::same_inputs(kept, shown));
    EXPECT_EQ(results::kept_label(kept, shown).toStdString(), "Acid-Base Energy = -35.0 mJ/m\u00B2");
    ParameterSet longer = shown;
    read_field(longer, fields::acid_base_length, "1.5");
    EXPECT_EQ(results::kept_label(longer, shown).toStdString(), "Acid-Base Length = 1.5 nm");

    ParameterSet other = kept;
    read_field(other, fields::acid_base_energy, "-50");
    const std::vector<results::KeptCurve> family{
        {kept, 1.0, {}, {}, std::nullopt, std::nullopt},
        {other, 1.0, {}, {}, std::nullopt, std::nullopt}};
    EXPECT_EQ(results::family_field(family, shown), &fields::acid_base_energy);

    ParameterSet off = kept;
    off.acid_base = AcidBase::none;
    EXPECT_FALSE(results::same_inputs(off, shown));
    EXPECT_EQ(results::kept_label(off, shown).toStdString(), "acid-base term: None");
    EXPECT_EQ(results::kept_label(shown, off).toStdString(), "acid-base term: van Oss");
    const std::vector<results::KeptCurve> mixed{{off, 1.0, {}, {}, std::nullopt, std::nullopt}};
    EXPECT_EQ(results::family_field(mixed, shown), nullptr);

    results::KeptCurves store;
    EXPECT_TRUE(keep(store, shown, compute_energy_table(shown)));
    EXPECT_TRUE(store.holds(shown));
    EXPECT_FALSE(store.holds(kept));
    EXPECT_FALSE(store.holds(off));
}

// Energies in kT are in units of kT at the kept pass's own temperature.
TEST(KeptCurves, convert_through_the_kT_of_their_own_pass_and_keep_at_most_eight)
{
    ParameterSet erg = confirmed_case(1, 1, 1);
    read_field(erg, fields::temperature_c, "80");
    const EnergyTable in_erg = compute_energy_table(erg);
    ParameterSet kT = erg;
    set_unit(kT, 2);
    const EnergyTable in_kT = compute_energy_table(kT);

    results::KeptCurves kept;
    ASSERT_TRUE(keep(kept, erg, in_erg));
    EXPECT_FALSE(keep(kept, erg, in_erg));  // kept already
    const std::vector<double> converted = results::kept_total_in(kept.curves()[0], Unit::kT);
    for (std::size_t r = 0; r < in_kT.rows(); r += 37) {
        EXPECT_NEAR(converted[r], in_kT.at(r, total), 1e-12 * std::abs(in_kT.at(r, total))) << r;
    }
    EXPECT_EQ(results::kept_total_in(kept.curves()[0], Unit::erg)[5], in_erg.at(5, total));

    for (int zeta = 1; !kept.full(); ++zeta) {
        ParameterSet p = erg;
        read_field(p, fields::zeta, std::to_string(zeta));
        ASSERT_TRUE(keep(kept, p, in_erg));
    }
    EXPECT_EQ(kept.curves().size(), 8u);
    EXPECT_FALSE(keep(kept, kT, in_kT));
    kept.clear();
    EXPECT_TRUE(kept.empty());
}

class KeepTest : public GraphWindowFixture {
protected:
    static std::vector<std::string> names_in(const QCPLegend* legend)
    {
        std::vector<std::string> names;
        for (int i = 0; legend != nullptr && i < legend->itemCount(); ++i) {
            // A grid of entries in columns may end in an empty cell.
            if (auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(i))) {
                names.push_back(item->plottable()->name().toStdString());
            }
        }
        return names;
    }
    // The legend of the pass's curves, in the axes.
    std::vector<std::string> legend() const { return names_in(plot().legend); }
    // The kept curves' own legend, below the axes.
    QCPLegend* kept_legend() const
    {
        return plot().plotLayout()->rowCount() > 1
                   ? qobject_cast<QCPLegend*>(plot().plotLayout()->element(1, 0))
                   : nullptr;
    }
};

TEST_F(KeepTest, keep_draws_the_total_under_the_curves_and_into_the_figure_until_clear)
{
    read_field(parameters, fields::ion_conc, "0.05");
    open();
    const QByteArray plain = saved("plain.png");
    EXPECT_FALSE(find<QPushButton>("clear_button")->isEnabled());
    click("keep_button");
    // Kept once: Keep has nothing more to do for this pass.
    EXPECT_FALSE(find<QPushButton>("keep_button")->isEnabled());
    ASSERT_EQ(kept->curves().size(), 1u);

    // The next pass, as ReTry and RUN would open it, with another concentration.
    read_field(parameters, fields::ion_conc, "0.01");
    open();
    // The pass's legend stays as it is; the kept curve has a legend of its own below the
    // axes, named by the one value that differs, beside the pass's own value.
    EXPECT_EQ(legend(), (std::vector<std::string>{"vdW", "Electrostatic", "Total"}));
    ASSERT_NE(kept_legend(), nullptr);
    EXPECT_EQ(names_in(kept_legend()),
              (std::vector<std::string>{"Electrolyte Conc. = 0.01 M (shown)", "Electrolyte Conc. = 0.05 M"}));
    plot().replot();
    EXPECT_GE(kept_legend()->outerRect().top(), plot().axisRect()->outerRect().bottom());
    ASSERT_EQ(plot().graphCount(), 5);
    QCPGraph* kept_graph = plot().graph(4);
    EXPECT_TRUE(plot().graph(3)->data()->isEmpty());  // the entry of the pass's own value
    // Under the pass's curves, in a colour of its own.
    EXPECT_LT(kept_graph->layer()->index(), plot().graph(2)->layer()->index());
    EXPECT_EQ(kept_graph->pen().color(), results::kept_colour(0, 1));
    const auto& points = *kept_graph->data();
    ASSERT_EQ(std::size_t(points.size()), kept->curves()[0].total.size());
    EXPECT_EQ(points.at(10)->value, kept->curves()[0].total[10]);
    // The full view holds it, and so does the saved figure.
    EXPECT_TRUE(find<QPushButton>("keep_button")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("clear_button")->isEnabled());
    const QByteArray with_kept = saved("kept.png");
    EXPECT_FALSE(with_kept.isEmpty());
    EXPECT_EQ(QImage::fromData(with_kept).convertToFormat(QImage::Format_RGB32),
              results::render_figure(plot()));

    click("clear_button");
    EXPECT_TRUE(kept->empty());
    EXPECT_EQ(plot().graphCount(), 3);
    EXPECT_EQ(legend(), (std::vector<std::string>{"vdW", "Electrostatic", "Total"}));
    EXPECT_EQ(kept_legend(), nullptr);
    EXPECT_FALSE(find<QPushButton>("clear_button")->isEnabled());

    // Back to the plain pass's figure of that concentration.
    QCustomPlot reference;
    reference.resize(results::figure_size);
    results::setup_energy_plot(reference, data, parameters, 20.0);
    reference.replot();
    results::save_figure(reference, folder.filePath("reference.png"),
                         model::case_text(parameters));
    EXPECT_TRUE(saved("cleared.png") == file_bytes(folder.filePath("reference.png")));
    EXPECT_FALSE(saved("cleared.png") == plain);  // another concentration
    EXPECT_FALSE(saved("cleared.png") == with_kept);
}

TEST_F(KeepTest, at_most_eight_are_kept)
{
    for (int zeta = 41; zeta <= 48; ++zeta) {
        read_field(parameters, fields::zeta, std::to_string(zeta));
        open();
        click("keep_button");
    }
    read_field(parameters, fields::zeta, "49");
    open();
    EXPECT_EQ(plot().graphCount(), 3 + 8 + 1);
    EXPECT_EQ(plot().legend->itemCount(), 3);
    // A family of ζ-potentials, sorted by it, in a sequential map from light to dark.
    const std::vector<std::string> family = names_in(kept_legend());
    ASSERT_EQ(family.size(), 9u);
    EXPECT_EQ(family.front(), "\u03B6-Potential = 41 mV");
    EXPECT_EQ(family.back(), "\u03B6-Potential = 49 mV (shown)");
    EXPECT_EQ(plot().graph(3)->pen().color(), results::kept_colour(0, 8));
    EXPECT_GT(results::kept_colour(0, 8).lightness(), results::kept_colour(7, 8).lightness());
    EXPECT_FALSE(find<QPushButton>("keep_button")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("keep_button")->toolTip().isEmpty());
}

}  // namespace
}  // namespace veltrane::testing
