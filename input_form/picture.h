#pragma once

#include <span>

#include <QWidget>

namespace veltrane::input_form {

// One drawing step of a canvas, in canvas pixels. An oval is given by the corners of its
// bounding box, a rectangle by two opposite corners, a line by its two ends, a text by its
// top-left corner (only `x1`, `y1`).
struct Primitive {
    enum class Kind { oval, rectangle, line, arrow_line, text };
    Kind kind;
    int x1;
    int y1;
    int x2;
    int y2;
    const char* fill;     // fill colour; for a line or a text its colour
    const char* outline;  // outline colour of an oval or rectangle
    int width;            // outline or line width; an outline of width 0 is not drawn
    const char* text = nullptr;
};

// A canvas without border or focus frame that draws its primitives in order, a later one over
// an earlier one, on the window background. It is a picture and takes no input.
class PictureCanvas : public QWidget {
public:
    PictureCanvas(std::span<const Primitive> primitives, int width, int height, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::span<const Primitive> primitives_;
};

// Places a canvas in the window at (x, y), over every widget made before it.
PictureCanvas* make_canvas(QWidget* window, const char* name, std::span<const Primitive> picture,
                           int x, int y, int width, int height);

}  // namespace veltrane::input_form
