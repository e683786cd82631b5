// "Band…" of the graph window, driven as a user drives it: the band of a study's spread
// around the total, its edges the model's quantiles row by row, saved in the figure, following
// the case through Explore and the next pass until removed or cleared; the characteristics'
// spread in the dialog as veltrane-table prints it; bad entries refused with their reason.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QSlider>
#include <QSvgRenderer>
#include <QTableWidget>

#include "case_file.h"
#include "fields.h"
#include "graph_window_fixture.h"
#include "propagation.h"
#include "value_text.h"

namespace veltrane::testing {
namespace {

class BandTest : public GraphWindowFixture {
protected:
    template <typename Widget>
    Widget* in_dialog(const char* name) const
    {
        auto* shown = window->findChild<QDialog*>("uncertainty_dialog");
        return shown != nullptr ? shown->findChild<Widget*>(name) : nullptr;
    }

    void click_in(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QApplication::processEvents();
    }

    // "Close", and the dialog gone.
    void close_dialog()
    {
        click_in(in_dialog<QPushButton>("band_close"));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(window->findChild<QDialog*>("uncertainty_dialog"), nullptr);
    }

    void type(const char* entry, const QString& text)
    {
        auto* line = in_dialog<QLineEdit>(entry);
        ASSERT_NE(line, nullptr) << entry;
        line->clear();
        QTest::keyClicks(line, text);
    }

    // Opens "Band…", checks each field with its standard deviation and draws the band.
    void draw(const std::vector<std::pair<std::string, QString>>& sd, const QString& samples,
              const QString& seed)
    {
        click("uncertainty_button");
        ASSERT_NE(window->findChild<QDialog*>("uncertainty_dialog"), nullptr);
        for (const auto& [name, text] : sd) {
            auto* box = in_dialog<QCheckBox>(("uncertain_" + name).c_str());
            ASSERT_NE(box, nullptr) << name;
            if (!box->isChecked()) {
                click_in(box);
            }
            type(("sd_" + name).c_str(), text);
        }
        type("band_samples", samples);
        type("band_seed", seed);
        click_in(in_dialog<QPushButton>("band_draw"));
    }

    // The band drawn: its lower and upper edge, the upper filled down to the lower.
    std::pair<QCPGraph*, QCPGraph*> band() const
    {
        for (int g = 0; g < plot().graphCount(); ++g) {
            QCPGraph* graph = plot().graph(g);
            if (graph->channelFillGraph() != nullptr) {
                return {graph->channelFillGraph(), graph};
            }
        }
        return {nullptr, nullptr};
    }

    // The model's quantiles of the study about `shown`, at its grid, as the window asks them.
    model::CurveSpread expected_band(const ParameterSet& shown,
                                     const std::vector<model::Uncertainty>& inputs,
                                     std::size_t samples, std::uint64_t seed) const
    {
        model::Request request(shown, "the window");
        for (const model::Uncertainty& input : inputs) {
            request.give(*input.field, model::Number(input.mean),
                         model::shortest_text(input.mean));
        }
        request.ask(model::Output::characteristics);
        const EnergyTable table = compute_energy_table(shown);
        return model::propagate_curve(request, {inputs, samples, seed, 0},
                                      table.column(separation));
    }

    // Each edge's values against the model's, to the last bit.
    void expect_band(const model::CurveSpread& expected) const
    {
        const auto [low, high] = band();
        ASSERT_NE(high, nullptr);
        ASSERT_EQ(std::size_t(low->data()->size()), expected.q2_5.size());
        ASSERT_EQ(std::size_t(high->data()->size()), expected.q97_5.size());
        for (std::size_t r = 0; r < expected.q2_5.size(); ++r) {
            ASSERT_EQ(low->data()->at(int(r))->value, expected.q2_5[r]) << "row " << r;
            ASSERT_EQ(high->data()->at(int(r))->value, expected.q97_5[r]) << "row " << r;
        }
    }

    std::vector<QString> legend_names() const
    {
        std::vector<QString> names;
        for (int i = 0; i < plot().legend->itemCount(); ++i) {
            if (auto* item = qobject_cast<QCPPlottableLegendItem*>(plot().legend->item(i))) {
                names.push_back(item->plottable()->name());
            }
        }
        return names;
    }

    static double value_of(const ParameterSet& p, const FieldSpec& field)
    {
        return model::real_value(p, field);
    }
};

// The band's colour over white, within the rounding of its blend.
bool band_pixel(QRgb pixel)
{
    return std::abs(qRed(pixel) - 200) <= 8 && std::abs(qGreen(pixel) - 222) <= 8 &&
           std::abs(qBlue(pixel) - 237) <= 8;
}

TEST_F(BandTest, the_band_lies_around_the_total_with_the_models_quantiles_and_is_saved)
{
    open();
    const QImage plain = QImage::fromData(saved("plain.png"));
    ASSERT_FALSE(plain.isNull());
    const QByteArray plain_svg = saved("plain.svg");
    draw({{"zeta", "3"}, {"Hamaker", "0.5"}}, "400", "7");
    EXPECT_FALSE(in_dialog<QLabel>("band_problem")->isVisible());

    // Drawn in the dialog's order of the fields, whatever the order they were checked in.
    const std::vector<model::Uncertainty> inputs{
        {&fields::Hamaker, value_of(parameters, fields::Hamaker), 0.5},
        {&fields::zeta, value_of(parameters, fields::zeta), 3}};
    const model::CurveSpread expected = expected_band(parameters, inputs, 400, 7);
    EXPECT_EQ(expected.refused_count, 0u);
    expect_band(expected);

    // Around the total of the case itself, row by row, and wider than nothing.
    const auto [low, high] = band();
    const auto total = data.column(table_layout(parameters).total());
    std::size_t wide = 0;
    for (std::size_t r = 0; r < total.size(); ++r) {
        EXPECT_LE(expected.q2_5[r], total[r]) << "row " << r;
        EXPECT_GE(expected.q97_5[r], total[r]) << "row " << r;
        wide += expected.q97_5[r] - expected.q2_5[r] > 1e-3 * std::abs(total[r]) ? 1 : 0;
    }
    EXPECT_GT(wide, total.size() / 2);
    // Behind every curve, named in the pass's legend after its curves; the full view holds it.
    EXPECT_LT(low->layer()->index(), plot().graph(0)->layer()->index());
    EXPECT_EQ(high->layer(), low->layer());
    EXPECT_EQ(legend_names().back(), QString("95 % band"));
    EXPECT_FALSE(plot().legend->hasItemWithPlottable(low));
    EXPECT_GE(plot().yAxis->range().upper, expected.q97_5.front());
    EXPECT_EQ(high->brush().style(), Qt::SolidPattern);

    // The figure holds the band: pixels of its colour that the figure without it lacks.
    const QImage with_band = QImage::fromData(saved("band.png"));
    ASSERT_FALSE(with_band.isNull());
    const auto count = [](const QImage& image) {
        int found = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                found += band_pixel(image.pixel(x, y)) ? 1 : 0;
            }
        }
        return found;
    };
    EXPECT_EQ(count(plain), 0);
    EXPECT_GT(count(with_band), 500);
    // The SVG figure fills it, pressed onto the axes where it runs beyond them.
    EXPECT_FALSE(plain_svg.contains("fill=\"#1f77b4\""));
    const QByteArray svg = saved("band.svg");
    EXPECT_TRUE(svg.contains("fill=\"#1f77b4\"")) << svg.left(2000).toStdString();

    // Zoomed so that the band runs beyond the top of the axes about the barrier: the SVG
    // figure fills it up to the axes as the PNG figure does, not only where both edges are in.
    const std::size_t top_row = std::size_t(
        std::max_element(total.begin(), total.end()) - total.begin());
    const double spread = expected.q97_5[top_row] - expected.q2_5[top_row];
    plot().yAxis->setRange(expected.q2_5[top_row] - spread,
                           (total[top_row] + expected.q97_5[top_row]) / 2);
    plot().xAxis->setRange(0, 3 * data.at(top_row, separation));
    plot().replot();
    const QImage zoomed = QImage::fromData(saved("zoomed.png"));
    QSvgRenderer renderer(saved("zoomed.svg"));
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(zoomed.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    renderer.render(&painter);
    painter.end();
    const int in_png = count(zoomed);
    const int in_svg = count(drawn);
    EXPECT_GT(in_png, 5000);
    EXPECT_GT(in_svg, in_png * 0.8) << in_png;
    EXPECT_LT(in_svg, in_png * 1.25) << in_png;
}

// The characteristics' spread in the dialog, to the last bit and in six digits, against what
// veltrane-table prints for the same case and the words the dialog gives for it.
TEST_F(BandTest, the_dialogs_table_is_what_veltrane_table_prints_for_the_study)
{
    open();
    draw({{"zeta", "4"}, {"Hamaker", "1"}}, "500", "11");
    auto* table = in_dialog<QTableWidget>("band_table");
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->isVisible());
    const QString summary = in_dialog<QLabel>("band_summary")->text();
    EXPECT_TRUE(summary.startsWith("0 of 500 samples refused and left out.")) << summary.toStdString();
    const qsizetype at = summary.indexOf("--uncertain");
    ASSERT_GE(at, 0);
    const QString words = summary.mid(at);
    EXPECT_EQ(words, QString("--uncertain Hamaker=5:1 zeta=50:4 --samples 500 --seed 11"));

    const QString case_path = folder.filePath("case.json");
    write_file(case_path, QByteArray::fromStdString(model::case_text(parameters)));
    QProcess table_program;
    table_program.start(VELTRANE_TABLE,
                        QStringList{"--case", case_path} + words.split(' ', Qt::SkipEmptyParts));
    ASSERT_TRUE(table_program.waitForFinished(60000));
    ASSERT_EQ(table_program.exitCode(), 0) << table_program.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(table_program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);

    // "barrier_energy: mean 7.5 erg, sd 1.2 erg, q2.5 ..., missing 0", by the table's names.
    std::map<QString, QStringList> printed;
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(": ");
        printed[line.left(colon)] = line.mid(colon + 2).split(", ");
    }
    EXPECT_EQ(printed["refused"], QStringList{"0"});
    ASSERT_GT(table->rowCount(), 5);
    int compared = 0;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QString name = table->item(r, 0)->text().section(' ', 0, 0);
        ASSERT_TRUE(printed.count(name)) << name.toStdString();
        const QStringList& parts = printed[name];
        if (parts.front().startsWith("none")) {
            EXPECT_EQ(table->item(r, 1)->text(), QString::fromUtf8("—"));
            continue;
        }
        ASSERT_EQ(parts.size(), 6) << name.toStdString();
        for (int c = 1; c <= 5; ++c) {
            const QString number = parts[c - 1].section(' ', 1, 1);
            if (number == "none") {
                EXPECT_FALSE(table->item(r, c)->data(Qt::UserRole).isValid());
                continue;
            }
            const double value = std::stod(number.toStdString());
            EXPECT_EQ(table->item(r, c)->data(Qt::UserRole).toDouble(), value)
                << name.toStdString() << " column " << c;
            EXPECT_EQ(table->item(r, c)->text(), QString::number(value, 'g', 6));
            ++compared;
        }
        EXPECT_EQ(table->item(r, 6)->text(), parts[5].section(' ', 1, 1));
    }
    EXPECT_GE(compared, 20);
}

// The band is of the case shown: a slider's step draws it about the value explored, closing
// the panel about the pass again, and the next pass about its own values; Remove Band and
// Clear drop it.
TEST_F(BandTest, the_band_follows_the_case_shown_until_removed_or_cleared)
{
    open();
    draw({{"zeta", "3"}}, "200", "5");
    close_dialog();
    const auto study_about = [&](const ParameterSet& shown) {
        return expected_band(shown, {{&fields::zeta, value_of(shown, fields::zeta), 3}}, 200, 5);
    };
    expect_band(study_about(parameters));

    click("explore_button");
    auto* zeta = window->findChild<QSlider*>("zeta_slider");
    ASSERT_NE(zeta, nullptr);
    QTest::keyClick(zeta, Qt::Key_Left);  // 50 mV to 49 mV
    ParameterSet explored = parameters;
    read_field(explored, fields::zeta, "49");
    expect_band(study_about(explored));
    // Dragged, the band waits for the release.
    zeta->setSliderDown(true);
    zeta->setValue(zeta->value() - 5);
    EXPECT_EQ(band().second, nullptr);
    zeta->setSliderDown(false);
    read_field(explored, fields::zeta, "44");
    expect_band(study_about(explored));
    click("explore_button");  // closed without Apply: the pass again
    expect_band(study_about(parameters));

    // ReTry: the next pass's window draws the band about its own values.
    read_field(parameters, fields::zeta, "40");
    open();
    expect_band(study_about(parameters));
    EXPECT_TRUE(find<QPushButton>("clear_button")->isEnabled());
    click("clear_button");
    EXPECT_EQ(band().second, nullptr);
    EXPECT_FALSE(kept->band().has_value());
    EXPECT_EQ(legend_names().back(), QString("Total"));

    // Remove Band in the dialog, which shows the last study checked again.
    draw({{"zeta", "3"}}, "200", "5");
    ASSERT_NE(band().second, nullptr);
    close_dialog();
    click("uncertainty_button");
    EXPECT_TRUE(in_dialog<QCheckBox>("uncertain_zeta")->isChecked());
    EXPECT_EQ(in_dialog<QLineEdit>("sd_zeta")->text(), "3");
    EXPECT_EQ(in_dialog<QLineEdit>("band_samples")->text(), "200");
    click_in(in_dialog<QPushButton>("band_remove"));
    EXPECT_EQ(band().second, nullptr);
    EXPECT_FALSE(kept->band().has_value());
}

TEST_F(BandTest, bad_entries_show_their_reason_and_draw_nothing)
{
    open();
    struct Case {
        const char* sd;
        const char* samples;
        const char* seed;
        const char* reason;
    };
    const Case cases[] = {
        {"abc", "100", "1", "ζ-Potential (mV): the standard deviation \"abc\" is not a number"},
        {"", "100", "1", "ζ-Potential (mV): the standard deviation \"\" is not a number"},
        {"inf", "100", "1", "ζ-Potential (mV): the standard deviation \"inf\" is not a number"},
        {"-1", "100", "1", "zeta: the standard deviation must be 0 or above, not -1"},
        {"3", "0", "1", "Samples: a whole number from 1 to 1000000, not \"0\""},
        {"3", "2.5", "1", "Samples: a whole number from 1 to 1000000, not \"2.5\""},
        {"3", "100", "-1", "Seed: a whole number from 0 to 9223372036854775807, not \"-1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        draw({{"zeta", QString::fromUtf8(c.sd)}}, c.samples, c.seed);
        auto* problem = in_dialog<QLabel>("band_problem");
        ASSERT_NE(problem, nullptr);
        EXPECT_TRUE(problem->isVisible());
        EXPECT_EQ(problem->text(), QString::fromUtf8(c.reason));
        EXPECT_EQ(band().second, nullptr);
        EXPECT_FALSE(kept->band().has_value());
        close_dialog();
    }
}

// Samples the case's rules refuse are left out and counted; the band is of the others, with
// no row missing.
TEST_F(BandTest, refused_samples_are_left_out_and_counted)
{
    parameters = confirmed_case(1, 2, 1);  // steric, 15 mg/mL of a layer that stops below 50
    read_field(parameters, fields::adl_conc, "45");
    open();
    draw({{"adl_conc", "5"}}, "300", "2");
    const QString summary = in_dialog<QLabel>("band_summary")->text();
    const model::CurveSpread expected =
        expected_band(parameters, {{&fields::adl_conc, 45, 5}}, 300, 2);
    ASSERT_GT(expected.refused_count, 0u);
    EXPECT_TRUE(summary.startsWith(QString("%1 of 300 samples refused and left out (the first: "
                                           "sample ")
                                       .arg(expected.refused_count)))
        << summary.toStdString();
    expect_band(expected);
    for (const double value : expected.q97_5) {
        EXPECT_TRUE(std::isfinite(value));
    }
}

}  // namespace
}  // namespace veltrane::testing
