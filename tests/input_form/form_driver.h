#pragma once

// Drives real widgets the way a user does: typing into entry fields, clicking buttons, and
// finding the widget a click at a point reaches. Shared by the input-form and pass-loop tests.

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "input_form/range_error_box.h"

namespace veltrane::testing {

// Records each range error box instead of showing it.
class RecordingRangeErrorBox final : public RangeErrorBox {
public:
    struct Call {
        QWidget* parent;
        std::vector<std::string> reasons;
    };

    void show(QWidget* parent, const std::vector<std::string>& reasons) override
    {
        calls.push_back({parent, reasons});
    }

    std::vector<Call> calls;
};

// The newest widget of that name: the one of the latest build of its stage.
template <typename T>
T* newest(const QWidget* window, const char* name)
{
    const QList<T*> found = window->findChildren<T*>(QString::fromLatin1(name));
    if (found.isEmpty()) {
        ADD_FAILURE() << "no widget named " << name;
        return nullptr;
    }
    return found.last();
}

template <typename T>
int count_named(const QWidget* window, const char* name)
{
    return static_cast<int>(window->findChildren<T*>(QString::fromLatin1(name)).size());
}

// Replaces the text of an entry as a user does: select all, then type.
inline void type_into(QLineEdit* entry, const QString& text)
{
    ASSERT_NE(entry, nullptr);
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_Delete);
    QTest::keyClicks(entry, text);
}

inline void type_into(const QWidget* window, const char* entry_name, const QString& text)
{
    type_into(newest<QLineEdit>(window, entry_name), text);
}

inline void click(const QWidget* window, const char* button_name)
{
    QAbstractButton* button = newest<QAbstractButton>(window, button_name);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The widget that a mouse click at the centre of `target` reaches: the topmost child there.
inline QWidget* reached_at(QWidget* window, const QWidget* target)
{
    const QPoint centre = target->geometry().center();
    return window->childAt(centre);
}

inline QString text_of(const QWidget* window, const char* entry_name)
{
    const QLineEdit* entry = newest<QLineEdit>(window, entry_name);
    return entry ? entry->text() : QString();
}

// Collects what is written to the standard error stream while it lives.
class StderrCapture {
public:
    StderrCapture() : previous_(std::cerr.rdbuf(captured_.rdbuf())) {}
    ~StderrCapture() { std::cerr.rdbuf(previous_); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string text() const { return captured_.str(); }
    int lines() const
    {
        const std::string all = captured_.str();
        return static_cast<int>(std::count(all.begin(), all.end(), '\n'));
    }

private:
    std::ostringstream captured_;
    std::streambuf* previous_;
};

}  // namespace veltrane::testing
