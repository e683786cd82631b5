// "Data…" and "Fit…" of the graph window, driven as a user drives them: measured points drawn
// with their error bars and kept through the passes, bad files refused with the reader's line,
// and a fit in the window that finds the value the data were made with.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "case_file.h"
#include "fit.h"
#include "graph_window_fixture.h"
#include "measured_data.h"

namespace veltrane::testing {
namespace {

class DataFitTest : public GraphWindowFixture {
protected:
    // A data file in the test's folder, chosen in the next open dialog.
    QString data_file(const QString& name, const std::string& text)
    {
        const QString path = folder.filePath(name);
        write_file(path, QByteArray::fromStdString(text));
        prompts->open_answer = path;
        return path;
    }

    template <typename Plottable>
    std::vector<Plottable*> drawn() const
    {
        std::vector<Plottable*> found;
        for (int i = 0; i < plot().plottableCount(); ++i) {
            if (auto* p = qobject_cast<Plottable*>(plot().plottable(i))) {
                found.push_back(p);
            }
        }
        return found;
    }

    QCPLegend* kept_legend() const
    {
        return plot().plotLayout()->rowCount() > 1
                   ? qobject_cast<QCPLegend*>(plot().plotLayout()->element(1, 0))
                   : nullptr;
    }

    std::vector<QString> kept_legend_names() const
    {
        std::vector<QString> names;
        QCPLegend* legend = kept_legend();
        for (int i = 0; legend != nullptr && i < legend->itemCount(); ++i) {
            if (auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(i))) {
                names.push_back(item->plottable()->name());
            }
        }
        return names;
    }

    template <typename Widget>
    Widget* in_dialog(const char* dialog, const char* name) const
    {
        auto* shown = window->findChild<QDialog*>(dialog);
        return shown != nullptr ? shown->findChild<Widget*>(name) : nullptr;
    }

    void click_in(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QApplication::processEvents();
    }
};

constexpr const char* points_csv =
    "d(nm),Total(erg),sigma\n"
    "1,2.0e-12,0.2e-12\n"
    "2,1.5e-12,0.1e-12\n"
    "4,0.5e-12,0.05e-12\n";

TEST_F(DataFitTest, data_are_drawn_with_error_bars_kept_through_passes_saved_and_cleared)
{
    open();
    const QByteArray plain = saved("plain.png");
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_FALSE(find<QPushButton>("fit_data_button")->isEnabled());
    data_file("points.csv", points_csv);
    click("data_button");
    ASSERT_EQ(prompts->open_requests.size(), 1u);
    EXPECT_EQ(prompts->open_requests[0].title, "Data");
    EXPECT_TRUE(prompts->errors.empty());

    const auto check_drawn = [&] {
        const auto points = drawn<QCPCurve>();
        ASSERT_EQ(points.size(), 1u);
        const QCPCurveDataContainer& data = *points[0]->data();
        ASSERT_EQ(data.size(), 3);
        EXPECT_EQ(data.at(1)->key, 2.0);
        EXPECT_EQ(data.at(1)->value, 1.5e-12);
        EXPECT_EQ(points[0]->lineStyle(), QCPCurve::lsNone);
        const auto bars = drawn<QCPErrorBars>();
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(bars[0]->dataPlottable(), points[0]);
        ASSERT_EQ(bars[0]->dataCount(), 3);
        EXPECT_EQ(bars[0]->data()->at(0).errorMinus, 0.2e-12);
        EXPECT_EQ(bars[0]->data()->at(2).errorPlus, 0.05e-12);
        // Over the pass's curves, named by the file in the kept curves' legend.
        ASSERT_EQ(points[0]->layer(), plot().graph(2)->layer());
        const QList<QCPLayerable*> drawn_in_order = points[0]->layer()->children();
        EXPECT_GT(drawn_in_order.indexOf(points[0]), drawn_in_order.indexOf(plot().graph(2)));
        EXPECT_EQ(kept_legend_names(), std::vector<QString>{"points.csv"});
        // The full view holds every point with its bar.
        EXPECT_GE(plot().yAxis->range().upper, 2.2e-12);
        EXPECT_TRUE(find<QPushButton>("fit_data_button")->isEnabled());
        EXPECT_TRUE(find<QPushButton>("clear_button")->isEnabled());
    };
    check_drawn();
    const QByteArray with_data = saved("data.png");
    EXPECT_FALSE(with_data.isEmpty());
    EXPECT_NE(with_data, plain);

    // The next pass, as ReTry and RUN open it: the points are there again.
    read_field(parameters, fields::zeta, "40");
    open();
    check_drawn();
    // The vector figures draw them too: the file's name is in the legend of the SVG.
    EXPECT_TRUE(saved("data.svg").contains("points.csv"));

    click("clear_button");
    EXPECT_TRUE(drawn<QCPCurve>().empty());
    EXPECT_TRUE(drawn<QCPErrorBars>().empty());
    EXPECT_EQ(kept_legend(), nullptr);
    EXPECT_FALSE(find<QPushButton>("fit_data_button")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("clear_button")->isEnabled());
}

TEST_F(DataFitTest, data_in_kT_are_drawn_in_erg_at_the_pass_temperature_without_bars_where_no_sigma)
{
    open();
    data_file("kT.csv", "d(nm),Total(kT)\n1,10\n3,4\n");
    click("data_button");
    EXPECT_TRUE(prompts->errors.empty());
    const auto points = drawn<QCPCurve>();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_DOUBLE_EQ(points[0]->data()->at(0)->value, 10 * found.kT);
    EXPECT_TRUE(drawn<QCPErrorBars>().empty());
}

// A file that cannot be taken leaves the window as it was, with the reason in a box.
TEST_F(DataFitTest, refused_files_give_their_reason_and_change_nothing)
{
    struct Refused {
        const char* text;
        const char* reason;
    };
    const Refused cases[] = {
        {"d(nm),Total(erg)\n1,2e-12\n2,abc\n", "line 3, column 2"},
        {"d(nm),Total(erg)\n1,2e-12\n", "line"},  // fewer rows than a fit needs
        {"ion_conc(M),W\n0.01,100\n0.1,2\n", "veltrane-table --fit"},
        {"d(nm),F/R(mN/m)\n1,2\n2,1\n", "the data are in mN/m and the graph in erg"},
    };
    open();
    data_file("points.csv", points_csv);
    click("data_button");
    ASSERT_EQ(drawn<QCPCurve>().size(), 1u);
    const int plottables = plot().plottableCount();
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.text);
        prompts->errors.clear();
        data_file("bad.csv", c.text);
        {
            CapturedStderr stderr_text;
            click("data_button");
            EXPECT_NE(stderr_text.text().find("veltrane: data: "), std::string::npos);
        }
        ASSERT_EQ(prompts->errors.size(), 1u);
        EXPECT_EQ(prompts->errors[0].first, "Cannot Open");
        EXPECT_TRUE(prompts->errors[0].second.contains(c.reason)) << prompts->errors[0].second.toStdString();
        // The points shown before stay, and so does what Fit… has to fit.
        EXPECT_EQ(plot().plottableCount(), plottables);
        EXPECT_EQ(kept_legend_names(), std::vector<QString>{"points.csv"});
        EXPECT_TRUE(find<QPushButton>("fit_data_button")->isEnabled());
    }
    // A cancelled dialog reads nothing.
    prompts->errors.clear();
    prompts->open_answer.clear();
    click("data_button");
    EXPECT_TRUE(prompts->errors.empty());
    EXPECT_EQ(plot().plottableCount(), plottables);
}

// Noise-free data of the case with ζ = 40 mV, in kT, fitted from the window's ζ of 50 mV (in
// erg): the fit finds 40, draws its curve, and its values become the case and a case file.
TEST_F(DataFitTest, a_fit_in_the_window_recovers_the_value_the_data_were_made_with)
{
    ParameterSet truth = parameters;
    read_field(truth, fields::zeta, "40");
    MeasuredData made;
    made.unit = Unit::kT;
    for (double d = 1.0; d <= 8.0; d += 0.5) {
        made.x.push_back(d);
    }
    made.y = model_values(truth, made);
    std::string text = "d(nm),Total(kT)\n";
    for (std::size_t i = 0; i < made.x.size(); ++i) {
        char row[80];
        std::snprintf(row, sizeof row, "%.17g,%.17g\n", made.x[i], made.y[i]);
        text += row;
    }
    open();
    data_file("synthetic.csv", text);
    click("data_button");
    click("fit_data_button");

    // The fields offered: the case's real numbers, not the grid.
    for (const char* offered : {"vary_zeta", "vary_Hamaker", "vary_ion_conc", "vary_radius1",
                                "vary_radius2", "vary_dielectric", "vary_wavelength"}) {
        EXPECT_NE(in_dialog<QCheckBox>("fit_dialog", offered), nullptr) << offered;
    }
    for (const char* not_offered : {"vary_step", "vary_min_d", "vary_max_d",
                                    "vary_cation_valence", "vary_adl_thickness"}) {
        EXPECT_EQ(in_dialog<QCheckBox>("fit_dialog", not_offered), nullptr) << not_offered;
    }
    auto* ok = in_dialog<QPushButton>("fit_dialog", "fit_ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->isEnabled());  // nothing checked yet
    auto* vary_zeta = in_dialog<QCheckBox>("fit_dialog", "vary_zeta");
    click_in(vary_zeta);
    ASSERT_TRUE(vary_zeta->isChecked());
    // The wavelength changes nothing of this case (its attraction is not retarded).
    click_in(in_dialog<QCheckBox>("fit_dialog", "vary_wavelength"));
    // A bound that is not a number keeps the dialog open, saying so.
    auto* lower = in_dialog<QLineEdit>("fit_dialog", "lower_zeta");
    QTest::keyClicks(lower, "abc");
    click_in(ok);
    ASSERT_NE(window->findChild<QDialog*>("fit_dialog"), nullptr);
    EXPECT_TRUE(in_dialog<QLabel>("fit_dialog", "fit_problem")->text().contains("not a number"));
    lower->setText("10");
    click_in(ok);
    EXPECT_TRUE(prompts->errors.empty()) << prompts->errors[0].second.toStdString();

    auto* table = in_dialog<QTableWidget>("fit_result", "fit_table");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), QString::fromUtf8("ζ-Potential (mV)"));
    EXPECT_NEAR(table->item(0, 1)->text().toDouble(), 40.0, 1e-4);
    EXPECT_NE(table->item(0, 2)->text(), QString::fromUtf8("—"));
    // The field the data cannot see is said to be so, with no error.
    EXPECT_EQ(table->item(1, 2)->text(), QString::fromUtf8("—"));
    EXPECT_FALSE(table->item(1, 3)->text().isEmpty());
    EXPECT_TRUE(in_dialog<QLabel>("fit_result", "fit_summary")->text().contains("per degree of freedom"));

    // The fitted curve, in erg like the pass, runs through the points.
    QCPGraph* fitted = nullptr;
    for (QCPGraph* graph : drawn<QCPGraph>()) {
        if (graph->name() == "fit to synthetic.csv") {
            fitted = graph;
        }
    }
    ASSERT_NE(fitted, nullptr);
    const auto at_2nm = fitted->data()->findBegin(2.0 - 1e-9, false);
    ASSERT_NE(at_2nm, fitted->data()->constEnd());
    EXPECT_NEAR(at_2nm->value / (made.y[2] * found.kT), 1.0, 1e-6);
    EXPECT_EQ(kept_legend_names(), (std::vector<QString>{"fit to synthetic.csv", "synthetic.csv"}));

    // Saved as a case file, the fitted case; used, the case of the window and the next pass.
    prompts->answer = folder.filePath("fitted.json");
    click_in(in_dialog<QPushButton>("fit_result", "save_fit_button"));
    ASSERT_EQ(prompts->requests.size(), 1u);
    EXPECT_EQ(prompts->requests[0].filters, QStringList{"Cases (*.json)"});
    const ParameterSet saved_case = read_case_file(prompts->answer.toStdString());
    EXPECT_EQ(as_real(saved_case.zeta), table->item(0, 1)->text().toDouble());
    EXPECT_NEAR(as_real(saved_case.zeta), 40.0, 1e-6);
    EXPECT_EQ(saved_case.unit, Unit::erg);
    click_in(in_dialog<QPushButton>("fit_result", "use_fit_button"));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_NEAR(as_real(applied[0].zeta), 40.0, 1e-6);
    EXPECT_EQ(applied[0].unit, Unit::erg);
    // To six significant digits, as the table shows it.
    EXPECT_EQ(find<QLabel>("zeta_out")->text(), QString::fromUtf8("ζ-Potential = 40.0 (mV)"));
}

TEST_F(DataFitTest, a_fit_that_cannot_be_made_says_why)
{
    open();
    data_file("points.csv", points_csv);
    click("data_button");
    click("fit_data_button");
    // Both bounds and no value between them.
    click_in(in_dialog<QCheckBox>("fit_dialog", "vary_Hamaker"));
    in_dialog<QLineEdit>("fit_dialog", "lower_Hamaker")->setText("5");
    in_dialog<QLineEdit>("fit_dialog", "upper_Hamaker")->setText("1");
    {
        CapturedStderr stderr_text;
        click_in(in_dialog<QPushButton>("fit_dialog", "fit_ok"));
    }
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_EQ(prompts->errors[0].first, "Cannot Fit");
    EXPECT_TRUE(prompts->errors[0].second.contains("Hamaker"));
    EXPECT_EQ(window->findChild<QDialog*>("fit_result"), nullptr);
}

// Critical concentrations have no place on the graph: "Data…" keeps them for "Fit…" and lists
// them beside the case's; the fit finds the values they were made with and lists the fitted
// case's beside them.
TEST_F(DataFitTest, critical_concentrations_are_listed_beside_the_model_and_fitted)
{
    ParameterSet truth = parameters;
    read_field(truth, fields::zeta, "40");
    read_field(truth, fields::Hamaker, "3");
    MeasuredData made;
    made.kind = MeasuredData::Kind::critical_concentration;
    made.x = {1, 2, 3};
    made.anion_valence = made.x;
    made.y = model_values(truth, made);
    std::string text = "valence,ccc(M)\n";
    for (std::size_t i = 0; i < made.x.size(); ++i) {
        char row[80];
        std::snprintf(row, sizeof row, "%g,%.17g\n", made.x[i], made.y[i]);
        text += row;
    }
    open();
    const int plottables = plot().plottableCount();
    data_file("ccc.csv", text);
    click("data_button");
    EXPECT_TRUE(prompts->errors.empty());
    EXPECT_EQ(plot().plottableCount(), plottables);  // nothing drawn against the separation
    auto* listed = in_dialog<QTableWidget>("ccc_data", "ccc_table");
    ASSERT_NE(listed, nullptr);
    ASSERT_EQ(listed->rowCount(), 3);
    ASSERT_EQ(listed->columnCount(), 3);
    EXPECT_EQ(listed->horizontalHeaderItem(0)->text(), "Valence");
    EXPECT_EQ(listed->horizontalHeaderItem(2)->text(), "Case's ccc (M)");
    EXPECT_EQ(listed->item(2, 0)->text(), "3");
    EXPECT_NEAR(listed->item(0, 1)->text().toDouble() / made.y[0], 1.0, 1e-5);
    // The window's case (50 mV, Hamaker 5) has a ccc of its own for each valence.
    const std::vector<double> own = model_values(parameters, made);
    QStringList case_column;
    for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(listed->item(r, 2)->text().toDouble() / own[std::size_t(r)], 1.0, 1e-5);
        case_column.append(listed->item(r, 2)->text());
    }
    EXPECT_TRUE(in_dialog<QLabel>("ccc_data", "ccc_heading")->text().startsWith("ccc.csv: "));
    click_in(in_dialog<QPushButton>("ccc_data", "close_ccc_button"));
    ASSERT_TRUE(find<QPushButton>("fit_data_button")->isEnabled());

    click("fit_data_button");
    click_in(in_dialog<QCheckBox>("fit_dialog", "vary_zeta"));
    click_in(in_dialog<QCheckBox>("fit_dialog", "vary_Hamaker"));
    click_in(in_dialog<QPushButton>("fit_dialog", "fit_ok"));
    ASSERT_TRUE(prompts->errors.empty()) << prompts->errors[0].second.toStdString();
    auto* table = in_dialog<QTableWidget>("fit_result", "fit_table");
    ASSERT_NE(table, nullptr);
    // The fields in the order of the input form: Hamaker's row first.
    EXPECT_NEAR(table->item(0, 1)->text().toDouble(), 3.0, 1e-5);
    EXPECT_NEAR(table->item(1, 1)->text().toDouble(), 40.0, 1e-4);
    auto* beside = in_dialog<QTableWidget>("fit_result", "ccc_table");
    ASSERT_NE(beside, nullptr);
    ASSERT_EQ(beside->columnCount(), 4);
    for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(beside->item(r, 3)->text().toDouble() / made.y[std::size_t(r)], 1.0, 1e-5);
        EXPECT_EQ(beside->item(r, 2)->text(), case_column[r]);
    }
    // No fitted curve on the graph of the separation.
    for (QCPGraph* graph : drawn<QCPGraph>()) {
        EXPECT_NE(graph->name(), "fit to ccc.csv");
    }
}

}  // namespace
}  // namespace veltrane::testing
