#include "figure_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>
#include <stdexcept>

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <qcustomplot.h>

#include "large_blocks.h"
#include "figure_resolution.h"
#include "png_encoder.h"
#include "saved_file.h"
#include "tiff_description.h"

namespace veltrane::results {

namespace {

constexpr double saved_scale = saved_dpi / figure_dpi;
constexpr double metres_per_inch = 0.0254;
constexpr int jpeg_quality = 95;
constexpr int tiff_lzw = 1;  // the TIFF writer's compression code for LZW
constexpr QRgb white = 0xffffffff;

int dots_per_metre(double dpi)
{
    return static_cast<int>(std::lround(dpi / metres_per_inch));
}

// A 32-bit RGB image in a large block: its pages are faulted in once per size and kept for the
// next figure, which saves as long as drawing the figure does.
struct Block {
    void* cells;
    std::size_t bytes;
};

QImage large_image(QSize size)
{
    const std::size_t row_bytes = std::size_t(size.width()) * sizeof(QRgb);
    const std::size_t bytes = row_bytes * std::size_t(size.height());
    auto* block = new Block{base::large_blocks::allocate(bytes), bytes};
    return QImage(
        static_cast<uchar*>(block->cells), size.width(), size.height(), qsizetype(row_bytes),
        QImage::Format_RGB32,
        [](void* info) {
            auto* held = static_cast<Block*>(info);
            base::large_blocks::release(held->cells, held->bytes);
            delete held;
        },
        block);
}

// The part `area` of `image`, sharing its pixels: it keeps `image` alive while it lives.
QImage part_of(const QImage& image, const QRect& area)
{
    auto* whole = new QImage(image);
    const uchar* first = whole->constScanLine(area.top()) + area.left() * int(sizeof(QRgb));
    return QImage(
        first, area.width(), area.height(), whole->bytesPerLine(), whole->format(),
        [](void* info) { delete static_cast<QImage*>(info); }, whole);
}

// The smallest rectangle holding every pixel that is not white; empty for a white image.
QRect drawn_box(const QImage& image)
{
    int left = image.width();
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && row[first] == white) {
            ++first;
        }
        if (first == image.width()) {
            continue;
        }
        int last = image.width() - 1;
        while (row[last] == white) {
            --last;
        }
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0) {
            top = y;
        }
        bottom = y;
    }
    if (top < 0) {
        return {};
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

QByteArray image_format_for(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension.isEmpty() || extension == "png") {
        return "png";
    }
    if (extension == "jpg" || extension == "jpeg") {
        return "jpeg";
    }
    if (extension == "tif" || extension == "tiff") {
        return "tiff";
    }
    if (extension == "pdf" || extension == "svg") {
        return extension.toLatin1();
    }
    return {};
}

bool is_vector_format(const QByteArray& format)
{
    return format == "pdf" || format == "svg";
}

namespace {

// The figure drawn at 400 dots per inch on a white canvas of the whole figure's size.
QImage render_canvas(QCustomPlot& plot)
{
    // Drawn from scratch through a scaled painter, not enlarged from the screen's pixels.
    // Fonts are resolved at the image's resolution, which must be the screen's while drawing
    // (the painter's scale makes them four times larger); the saved resolution is set after.
    const QSize size = figure_size * saved_scale;
    QImage canvas = large_image(size);
    canvas.setDotsPerMeterX(dots_per_metre(plot.logicalDpiX()));
    canvas.setDotsPerMeterY(dots_per_metre(plot.logicalDpiY()));
    canvas.fill(white);
    {
        QCPPainter painter(&canvas);
        painter.setMode(QCPPainter::pmNonCosmetic);
        painter.scale(saved_scale, saved_scale);
        plot.toPainter(&painter, figure_size.width(), figure_size.height());
    }
    return canvas;
}

// The part of the canvas that the saved figure shows: what is drawn, 40 pixels around.
QRect framed_box(const QImage& canvas)
{
    QRect box = drawn_box(canvas);
    if (box.isEmpty()) {
        box = canvas.rect();
    }
    return box.adjusted(-saved_margin_px, -saved_margin_px, saved_margin_px, saved_margin_px);
}

// The part of a line from p to q inside the rectangle [x0, x1] x [y0, y1], as the fractions
// of the way from p at which it enters and leaves (Liang and Barsky); none where it misses it.
std::optional<std::pair<double, double>> clipped(QPointF p, QPointF q, const QRectF& box)
{
    double enter = 0;
    double leave = 1;
    const double dx = q.x() - p.x();
    const double dy = q.y() - p.y();
    // Each edge as the step towards it and the room to it.
    const std::pair<double, double> edges[] = {{-dx, p.x() - box.left()},
                                               {dx, box.right() - p.x()},
                                               {-dy, p.y() - box.top()},
                                               {dy, box.bottom() - p.y()}};
    for (const auto& [step, room] : edges) {
        if (step == 0) {
            if (room < 0) {
                return std::nullopt;
            }
            continue;
        }
        const double t = room / step;
        if (step < 0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
    }
    if (enter > leave) {
        return std::nullopt;
    }
    return std::pair{enter, leave};
}

// This Qt's SVG generator writes no clipping, so the curves, which the plot clips to its axes,
// would run over the tick labels and the axis titles (and so would measured points and their
// error bars). While an SVG figure is drawn, each curve
// holds only its parts inside the ranges of its axes, cut where it leaves them and broken (by a
// value that is not a number) where it is outside; its own points come back afterwards.
class CurvesClippedToAxes {
public:
    explicit CurvesClippedToAxes(QCustomPlot& plot)
    {
        for (int i = 0; i < plot.graphCount(); ++i) {
            QCPGraph* graph = plot.graph(i);
            const QCPRange keys = graph->keyAxis()->range();
            const QCPRange values = graph->valueAxis()->range();
            const QRectF box(keys.lower, values.lower, keys.size(), values.size());
            own_.emplace_back(graph, graph->data());
            graph->setData(filled(plot, graph) ? pressed(*graph->data(), box)
                                               : clip(*graph->data(), box));
        }
        // Points alone (measured data) keep those inside the axes, and their error bars are
        // cut at the axes' ends.
        for (int i = 0; i < plot.plottableCount(); ++i) {
            auto* points = qobject_cast<QCPCurve*>(plot.plottable(i));
            if (points == nullptr) {
                continue;
            }
            QCPErrorBars* bars = nullptr;
            for (int j = 0; j < plot.plottableCount(); ++j) {
                auto* candidate = qobject_cast<QCPErrorBars*>(plot.plottable(j));
                if (candidate != nullptr && candidate->dataPlottable() == points) {
                    bars = candidate;
                }
            }
            const QCPRange keys = points->keyAxis()->range();
            const QCPRange values = points->valueAxis()->range();
            own_points_.push_back({points, points->data(), bars,
                                   bars != nullptr ? bars->data() : nullptr});
            auto inside = QSharedPointer<QCPCurveDataContainer>::create();
            auto errors = QSharedPointer<QCPErrorBarsDataContainer>::create();
            int index = 0;
            for (auto it = points->data()->constBegin(); it != points->data()->constEnd();
                 ++it, ++index) {
                if (!keys.contains(it->key) || !values.contains(it->value)) {
                    continue;
                }
                inside->add(*it);
                if (bars != nullptr && index < bars->dataCount()) {
                    QCPErrorBarsData error = bars->data()->at(index);
                    error.errorMinus = std::min(error.errorMinus, it->value - values.lower);
                    error.errorPlus = std::min(error.errorPlus, values.upper - it->value);
                    errors->append(error);
                }
            }
            points->setData(inside);
            if (bars != nullptr) {
                bars->setData(errors);
            }
        }
    }
    ~CurvesClippedToAxes()
    {
        for (auto& [graph, data] : own_) {
            graph->setData(data);
        }
        for (OwnPoints& own : own_points_) {
            own.points->setData(own.data);
            if (own.bars != nullptr) {
                own.bars->setData(own.errors);
            }
        }
    }
    CurvesClippedToAxes(const CurvesClippedToAxes&) = delete;
    CurvesClippedToAxes& operator=(const CurvesClippedToAxes&) = delete;

private:
    static QSharedPointer<QCPGraphDataContainer> clip(const QCPGraphDataContainer& points,
                                                      const QRectF& box)
    {
        auto inside = QSharedPointer<QCPGraphDataContainer>::create();
        constexpr double gap = std::numeric_limits<double>::quiet_NaN();
        bool drawing = false;  // the last point added continues into the next
        std::optional<QPointF> last;
        for (auto it = points.constBegin(); it != points.constEnd(); ++it) {
            const QPointF q(it->key, it->value);
            const std::optional<QPointF> p = std::exchange(last, q);
            if (!p || std::isnan(p->y()) || std::isnan(q.y())) {
                continue;
            }
            const auto part = clipped(*p, q, box);
            if (!part) {
                continue;
            }
            const QPointF a = *p + part->first * (q - *p);
            const QPointF b = *p + part->second * (q - *p);
            if (!drawing || part->first > 0) {
                if (!inside->isEmpty()) {
                    inside->add(QCPGraphData(a.x(), gap));  // broken since the last part
                }
                inside->add(QCPGraphData(a.x(), a.y()));
            }
            inside->add(QCPGraphData(b.x(), b.y()));
            drawing = part->second >= 1;
        }
        return inside;
    }

    // Whether the graph is an edge of a filled band: it is filled, or another is filled down
    // to it.
    static bool filled(QCustomPlot& plot, const QCPGraph* graph)
    {
        for (int i = 0; i < plot.graphCount(); ++i) {
            if (plot.graph(i) == graph ? graph->channelFillGraph() != nullptr
                                       : plot.graph(i)->channelFillGraph() == graph) {
                return true;
            }
        }
        return false;
    }

    // An edge of a band, which cut at the axes would leave the band unfilled where it runs
    // beyond them: kept within the range of the keys (cut where it leaves it) and pressed onto
    // the axes' ends where its values run beyond them, with a point where it crosses each end,
    // so that the band is filled up to the axes.
    static QSharedPointer<QCPGraphDataContainer> pressed(const QCPGraphDataContainer& points,
                                                         const QRectF& box)
    {
        auto inside = QSharedPointer<QCPGraphDataContainer>::create();
        const double bottom = box.top();  // the lower value: the box's y runs upwards here
        const double top = box.bottom();
        const auto add = [&](double key, double value) {
            inside->add(QCPGraphData(key, std::isnan(value) ? value
                                                            : std::clamp(value, bottom, top)));
        };
        std::optional<QCPGraphData> last;
        for (auto it = points.constBegin(); it != points.constEnd(); ++it) {
            const std::optional<QCPGraphData> p = std::exchange(last, *it);
            if (!p || std::isnan(p->value) || std::isnan(it->value)) {
                if (it->key >= box.left() && it->key <= box.right()) {
                    add(it->key, it->value);
                }
                continue;
            }
            // The crossings of the segment from p with the keys' ends and the values' ends,
            // in their order along it, then its end where inside the keys.
            std::vector<double> at;
            for (const double key : {box.left(), box.right()}) {
                if ((p->key - key) * (it->key - key) < 0) {
                    at.push_back((key - p->key) / (it->key - p->key));
                }
            }
            for (const double value : {bottom, top}) {
                if ((p->value - value) * (it->value - value) < 0) {
                    at.push_back((value - p->value) / (it->value - p->value));
                }
            }
            std::sort(at.begin(), at.end());
            for (const double t : at) {
                const double key = p->key + t * (it->key - p->key);
                if (key >= box.left() && key <= box.right()) {
                    add(key, p->value + t * (it->value - p->value));
                }
            }
            if (it->key >= box.left() && it->key <= box.right()) {
                add(it->key, it->value);
            }
        }
        return inside;
    }

    std::vector<std::pair<QCPGraph*, QSharedPointer<QCPGraphDataContainer>>> own_;
    struct OwnPoints {
        QCPCurve* points;
        QSharedPointer<QCPCurveDataContainer> data;
        QCPErrorBars* bars;
        QSharedPointer<QCPErrorBarsDataContainer> errors;
    };
    std::vector<OwnPoints> own_points_;
};

}  // namespace

QImage render_figure(QCustomPlot& plot)
{
    const QImage canvas = render_canvas(plot);
    const QRect framed = framed_box(canvas);
    const QRect box = framed.adjusted(saved_margin_px, saved_margin_px, -saved_margin_px,
                                      -saved_margin_px);
    // Everything outside the box is white: where the canvas holds the margin around it, the
    // figure is that part of the canvas; else it is copied onto a white one.
    QImage figure;
    if (canvas.rect().contains(framed)) {
        figure = part_of(canvas, framed);
    } else {
        figure = large_image(framed.size());
        figure.fill(white);
        const std::size_t row_bytes = std::size_t(box.width()) * sizeof(QRgb);
        for (int y = 0; y < box.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(canvas.constScanLine(box.top() + y));
            auto* to = reinterpret_cast<QRgb*>(figure.scanLine(saved_margin_px + y));
            std::memcpy(to + saved_margin_px, from + box.left(), row_bytes);
        }
    }
    figure.setDotsPerMeterX(dots_per_metre(saved_dpi));
    figure.setDotsPerMeterY(dots_per_metre(saved_dpi));
    return figure;
}

QByteArray render_vector_figure(QCustomPlot& plot, const QByteArray& format)
{
    // The frame of the raster figure, in the figure's own pixels of 1/100 inch.
    const QRect framed = framed_box(render_canvas(plot));
    const QRectF frame(framed.x() / saved_scale, framed.y() / saved_scale,
                       framed.width() / saved_scale, framed.height() / saved_scale);
    // Fonts are resolved at the device's resolution, which is set to the screen's so that
    // the text has the size it has on screen and in the raster figure.
    const int device_dpi = plot.logicalDpiY();
    const double to_device = device_dpi / figure_dpi;

    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    const auto draw = [&](QPaintDevice& device) {
        QCPPainter painter(&device);
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNoCaching);
        painter.setMode(QCPPainter::pmNonCosmetic);
        painter.scale(to_device, to_device);
        painter.translate(-frame.topLeft());
        plot.toPainter(&painter, figure_size.width(), figure_size.height());
        return painter.end();
    };
    bool drawn = false;
    if (format == "pdf") {
        QPdfWriter pdf(&encoded);
        pdf.setCreator(QStringLiteral("Veltrane"));
        pdf.setResolution(device_dpi);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setPageSize(QPageSize(frame.size() / figure_dpi, QPageSize::Inch, QString(),
                                  QPageSize::ExactMatch));
        drawn = draw(pdf);
    } else {
        const CurvesClippedToAxes clipping(plot);
        QSvgGenerator svg;
        svg.setOutputDevice(&encoded);
        svg.setResolution(device_dpi);
        const QSize size = (frame.size() * to_device).toSize();
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        drawn = draw(svg);
    }
    if (!drawn || encoded.data().isEmpty()) {
        throw std::runtime_error("the " + format.toUpper().toStdString() +
                                 " figure could not be drawn");
    }
    return encoded.data();
}

QByteArray encode_image(const QImage& image, const QByteArray& format,
                        const std::string& case_text)
{
    if (format == "png") {
        return encode_png(image, case_text);
    }
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    if (format == "jpeg") {
        writer.setQuality(jpeg_quality);
    } else if (format == "tiff") {
        writer.setCompression(tiff_lzw);
    }
    if (!writer.write(image)) {
        throw std::runtime_error(writer.errorString().toStdString());
    }
    if (format == "tiff" && !case_text.empty()) {
        // Qt's TIFF writer writes no description of its own.
        return with_tiff_description(encoded.data(), case_text);
    }
    return encoded.data();
}

void save_figure(QCustomPlot& plot, const QString& path, const std::string& case_text)
{
    const QByteArray format = image_format_for(path);
    if (format.isEmpty()) {
        throw WriteError(file_name(path),
                         QStringLiteral("\"%1\" names no image format; use .png, .jpg, .tif, "
                                        ".pdf or .svg")
                             .arg("." + QFileInfo(path).suffix())
                             .toStdString(),
                         0);
    }
    // The file is opened first, so that a folder that cannot take it fails before the
    // drawing; the image is encoded in memory and reaches the file in one checked write.
    SavedFile file(path);
    QByteArray encoded;
    try {
        encoded = is_vector_format(format) ? render_vector_figure(plot, format)
                                           : encode_image(render_figure(plot), format, case_text);
    } catch (const std::runtime_error& failure) {
        throw WriteError(file_name(path), failure.what(), 0);
    }
    file.write(encoded.constData(), std::size_t(encoded.size()));
    file.commit();
}

}  // namespace veltrane::results
