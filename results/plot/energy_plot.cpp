#include "energy_plot.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include <qcustomplot.h>

#include "look.h"
#include "parameter_set.h"
#include "scaled_ticker.h"
#include "visible_points.h"

namespace veltrane::results {

namespace {

// The zero line's colour as the CSS keyword names it.
constexpr QColor gray{128, 128, 128};
constexpr QColor legend_frame{0xcc, 0xcc, 0xcc};
constexpr QColor legend_face{255, 255, 255, 204};  // the curves show faintly through

// Where a 6 x 5 inch figure puts its axes by default: 12.5 % of the width on the left, 10 %
// on the right, 12 % of the height on top and 11 % at the bottom. Fixed margins keep the
// axes in one place whatever the tick labels are.
constexpr QMargins axes_margins{75, 60, 60, 55};

constexpr const char* title_family = look::font_family;  // axis titles, as the window's text
constexpr const char* text_family = "DejaVu Sans";  // tick labels, legend, power of ten

// Sizes in points.
constexpr double title_points = 12;
constexpr double tick_label_points = 10;
constexpr double power_points = 10;
constexpr double power_exponent_points = 7;
constexpr double legend_points = 9;
constexpr double frame_width_points = 0.8;
constexpr double tick_length_points = 3.5;
constexpr double tick_label_pad_points = 3.5;
constexpr double title_pad_points = 4;
constexpr double zero_line_width_points = 1;
constexpr double power_pad_points = 2;
// The legend's own measures go by its font size (em).
constexpr double legend_inset_em = 0.2;
constexpr double legend_border_pad_em = 0.4;
constexpr double legend_sample_length_em = 2.0;
constexpr double legend_sample_gap_em = 0.8;
constexpr double legend_row_gap_em = 0.3;

// The share of the curves' span added above and below them.
constexpr double energy_margin = 0.05;

double px(double points)
{
    return points * pixels_per_point;
}

int whole_px(double points)
{
    return static_cast<int>(std::lround(px(points)));
}

// A font whose size in points holds at the figure's 100 dots per inch, whatever resolution
// the device reports: it becomes points x 100 / 72 pixels on screen and four times as many
// when the figure is drawn at 400 dots per inch.
QFont figure_font(const char* family, double points, double device_dpi, bool bold = false)
{
    QFont font(family);
    font.setPointSizeF(points * figure_dpi / device_dpi);
    font.setBold(bold);
    return font;
}

// The saved figure's pixel columns are quarters of the screen's.
constexpr int saved_columns_per_pixel = saved_dpi / int(figure_dpi);

// One curve with the points of it that can be seen, keys in grid order. The plot samples
// dense curves itself, drawing each pixel column from the extremes of its points.
QCPGraph* add_curve(QCustomPlot& plot, const DrawnColumns& columns, std::span<const double> x,
                    std::span<const double> y, bool keys_sorted, const QString& name,
                    QColor colour, double width_points)
{
    auto container = QSharedPointer<QCPGraphDataContainer>::create();
    container->set(columns.visible_points(x, y), keys_sorted);

    QCPGraph* graph = plot.addGraph();
    graph->setData(container);
    graph->setName(name);
    graph->setPen(QPen(colour, px(width_points), Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    graph->setLineStyle(QCPGraph::lsLine);
    graph->setScatterStyle(QCPScatterStyle::ssNone);
    graph->setAdaptiveSampling(true);
    return graph;
}

void style_axis(QCPAxis& axis, double device_dpi)
{
    const QPen frame(Qt::black, px(frame_width_points), Qt::SolidLine, Qt::SquareCap);
    axis.setBasePen(frame);
    axis.setTickPen(frame);
    axis.setTickLengthIn(0);
    axis.setTickLengthOut(whole_px(tick_length_points));
    axis.setSubTicks(false);
    axis.grid()->setVisible(false);
    axis.grid()->setZeroLinePen(Qt::NoPen);
    axis.setTickLabelFont(figure_font(text_family, tick_label_points, device_dpi));
    axis.setTickLabelColor(Qt::black);
    axis.setTickLabelPadding(whole_px(tick_label_pad_points));
    axis.setLabelFont(figure_font(title_family, title_points, device_dpi, true));
    axis.setLabelColor(Qt::black);
    axis.setLabelPadding(whole_px(title_pad_points));
}

// The common power of ten of the energy axis, "×10" with the exponent raised after it, at the
// top-left corner of the axes. Both texts stay empty when the power is 10^0.
void add_power_of_ten(QCustomPlot& plot, int exponent, double device_dpi)
{
    auto* base = new QCPItemText(&plot);
    base->setObjectName(power_base_name);
    base->setClipToAxisRect(false);
    base->position->setType(QCPItemPosition::ptAxisRectRatio);
    base->position->setCoords(0, 0);
    base->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    base->setPadding(QMargins(0, 0, 0, whole_px(power_pad_points)));
    base->setFont(figure_font(text_family, power_points, device_dpi));
    base->setColor(Qt::black);
    base->setText(exponent == 0 ? QString() : QString::fromUtf8("\u00D710"));

    auto* raised = new QCPItemText(&plot);
    raised->setObjectName(power_exponent_name);
    raised->setClipToAxisRect(false);
    raised->position->setParentAnchor(base->right);
    raised->position->setCoords(0, 0);
    raised->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    raised->setFont(figure_font(text_family, power_exponent_points, device_dpi));
    raised->setColor(Qt::black);
    raised->setText(exponent_text(exponent));
}

// The power of ten shown for the energy axis's range as it now stands.
void show_power_of_ten(QCustomPlot& plot, ScaledTicker& ticker)
{
    const int exponent = ticker.scale_for(plot.yAxis->range()).exponent;
    for (int i = 0; i < plot.itemCount(); ++i) {
        auto* text = qobject_cast<QCPItemText*>(plot.item(i));
        if (text == nullptr) {
            continue;
        }
        if (text->objectName() == power_base_name) {
            text->setText(exponent == 0 ? QString() : QString::fromUtf8("\u00D710"));
        } else if (text->objectName() == power_exponent_name) {
            text->setText(exponent_text(exponent));
        }
    }
}

void add_legend(QCustomPlot& plot, double device_dpi)
{
    QCPLegend& legend = *plot.legend;
    legend.setVisible(true);
    legend.setFont(figure_font(text_family, legend_points, device_dpi));
    legend.setTextColor(Qt::black);
    legend.setBorderPen(QPen(legend_frame, px(frame_width_points)));
    legend.setBrush(legend_face);
    const int em = whole_px(legend_points);
    const int pad = whole_px(legend_border_pad_em * legend_points);
    legend.setMargins(QMargins(pad, pad, pad, pad));
    legend.setIconSize(whole_px(legend_sample_length_em * legend_points), em);
    legend.setIconTextPadding(whole_px(legend_sample_gap_em * legend_points));
    legend.setRowSpacing(whole_px(legend_row_gap_em * legend_points));
    legend.setSelectableParts(QCPLegend::spNone);

    // The legend's upper-right corner stays at that of the axes, 0.2 em inside.
    QCPLayoutInset& inset = *plot.axisRect()->insetLayout();
    const int gap = whole_px(legend_inset_em * legend_points);
    inset.setAutoMargins(QCP::msNone);
    inset.setMargins(QMargins(gap, gap, gap, gap));
    inset.setInsetPlacement(0, QCPLayoutInset::ipBorderAligned);
    inset.setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
}

}  // namespace

QCPRange energy_range(std::span<const std::span<const double>> values)
{
    double low = 0.0;
    double high = 0.0;
    for (std::span<const double> curve : values) {
        for (double value : curve) {
            if (std::isfinite(value)) {
                low = std::min(low, value);
                high = std::max(high, value);
            }
        }
    }
    // Written as two products so that curves near the largest doubles cannot overflow it.
    double margin = energy_margin * high - energy_margin * low;
    if (!(margin > 0.0)) {
        margin = 1.0;  // every curve lies on zero
    }
    return QCPRange(low - margin, high + margin);
}

QCPRange energy_range(const model::EnergyTable& data, std::span<const EnergyCurve> curves)
{
    std::vector<std::span<const double>> values;
    for (const EnergyCurve& curve : curves) {
        values.push_back(data.column(curve.column));
    }
    return energy_range(values);
}

void setup_energy_plot(QCustomPlot& plot, const model::EnergyTable& data,
                       const model::ParameterSet& p, double max_d, PlotPoints points)
{
    const std::vector<EnergyCurve> curves = energy_curves(model::table_layout(p));
    setup_energy_plot(plot, data, curves, model::caption(p.unit), max_d, points);
}

void setup_energy_plot(QCustomPlot& plot, const model::EnergyTable& data,
                       std::span<const EnergyCurve> curves, std::string_view unit_type,
                       double max_d, PlotPoints points)
{
    // Text sizes are given for the figure's resolution; the device may report another.
    const double device_dpi = plot.logicalDpiY();

    // A white figure that is only looked at.
    plot.setBackground(Qt::white);
    plot.setInteractions(QCP::Interactions());
    plot.setFocusPolicy(Qt::NoFocus);
    plot.setAntialiasedElements(QCP::aePlottables | QCP::aeItems | QCP::aeLegendItems);

    // The axes as they are laid out in the figure, on screen and in the saved file alike.
    QCPAxisRect& axes = *plot.axisRect();
    axes.setAutoMargins(QCP::msNone);
    axes.setMargins(axes_margins);
    axes.setOuterRect(QRect(QPoint(0, 0), figure_size));
    // Separation axis: 0 to max_d whatever the grid.
    plot.xAxis->setRange(0.0, max_d);

    // The curves in drawing order, then the zero line over them. Each gets what can be seen
    // of it in the columns of the saved figure, which hold those of the screen.
    const auto d = data.column(model::separation);
    const bool keys_sorted = std::is_sorted(d.begin(), d.end());
    const DrawnColumns columns = points == PlotPoints::visible
                                     ? DrawnColumns(d, *plot.xAxis, saved_columns_per_pixel)
                                     : DrawnColumns({}, *plot.xAxis, 1);
    for (const EnergyCurve& curve : curves) {
        add_curve(plot, columns, d, data.column(curve.column), keys_sorted, curve.name,
                  curve.colour, curve.width_points);
    }
    auto* zero_line = new QCPItemStraightLine(&plot);
    zero_line->setObjectName(zero_line_name);
    zero_line->point1->setCoords(0, 0);
    zero_line->point2->setCoords(1, 0);
    zero_line->setPen(QPen(gray, px(zero_line_width_points)));
    zero_line->setSelectable(false);

    // A full frame: ticks and labels at the bottom and on the left, plain edges opposite.
    for (QCPAxis* axis : {plot.xAxis, plot.yAxis, plot.xAxis2, plot.yAxis2}) {
        style_axis(*axis, device_dpi);
    }
    for (QCPAxis* edge : {plot.xAxis2, plot.yAxis2}) {
        edge->setVisible(true);
        edge->setTicks(false);
        edge->setTickLabels(false);
    }

    // Separation axis: plain numbers.
    plot.xAxis->setTicker(QSharedPointer<ScaledTicker>::create(false));
    plot.xAxis->setLabel("Surface Separation (nm)");

    // Energy axis: ranged to the curves, labels in one power of ten shown once on top.
    auto energy_ticker = QSharedPointer<ScaledTicker>::create(true);
    plot.yAxis->setTicker(energy_ticker);
    plot.yAxis->setRange(energy_range(data, curves));
    plot.yAxis->setLabel(QString::fromStdString(model::axis_title(unit_type)));
    add_power_of_ten(plot, energy_ticker->scale_for(plot.yAxis->range()).exponent, device_dpi);
    // A zoomed or refitted energy axis may need another power of ten.
    QObject::connect(plot.yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), &plot,
                     [&plot, energy_ticker] { show_power_of_ten(plot, *energy_ticker); });

    add_legend(plot, device_dpi);
}

}  // namespace veltrane::results
