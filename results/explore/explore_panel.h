#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "parameter_set.h"
#include "explore_sliders.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace veltrane::results {

// The Explore panel beside the plot: a heading, one slider per field that the case's users
// vary most, each under a line with its caption and the value it stands at and beside a box
// in which a value is typed (Return takes it, by the rules of the input form's entries), a line for a
// value the model could not compute with, "Apply" and "Close". Moving a slider calls `moved`
// with the set of every slider's value; "Apply" calls `apply`, "Close" `close`.
class ExplorePanel final : public QWidget {
public:
    ExplorePanel(QWidget* window, const model::ParameterSet& parameters,
                 std::function<void(const model::ParameterSet&)> moved,
                 std::function<void()> apply, std::function<void()> close);

    // The set the sliders stand for: the pass's with each slider's value.
    const model::ParameterSet& explored() const { return explored_; }

    // Shows why the values could not be computed; an empty text clears it.
    void show_problem(const QString& text);

    // Says that Apply took the values shown, and leaves Apply off until a value changes.
    void show_applied();

    const std::vector<Slider>& sliders() const { return sliders_; }

    // Where the panel lies inside the window, whose content (everything but the panel) is
    // `content_width` wide, and which is `height` high.
    void place(int content_width, int height);

private:
    void slid(std::size_t index, int position);
    // A value typed into the box of slider `index` and confirmed with Return.
    void typed(std::size_t index);
    // The line and the box of slider `index` show the value explored.
    void show_value(std::size_t index);

    model::ParameterSet explored_;
    std::vector<Slider> sliders_;
    std::vector<QLabel*> value_labels_;
    std::vector<QLineEdit*> value_boxes_;
    std::vector<QSlider*> bars_;
    QLabel* problem_ = nullptr;
    QPushButton* apply_button_ = nullptr;
    QPushButton* close_button_ = nullptr;
    std::function<void(const model::ParameterSet&)> moved_;
};

// The line over a slider: "ζ-Potential = 50 mV", "Hamaker Const. = 5.0 × 1e-13 erg".
QString slider_line(const model::ParameterSet& parameters, const model::FieldSpec& field);

}  // namespace veltrane::results
