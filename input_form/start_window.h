#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QList>
#include <QPointer>
#include <QWidget>

#include "form_memory.h"
#include "range_tests.h"
#include "placed_widgets.h"
#include "parameter_set.h"

class QAbstractButton;
class QButtonGroup;
class QCloseEvent;
class QLineEdit;
class QResizeEvent;
class QScrollBar;
class QShowEvent;
class QWheelEvent;

namespace veltrane::input_form {

using model::FieldSpec;
using model::ParameterSet;

class CaseDialogs;
class RangeErrorBox;

// Builds the input window of a pass, "Veltrane", 600 x 740 at (50, 20), showing its particle
// stage. It is returned unshown and deletes itself when it is closed: by RUN once every field
// has been read and has passed its test, or by the window manager once the form has been
// finished as RUN would finish it (see StartWindow::closeEvent). `withdraw`, where given, is
// called instead when the window manager closes the window before any "OK ?" has been pressed
// in it; the window then closes without reading anything. `parameters` and `box` must outlive
// it. "Open…" and "Save…" (Ctrl+O, Ctrl+S) ask for their files through `dialogs`, by default
// the program's file dialogs.
// The entries are pre-filled from `memory`, which a run keeps from one pass's window to the
// next; by default the window starts one of its own, as the first pass's window would.
QWidget* build_start_window(ParameterSet& parameters, RangeErrorBox& box,
                            std::function<void()> withdraw = {},
                            std::shared_ptr<CaseDialogs> dialogs = {},
                            std::shared_ptr<FormMemory> memory = {});

// The input window. Its three stages unfold from top to bottom: each stage's button reads its
// own stage into the parameter set and builds the stage below over the one an earlier build
// left there, which is hidden. The window holds no values of its own beyond the radio-button
// choices and the text typed into the fields.
//
// What the window shows is what a pass computes: RUN (and a window-manager close, and "Save…")
// reads the sizes the geometry stage shows with their tests before the parameter stage, so
// that a size typed there and not confirmed with its "OK ?" is not lost; while a stage's radio buttons show a choice
// other than the one stored, the stages below it are hidden until its button is pressed (or
// the stored choice is clicked again); confirming a stage shows the stage right below it
// afresh and hides those further below until that one is confirmed in turn.
//
// "Open…" reads a case file, or the case a saved figure carries, by the rules of entered
// values, stores every value with its twin and builds every stage afresh from them; a file that
// is refused names the key and the reason in the box and changes nothing. "Save…" first reads
// and tests every stage as RUN does, without leaving the window, then writes the case.
class StartWindow final : public QWidget {
public:
    StartWindow(ParameterSet& parameters, RangeErrorBox& box, std::function<void()> withdraw,
                std::shared_ptr<CaseDialogs> dialogs, std::shared_ptr<FormMemory> memory);
    // The record as the window leaves it, for the next window's memory.
    ~StartWindow() override;

protected:
    // A window-manager close finishes the form with what it shows: the buttons of the stages
    // shown are pressed from the top down as far as RUN, the stages they build included. A
    // value refused on the way is named in its box and the window stays open.
    void closeEvent(QCloseEvent* event) override;

    // A form taller than the screen's free height scrolls: by the bar at the right edge, by
    // the mouse wheel anywhere over the window, and to whatever field takes the focus.
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The entry fields made by one build of a stage, by the field they are read into.
    class Entries {
    public:
        void add(const FieldSpec& field, QLineEdit* entry) { entries_.emplace_back(&field, entry); }
        QLineEdit* at(const FieldSpec& field) const;
        QLineEdit* find(const FieldSpec& field) const;  // null where this build has none
        // Return in any of these entries presses `button`, the button of the same build.
        void submit_with(QAbstractButton* button) const;

    private:
        std::vector<std::pair<const FieldSpec*, QLineEdit*>> entries_;
    };

    // One build of a stage: every widget it made, in the order made, and its entry fields.
    struct Build {
        QList<QPointer<QWidget>> widgets;
        Entries entries;
        QButtonGroup* selectionI = nullptr;  // the geometry stage's choices
        QButtonGroup* selectionU = nullptr;
    };

    enum class Stage { particle = 1, geometry = 2, parameter = 3 };

    void build_particle_stage();
    bool get_particle_type();

    void build_geometry_stage();
    bool get_basic_parameter();
    // Reads and tests the sizes the geometry stage shows; false when one is refused.
    bool read_sizes();

    void build_parameter_stage();
    bool get_parameter();
    // The Hamaker entry of the parameter stage shows the constant the materials give, read-only
    // while material1 names one; with the water's dielectric constant following the
    // temperature, the dielectric entry shows it, and keeps following while it shows it.
    void show_materials();

    // Runs a stage's handler as its button does; true when it ran to its end and went on.
    bool press(Stage stage);

    // Presses the lowest stage shown until RUN has passed, each press showing the next stage;
    // true once RUN's tests have passed. A refusal shows its box and ends it with false.
    bool finish_form();

    // "Open…" and "Save…" with their keys, and their handlers.
    void build_case_buttons();
    void open_case();
    void save_case();

    // The window as tall as the stages built need (content_height_), or as the screen's free
    // height allows, the rest reached by scrolling; the stages' pixel positions are those of
    // the form scrolled to its top, so every stage is built there.
    void make_scroll_bar();
    void fit_to_screen();
    void scroll_to(int offset);
    void ensure_visible(const QWidget* widget);
    void update_scroll_bar();

    // Collects into `build` the widgets the window has made since it had `first_child`
    // children.
    void finish_build(Build& build, int first_child);

    static void set_shown(const QList<QPointer<QWidget>>& widgets, bool shown);

    // Shows the stages that the confirmed stages and the choices shown allow, hides the rest.
    void update_stages();

    // Reading a field: the entry's text by the field's reading, stored with its twin at once.
    // Text that does not read shows the box "Not a Number" with the field's caption and the
    // reason, selects the text in the field and throws, which ends the handler at that field.
    void read(const Entries& build, const FieldSpec& field);

    // Reads the fields of `groups` that `shown` lists, a group at a time: each group is read
    // whole and then tested together, and the first group refused ends the reading with true.
    // A group of which no field is shown is passed over.
    bool read_in_groups(const Entries& build,
                        std::initializer_list<std::initializer_list<const FieldSpec*>> groups,
                        const std::vector<const FieldSpec*>& shown);

    // Shows the range error box when there are problems and puts the focus, text selected, in
    // the field of the first one that names a field shown; true when the handler is to end.
    bool refused(const Problems& problems);

    // An entry pre-filled with the value text of the field's twin or, where the build it
    // replaces has the same field with text typed since it was last read, with that text.
    QLineEdit* make_field_entry(Build& build, const Build* replaced, const FieldSpec& field,
                                const char* name, look::Spot spot);

    ParameterSet& parameters_;
    RangeErrorBox& box_;
    std::function<void()> withdraw_;
    std::shared_ptr<CaseDialogs> dialogs_;
    std::shared_ptr<FormMemory> memory_;  // the twins the entries are pre-filled from
    QButtonGroup* selectionPT_ = nullptr;
    std::optional<Build> geometry_;
    std::optional<Build> parameter_;
    Stage unfolded_ = Stage::particle;  // the lowest stage its confirmed stages have shown
    bool geometry_shown_ = false;
    bool parameter_shown_ = false;
    bool handed_on_ = false;  // RUN has passed: the window is closing for good
    bool closing_ = false;    // a window-manager close is finishing the form
    bool saving_ = false;     // "Save…" is reading the form: RUN's tests pass without leaving
    // What a change of shape did to the choices of formula, shown beside "Model…".
    QString model_note_;
    // The dielectric constant the entry shows while it follows the water; empty otherwise.
    QString dielectric_shown_;
    int content_height_;        // what the stages built need
    int scrolled_ = 0;          // how far the form is scrolled down
    QScrollBar* scroll_bar_ = nullptr;
};

}  // namespace veltrane::input_form
