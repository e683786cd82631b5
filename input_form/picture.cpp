#include "picture.h"

#include <cmath>

#include <QColor>
#include <QPainter>
#include <QPolygonF>

#include "look.h"

namespace veltrane::input_form {

namespace {

// Arrow heads of the usual canvas shape: 8 px from the tip to the neck along the line, 10 px
// from the tip to the two back corners, which stand 3 px out from the line.
constexpr double arrow_neck = 8.0;
constexpr double arrow_back = 10.0;
constexpr double arrow_spread = 3.0;

QColor colour(const char* name) { return QColor(QString::fromLatin1(name)); }

// Filled head whose tip is `tip`, pointing away from `from`.
void draw_arrow_head(QPainter& painter, QPointF from, QPointF tip, double line_width)
{
    const QPointF along = tip - from;
    const double length = std::hypot(along.x(), along.y());
    if (length == 0.0) {
        return;
    }
    const QPointF unit = along / length;
    const QPointF across(-unit.y(), unit.x());
    const double spread = arrow_spread + line_width / 2.0;
    const QPolygonF head{{tip, tip - unit * arrow_back + across * spread, tip - unit * arrow_neck,
                          tip - unit * arrow_back - across * spread}};
    painter.drawPolygon(head);
}

void draw(QPainter& painter, const Primitive& p)
{
    const QRectF box(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2));
    switch (p.kind) {
    case Primitive::Kind::oval:
    case Primitive::Kind::rectangle:
        // Faces are smoothed; an outline of width 0 is left out altogether.
        painter.setRenderHint(QPainter::Antialiasing, p.kind == Primitive::Kind::oval);
        painter.setBrush(colour(p.fill));
        if (p.width > 0) {
            painter.setPen(QPen(colour(p.outline), p.width));
        } else {
            painter.setPen(Qt::NoPen);
        }
        if (p.kind == Primitive::Kind::oval) {
            painter.drawEllipse(box.normalized());
        } else {
            painter.drawRect(box.normalized());
        }
        break;
    case Primitive::Kind::line:
        // Straight lines stay on whole pixels, so that a side line covers the edge of the body
        // exactly.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(colour(p.fill), p.width));
        painter.drawLine(QPoint(p.x1, p.y1), QPoint(p.x2, p.y2));
        break;
    case Primitive::Kind::arrow_line:
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(colour(p.fill), p.width));
        painter.drawLine(QPoint(p.x1, p.y1), QPoint(p.x2, p.y2));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour(p.fill));
        draw_arrow_head(painter, QPointF(p.x1, p.y1), QPointF(p.x2, p.y2), p.width);
        draw_arrow_head(painter, QPointF(p.x2, p.y2), QPointF(p.x1, p.y1), p.width);
        break;
    case Primitive::Kind::text: {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(colour(p.fill));
        painter.setFont(look::font(look::FontRole::body_text));
        const QRect area(p.x1, p.y1, painter.device()->width(), painter.device()->height());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(p.text));
        break;
    }
    }
}

}  // namespace

PictureCanvas::PictureCanvas(std::span<const Primitive> primitives, int width, int height,
                             QWidget* parent)
    : QWidget(parent), primitives_(primitives)
{
    setFixedSize(width, height);
    setFocusPolicy(Qt::NoFocus);
    look::style_background(*this);
}

void PictureCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const Primitive& primitive : primitives_) {
        draw(painter, primitive);
    }
}

PictureCanvas* make_canvas(QWidget* window, const char* name, std::span<const Primitive> picture,
                           int x, int y, int width, int height)
{
    auto* canvas = new PictureCanvas(picture, width, height, window);
    canvas->setObjectName(QString::fromLatin1(name));
    canvas->move(x, y);
    canvas->show();
    canvas->raise();
    return canvas;
}

}  // namespace veltrane::input_form
