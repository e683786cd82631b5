#include "study_output.h"

#include <optional>

#include "shown_text.h"
#include "value_text.h"

namespace veltrane::cli {

namespace {

using model::Output;
using model::Spread;
using model::StudyResult;

std::string full(double value) { return model::shortest_text(value); }

std::string json_number(std::optional<double> value) { return value ? full(*value) : "null"; }

// A text as a JSON string: control characters and bytes that are no UTF-8 shown escaped as
// the program's messages show them, then the backslashes and quotes escaped for JSON.
std::string json_string(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : base::escaped(text)) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

// "7.5 kT", "102.7".
std::string with_unit(double value, std::string_view unit)
{
    std::string text = full(value);
    if (!unit.empty()) {
        text += ' ';
        text += unit;
    }
    return text;
}

std::string optional_with_unit(const std::optional<double>& value, std::string_view unit)
{
    return value ? with_unit(*value, unit) : "none";
}

}  // namespace

std::string study_text(const StudyResult& study, const model::ParameterSet& parameters,
                       Output output)
{
    std::string text;
    if (output != Output::ccc) {
        text += "unit: ";
        text += model::caption(model::energy_unit(parameters.unit));
        text += '\n';
        if (model::is_force(parameters.unit)) {
            text += "force_unit: ";
            text += model::caption(parameters.unit);
            text += '\n';
        }
    }
    text += "samples: " + std::to_string(study.samples) + "\n";
    text += "seed: " + std::to_string(study.seed) + "\n";
    text += "refused: " + std::to_string(study.refused_count);
    if (!study.first_refusal.empty()) {
        text += " (the first: " + base::escaped(study.first_refusal) + ")";
    }
    text += '\n';
    for (const model::Uncertainty& input : study.uncertain) {
        text += std::string(input.field->name) + ": " +
                std::string(model::distribution_name(model::distribution_of(*input.field))) +
                ", mean " + full(input.mean) + ", sd " + full(input.sd) + "\n";
    }
    for (std::size_t n = 0; n < study.numbers.size(); ++n) {
        const model::StudiedNumber& number = study.numbers[n];
        const Spread& spread = study.spreads[n];
        text += number.name;
        text += ": ";
        if (!spread.mean) {
            text += "none, missing " + std::to_string(spread.missing) + "\n";
            continue;
        }
        text += "mean " + with_unit(*spread.mean, number.unit) + ", sd " +
                optional_with_unit(spread.sd, number.unit) + ", q2.5 " +
                with_unit(*spread.q2_5, number.unit) + ", q50 " +
                with_unit(*spread.q50, number.unit) + ", q97.5 " +
                with_unit(*spread.q97_5, number.unit) + ", missing " +
                std::to_string(spread.missing) + "\n";
    }
    return text;
}

std::string study_json(const StudyResult& study, const model::ParameterSet& parameters,
                       Output output)
{
    std::string text = "{";
    if (output != Output::ccc) {
        text += "\"unit\": ";
        text += json_string(model::caption(model::energy_unit(parameters.unit)));
        if (model::is_force(parameters.unit)) {
            text += ", \"force_unit\": ";
            text += json_string(model::caption(parameters.unit));
        }
        text += ", ";
    }
    text += "\"samples\": " + std::to_string(study.samples);
    text += ", \"seed\": " + std::to_string(study.seed);
    text += ", \"refused\": " + std::to_string(study.refused_count);
    text += ", \"first_refusal\": ";
    text += study.first_refusal.empty() ? "null" : json_string(study.first_refusal);
    text += ", \"uncertain\": {";
    bool first = true;
    for (const model::Uncertainty& input : study.uncertain) {
        text += first ? "" : ", ";
        first = false;
        text += json_string(input.field->name) + ": {\"distribution\": " +
                json_string(model::distribution_name(model::distribution_of(*input.field))) +
                ", \"mean\": " + full(input.mean) + ", \"sd\": " + full(input.sd) + "}";
    }
    text += "}, \"characteristics\": {";
    for (std::size_t n = 0; n < study.numbers.size(); ++n) {
        const model::StudiedNumber& number = study.numbers[n];
        const Spread& spread = study.spreads[n];
        text += n > 0 ? ", " : "";
        text += json_string(number.name) + ": {\"unit\": " + json_string(number.unit) +
                ", \"mean\": " + json_number(spread.mean) + ", \"sd\": " +
                json_number(spread.sd) + ", \"q2.5\": " + json_number(spread.q2_5) +
                ", \"q50\": " + json_number(spread.q50) + ", \"q97.5\": " +
                json_number(spread.q97_5) + ", \"count\": " + std::to_string(spread.count) +
                ", \"missing\": " + std::to_string(spread.missing) + "}";
    }
    text += "}}";
    return text;
}

}  // namespace veltrane::cli
