// PDF and SVG figures: the same picture as the 400-dpi raster, on a page of its size, written
// whole or not at all; the PDF opens in poppler's pdftoppm and the SVG in Qt's renderer.

#include <cstdlib>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "compute_energy_table.h"
#include "energy_plot.h"
#include "figure_writer.h"
#include "results_support.h"

namespace veltrane::testing {
namespace {

// How far two pictures differ: the share of the pixels whose grey level differs by more than
// a fifth once both are reduced eightfold, from their top-left corners on (a page is a whole
// number of points, 1/72 inch, and so may be a few pixels larger). Antialiasing, font hinting
// and the half pixel by which a raster aligns its lines move single pixels; a curve or a label
// in another place moves many.
double differing_share(const QImage& a, const QImage& b)
{
    const QSize size = b.size();
    QImage framed(size, QImage::Format_RGB32);
    framed.fill(Qt::white);
    {
        QPainter painter(&framed);
        painter.drawImage(0, 0, a);
    }
    const auto reduced = [&size](const QImage& image) {
        return image.scaled(size / 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_Grayscale8);
    };
    const QImage ra = reduced(framed);
    const QImage rb = reduced(b);
    int differing = 0;
    for (int y = 0; y < ra.height(); ++y) {
        for (int x = 0; x < ra.width(); ++x) {
            differing += std::abs(ra.constScanLine(y)[x] - rb.constScanLine(y)[x]) > 255 / 5;
        }
    }
    return double(differing) / (ra.width() * ra.height());
}

class VectorFigureTest : public ::testing::Test {
protected:
    ParameterSet parameters = confirmed_case(1, 1, 2);
    EnergyTable data = compute_energy_table(parameters);
    QCustomPlot plot;
    QTemporaryDir folder;
    QImage raster;

    void SetUp() override
    {
        plot.resize(results::figure_size);
        plot.show();
        results::setup_energy_plot(plot, data, parameters, 20.0);
        plot.replot();
        raster = results::render_figure(plot).convertToFormat(QImage::Format_RGB32);
        // The figure of another pass, which a comparison must tell apart.
        QCustomPlot other_plot;
        other_plot.resize(results::figure_size);
        ParameterSet p = parameters;
        read_field(p, fields::zeta, "20");
        results::setup_energy_plot(other_plot, compute_energy_table(p), p, 20.0);
        other_plot.replot();
        other = results::render_figure(other_plot).convertToFormat(QImage::Format_RGB32);
    }

    QImage other;

    // The picture is the raster figure's, and not that of the other pass.
    void expect_the_raster_picture(const QImage& picture)
    {
        const double same = differing_share(picture, raster);
        EXPECT_LT(same, 0.025);
        EXPECT_GT(differing_share(picture, other), 2 * same) << same;
    }
};

TEST_F(VectorFigureTest, pdf_opens_in_pdftoppm_as_the_raster_picture)
{
    const QString pdf = folder.filePath("figure.PDF");  // the extension in any case
    results::save_figure(plot, pdf);
    ASSERT_TRUE(file_bytes(pdf).startsWith("%PDF-"));
    ASSERT_TRUE(file_bytes(pdf).trimmed().endsWith("%%EOF"));

    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", {"-r", "400", "-png", "-singlefile", pdf,
                                folder.filePath("page")});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    ASSERT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
    const QImage page(folder.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    // The page is the raster figure's size at 400 dots per inch, within the point to which
    // a page's size is rounded (5.6 pixels).
    EXPECT_NEAR(page.width(), raster.width(), 6);
    EXPECT_NEAR(page.height(), raster.height(), 6);
    expect_the_raster_picture(page);
}

TEST_F(VectorFigureTest, svg_opens_in_qt_as_the_raster_picture)
{
    const QString svg = folder.filePath("figure.svg");
    results::save_figure(plot, svg);
    ASSERT_TRUE(file_bytes(svg).contains("<svg"));
    ASSERT_TRUE(file_bytes(svg).trimmed().endsWith("</svg>"));
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(raster.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        renderer.render(&painter);
    }
    expect_the_raster_picture(drawn);
    // Its proportions are the raster figure's.
    const QSizeF box = renderer.viewBoxF().size();
    EXPECT_NEAR(box.width() / box.height(), double(raster.width()) / raster.height(), 0.01);
}

// The pixels of a picture in a colour of the curves (not grey, black or white).
int coloured_pixels(const QImage& picture)
{
    int coloured = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            coloured += QColor(row[x]).hsvSaturation() > 128;
        }
    }
    return coloured;
}

// Zoomed in, the curves of an SVG figure stop at the axes, as those of the raster figure do,
// rather than running over the tick labels and the axis titles.
TEST_F(VectorFigureTest, svg_curves_stop_at_the_axes)
{
    plot.xAxis->setRange(1, 10);
    plot.yAxis->setRange(-3, 3);
    plot.replot();
    const QImage zoomed = results::render_figure(plot).convertToFormat(QImage::Format_RGB32);
    const QString svg = folder.filePath("zoomed.svg");
    const QSharedPointer<QCPGraphDataContainer> own_points = plot.graph(0)->data();
    results::save_figure(plot, svg);
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(zoomed.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        renderer.render(&painter);
    }
    const int expected = coloured_pixels(zoomed);
    ASSERT_GT(expected, 1000);
    EXPECT_NEAR(coloured_pixels(drawn), expected, 0.05 * expected);
    EXPECT_LT(differing_share(drawn, zoomed), 0.025);
    // The curves' own points are back for the window.
    EXPECT_EQ(plot.graph(0)->data().data(), own_points.data());
}

// The pixels of a picture in the magenta of the error bars below, which no curve uses.
int magenta_pixels(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            count += qRed(row[x]) > 200 && qGreen(row[x]) < 80 && qBlue(row[x]) > 200;
        }
    }
    return count;
}

// Measured points with their error bars, zoomed: in an SVG figure, as in the raster one, the
// points outside the axes are left out and the bars stop at the axes; the window gets its own
// points back.
TEST_F(VectorFigureTest, svg_points_and_error_bars_stop_at_the_axes)
{
    auto* points = new QCPCurve(plot.xAxis, plot.yAxis);
    points->removeFromLegend();
    points->setLineStyle(QCPCurve::lsNone);
    points->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 12));
    points->setData({2.0, 5.0, 10.5, 4.0}, {1.0, 2.8, 0.0, -3.5});
    auto* bars = new QCPErrorBars(plot.xAxis, plot.yAxis);
    bars->removeFromLegend();
    bars->setPen(QPen(QColor(255, 0, 255), 6));
    bars->setDataPlottable(points);
    // The second bar runs from 1.8 to 3.8, beyond the top of the axes at 3.
    bars->setData({0.5, 1.0, 0.5, 0.5});
    plot.xAxis->setRange(1, 10);
    plot.yAxis->setRange(-3, 3);
    plot.replot();
    const QImage zoomed = results::render_figure(plot).convertToFormat(QImage::Format_RGB32);
    const auto own_points = points->data();
    const auto own_errors = bars->data();
    const QString svg = folder.filePath("points.svg");
    results::save_figure(plot, svg);
    EXPECT_EQ(file_bytes(svg).count("<circle"), 2);  // of four: one right of, one below the axes
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(zoomed.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        renderer.render(&painter);
    }
    const int expected = magenta_pixels(zoomed);
    ASSERT_GT(expected, 1000);
    EXPECT_NEAR(magenta_pixels(drawn), expected, 0.1 * expected);
    EXPECT_EQ(points->data().data(), own_points.data());
    EXPECT_EQ(bars->data().data(), own_errors.data());
    EXPECT_EQ(bars->data()->at(1).errorPlus, 1.0);
}

}  // namespace
}  // namespace veltrane::testing
