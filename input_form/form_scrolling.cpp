// Scrolling of the input window: a form taller than the screen's free height (the stages of
// both repulsions on a laptop's screen) stays whole, and every stage is reached.

#include <algorithm>

#include <QApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QWheelEvent>

#include "form_layout.h"
#include "start_window.h"

namespace veltrane::input_form {

namespace {

constexpr int smallest_height = 300;  // below this the form is scrolled rather than read
constexpr int wheel_step = 40;        // pixels a notch of the wheel scrolls
constexpr int focus_margin = 10;      // room kept around a field scrolled to

}  // namespace

void StartWindow::make_scroll_bar()
{
    scroll_bar_ = new QScrollBar(Qt::Vertical, this);
    scroll_bar_->setObjectName(QStringLiteral("form_scroll_bar"));
    scroll_bar_->setSingleStep(wheel_step);
    scroll_bar_->hide();
    connect(scroll_bar_, &QScrollBar::valueChanged, this, [this](int value) { scroll_to(value); });
    // A field that takes the focus (by Tab, or named by a refusal) is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && now != scroll_bar_ && isAncestorOf(now)) {
            ensure_visible(now);
        }
    });
}

void StartWindow::fit_to_screen()
{
    const QScreen* shown_on = screen();
    if (shown_on == nullptr) {
        return;
    }
    const QRect free = shown_on->availableGeometry();
    const QRect frame = frameGeometry();
    const int frame_height = frame.height() - height();  // title bar and borders, once shown
    const int top = std::max(frame.top(), free.top());
    const int room = std::max(smallest_height, free.bottom() + 1 - top - frame_height);
    const int wanted = std::min(content_height_, room);
    const int bar = wanted < content_height_ ? scroll_bar_->sizeHint().width() : 0;
    resize(layout::window_width + bar, wanted);
    update_scroll_bar();
}

void StartWindow::update_scroll_bar()
{
    if (scroll_bar_ == nullptr) {
        return;
    }
    const int most = std::max(0, content_height_ - height());
    const QSignalBlocker quiet(scroll_bar_);
    scroll_bar_->setRange(0, most);
    scroll_bar_->setPageStep(height());
    const int bar = scroll_bar_->sizeHint().width();
    scroll_bar_->setGeometry(width() - bar, 0, bar, height());
    scroll_bar_->setVisible(most > 0);
    scroll_bar_->raise();
    scroll_to(std::min(scrolled_, most));
}

void StartWindow::scroll_to(int offset)
{
    const int most = std::max(0, content_height_ - height());
    offset = std::clamp(offset, 0, most);
    const int dy = scrolled_ - offset;
    if (dy != 0) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child != scroll_bar_ && !child->isWindow()) {
                child->move(child->x(), child->y() + dy);
            }
        }
        scrolled_ = offset;
    }
    if (scroll_bar_ != nullptr && scroll_bar_->value() != offset) {
        const QSignalBlocker quiet(scroll_bar_);
        scroll_bar_->setValue(offset);
    }
}

void StartWindow::ensure_visible(const QWidget* widget)
{
    const QRect at(widget->mapTo(this, QPoint(0, 0)), widget->size());
    if (at.top() < focus_margin) {
        scroll_to(scrolled_ + at.top() - focus_margin);
    } else if (at.bottom() > height() - focus_margin) {
        scroll_to(scrolled_ + at.bottom() - height() + focus_margin);
    }
}

void StartWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update_scroll_bar();
}

void StartWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fit_to_screen();  // the screen and the frame are known now
}

void StartWindow::wheelEvent(QWheelEvent* event)
{
    if (scroll_bar_ == nullptr || !scroll_bar_->isVisible()) {
        QWidget::wheelEvent(event);
        return;
    }
    scroll_to(scrolled_ - event->angleDelta().y() * wheel_step / 120);
    event->accept();
}

}  // namespace veltrane::input_form
