#pragma once

#include <string_view>
#include <vector>

#include "number.h"
#include "parameter_set.h"

namespace veltrane::results {

// How the Explore panel's slider of one field spreads its values.
enum class Spread {
    linear,       // from `from` to `to` in steps of `step`
    logarithmic,  // from `from` to `to`, `step` values per decade, three significant figures
};

// The fields users vary most, with the values their sliders offer; a field is offered where the
// case of the pass reads it. Whole fields take whole steps.
struct SliderScale {
    const model::FieldSpec* field;
    Spread spread;
    double from;
    double to;
    double step;
    // The values from `from` to `to` with the sign of the pass's own value: a ζ-potential of
    // -37 mV slides from -150 to 0, so that a short drag does not cross to the other sign.
    bool keeps_sign = false;
};

inline constexpr SliderScale slider_scales[] = {
    {&model::fields::zeta, Spread::linear, 0, 150, 1, true},
    {&model::fields::ion_conc, Spread::logarithmic, 1e-5, 1, 40},
    {&model::fields::Hamaker, Spread::logarithmic, 0.1, 100, 60},
    {&model::fields::radius1, Spread::logarithmic, 1, 1000, 60},
    {&model::fields::radius2, Spread::logarithmic, 1, 1000, 60},
    {&model::fields::adl_thickness, Spread::linear, 0.1, 20, 0.1},
    {&model::fields::interaction, Spread::linear, 0, 1.5, 0.01},
    // Only where the double layer regulates (double_layer=nonlinear_regulated).
    {&model::fields::regulation, Spread::linear, 0, 1, 0.05},
};

// One slider: its field, the values it offers in ascending order, and the position of the
// pass's own value among them.
struct Slider {
    const model::FieldSpec* field;
    std::vector<model::Number> values;
    int start;
};

// The sliders for the case of `parameters`, in the order of slider_scales. Each offers only
// values that the field's own rule and its entry bound accept, and the pass's own value where
// they accept it, so that every position is a set the form would let through; the start is
// the pass's value, or the offered value nearest to it.
std::vector<Slider> explore_sliders(const model::ParameterSet& parameters);

// `parameters` with the field of `slider` set to the value at `position`, number and twin, as
// an entry would set it (with the plate rule for a plate pair's radius).
model::ParameterSet with_slider_value(const model::ParameterSet& parameters, const Slider& slider,
                                      int position);

// `parameters` with `field` set to the number `text` gives, as an entry of the input form reads
// and tests it: the field's reading, the model's rule and the form's bound. Throws
// model::ReadError for text that does not read, or std::invalid_argument with the reason
// ("Electrolyte Conc. must be greater than 0") for a value refused; the set is then unchanged.
model::ParameterSet with_typed_value(const model::ParameterSet& parameters,
                                     const model::FieldSpec& field, std::string_view text);

// The position of `slider` nearest to the value of its field in `parameters`.
int nearest_position(const Slider& slider, const model::ParameterSet& parameters);

}  // namespace veltrane::results
