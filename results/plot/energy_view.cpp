#include "energy_view.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QMouseEvent>

#include "energy_plot.h"
#include "readout.h"
#include "zoomed_points.h"

namespace veltrane::results {

namespace {

constexpr const char* kept_layer = "kept";
constexpr double kept_width_points = 1.5;
constexpr int kept_legend_columns = 2;
constexpr int kept_legend_bottom_gap = 2;  // px
// A zoomed view hands each curve at most four points per column of this many across the axes:
// finer than the pixels of a saved figure.
constexpr int zoomed_columns = 8192;
// The measured points: dark grey open circles with their error bars, above every curve; the
// curve fitted to them black and dashed, so that it stands apart from the pass's own.
constexpr QColor data_colour{40, 40, 40};
constexpr double data_point_points = 4.5;
constexpr double data_pen_points = 0.75;
constexpr double error_whisker_points = 3.0;
constexpr QColor fitted_colour{0, 0, 0};
constexpr double fitted_width_points = 1.25;
// The band of a study's spread: a pale blue of the Total's hue behind every curve, its edges
// a little darker, so that the Total stays the line that stands out.
constexpr const char* band_layer = "band";
constexpr QColor band_fill{31, 119, 180, 56};
constexpr QColor band_edge{31, 119, 180, 110};
constexpr double band_edge_points = 0.5;
constexpr const char* band_name = "95 % band";
constexpr const char* readout_family = "DejaVu Sans";
constexpr int readout_pixels = 12;
constexpr int readout_top = 2;

}  // namespace

EnergyView::EnergyView(QCustomPlot& plot, std::vector<EnergyCurve> curves, model::Unit unit,
                       double max_d, const model::EnergyTable& data,
                       const model::Characteristics& found)
    : QObject(&plot),
      plot_(plot),
      curves_(std::move(curves)),
      unit_(unit),
      max_d_(max_d),
      data_(&data),
      found_(found),
      own_data_(&data),
      full_separation_(plot.xAxis->range()),
      full_energy_(plot.yAxis->range())
{
    for (int g = 0; g < plot.graphCount(); ++g) {
        own_points_.push_back(plot.graph(g)->data());
    }
    plot.addLayer(kept_layer, plot.layer("main"), QCustomPlot::limBelow);
    plot.addLayer(band_layer, plot.layer(kept_layer), QCustomPlot::limBelow);

    // QCustomPlot's own zooming and panning, on both axes.
    plot.setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    plot.setNoAntialiasingOnDrag(true);  // smooth again once released
    plot.setMouseTracking(true);
    plot.installEventFilter(this);
    connect(&plot, &QCustomPlot::mouseDoubleClick, this, [this] { show_full_view(); });
    connect(plot.xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this] { update_points(); });

    readout_ = new QLabel(&plot);
    readout_->setObjectName("readout_out");
    QFont font(readout_family);
    font.setPixelSize(readout_pixels);
    readout_->setFont(font);
    readout_->setWordWrap(true);
    readout_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    readout_->setAttribute(Qt::WA_TransparentForMouseEvents);
    readout_->hide();
}

void EnergyView::show(const model::EnergyTable& data, const model::Characteristics& found)
{
    const bool full = at_full_view();
    data_ = &data;
    found_ = found;
    full_energy_ = energy_range_shown();
    if (full) {
        plot_.xAxis->setRange(full_separation_);
        plot_.yAxis->setRange(full_energy_);
    }
    update_points();
    plot_.replot(QCustomPlot::rpQueuedReplot);
}

void EnergyView::show_kept(const KeptCurves& kept, const model::ParameterSet& shown)
{
    const bool full = at_full_view();
    if (kept_legend_ != nullptr) {
        kept_legend_->clearItems();
    }
    for (const Drawn& drawn : kept_) {
        plot_.removeGraph(drawn.graph);
    }
    if (shown_entry_ != nullptr) {
        plot_.removeGraph(shown_entry_);
        shown_entry_ = nullptr;
    }
    kept_.clear();
    kept_colours_.clear();
    for (QCPAbstractPlottable* plottable :
         {static_cast<QCPAbstractPlottable*>(error_bars_),
          static_cast<QCPAbstractPlottable*>(data_points_),
          static_cast<QCPAbstractPlottable*>(fitted_curve_)}) {
        if (plottable != nullptr) {
            plot_.removePlottable(plottable);
        }
    }
    error_bars_ = nullptr;
    data_points_ = nullptr;
    fitted_curve_ = nullptr;
    data_low_.clear();
    data_high_.clear();
    fitted_values_.clear();
    // Only a curve's points are drawn against the separation; critical concentrations are
    // kept for the fit alone.
    const std::optional<double> data_factor =
        kept.data() && kept.data()->measured.kind == model::MeasuredData::Kind::curve
            ? unit_factor(kept.data()->measured.unit, unit_, found_.kT)
            : std::nullopt;
    const std::optional<double> fitted_factor =
        kept.fitted() ? unit_factor(kept.fitted()->unit, unit_, kept.fitted()->kT)
                      : std::nullopt;
    const bool data_shown = data_factor.has_value() || fitted_factor.has_value();

    // A family of one value is named by that value alone and sorted by it, the pass's own
    // value among them; other curves by what differs, in the order kept.
    const std::vector<KeptCurve>& curves = kept.curves();
    const model::FieldSpec* family = family_field(curves, shown);
    // Only the curves of the shown quantity: an energy's are not drawn on a force's axis.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (kept_comparable(curves[i], unit_)) {
            order.push_back(i);
        }
    }
    if (family != nullptr) {
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return model::real_value(curves[a].parameters, *family) <
                   model::real_value(curves[b].parameters, *family);
        });
    }
    if (order.empty() && !data_shown) {
        if (kept_legend_ != nullptr) {
            plot_.plotLayout()->take(kept_legend_);
            plot_.plotLayout()->simplify();
            delete kept_legend_;  // out of its layer too, where it would still be drawn
            kept_legend_ = nullptr;
            plot_.plotLayout()->setMargins(QMargins());
        }
    } else if (kept_legend_ == nullptr) {
        kept_legend_ = new QCPLegend;
        plot_.plotLayout()->addElement(1, 0, kept_legend_);
        plot_.plotLayout()->setRowStretchFactor(1, 0.001);  // as tall as its entries
        kept_legend_->setLayer(plot_.legend->layer());
        kept_legend_->setFont(plot_.legend->font());
        kept_legend_->setTextColor(plot_.legend->textColor());
        kept_legend_->setBorderPen(plot_.legend->borderPen());
        kept_legend_->setBrush(plot_.legend->brush());
        kept_legend_->setMargins(plot_.legend->margins());
        kept_legend_->setIconSize(plot_.legend->iconSize());
        kept_legend_->setIconTextPadding(plot_.legend->iconTextPadding());
        kept_legend_->setRowSpacing(plot_.legend->rowSpacing());
        kept_legend_->setColumnSpacing(plot_.legend->iconTextPadding() * 2);
        kept_legend_->setSelectableParts(QCPLegend::spNone);
        kept_legend_->setFillOrder(QCPLayoutGrid::foColumnsFirst);
        // The frame is drawn on the legend's outer edge: lifted off the plot's bottom edge, its
        // lowest line stays inside the picture.
        plot_.plotLayout()->setMargins(QMargins(0, 0, 0, kept_legend_bottom_gap));
    }
    if (kept_legend_ != nullptr) {
        // A family's short names side by side; longer names each on a line of its own.
        kept_legend_->setWrap(family != nullptr ? kept_legend_columns : 1);
    }
    const double own = family != nullptr ? model::real_value(shown, *family) : 0.0;
    bool shown_named = family == nullptr;
    const auto name_shown = [&] {
        // The pass's own curve, as the Total draws it, with its value.
        const EnergyCurve& total = curves_.back();
        shown_entry_ = plot_.addGraph();
        shown_entry_->removeFromLegend();
        shown_entry_->setName(value_with_unit(shown, *family) + " (shown)");
        shown_entry_->setPen(pen(total.colour, total.width_points));
        shown_entry_->addToLegend(kept_legend_);
        shown_named = true;
    };
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const KeptCurve& curve = curves[order[rank]];
        if (!shown_named && model::real_value(curve.parameters, *family) > own) {
            name_shown();
        }
        QCPGraph* graph = plot_.addGraph();
        graph->removeFromLegend();
        graph->setLayer(kept_layer);
        graph->setName(family != nullptr ? value_with_unit(curve.parameters, *family)
                                         : kept_label(curve.parameters, shown));
        kept_colours_.push_back(kept_colour(rank, order.size()));
        graph->setPen(pen(kept_colours_.back(), kept_width_points));
        graph->addToLegend(kept_legend_);
        graph->setLineStyle(QCPGraph::lsLine);
        graph->setScatterStyle(QCPScatterStyle::ssNone);
        graph->setAdaptiveSampling(true);
        const double factor = kept_factor(curve, unit_);
        const auto in_unit = [factor](std::optional<model::Extremum> turn) {
            if (turn) {
                turn->energy *= factor;
            }
            return turn;
        };
        kept_.push_back({graph, curve.d, kept_total_in(curve, unit_), in_unit(curve.barrier),
                         in_unit(curve.secondary_minimum)});
    }
    if (!shown_named) {
        name_shown();
    }
    if (fitted_factor) {
        const FittedLine& line = *kept.fitted();
        fitted_curve_ = plot_.addGraph();
        fitted_curve_->removeFromLegend();
        fitted_curve_->setName(line.name);
        QPen dashed = pen(fitted_colour, fitted_width_points);
        dashed.setStyle(Qt::DashLine);
        fitted_curve_->setPen(dashed);
        fitted_curve_->setLineStyle(QCPGraph::lsLine);
        fitted_curve_->setScatterStyle(QCPScatterStyle::ssNone);
        for (const double v : line.value) {
            fitted_values_.push_back(v * *fitted_factor);
        }
        fitted_curve_->setData(QVector<double>(line.d.begin(), line.d.end()),
                               QVector<double>(fitted_values_.begin(), fitted_values_.end()),
                               true);
        fitted_curve_->addToLegend(kept_legend_);
    }
    if (data_factor) {
        const model::MeasuredData& measured = kept.data()->measured;
        data_points_ = new QCPCurve(plot_.xAxis, plot_.yAxis);
        data_points_->removeFromLegend();
        data_points_->setName(kept.data()->name);
        data_points_->setLineStyle(QCPCurve::lsNone);
        data_points_->setPen(QPen(data_colour, data_pen_points * pixels_per_point));
        data_points_->setScatterStyle(QCPScatterStyle(
            QCPScatterStyle::ssCircle, QPen(data_colour, data_pen_points * pixels_per_point),
            Qt::white, data_point_points * pixels_per_point));
        QVector<double> values;
        for (std::size_t i = 0; i < measured.y.size(); ++i) {
            const double v = measured.y[i] * *data_factor;
            const double s = measured.sigma.empty() ? 0.0 : measured.sigma[i] * std::abs(*data_factor);
            values.push_back(v);
            // Points beyond the separation axis's full range stretch no energy axis.
            if (measured.x[i] <= max_d_) {
                data_low_.push_back(v - s);
                data_high_.push_back(v + s);
            }
        }
        data_points_->setData(QVector<double>(measured.x.begin(), measured.x.end()), values);
        if (!measured.sigma.empty()) {
            error_bars_ = new QCPErrorBars(plot_.xAxis, plot_.yAxis);
            error_bars_->removeFromLegend();
            error_bars_->setErrorType(QCPErrorBars::etValueError);
            error_bars_->setPen(QPen(data_colour, data_pen_points * pixels_per_point));
            error_bars_->setWhiskerWidth(error_whisker_points * pixels_per_point);
            error_bars_->setDataPlottable(data_points_);
            QVector<double> sigma;
            for (const double s : measured.sigma) {
                sigma.push_back(s * std::abs(*data_factor));
            }
            error_bars_->setData(sigma);
        }
        data_points_->addToLegend(kept_legend_);
    }
    full_energy_ = energy_range_shown();
    if (full) {
        plot_.yAxis->setRange(full_energy_);
    }
    update_points();
    plot_.replot(QCustomPlot::rpQueuedReplot);
}

void EnergyView::show_band(std::span<const double> d, std::span<const double> low,
                           std::span<const double> high)
{
    const bool full = at_full_view();
    clear_band();
    const auto graph_of = [&](std::span<const double> values) {
        QCPGraph* graph = plot_.addGraph();
        graph->removeFromLegend();
        graph->setLayer(band_layer);
        graph->setPen(QPen(band_edge, band_edge_points * pixels_per_point));
        graph->setLineStyle(QCPGraph::lsLine);
        graph->setScatterStyle(QCPScatterStyle::ssNone);
        graph->setData(QVector<double>(d.begin(), d.end()),
                       QVector<double>(values.begin(), values.end()), true);
        band_values_.insert(band_values_.end(), values.begin(), values.end());
        return graph;
    };
    band_low_ = graph_of(low);
    band_high_ = graph_of(high);
    band_high_->setBrush(band_fill);
    band_high_->setChannelFillGraph(band_low_);
    band_high_->setName(band_name);
    band_high_->addToLegend(plot_.legend);
    full_energy_ = energy_range_shown();
    if (full) {
        plot_.yAxis->setRange(full_energy_);
    }
    plot_.replot(QCustomPlot::rpQueuedReplot);
}

void EnergyView::clear_band()
{
    if (band_high_ == nullptr) {
        return;
    }
    const bool full = at_full_view();
    plot_.removeGraph(band_high_);
    plot_.removeGraph(band_low_);
    band_high_ = nullptr;
    band_low_ = nullptr;
    band_values_.clear();
    full_energy_ = energy_range_shown();
    if (full) {
        plot_.yAxis->setRange(full_energy_);
    }
    plot_.replot(QCustomPlot::rpQueuedReplot);
}

QPen EnergyView::pen(QColor colour, double width_points) const
{
    // As setup_energy_plot draws a curve.
    return QPen(colour, draft_ ? 1.0 : width_points * pixels_per_point, Qt::SolidLine,
                Qt::FlatCap, Qt::RoundJoin);
}

void EnergyView::set_draft(bool draft)
{
    draft_ = draft;
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        plot_.graph(int(i))->setPen(pen(curves_[i].colour, curves_[i].width_points));
    }
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        kept_[i].graph->setPen(pen(kept_colours_[i], kept_width_points));
    }
    plot_.replot(QCustomPlot::rpQueuedReplot);
}

void EnergyView::show_full_view()
{
    plot_.xAxis->setRange(full_separation_);
    plot_.yAxis->setRange(full_energy_);
    update_points();
    plot_.replot(QCustomPlot::rpQueuedReplot);
}

void EnergyView::fit()
{
    const model::CurveFeatures features = model::curve_features(found_);
    std::vector<FramedCurve> framed{{data_->column(model::separation),
                                     data_->column(total_column(curves_)), features.high,
                                     features.low}};
    for (const Drawn& drawn : kept_) {
        framed.push_back({drawn.d, drawn.total, drawn.barrier, drawn.secondary_minimum});
    }
    const ViewRanges ranges = fit_ranges(framed, max_d_);
    plot_.xAxis->setRange(ranges.separation);
    plot_.yAxis->setRange(ranges.energy);
    plot_.replot(QCustomPlot::rpQueuedReplot);
}

bool EnergyView::at_full_view() const
{
    return plot_.xAxis->range() == full_separation_ && plot_.yAxis->range() == full_energy_;
}

QCPRange EnergyView::energy_range_shown() const
{
    std::vector<std::span<const double>> values;
    for (const EnergyCurve& curve : curves_) {
        values.push_back(data_->column(curve.column));
    }
    for (const Drawn& drawn : kept_) {
        values.push_back(drawn.total);
    }
    values.push_back(data_low_);
    values.push_back(data_high_);
    values.push_back(fitted_values_);
    values.push_back(band_values_);
    return energy_range(values);
}

void EnergyView::update_points()
{
    const QCPRange shown = plot_.xAxis->range();
    const auto d = data_->column(model::separation);
    for (std::size_t i = 0; i < curves_.size() && i < own_points_.size(); ++i) {
        QCPGraph* graph = plot_.graph(int(i));
        if (data_ == own_data_ && shown == full_separation_) {
            graph->setData(own_points_[i]);
            continue;
        }
        auto points = QSharedPointer<QCPGraphDataContainer>::create();
        points->set(zoomed_points(d, data_->column(curves_[i].column), shown.lower, shown.upper,
                                  zoomed_columns),
                    true);
        graph->setData(points);
    }
    for (Drawn& drawn : kept_) {
        auto points = QSharedPointer<QCPGraphDataContainer>::create();
        points->set(zoomed_points(drawn.d, drawn.total, shown.lower, shown.upper, zoomed_columns),
                    true);
        drawn.graph->setData(points);
    }
}

void EnergyView::update_readout(const QPoint& pointer)
{
    const QRect axes = plot_.axisRect()->rect();
    if (!axes.contains(pointer)) {
        readout_->hide();
        return;
    }
    const double d = plot_.xAxis->pixelToCoord(pointer.x());
    readout_->setText(readout_text(*data_, curves_, model::caption(unit_), d));
    readout_->setGeometry(axes.left(), readout_top, axes.width(),
                          axes.top() - readout_top);
    readout_->show();
}

bool EnergyView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &plot_) {
        if (event->type() == QEvent::MouseMove) {
            update_readout(static_cast<QMouseEvent*>(event)->position().toPoint());
        } else if (event->type() == QEvent::Leave) {
            readout_->hide();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace veltrane::results
