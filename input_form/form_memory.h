#pragma once

#include <array>

#include "parameter_set.h"

namespace veltrane::input_form {

// What the input form remembers beyond the record, from one pass's window to the next: each
// field's twin, the value last entered in it, which pre-fills its entry. The computation, the
// summary and the export use the record's numbers; a twin differs from its number where the
// form shows what the record does not hold: the sizes open empty until they are first
// entered, and a plate pair's radius2 follows its radius while its entry keeps what was last
// entered for it, for the pass that chooses two spheres again.
class FormMemory {
public:
    // The twins of the starting record: each field's starting value, but the sizes, which
    // start empty so that the size fields open empty.
    FormMemory();

    const model::Twin& twin(const model::FieldSpec& field) const;

    // A value entered, read into the record or opened from a case: its twin takes it.
    void entered(const model::ParameterSet& parameters, const model::FieldSpec& field);

    // A window opening over `parameters`: a number the record got outside the form since the
    // last window closed (an explored value applied) is taken as entered. A field a plate pair
    // takes from another keeps its twin, as the plate rule set it and no one entered it.
    void catch_up(const model::ParameterSet& parameters);

    // A window closing: the record as the form leaves it, which catch_up compares with.
    void leave(const model::ParameterSet& parameters) { left_ = parameters; }

private:
    std::array<model::Twin, model::fields::all.size()> twins_;
    model::ParameterSet left_;
};

}  // namespace veltrane::input_form
