// The energy plot: curves, zero line, axis titles, ranges, the common power of ten of the
// energy axis, the legend, and no reaction to the mouse.

#include <cmath>

#include <QTest>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "compute_energy_table.h"
#include "energy_plot.h"
#include "kept_curves.h"
#include "figure_writer.h"
#include "scaled_ticker.h"
#include "results_support.h"
#include "support/grids.h"

namespace veltrane::testing {
namespace {

using results::tick_scale;

// Sizes in points as they appear on a figure of 100 dots per inch.
double figure_points(const QFont& font, const QCustomPlot& plot)
{
    // A font of P points covers P x dpi / 72 pixels on the widget, and a pixel of a 100 dpi figure
    // is 72 / 100 of a point, so the 72s cancel. At 96 dpi a font set to 12.5 points gives 12.5 x
    // 96 / 100 = 12 on the figure, so tests compare this size and not the raw one.
    return font.pointSizeF() * plot.logicalDpiY() / 100.0;
}

double pen_points(const QPen& pen)
{
    // Pen widths are taken as pixels of the 100 dpi figure, so the screen's resolution plays no
    // part here: 1 point is a width of about 1.389, and 1.5 points about 2.083.
    return pen.widthF() * 72.0 / 100.0;
}

// Gives the first item of that name, or null when there is none or when the item so named is not a
// text. Callers have to check for null before using it.
QCPItemText* text_item(QCustomPlot& plot, const char* name)
{
    for (int i = 0; i < plot.itemCount(); ++i) {
        if (plot.item(i)->objectName() == name) {
            return qobject_cast<QCPItemText*>(plot.item(i));
        }
    }
    return nullptr;
}

class EnergyPlotTest : public ::testing::Test {
protected:
    ParameterSet parameters;
    EnergyTable data;
    QCustomPlot plot;

    // Fills the fixture's members, so a test can compare the plot with the very table it was drawn
    // from. The plot is the same object on each call and nothing is cleared here: a test that
    // builds twice clears the graphs and items itself.
    void build(const ParameterSet& p)
    {
        parameters = p;
        data = compute_energy_table(parameters);
        plot.resize(results::figure_size);
        plot.show();
        results::setup_energy_plot(plot, data, parameters, as_real(parameters.max_d));
        // QCustomPlot works out tick labels and the places of the axes and the legend during a
        // replot, so tests that read them need this done first.
        plot.replot();
    }

    QString power_of_ten()
    {
        QCPItemText* base = text_item(plot, results::power_base_name);
        QCPItemText* exponent = text_item(plot, results::power_exponent_name);
        if (base == nullptr || exponent == nullptr) {
            return "missing";
        }
        return base->text() + "^" + exponent->text();
    }
};

TEST_F(EnergyPlotTest, draws_three_curves_through_every_row_then_the_zero_line)
{
    build(confirmed_case(1, 1, 1));
    struct Curve {
        const char* name;
        QColor colour;
        double width_points;
        int column;
    };
    // The order counts: entry g is compared with graph g, and the drawing order checked further
    // down follows the same sequence.
    const Curve curves[] = {{"vdW", QColor(0, 128, 0), 1.0, van_der_waals},
                            {"Electrostatic", QColor(255, 0, 0), 1.0, first_repulsion},
                            {"Total", QColor(0, 0, 255), 1.5, total}};
    // Stops the test here if the count is wrong, since the loop dereferences plot.graph(g), which
    // is null for an index out of range.
    ASSERT_EQ(plot.graphCount(), 3);
    for (int g = 0; g < 3; ++g) {
        const QCPGraph& graph = *plot.graph(g);
        EXPECT_EQ(graph.name(), curves[g].name);
        EXPECT_EQ(graph.pen().color(), curves[g].colour) << curves[g].name;
        EXPECT_EQ(graph.pen().style(), Qt::SolidLine);
        EXPECT_NEAR(pen_points(graph.pen()), curves[g].width_points, 1e-9) << curves[g].name;
        EXPECT_EQ(graph.scatterStyle().shape(), QCPScatterStyle::ssNone);
        // Equal sizes are what let the next checks use a row number as the index of a point; with
        // points dropped, point r would no longer be row r.
        ASSERT_EQ(graph.data()->size(), int(data.rows()));
        for (std::size_t r : {std::size_t{0}, data.rows() / 2, data.rows() - 1}) {
            EXPECT_EQ(graph.data()->at(int(r))->key, data.at(r, separation));
            EXPECT_EQ(graph.data()->at(int(r))->value, data.at(r, curves[g].column));
        }
    }

    // The zero line: grey, 1 point, at energy 0 across the whole width, drawn after the curves.
    QCPItemStraightLine* zero = nullptr;
    for (int i = 0; i < plot.itemCount(); ++i) {
        if (plot.item(i)->objectName() == results::zero_line_name) {
            zero = qobject_cast<QCPItemStraightLine*>(plot.item(i));
        }
    }
    // Catches both a missing item and one of that name that is no straight line, for which the
    // cast gave null.
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->pen().color(), QColor(128, 128, 128));
    EXPECT_NEAR(pen_points(zero->pen()), 1.0, 1e-9);
    EXPECT_EQ(zero->point1->value(), 0.0);
    EXPECT_EQ(zero->point2->value(), 0.0);
    // The item is an endless line through its two points. Both lie at energy 0, so different keys
    // make it horizontal; with equal keys the points would coincide and give no direction.
    EXPECT_NE(zero->point1->key(), zero->point2->key());
    // Positions in a layer's list of children tell the drawing order within that layer alone, so
    // the zero line and the curves must share one before the indices below mean anything. Later
    // children are painted over earlier ones.
    ASSERT_EQ(zero->layer(), plot.graph(2)->layer());
    const QList<QCPLayerable*> drawn = zero->layer()->children();
    EXPECT_GT(drawn.indexOf(zero), drawn.indexOf(plot.graph(2)));
    EXPECT_GT(drawn.indexOf(plot.graph(2)), drawn.indexOf(plot.graph(1)));
    EXPECT_GT(drawn.indexOf(plot.graph(1)), drawn.indexOf(plot.graph(0)));
}

// Both repulsions: each its own curve under its own name, the steric in dark orange, and the
// legend lists the four.
TEST_F(EnergyPlotTest, both_repulsions_draw_four_curves_with_their_legend)
{
    build(confirmed_case(1, 3, 2));
    // Separation, van der Waals, two repulsions and the total make five columns. The second
    // repulsion takes column 3 and pushes the total to 4, which is why the table below gives these
    // two as plain numbers.
    ASSERT_EQ(data.columns(), 5);
    struct Curve {
        const char* name;
        QColor colour;
        int column;
    };
    const Curve curves[] = {{"vdW", QColor(0, 128, 0), van_der_waals},
                            {"Electrostatic", QColor(255, 0, 0), first_repulsion},
                            {"Steric", QColor(255, 140, 0), 3},
                            {"Total", QColor(0, 0, 255), 4}};
    ASSERT_EQ(plot.graphCount(), 4);
    ASSERT_EQ(plot.legend->itemCount(), 4);
    for (int g = 0; g < 4; ++g) {
        const QCPGraph& graph = *plot.graph(g);
        EXPECT_EQ(graph.name(), curves[g].name);
        EXPECT_EQ(graph.pen().color(), curves[g].colour) << curves[g].name;
        auto* item = qobject_cast<QCPPlottableLegendItem*>(plot.legend->item(g));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->plottable(), plot.graph(g));
        for (std::size_t r : {std::size_t{0}, data.rows() / 2}) {
            // Finds the point by its separation, not by its row number, so the check holds even if
            // the plot was given fewer points than rows. A row that was left out would yield the
            // next point along or the end, and fail on the value or on the check for the end.
            const auto at = graph.data()->findBegin(data.at(r, separation), false);
            ASSERT_NE(at, graph.data()->constEnd());
            EXPECT_EQ(at->value, data.at(r, curves[g].column)) << curves[g].name << " row " << r;
        }
    }
    // The energy axis holds the highest of the four: the total at contact here.
    EXPECT_GT(plot.yAxis->range().upper, data.at(0, 3));
}

TEST_F(EnergyPlotTest, axis_titles_are_12_point_bold_black_times)
{
    build(confirmed_case(1, 1, 2));
    EXPECT_EQ(plot.xAxis->label(), "Surface Separation (nm)");
    EXPECT_EQ(plot.yAxis->label(), "Energy (kT)");
    for (QCPAxis* axis : {plot.xAxis, plot.yAxis}) {
        EXPECT_EQ(axis->labelFont().family(), "Times New Roman");
        EXPECT_TRUE(axis->labelFont().bold());
        // The point size stored in the font depends on the screen's resolution, so it is the size
        // converted to the figure that must be 12.
        EXPECT_NEAR(figure_points(axis->labelFont(), plot), 12.0, 1e-9);
        EXPECT_EQ(axis->labelColor(), QColor(Qt::black));
    }
}

TEST_F(EnergyPlotTest, separation_axis_runs_from_0_to_max_d_whatever_the_grid)
{
    ParameterSet p = confirmed_case(1, 1, 1);
    read_field(p, fields::max_d, "7");
    read_field(p, fields::step, "0.6");  // 11.5 steps round to 12: the last point is 7.3
    build(p);
    EXPECT_EQ(plot.xAxis->range(), QCPRange(0.0, 7.0));
    // Makes sure the case does overshoot. If the last row lay at 7 or before, the range above
    // could not tell an axis that ends at max_d from one that ends at or is stretched to the
    // table's last point.
    EXPECT_GT(data.at(data.rows() - 1, separation), 7.0);
}

TEST_F(EnergyPlotTest, energy_axis_holds_every_curve_and_zero_with_a_margin)
{
    build(confirmed_case(1, 1, 1));
    const QCPRange range = plot.yAxis->range();
    // About -4.17e-12 (vdW at 0.1 nm) to 9.28e-13 (repulsion at 0.1 nm).
    EXPECT_LT(range.lower, -4.1667e-12);
    // The curves span about 5.1e-12, so the margin must be above zero but under a tenth of that,
    // 5.1e-13: the lower end lies between -4.677e-12 and -4.1667e-12, and the upper one between
    // 9.278e-13 and 1.438e-12.
    EXPECT_GT(range.lower, -4.1667e-12 - 0.1 * 5.1e-12);
    EXPECT_GT(range.upper, 9.2778e-13);
    EXPECT_LT(range.upper, 9.2778e-13 + 0.1 * 5.1e-12);
}

TEST_F(EnergyPlotTest, energy_labels_share_one_power_of_ten_shown_once)
{
    struct Case {
        int unit_No;
        const char* power;
        QStringList some_labels;
    };
    // Labels carry the true minus sign U+2212, not the ASCII hyphen, so an expected "-4" typed
    // with a hyphen would not match.
    const QString minus = QString(QChar(0x2212));
    const Case cases[] = {
        {1, "\u00D710^\u221212", {minus + "4", "0", "1"}},
        {2, "\u00D710^2", {minus + "1.0", "0.0", "0.2"}},
    };
    for (const Case& c : cases) {
        // Both rounds draw in the fixture's one plot. Since text_item stops at the first match, a
        // power label left from the erg round would be read in place of the kT one, and old graphs
        // would stay beside the new.
        plot.clearGraphs();
        plot.clearItems();
        build(confirmed_case(1, 1, c.unit_No));
        EXPECT_EQ(power_of_ten(), QString::fromUtf8(c.power)) << c.unit_No;
        const QVector<QString> labels = plot.yAxis->tickVectorLabels();
        for (const QString& label : c.some_labels) {
            EXPECT_TRUE(labels.contains(label)) << label.toStdString() << " in "
                                                << QStringList(labels.begin(), labels.end())
                                                       .join(" ")
                                                       .toStdString();
        }
        EXPECT_GE(labels.size(), 5);
        EXPECT_LE(labels.size(), 9);
    }
}

TEST(TickScale, picks_the_power_of_the_largest_tick_and_the_decimals_of_the_step)
{
    struct Case {
        QVector<double> ticks;
        bool scientific;
        int exponent;
        int decimals;
    };
    // In the kT row the largest tick is 100, which gives exponent 2; the step of 20 becomes 0.2 in
    // that scale and needs one decimal. When `scientific` is false the exponent stays 0 and the
    // step alone decides: 2.5 takes one decimal, 20 none.
    const Case cases[] = {
        {{-4e-12, -3e-12, -2e-12, -1e-12, 0, 1e-12}, true, -12, 0},  // default, erg
        {{-100, -80, -60, -40, -20, 0, 20}, true, 2, 1},              // default, kT
        {{-5000, -4000, -3000, -2000, -1000, 0}, true, 3, 0},
        {{-1, -0.5, 0, 0.5, 1}, true, 0, 1},  // 10^0: no power shown
        {{0.0025, 0.005, 0.0075}, true, -3, 1},
        {{0, 2.5, 5, 7.5, 10, 12.5, 15, 17.5, 20}, false, 0, 1},
        {{0, 20, 40, 60, 80, 100}, false, 0, 0},
    };
    for (const Case& c : cases) {
        const results::TickScale scale = tick_scale(c.ticks, c.scientific);
        EXPECT_EQ(scale.exponent, c.exponent) << c.ticks.first() << " .. " << c.ticks.last();
        EXPECT_EQ(scale.decimals, c.decimals) << c.ticks.first() << " .. " << c.ticks.last();
    }
    EXPECT_EQ(results::exponent_text(0), "");
    EXPECT_EQ(results::exponent_text(-12), QString::fromUtf8("\u221212"));
    // A tick at zero computed with rounding noise is not signed.
    EXPECT_EQ(results::tick_label(-1e-28, {-12, 0}), "0");
    // Divided by 10^-12 the tick is 3.9999999999999996 in size, which rounds to 4 at no decimals;
    // cutting it off instead would label it 3.
    EXPECT_EQ(results::tick_label(-3.9999999999999996e-12, {-12, 0}),
              QString::fromUtf8("\u22124"));
}

// A curve per column of the case's layout, named as its CSV header names the column; the
// acid-base term's curve is dark cyan whichever repulsions stand before it.
TEST_F(EnergyPlotTest, curves_follow_the_layout_with_a_term_switched_on)
{
    const QColor green(0, 128, 0), red(255, 0, 0), orange(255, 140, 0), cyan(0, 139, 139),
        blue(0, 0, 255);
    struct Case {
        int interaction;
        std::vector<const char*> names;
        std::vector<QColor> colours;
    };
    // Red belongs to the first repulsion, whichever it is: the steric curve is red when it stands
    // alone and orange when it follows the electrostatic one.
    const Case cases[] = {
        {1, {"vdW", "Electrostatic", "AcidBase", "Total"}, {green, red, cyan, blue}},
        {2, {"vdW", "Steric", "AcidBase", "Total"}, {green, red, cyan, blue}},
        {3, {"vdW", "Electrostatic", "Steric", "AcidBase", "Total"}, {green, red, orange, cyan, blue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interaction);
        ParameterSet p = confirmed_case(1, c.interaction, 2);
        p.acid_base = AcidBase::van_oss;
        // This table and the plot after it hide the fixture's members of the same names, so every
        // case starts from an empty plot and needs no clearing.
        const EnergyTable data = compute_energy_table(p);
        QCustomPlot plot;
        plot.resize(results::figure_size);
        results::setup_energy_plot(plot, data, p, 20.0);
        ASSERT_EQ(plot.graphCount(), int(c.names.size()));
        ASSERT_EQ(plot.legend->itemCount(), int(c.names.size()));
        for (int g = 0; g < plot.graphCount(); ++g) {
            const QCPGraph& graph = *plot.graph(g);
            EXPECT_EQ(graph.name(), c.names[std::size_t(g)]);
            EXPECT_EQ(graph.pen().color(), c.colours[std::size_t(g)]) << c.names[std::size_t(g)];
            // Each draws its own column of the table.
            const std::size_t r = data.rows() / 3;
            // Column 0 holds the separation, so graph g draws column g + 1.
            EXPECT_EQ(graph.data()->at(int(r))->value, data.at(r, g + 1)) << c.names[std::size_t(g)];
        }
        // No kept curve's purple is the term's colour.
        for (std::size_t rank = 0; rank < results::KeptCurves::most; ++rank) {
            EXPECT_NE(results::kept_colour(rank, results::KeptCurves::most), cyan);
        }
    }
}

// Goes round build() in order to plot a hand-made table whose energies, from -4 to 1, keep the
// largest tick below 10 and so the exponent at 0.
TEST_F(EnergyPlotTest, power_of_ten_label_is_empty_for_ten_to_the_zero)
{
    EnergyTable small(3);
    // Separation, van der Waals, one repulsion and their sum, as in -4 + 1 = -3. The parameters
    // passed to the plot below must name a case with a single repulsion, to agree with these four
    // columns.
    const double rows[3][4] = {{1, -4, 1, -3}, {2, -2, 0.5, -1.5}, {3, -1, 0.25, -0.75}};
    for (std::size_t r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            small.at(r, c) = rows[r][c];
        }
    }
    plot.resize(results::figure_size);
    results::setup_energy_plot(plot, small, confirmed_case(1, 2, 2), 3.0);
    plot.replot();
    // Both items are there with empty texts; "missing" would mean that one was not created.
    EXPECT_EQ(power_of_ten(), "^");
}

TEST_F(EnergyPlotTest, legend_names_the_curves_in_9_points_at_the_upper_right_corner)
{
    build(confirmed_case(1, 2, 1));
    const QCPLegend& legend = *plot.legend;
    ASSERT_TRUE(legend.visible());
    ASSERT_EQ(legend.itemCount(), 3);
    const char* names[] = {"vdW", "Steric", "Total"};
    for (int i = 0; i < 3; ++i) {
        auto* item = qobject_cast<QCPPlottableLegendItem*>(legend.item(i));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->plottable()->name(), names[i]);
    }
    EXPECT_NEAR(figure_points(legend.font(), plot), 9.0, 1e-9);
    EXPECT_NE(legend.borderPen().style(), Qt::NoPen);

    // Inset from the top and right edges of the axes by 0.2 x 9 points (2.5 pixels).
    const QRect axes = plot.axisRect()->rect();
    const QRect box = legend.outerRect();
    // Rectangles are kept in whole pixels, so an inset of 2.5 cannot be met exactly; the tolerance
    // of one pixel takes up the rounding.
    EXPECT_NEAR(axes.right() - box.right(), 2.5, 1.0);
    EXPECT_NEAR(box.top() - axes.top(), 2.5, 1.0);
}

TEST_F(EnergyPlotTest, ignores_the_mouse)
{
    build(confirmed_case(1, 1, 1));
    plot.show();
    const QCPRange x = plot.xAxis->range();
    const QCPRange y = plot.yAxis->range();
    const QPoint centre = plot.axisRect()->rect().center();
    QTest::mousePress(&plot, Qt::LeftButton, {}, centre);
    QTest::mouseMove(&plot, centre + QPoint(80, 60));
    QTest::mouseRelease(&plot, Qt::LeftButton, {}, centre + QPoint(80, 60));
    // A wheel notch counts 120, so this is two notches over the centre of the axes, where zooming
    // would show if it were on.
    QWheelEvent wheel(centre, plot.mapToGlobal(centre), {}, QPoint(0, 240), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plot, &wheel);
    EXPECT_EQ(plot.xAxis->range(), x);
    EXPECT_EQ(plot.yAxis->range(), y);
    // Unchanged ranges could also come from events that had no effect on their own, so the
    // switches for dragging, zooming and selecting are checked to be off as well.
    EXPECT_EQ(plot.interactions(), QCP::Interactions());
}

// The plot is given only what can be seen of each curve, and draws the same picture as from
// the whole table, to the pixel, on screen and in the saved figure.
struct ReducedCase {
    const char* name;
    int particle_No;
    int interaction_No;
    int unit_No;
    const char* max_d;  // empty: the largest grid, 1,000,001 rows to 100 nm
    const char* step;
    // When false, the plot must receive exactly as many points as there are rows; when true, no
    // more than the limit set by the width of the axes.
    bool reduced;  // whether fewer points than rows reach the plot
};

class ReducedPlotTest : public ::testing::TestWithParam<ReducedCase> {};

TEST_P(ReducedPlotTest, draws_the_same_pixels_as_the_whole_table)
{
    const ReducedCase& c = GetParam();
    ParameterSet p = confirmed_case(c.particle_No, c.interaction_No, c.unit_No);
    // With no max_d the case's step is not read either: the largest grid sets both.
    if (std::string(c.max_d).empty()) {
        use_largest_grid(p);
    } else {
        read_field(p, fields::max_d, c.max_d);
        read_field(p, fields::step, c.step);
    }
    const EnergyTable data = compute_energy_table(p);
    QCustomPlot whole;
    QCustomPlot reduced;
    // Both plots get the same table, size and axis end, so the choice of points is the one thing
    // that differs and any unequal pixel must come from it.
    for (auto [plot, points] : {std::pair{&whole, results::PlotPoints::every_row},
                                std::pair{&reduced, results::PlotPoints::visible}}) {
        plot->resize(results::figure_size);
        results::setup_energy_plot(*plot, data, p, real_value(p, fields::max_d), points);
        plot->replot();
    }
    for (int g = 0; g < 3; ++g) {
        // Confirms that the reference really holds the whole table; otherwise two plots reduced
        // alike would match and prove nothing.
        ASSERT_EQ(whole.graph(g)->data()->size(), int(data.rows()));
        const int given = reduced.graph(g)->data()->size();
        if (c.reduced) {
            // At most four points in each quarter of a pixel column of the axes.
            EXPECT_LE(given, 4 * 4 * (reduced.axisRect()->width() + 1)) << g;
        } else {
            EXPECT_EQ(given, int(data.rows())) << g;
        }
    }
    // Images are compared for equality with no tolerance. The figure is compared separately
    // because it is rendered by its own function, where a reduction that suits the screen might
    // still show.
    EXPECT_EQ(reduced.toPixmap(600, 500).toImage(), whole.toPixmap(600, 500).toImage());
    EXPECT_EQ(results::render_figure(reduced), results::render_figure(whole));
}

// The names become part of the test names, where GoogleTest accepts letters, digits and
// underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReducedPlotTest,
    ::testing::Values(
        ReducedCase{"a_million_rows", 1, 1, 1, "", "", true},
        ReducedCase{"a_million_rows_steric_kT", 2, 2, 2, "", "", true},
        // 11,668 rows, the last beyond the end of the axis.
        ReducedCase{"past_the_axis_end", 3, 1, 2, "7", "0.0006", true},
        ReducedCase{"two_hundred_rows", 1, 1, 1, "20", "0.1", false}),
    [](const ::testing::TestParamInfo<ReducedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veltrane::testing
