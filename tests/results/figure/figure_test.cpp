// The saved figure: format by extension, 400 dots per inch, the white margin of 0.1 inch
// around what is drawn, and the plot on screen left as it was.

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "case_file.h"
#include "compute_energy_table.h"
#include "energy_plot.h"
#include "figure_writer.h"
#include "png_encoder.h"
#include "save_actions.h"
#include "results_support.h"
#include "support/recording_prompts.h"

namespace veltrane::testing {
namespace {

constexpr double metres_per_inch = 0.0254;

class FigureTest : public ::testing::Test {
protected:
    ParameterSet parameters = confirmed_case(1, 1, 1);
    EnergyTable data = compute_energy_table(parameters);
    QCustomPlot plot;
    QTemporaryDir folder;

    void SetUp() override
    {
        plot.resize(results::figure_size);
        plot.show();
        results::setup_energy_plot(plot, data, parameters, 20.0);
        plot.replot();
    }
};

struct FormatCase {
    const char* name;
    QByteArray magic;
};

const QByteArray png_magic = QByteArray::fromHex("89504e470d0a1a0a");
const QByteArray jpeg_magic = QByteArray::fromHex("ffd8ff");
const QByteArray tiff_magic_le = QByteArray::fromHex("49492a00");
const QByteArray tiff_magic_be = QByteArray::fromHex("4d4d002a");

TEST_F(FigureTest, extension_chooses_the_format_whatever_its_case)
{
    const FormatCase cases[] = {
        {"x.png", png_magic},  {"x.PNG", png_magic},  {"x", png_magic},
        {"x.jpg", jpeg_magic}, {"x.JPG", jpeg_magic}, {"x.jpeg", jpeg_magic},
        {"x.tif", {}},         {"x.TIFF", {}},
    };
    for (const FormatCase& c : cases) {
        const QString path = folder.filePath(c.name);
        results::save_figure(plot, path);
        const QByteArray head = file_bytes(path).left(8);
        if (c.magic.isEmpty()) {
            EXPECT_TRUE(head.startsWith(tiff_magic_le) || head.startsWith(tiff_magic_be))
                << c.name << ": " << head.toHex().toStdString();
        } else {
            EXPECT_TRUE(head.startsWith(c.magic)) << c.name << ": " << head.toHex().toStdString();
        }

        // Every format records 400 dots per inch.
        QImageReader reader(path);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << c.name << ": " << reader.errorString().toStdString();
        EXPECT_NEAR(image.dotsPerMeterX() * metres_per_inch, 400.0, 0.5) << c.name;
        EXPECT_NEAR(image.dotsPerMeterY() * metres_per_inch, 400.0, 0.5) << c.name;
    }
}

TEST_F(FigureTest, png_holds_the_drawn_figure_exactly)
{
    const QString path = folder.filePath("x.png");
    results::save_figure(plot, path);
    const QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), results::render_figure(plot));
}

TEST_F(FigureTest, tiff_is_compressed)
{
    const QString path = folder.filePath("x.tif");
    results::save_figure(plot, path);
    const QImage image(path);
    const qint64 raw = qint64(image.width()) * image.height() * 3;
    EXPECT_GT(raw, 10'000'000);
    EXPECT_LT(QFileInfo(path).size(), raw / 10);
}

// True where row `y` (or column `x`) of the image holds nothing but white.
bool white_row(const QImage& image, int y)
{
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != qRgb(255, 255, 255)) {
            return false;
        }
    }
    return true;
}

bool white_column(const QImage& image, int x)
{
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) != qRgb(255, 255, 255)) {
            return false;
        }
    }
    return true;
}

TEST_F(FigureTest, is_cropped_to_the_drawing_with_forty_white_pixels_around)
{
    const QString path = folder.filePath("x.png");
    results::save_figure(plot, path);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());

    // Four times the screen's pixels: the 600 x 500 figure becomes at most 2400 x 2000 plus
    // the margins, and the drawing fills most of it.
    EXPECT_GT(image.width(), 2000);
    EXPECT_LE(image.width(), 2400 + 80);
    EXPECT_GT(image.height(), 1700);
    EXPECT_LE(image.height(), 2000 + 80);

    constexpr int margin = 40;
    for (int i = 0; i < margin; ++i) {
        ASSERT_TRUE(white_row(image, i)) << "top row " << i;
        ASSERT_TRUE(white_row(image, image.height() - 1 - i)) << "bottom row " << i;
        ASSERT_TRUE(white_column(image, i)) << "left column " << i;
        ASSERT_TRUE(white_column(image, image.width() - 1 - i)) << "right column " << i;
    }
    EXPECT_FALSE(white_row(image, margin));
    EXPECT_FALSE(white_row(image, image.height() - 1 - margin));
    EXPECT_FALSE(white_column(image, margin));
    EXPECT_FALSE(white_column(image, image.width() - 1 - margin));
}

// Whether the image could be the screen's pixels enlarged four times: for some alignment of a
// 4 x 4 grid every cell holds one colour.
bool looks_enlarged_fourfold(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int oy = 0; oy < 4; ++oy) {
        for (int ox = 0; ox < 4; ++ox) {
            bool uniform = true;
            for (int y = oy; y + 4 <= rgb.height() && uniform; y += 4) {
                for (int x = ox; x + 4 <= rgb.width() && uniform; x += 4) {
                    const QRgb first = reinterpret_cast<const QRgb*>(rgb.constScanLine(y))[x];
                    for (int dy = 0; dy < 4 && uniform; ++dy) {
                        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y + dy));
                        for (int dx = 0; dx < 4; ++dx) {
                            uniform = uniform && row[x + dx] == first;
                        }
                    }
                }
            }
            if (uniform) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(FigureTest, is_drawn_anew_rather_than_enlarged_from_the_screen)
{
    // The check itself sees an enlarged screen image for what it is.
    const QImage screen = plot.toPixmap(600, 500).toImage();
    ASSERT_TRUE(looks_enlarged_fourfold(screen.scaled(screen.size() * 4)));

    EXPECT_FALSE(looks_enlarged_fourfold(results::render_figure(plot)));
}

TEST_F(FigureTest, leaves_the_plot_on_screen_as_it_was)
{
    const QImage before = plot.toPixmap(600, 500).toImage();
    const QCPRange energy_range = plot.yAxis->range();
    const QRect viewport = plot.viewport();
    results::save_figure(plot, folder.filePath("x.png"));
    EXPECT_EQ(plot.toPixmap(600, 500).toImage(), before);
    EXPECT_EQ(plot.yAxis->range(), energy_range);
    EXPECT_EQ(plot.viewport(), viewport);
}

// "Save Fig" writes the case into the PNG and TIFF figures, which then open as that case.
TEST_F(FigureTest, saved_png_and_tiff_carry_their_case_and_open_as_it)
{
    ParameterSet steric = confirmed_case(2, 2, 2);
    model::store(steric, model::fields::adl_conc, 12.25);
    QWidget window;
    RecordingPrompts prompts;
    for (const char* name : {"case.png", "case.tif", "case.TIFF"}) {
        SCOPED_TRACE(name);
        prompts.answer = folder.filePath(name);
        results::save(window, plot, steric, prompts);
        ASSERT_TRUE(prompts.errors.empty());
        const ParameterSet opened = model::read_case_file(prompts.answer.toStdString());
        EXPECT_EQ(model::case_text(opened), model::case_text(steric));
        // Still an image that reads as before.
        EXPECT_FALSE(QImage(prompts.answer).isNull());
    }
    prompts.answer = folder.filePath("case.jpg");
    results::save(window, plot, steric, prompts);
    EXPECT_THROW(model::read_case_file(prompts.answer.toStdString()), model::CaseError);
}

// The case adds one tEXt chunk before the image data and changes no other byte.
TEST_F(FigureTest, png_with_a_case_is_the_plain_png_and_one_chunk)
{
    const QImage figure = results::render_figure(plot);
    const QByteArray plain = results::encode_png(figure);
    const std::string text = model::case_text(parameters);
    const QByteArray with_case = results::encode_png(figure, text);
    EXPECT_EQ(plain.indexOf("tEXt"), -1);
    const qsizetype chunk = with_case.indexOf("tEXt") - 4;
    ASSERT_GT(chunk, 0);
    const qsizetype length = qsizetype(sizeof("veltrane-case")) + qsizetype(text.size());
    EXPECT_LT(chunk, with_case.indexOf("IDAT"));
    EXPECT_EQ(QByteArray(with_case).remove(chunk, 12 + length), plain);
    EXPECT_EQ(with_case.mid(chunk + 8, length),
              QByteArray("veltrane-case\0", 14) + QByteArray::fromStdString(text));
}

}  // namespace
}  // namespace veltrane::testing
