// The plot of the graph window as a place to explore: the wheel zooms, dragging pans, a
// double-click returns to the full view, Fit frames the barrier and the minimum, a line above
// the axes reads the curves under the mouse; Save Fig saves the view shown, and a plain pass
// saves what it always has.

#include <QLabel>

#include "case_file.h"
#include "graph_window_fixture.h"
#include "energy_curves.h"
#include "energy_plot.h"
#include "figure_writer.h"
#include "fit_ranges.h"
#include "readout.h"
#include "zoomed_points.h"

namespace veltrane::testing {
namespace {

class EnergyViewTest : public GraphWindowFixture {};

TEST_F(EnergyViewTest, the_wheel_zooms_dragging_pans_and_a_double_click_restores_the_full_view)
{
    open();
    const QCPRange full_x = plot().xAxis->range();
    const QCPRange full_y = plot().yAxis->range();
    EXPECT_EQ(full_x, QCPRange(0, 20));

    // Zoomed in around the pointer: both ranges shrink and still hold the point under it.
    const QPoint at = pixel_of(5.0, 0.0);
    wheel(at, 2);
    const QCPRange x = plot().xAxis->range();
    const QCPRange y = plot().yAxis->range();
    EXPECT_LT(x.size(), 0.9 * full_x.size());
    EXPECT_LT(y.size(), 0.9 * full_y.size());
    EXPECT_TRUE(x.contains(5.0)) << x.lower << " .. " << x.upper;
    EXPECT_TRUE(y.contains(0.0));

    // Dragged to the right by 100 pixels: the view moves to smaller separations.
    QTest::mousePress(&plot(), Qt::LeftButton, {}, at);
    QTest::mouseMove(&plot(), at + QPoint(50, 0));
    QTest::mouseMove(&plot(), at + QPoint(100, 0));
    QTest::mouseRelease(&plot(), Qt::LeftButton, {}, at + QPoint(100, 0));
    EXPECT_LT(plot().xAxis->range().lower, x.lower);
    EXPECT_NEAR(plot().xAxis->range().size(), x.size(), 1e-9 * x.size());

    QTest::mouseDClick(&plot(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_EQ(plot().xAxis->range(), full_x);
    EXPECT_EQ(plot().yAxis->range(), full_y);
}

// Zoomed in, a curve of many rows gets the rows of the view, not those of the whole range.
TEST_F(EnergyViewTest, a_zoomed_view_draws_the_rows_it_shows)
{
    read_field(parameters, fields::step, "0.001");  // 19,901 rows
    open();
    wheel(pixel_of(2.0, 0.0), 8);
    const QCPRange x = plot().xAxis->range();
    ASSERT_LT(x.size(), 10.0);
    const QCPGraphDataContainer& drawn = *plot().graph(2)->data();
    std::size_t inside = 0;
    for (std::size_t r = 0; r < data.rows(); ++r) {
        inside += x.contains(data.at(r, separation)) ? 1 : 0;
    }
    // Every row of the view (fewer than four per column of 8192) and one beyond each end.
    EXPECT_EQ(std::size_t(drawn.size()), inside + 2);
    EXPECT_LT(drawn.constBegin()->key, x.lower);
    EXPECT_GT((drawn.constEnd() - 1)->key, x.upper);
}

struct FitCase {
    const char* name;
    int particle_No;
    int interaction_No;
    double barrier;  // kT, as the README's examples give them, to three figures
    double minimum;
};

class FitTest : public GraphWindowFixture, public ::testing::WithParamInterface<FitCase> {};

// Fit frames the barrier and the secondary minimum, not the contact value.
TEST_P(FitTest, frames_the_barrier_and_the_secondary_minimum)
{
    const FitCase& c = GetParam();
    parameters = confirmed_case(c.particle_No, c.interaction_No, 2);
    open();
    ASSERT_TRUE(found.barrier && found.secondary_minimum);
    EXPECT_NEAR(found.barrier->energy, c.barrier, 0.005 * std::abs(c.barrier));
    EXPECT_NEAR(found.secondary_minimum->energy, c.minimum, 0.005 * std::abs(c.minimum));
    const QCPRange full_y = plot().yAxis->range();

    click("fit_button");
    const QCPRange x = plot().xAxis->range();
    const QCPRange y = plot().yAxis->range();
    EXPECT_TRUE(x.contains(found.barrier->separation));
    EXPECT_TRUE(x.contains(found.secondary_minimum->separation));
    EXPECT_LE(x.upper, 20.0);
    EXPECT_TRUE(y.contains(found.barrier->energy));
    EXPECT_TRUE(y.contains(found.secondary_minimum->energy));
    // Close around them: the minimum is at least a twentieth of the height deep.
    const double span = found.barrier->energy - found.secondary_minimum->energy;
    EXPECT_LT(y.size(), 1.5 * span) << y.lower << " .. " << y.upper;
    EXPECT_LT(y.size(), 0.5 * full_y.size());
    EXPECT_GT((0.0 - found.secondary_minimum->energy) / y.size(), 0.05);

    // And back.
    QTest::mouseDClick(&plot(), Qt::LeftButton, {}, plot().axisRect()->rect().center());
    EXPECT_EQ(plot().yAxis->range(), full_y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitTest,
    ::testing::Values(FitCase{"spheres_electrostatic", 1, 1, 7.55, -0.505},
                      FitCase{"cylinders_steric", 2, 2, 170, -14.3},
                      FitCase{"plates_steric", 3, 2, 54.4, -4.03}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FitRanges, without_a_barrier_frame_the_whole_range_past_the_contact)
{
    // An attraction throughout, from -100 at contact.
    const std::vector<double> d{0.5, 1, 2, 4, 8, 10};
    const std::vector<double> total{-100, -20, -5, -1, -0.25, -0.2};
    const results::FramedCurve curve{d, total, std::nullopt, std::nullopt};
    const results::ViewRanges view = results::fit_ranges({&curve, 1}, 10.0);
    EXPECT_EQ(view.separation, QCPRange(0, 10));
    // From the row at 1 nm on (0.5 + 5 % of 9.5 = 0.975): -20 to 0, a tenth wider.
    EXPECT_DOUBLE_EQ(view.energy.lower, -22.0);
    EXPECT_DOUBLE_EQ(view.energy.upper, 2.0);
}

// The line above the axes: the separation under the pointer and each curve there.
TEST(Readout, reads_the_rows_of_the_table_and_between_them)
{
    EnergyTable data(3);
    const double rows[3][4] = {{1, -4, 2, -2}, {2, -2, 1, -1}, {4, -1, 0.5, -0.5}};
    for (std::size_t r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            data.at(r, c) = rows[r][c];
        }
    }
    const auto curves = results::energy_curves(Repulsion::steric, Unit::kT);
    EXPECT_EQ(results::energies_at(data, curves, 2.0), (std::vector<double>{-2, 1, -1}));
    EXPECT_EQ(results::energies_at(data, curves, 3.0), (std::vector<double>{-1.5, 0.75, -0.75}));
    EXPECT_EQ(results::energies_at(data, curves, 1.0), (std::vector<double>{-4, 2, -2}));
    EXPECT_FALSE(results::energies_at(data, curves, 0.5));
    EXPECT_FALSE(results::energies_at(data, curves, 4.5));
    EXPECT_EQ(results::readout_text(data, curves, "kT", 3.0).toStdString(),
              "d = 3.00 nm  \u00B7  vdW -1.50  \u00B7  Steric 0.750  \u00B7  Total -0.750 (kT)");
    EXPECT_EQ(results::readout_text(data, curves, "kT", 0.5).toStdString(),
              "d = 0.500 nm  \u00B7  outside the table");
}

TEST_F(EnergyViewTest, the_readout_follows_the_mouse_over_the_axes_and_leaves_with_it)
{
    open();
    auto* readout = plot().findChild<QLabel*>("readout_out");
    ASSERT_NE(readout, nullptr);
    EXPECT_FALSE(readout->isVisible());

    const QPoint at = pixel_of(2.0, 0.0);
    QTest::mouseMove(&plot(), at);
    ASSERT_TRUE(readout->isVisible());
    const double d = plot().xAxis->pixelToCoord(at.x());
    ASSERT_NEAR(d, 2.0, 0.05);
    const auto curves = results::energy_curves(Repulsion::electrostatic, Unit::erg);
    EXPECT_EQ(readout->text(), results::readout_text(data, curves, "erg", d));
    for (const char* part : {"d = ", " nm  \u00B7  vdW -", "Electrostatic ", "Total "}) {
        EXPECT_TRUE(readout->text().contains(QString::fromUtf8(part)))
            << part << " in " << readout->text().toStdString();
    }
    EXPECT_TRUE(readout->text().endsWith("(erg)"));
    // Above the axes, within the plot, and no part of a saved figure.
    EXPECT_LE(readout->geometry().bottom(), plot().axisRect()->rect().top());

    QTest::mouseMove(&plot(), QPoint(5, 5));  // outside the axes
    EXPECT_FALSE(readout->isVisible());
}

// A pass that uses none of it saves the figure it always has, byte for byte; so does a view
// zoomed and restored. A zoomed view saves what it shows.
TEST_F(EnergyViewTest, save_fig_saves_the_view_shown_and_a_plain_pass_as_before)
{
    open();
    QCustomPlot reference;
    reference.resize(results::figure_size);
    results::setup_energy_plot(reference, data, parameters, 20.0);
    reference.replot();
    const QString plain_path = folder.filePath("reference.png");
    // The window's figure carries its case, as every saved figure does.
    results::save_figure(reference, plain_path, model::case_text(parameters));
    const QByteArray plain = file_bytes(plain_path);
    ASSERT_FALSE(plain.isEmpty());

    EXPECT_TRUE(saved("as-opened.png") == plain);
    const QPoint at = pixel_of(5.0, 0.0);
    QTest::mouseMove(&plot(), at);  // the read-out shows, and stays out of the figure
    wheel(at, 3);
    const QByteArray zoomed = saved("zoomed.png");
    EXPECT_FALSE(zoomed == plain);
    EXPECT_EQ(QImage::fromData(zoomed).convertToFormat(QImage::Format_RGB32),
              results::render_figure(plot()));
    QTest::mouseDClick(&plot(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(saved("restored.png") == plain);
}

TEST(ZoomedPoints, keep_every_row_of_a_short_view_and_the_extremes_of_each_column_of_a_long_one)
{
    std::vector<double> keys;
    std::vector<double> values;
    for (int i = 0; i < 1000; ++i) {
        keys.push_back(i);
        values.push_back(i % 7 == 3 ? 10.0 : -double(i % 5));
    }
    // Rows 100 to 200 and one beyond each end.
    const auto few = results::zoomed_points(keys, values, 100, 200, 100);
    ASSERT_EQ(few.size(), 103);
    EXPECT_EQ(few.first().key, 99);
    EXPECT_EQ(few.last().key, 201);

    // Ten columns of 100 rows each: first, last, lowest and highest of each.
    const auto reduced = results::zoomed_points(keys, values, 0, 1000, 10);
    EXPECT_LE(reduced.size(), 4 * 11);
    for (int column = 0; column < 10; ++column) {
        double low = 1e9;
        double high = -1e9;
        for (const QCPGraphData& point : reduced) {
            if (point.key >= 100 * column && point.key < 100 * (column + 1)) {
                low = std::min(low, point.value);
                high = std::max(high, point.value);
            }
        }
        EXPECT_EQ(low, -4) << column;
        EXPECT_EQ(high, 10) << column;
    }
    EXPECT_EQ(reduced.first().key, 0);
    EXPECT_EQ(reduced.last().key, 999);
}

}  // namespace
}  // namespace veltrane::testing
