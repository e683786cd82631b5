#pragma once

#include <utility>
#include <vector>

#include <QWidget>

#include "input_form/range_tests.h"
#include "look/placed_widgets.h"
#include "model/parameter_set.h"

class QAbstractButton;
class QButtonGroup;
class QLineEdit;

namespace veltrane::input_form {

using model::FieldSpec;
using model::ParameterSet;

class RangeErrorBox;

// Builds the input window of a pass, "Veltrane", 600 x 740 at (50, 20), showing its particle
// stage. It is returned unshown and deletes itself when it is closed: by RUN once every field
// has been read and has passed its test, or by the window manager, at any stage.
// `parameters` and `box` must outlive it.
QWidget* build_start_window(ParameterSet& parameters, RangeErrorBox& box);

// The input window. Its three stages unfold from top to bottom: each stage's button reads its
// own stage into the parameter set and builds the stage below over whatever an earlier build
// left there. The window holds no values of its own beyond the radio-button choices.
class StartWindow final : public QWidget {
public:
    StartWindow(ParameterSet& parameters, RangeErrorBox& box);

private:
    // The entry fields made by one build of a stage, by the field they are read into. A
    // build's button reads exactly these, never those of another build.
    class Entries {
    public:
        void add(const FieldSpec& field, QLineEdit* entry) { entries_.emplace_back(&field, entry); }
        QLineEdit* at(const FieldSpec& field) const;
        // Return in any of these entries presses `button`, the button of the same build.
        void submit_with(QAbstractButton* button) const;

    private:
        std::vector<std::pair<const FieldSpec*, QLineEdit*>> entries_;
    };

    struct GeometryBuild {
        Entries entries;
        QButtonGroup* selectionI;
        QButtonGroup* selectionU;
    };

    void build_particle_stage();
    void get_particle_type();

    void build_geometry_stage();
    void get_basic_parameter(const GeometryBuild& build);

    void build_parameter_stage();
    void get_parameter(const Entries& build);

    // Reading a field: the entry's text by the field's reading, stored with its twin at once.
    // Text that does not read shows the box "Not a Number" with the field's caption and the
    // reason, selects the text in the field and throws, which ends the handler at that field.
    void read(const Entries& build, const FieldSpec& field);

    // Shows the range error box when there are reasons; true when the handler is to end.
    bool refused(const Reasons& reasons);

    // An entry pre-filled with the value text of the field's twin, read by `build`'s button.
    QLineEdit* make_field_entry(Entries& build, const FieldSpec& field, const char* name,
                                look::Spot spot);

    ParameterSet& parameters_;
    RangeErrorBox& box_;
    QButtonGroup* selectionPT_ = nullptr;
};

}  // namespace veltrane::input_form
