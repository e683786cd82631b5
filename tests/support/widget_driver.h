#pragma once

// Drives real widgets the way a user does: typing into entry fields, clicking buttons, and
// finding the widget a click at a point reaches.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace veltrane::testing {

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

// In an open save dialog: picks the filter `filters_down` places below the first with the
// keyboard, enters `name` (pasted, so that no completion pops up) and presses Return.
inline void choose(QFileDialog& dialog, int filters_down, const QString& name)
{
    auto* filters = dialog.findChild<QComboBox*>("fileTypeCombo");
    auto* name_field = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(filters != nullptr && name_field != nullptr);
    for (int i = 0; i < filters_down; ++i) {
        QTest::keyClick(filters, Qt::Key_Down);
    }
    name_field->setText(name);
    QTest::keyClick(name_field, Qt::Key_Return);
}

// Answers the next modal dialog of type T (a QDialog) as a user would, from inside its own
// event loop: the step looks at the dialog and must close it; one it leaves open fails the test
// and is cancelled, so that the test goes on. Call before the code that opens the dialog.
template <typename T>
void answer_next_modal(std::function<void(T& dialog)> step)
{
    QTimer::singleShot(0, [step = std::move(step)] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no modal dialog of the expected type is open";
            return;
        }
        step(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog->reject();
        }
    });
}

}  // namespace veltrane::testing
