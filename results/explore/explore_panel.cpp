#include "explore_panel.h"

#include <cctype>
#include <exception>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QPushButton>
#include <QSlider>

#include "look.h"
#include "placed_widgets.h"
#include "explore_layout.h"
#include "value_text.h"

namespace veltrane::results {

namespace {

QString text_of(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

constexpr int pages_per_slider = 20;  // PageUp and PageDown move a twentieth

}  // namespace

QString slider_line(const model::ParameterSet& parameters, const model::FieldSpec& field)
{
    QString line = text_of(model::caption(field, parameters.shape)) + " = " +
                   QString::fromStdString(model::value_text(parameters.*field.number,
                                                            model::Place::summary_label));
    if (!field.unit.empty()) {
        const bool factor = std::isdigit(static_cast<unsigned char>(field.unit.front())) != 0;
        line += (factor ? QString::fromUtf8(" \u00D7 ") : QString(" ")) + text_of(field.unit);
    }
    return line;
}

ExplorePanel::ExplorePanel(QWidget* window, const model::ParameterSet& parameters,
                           std::function<void(const model::ParameterSet&)> moved,
                           std::function<void()> apply, std::function<void()> close)
    : QWidget(window), explored_(parameters), sliders_(explore_sliders(parameters)),
      moved_(std::move(moved))
{
    setObjectName("explore_panel");
    look::style_background(*this);
    namespace at = layout::explore;
    look::make_label(this, "explore_out", "Explore", at::heading, look::FontRole::section_heading);

    const int width = at::panel_width - 2 * at::left;
    for (std::size_t i = 0; i < sliders_.size(); ++i) {
        const Slider& slider = sliders_[i];
        const std::string name(slider.field->name);
        const int top = at::first_row + int(i) * at::row_height;
        QLabel* value = look::make_label(this, (name + "_value_out").c_str(),
                                         slider_line(explored_, *slider.field),
                                         {at::left, top}, look::FontRole::body_text);
        value->resize(width, value->height());
        value_labels_.push_back(value);

        // The box for a value of one's own, right of the slider.
        QLineEdit* box = look::make_entry(
            this, (name + "_value_in").c_str(),
            QString::fromStdString(
                model::value_text(explored_.*slider.field->number, model::Place::entry_field)),
            {0, top + at::slider_below - 2, at::value_box_chars});
        box->move(at::left + width - box->width(), box->y());
        value_boxes_.push_back(box);
        connect(box, &QLineEdit::returnPressed, this, [this, i] { typed(i); });

        auto* bar = new QSlider(Qt::Horizontal, this);
        bar->setObjectName(QString::fromStdString(name + "_slider"));
        bar->setRange(0, int(slider.values.size()) - 1);
        bar->setValue(slider.start);
        bar->setSingleStep(1);
        bar->setPageStep(std::max(1, int(slider.values.size()) / pages_per_slider));
        bar->setGeometry(at::left, top + at::slider_below, width - box->width() - at::box_gap,
                         bar->sizeHint().height());
        bar->show();
        bars_.push_back(bar);
        connect(bar, &QSlider::valueChanged, this, [this, i](int position) { slid(i, position); });
    }
    const int below = at::first_row + int(sliders_.size()) * at::row_height;
    problem_ = look::make_label(this, "explore_problem_out", QString(), {at::left, below},
                                look::FontRole::body_text);
    problem_->setWordWrap(true);
    problem_->resize(width, 3 * problem_->height());
    problem_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    apply_button_ = look::make_button(this, "apply_button", "Apply", at::apply_button);
    apply_button_->setEnabled(false);  // until a value moves
    QPalette greyed = apply_button_->palette();
    greyed.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(150, 150, 150));
    apply_button_->setPalette(greyed);
    connect(apply_button_, &QPushButton::clicked, this, [apply = std::move(apply)] { apply(); });
    close_button_ = look::make_button(this, "close_button", "Close", at::close_button);
    connect(close_button_, &QPushButton::clicked, this, [close = std::move(close)] { close(); });
}

void ExplorePanel::show_value(std::size_t index)
{
    const model::FieldSpec& field = *sliders_[index].field;
    value_labels_[index]->setText(slider_line(explored_, field));
    value_boxes_[index]->setText(QString::fromStdString(
        model::value_text(explored_.*field.number, model::Place::entry_field)));
}

void ExplorePanel::slid(std::size_t index, int position)
{
    const Slider& slider = sliders_[index];
    explored_ = with_slider_value(explored_, slider, position);
    show_value(index);
    apply_button_->setEnabled(true);
    moved_(explored_);
}

void ExplorePanel::typed(std::size_t index)
{
    const Slider& slider = sliders_[index];
    QLineEdit* box = value_boxes_[index];
    try {
        explored_ = with_typed_value(explored_, *slider.field, box->text().toStdString());
    } catch (const std::exception& refused) {
        // Said in the panel; the box keeps the text, selected for typing over.
        show_problem(QString::fromStdString(refused.what()));
        box->selectAll();
        return;
    }
    // The slider goes to the position nearest the value, which stays as typed.
    {
        const QSignalBlocker quiet(bars_[index]);
        bars_[index]->setValue(nearest_position(slider, explored_));
    }
    show_value(index);
    apply_button_->setEnabled(true);
    moved_(explored_);
}

void ExplorePanel::show_problem(const QString& text)
{
    problem_->setStyleSheet(QString());
    problem_->setText(text);
}

void ExplorePanel::show_applied()
{
    problem_->setText(QStringLiteral("Applied: these values are now the pass's, for Export "
                                     "Data and the next ReTry."));
    apply_button_->setEnabled(false);
}

void ExplorePanel::place(int content_width, int height)
{
    setGeometry(content_width, 0, layout::explore::panel_width, height);
    const int from_bottom = layout::explore::window_height - layout::explore::apply_button.y;
    apply_button_->move(layout::explore::apply_button.x, height - from_bottom);
    close_button_->move(layout::explore::close_button.x, height - from_bottom);
}

}  // namespace veltrane::results
