/*
 * Makes a plot already set up with its energy curves interactive: dragging, zooming, a readout
 * that follows the pointer, further tables and kept curves drawn behind. The axis ranges found at
 * construction are the full view, and a view still at it follows new curves while a zoomed one
 * stays put. A change of the separation range leads to update_points(), which thins the current
 * table and the kept curves anew for the visible stretch. The view points to the table without
 * owning it, so the table must outlive its use here.
 */
#include "results/energy_view.h"

#include <QLabel>
#include <QMouseEvent>

#include "results/energy_plot.h"
#include "results/readout.h"
#include "results/zoomed_points.h"

namespace veltrane::results {

namespace {

constexpr const char* kept_layer = "kept";
constexpr double kept_width_points = 1.5;
// A zoomed view hands each curve at most four points per column of this many across the axes:
// finer than the pixels of a saved figure.
constexpr int zoomed_columns = 8192;
constexpr const char* readout_family = "DejaVu Sans";
constexpr int readout_pixels = 12;
constexpr int readout_top = 2;

}  // namespace

// Expects `plot` to hold the graphs of `curves` and nothing more, in the same order, since graph i
// is later taken for curve i. The plot becomes the parent, so it deletes the view along with
// itself.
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
    // Shared pointers to the points the plot was set up with; they survive update_points() giving
    // the graphs other data.
    for (int g = 0; g < plot.graphCount(); ++g) {
        own_points_.push_back(plot.graph(g)->data());
    }
    plot.addLayer(kept_layer, plot.layer("main"), QCustomPlot::limBelow);

    // QCustomPlot's own zooming and panning, on both axes.
    plot.setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    plot.setNoAntialiasingOnDrag(true);  // smooth again once released
    // Without tracking, Qt sends move events only while a button is held, and the readout would
    // not follow a hovering pointer.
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
    // The label covers the strip above the axes; mouse events there must still reach the plot.
    readout_->setAttribute(Qt::WA_TransparentForMouseEvents);
    readout_->hide();
}

void EnergyView::show(const model::EnergyTable& data, const model::Characteristics& found)
{
    // Asked before full_energy_ changes: compared with the new range, an untouched view would look
    // zoomed and not be refitted.
    const bool full = at_full_view();
    data_ = &data;
    found_ = found;
    full_energy_ = energy_range_shown();
    if (full) {
        plot_.xAxis->setRange(full_separation_);
        plot_.yAxis->setRange(full_energy_);
    }
    // Needed even after setRange(), which emits no rangeChanged when the range stays the same
    // although the table is new.
    update_points();
    plot_.replot(QCustomPlot::rpQueuedReplot);
}

void EnergyView::show_kept(const KeptCurves& kept, const model::ParameterSet& shown)
{
    const bool full = at_full_view();
    // removeGraph() deletes the graph, so the pointers in kept_ dangle until the clear() below.
    // Kept graphs come after the plot's own, whose indices therefore do not shift.
    for (const Drawn& drawn : kept_) {
        plot_.removeGraph(drawn.graph);
    }
    kept_.clear();
    for (std::size_t i = 0; i < kept.curves().size(); ++i) {
        const KeptCurve& curve = kept.curves()[i];
        QCPGraph* graph = plot_.addGraph();
        graph->setLayer(kept_layer);
        graph->setName(kept_label(curve.parameters, shown));
        graph->setPen(pen(kept_colour(i), kept_width_points));
        graph->setLineStyle(QCPGraph::lsLine);
        graph->setScatterStyle(QCPScatterStyle::ssNone);
        graph->setAdaptiveSampling(true);
        const double factor = kept_factor(curve, unit_);
        // Takes the extremum by value, so the kept curve retains its own unit; a missing one
        // passes through as empty.
        const auto in_unit = [factor](std::optional<model::Extremum> turn) {
            if (turn) {
                turn->energy *= factor;
            }
            return turn;
        };
        kept_.push_back({graph, curve.d, kept_total_in(curve, unit_), in_unit(curve.barrier),
                         in_unit(curve.secondary_minimum)});
    }
    full_energy_ = energy_range_shown();
    if (full) {
        plot_.yAxis->setRange(full_energy_);
    }
    update_points();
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
        kept_[i].graph->setPen(pen(kept_colour(i), kept_width_points));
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
    // The total of the current table comes first, then those of the kept curves. New points follow
    // through rangeChanged if the separation range moves.
    std::vector<FramedCurve> framed{{data_->column(model::separation),
                                     data_->column(total_column(curves_)), found_.barrier,
                                     found_.secondary_minimum}};
    for (const Drawn& drawn : kept_) {
        framed.push_back({drawn.d, drawn.total, drawn.barrier, drawn.secondary_minimum});
    }
    const ViewRanges ranges = fit_ranges(framed, max_d_);
    plot_.xAxis->setRange(ranges.separation);
    plot_.yAxis->setRange(ranges.energy);
    plot_.replot(QCustomPlot::rpQueuedReplot);
}

// Compares the limits exactly, so the slightest drag or zoom of either axis counts as leaving the
// full view.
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
    return energy_range(values);
}

// The original points are reused only for the original table, recognised by its address, at the
// full separation range. Otherwise each curve gets at most 4 * 8192 = 32768 points within the
// visible range.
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
        // The `true` after the points tells the container they are already sorted by separation,
        // which spares a sort but makes ascending order a requirement.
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
    // Spans the axes' width from readout_top down to their upper edge, recomputed on each move so
    // that it follows a changed layout.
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
    // The base class returns false, so the plot still receives the event and its own dragging
    // keeps working.
    return QObject::eventFilter(watched, event);
}

}  // namespace veltrane::results
