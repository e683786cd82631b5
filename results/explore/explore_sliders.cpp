#include "explore_sliders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "domain_check.h"
#include "field_rules.h"
#include "readings.h"
#include "value_text.h"

namespace veltrane::results {

namespace {

// A value as its shortest decimal digits read back: 0.30000000000000004 becomes 0.3, so that
// the slider shows what an entry of that text would hold.
double decimal(double value, int digits_after_point)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits_after_point, value);
    return std::strtod(text, nullptr);
}

double three_figures(double value)
{
    return std::strtod(model::figures_text(value, 3).c_str(), nullptr);
}

std::vector<double> spread_values(const SliderScale& scale)
{
    std::vector<double> values;
    switch (scale.spread) {
    case Spread::linear: {
        const int digits = std::max(0, int(std::ceil(-std::log10(scale.step) - 1e-9)));
        const long steps = std::lround((scale.to - scale.from) / scale.step);
        for (long k = 0; k <= steps; ++k) {
            values.push_back(decimal(scale.from + double(k) * scale.step, digits));
        }
        break;
    }
    case Spread::logarithmic: {
        const double decades = std::log10(scale.to / scale.from);
        const long steps = std::lround(decades * scale.step);
        for (long k = 0; k <= steps; ++k) {
            values.push_back(three_figures(scale.from * std::pow(10.0, double(k) / scale.step)));
        }
        break;
    }
    }
    return values;
}

bool accepted(const model::FieldSpec& field, double value)
{
    return std::isfinite(value) && model::accepts(field.domain, value) &&
           model::accepts(field.entry_bound, value);
}

model::Number as_kind(const model::FieldSpec& field, double value)
{
    if (field.reading == model::Reading::whole) {
        return model::Whole{std::llround(value)};
    }
    return value;
}

}  // namespace

std::vector<Slider> explore_sliders(const model::ParameterSet& parameters)
{
    std::vector<Slider> sliders;
    for (const SliderScale& scale : slider_scales) {
        const model::FieldSpec& field = *scale.field;
        if (!model::used_by(field, parameters.shape, parameters.repulsion) ||
            !model::switched_on(field, parameters)) {
            continue;
        }
        // The materials give the Hamaker constant: a slider of it would move nothing.
        if (&field == &model::fields::Hamaker && model::from_materials(parameters)) {
            continue;
        }
        std::vector<double> values;
        const double sign =
            scale.keeps_sign && model::real_value(parameters, field) < 0 ? -1.0 : 1.0;
        for (double value : spread_values(scale)) {
            value = sign * value + 0.0;  // no -0 among the values
            if (field.reading == model::Reading::whole) {
                value = std::round(value);
            }
            if (accepted(field, value)) {
                values.push_back(value);
            }
        }
        const double own = model::real_value(parameters, field);
        if (accepted(field, own)) {
            values.push_back(own);
        }
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        if (values.empty()) {
            continue;
        }
        // The pass's value, or the nearest offered.
        const auto nearest = std::min_element(values.begin(), values.end(), [own](double a, double b) {
            return std::abs(a - own) < std::abs(b - own);
        });
        Slider slider{&field, {}, int(nearest - values.begin())};
        for (double value : values) {
            slider.values.push_back(value == own ? parameters.*field.number : as_kind(field, value));
        }
        sliders.push_back(std::move(slider));
    }
    return sliders;
}

model::ParameterSet with_typed_value(const model::ParameterSet& parameters,
                                     const model::FieldSpec& field, std::string_view text)
{
    model::ParameterSet set = parameters;
    try {
        model::read_field(set, field, text);
    } catch (const model::ReadError& failure) {
        throw model::ReadError(std::string(model::caption(field, set.shape)) + ": " +
                                   failure.reason(),
                               failure.reason());
    }
    model::keep_plate_rule(set);
    if (const std::optional<model::DomainProblem> problem = model::check_field(set, field)) {
        throw std::invalid_argument(problem->reason);
    }
    if (!model::accepts(field.entry_bound, model::real_value(set, field))) {
        throw std::invalid_argument(std::string(model::caption(field, set.shape)) + " " +
                                    model::requirement(field.entry_bound));
    }
    return set;
}

int nearest_position(const Slider& slider, const model::ParameterSet& parameters)
{
    const double own = model::real_value(parameters, *slider.field);
    int nearest = 0;
    for (std::size_t i = 0; i < slider.values.size(); ++i) {
        if (std::abs(model::as_real(slider.values[i]) - own) <
            std::abs(model::as_real(slider.values[std::size_t(nearest)]) - own)) {
            nearest = int(i);
        }
    }
    return nearest;
}

model::ParameterSet with_slider_value(const model::ParameterSet& parameters, const Slider& slider,
                                      int position)
{
    model::ParameterSet set = parameters;
    model::store(set, *slider.field, slider.values.at(std::size_t(position)));
    model::keep_plate_rule(set);
    return set;
}

}  // namespace veltrane::results
