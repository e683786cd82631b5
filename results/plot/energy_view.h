#pragma once

#include <optional>
#include <span>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <qcustomplot.h>

#include "characteristics.h"
#include "energy_table.h"
#include "parameter_set.h"
#include "energy_curves.h"
#include "fit_ranges.h"
#include "kept_curves.h"

class QLabel;

namespace veltrane::results {

// The energy plot of the graph window as a place to explore. The mouse wheel zooms around the
// pointer, dragging pans, a double-click returns to the full view (the separation axis from 0
// to max_d, the energy axis holding every curve shown); fit() frames the barrier and the
// secondary minimum. A line of text above the axes gives, under the pointer, the separation
// and the energy of each curve there, read from the table; it is a widget of its own over the
// plot, so that moving it redraws nothing of the plot and no saved figure holds it. Curves kept
// from earlier passes lie under the curves of the pass, in muted colours, on a layer of their
// own.
//
// Until anything changes, the plot is exactly as setup_energy_plot left it: at the full view of
// the pass's own table its curves keep the points setup_energy_plot gave them.
class EnergyView final : public QObject {
public:
    // `plot` as setup_energy_plot set it up for `data` with `curves`; `data` must outlive the
    // view or be replaced through show() first.
    EnergyView(QCustomPlot& plot, std::vector<EnergyCurve> curves, model::Unit unit,
               double max_d, const model::EnergyTable& data, const model::Characteristics& found);

    // Shows another table of the same case (the pass with other values, or the pass again):
    // its curves replace those shown. A full view stays a full view of the new curves; a
    // zoomed or fitted view stays where it is. `data` must outlive the view or the next show().
    void show(const model::EnergyTable& data, const model::Characteristics& found);

    // Draws the curves of `kept` under those of the pass, each named by what differs from
    // `shown`, converted to the pass's unit where kept in the other; and the kept data over
    // them, as points with their error bars, with the curve fitted to them, both named in the
    // kept curves' legend. Data in another quantity than the pass's are not drawn.
    void show_kept(const KeptCurves& kept, const model::ParameterSet& shown);

    // The band of a study's spread around the total: from `low` to `high` at the separations
    // `d` (nm), in the pass's unit, filled behind every curve and named "95 % band" in the
    // legend of the pass's curves; the full view holds it. A row without values (NaN) breaks
    // the band there. clear_band() removes it.
    void show_band(std::span<const double> d, std::span<const double> low,
                   std::span<const double> high);
    void clear_band();

    // The band's edges as drawn (null where none is), for tests: the upper edge is filled
    // down to the lower.
    QCPGraph* band_low() const { return band_low_; }
    QCPGraph* band_high() const { return band_high_; }

    // The kept data and their fit as drawn (null where none is), for tests.
    QCPCurve* data_points() const { return data_points_; }
    QCPErrorBars* error_bars() const { return error_bars_; }
    QCPGraph* fitted_curve() const { return fitted_curve_; }

    void show_full_view();
    // Frames the barrier and the secondary minimum of the pass and of the kept curves.
    void fit();
    bool at_full_view() const;

    // While a slider is dragged: every curve drawn one pixel wide, which draws many times
    // faster than the widths in points, so that each step of the drag is drawn within a
    // frame. Off again, the curves have their own widths.
    void set_draft(bool draft);

    // The separation axis's range of the full view, and the energy axis's.
    ViewRanges full_view() const { return {full_separation_, full_energy_}; }

    QLabel& readout() const { return *readout_; }

    const std::vector<EnergyCurve>& curves() const { return curves_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update_points();
    void update_readout(const QPoint& pointer);
    QCPRange energy_range_shown() const;
    QPen pen(QColor colour, double width_points) const;

    QCustomPlot& plot_;
    std::vector<EnergyCurve> curves_;
    model::Unit unit_;
    double max_d_;
    const model::EnergyTable* data_;
    model::Characteristics found_;
    // The pass's own table and the points setup_energy_plot gave its curves.
    const model::EnergyTable* own_data_;
    std::vector<QSharedPointer<QCPGraphDataContainer>> own_points_;
    // The kept curves drawn, with their points in the pass's unit.
    struct Drawn {
        QCPGraph* graph;
        std::vector<double> d;
        std::vector<double> total;
        std::optional<model::Extremum> barrier;
        std::optional<model::Extremum> secondary_minimum;
    };
    std::vector<Drawn> kept_;
    std::vector<QColor> kept_colours_;  // of kept_, by their rank in the family
    // The kept curves' own legend, below the axes, so that it never covers the curves; in the
    // plot's layout only while curves are kept. Where they are a family of one value, the
    // entry that names the pass's own value has a curve of no points of its own.
    QCPLegend* kept_legend_ = nullptr;
    QCPGraph* shown_entry_ = nullptr;
    // The kept data, a curve of points alone (not a graph: the SVG figure cuts a graph's line
    // at the axes, which would add points), with their error bars, and the fitted curve; their
    // values in the pass's unit, so that the full view holds them.
    QCPCurve* data_points_ = nullptr;
    QCPErrorBars* error_bars_ = nullptr;
    QCPGraph* fitted_curve_ = nullptr;
    std::vector<double> data_low_;
    std::vector<double> data_high_;
    std::vector<double> fitted_values_;
    // The band and its edges' values, so that the full view holds it.
    QCPGraph* band_low_ = nullptr;
    QCPGraph* band_high_ = nullptr;
    std::vector<double> band_values_;
    QCPRange full_separation_;
    QCPRange full_energy_;
    QPointer<QLabel> readout_;
    bool draft_ = false;
};

}  // namespace veltrane::results
