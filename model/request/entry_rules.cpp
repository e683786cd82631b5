#include "entry_rules.h"

#include <algorithm>

#include "compute_energy_table.h"
#include "value_text.h"

namespace veltrane::model {

namespace {

// A bound of the entries' own on one field, worded as the model words its rules.
void check_bound(std::vector<DomainProblem>& problems, const ParameterSet& p,
                 const FieldSpec& field, const Range& range)
{
    if (!accepts(range, real_value(p, field))) {
        problems.push_back({&field, std::string(field.caption) + " " + requirement(range)});
    }
}

void append(std::vector<DomainProblem>& problems, std::vector<DomainProblem> more)
{
    problems.insert(problems.end(), std::make_move_iterator(more.begin()),
                    std::make_move_iterator(more.end()));
}

}  // namespace

std::vector<DomainProblem> check_Hamaker_entry(const ParameterSet& parameters)
{
    std::vector<DomainProblem> problems;
    check_bound(problems, parameters, fields::Hamaker, fields::Hamaker.entry_bound);
    return problems;
}

std::vector<DomainProblem> check_data_range_entry(const ParameterSet& parameters,
                                                  const Range& max_d_bound)
{
    std::vector<DomainProblem> problems = check_grid(parameters);
    std::vector<DomainProblem> bound;
    check_bound(bound, parameters, fields::max_d, max_d_bound);
    if (!bound.empty()) {
        // A range beyond its bound makes the grid too fine for its step: that is the range's
        // doing, and the step is blamed only where its own rule refuses it.
        const bool step_refused = check_field(parameters, fields::step).has_value();
        std::erase_if(problems, [step_refused](const DomainProblem& problem) {
            return problem.field == &fields::step && !step_refused;
        });
        append(problems, bound);
        return problems;
    }
    const double min_d = real_value(parameters, fields::min_d);
    const double max_d = real_value(parameters, fields::max_d);
    const double step = real_value(parameters, fields::step);
    const double width = max_d - min_d;
    if (min_d < max_d && step > width) {
        // The width may differ from the one the user works out (0.3 - 0.1 is held as
        // 0.19999999999999998, below a step of 0.2), so the message shows the computer's.
        problems.push_back({&fields::step, "Step must not exceed the width of the Data Range, "
                                           "which the computer holds as " +
                                               shortest_text(width) + " (" + shortest_text(max_d) +
                                               " - " + shortest_text(min_d) + ")"});
    }
    return problems;
}

std::vector<DomainProblem> check_entries(const ParameterSet& parameters,
                                         std::span<const FieldSpec* const> entered)
{
    if (!is_known(parameters.shape) || !is_known(parameters.repulsion) ||
        !is_known(parameters.unit)) {
        return check_domain(parameters);  // names the unknown code
    }
    const std::vector<const FieldSpec*> used =
        case_fields(shape(parameters), repulsion(parameters));
    std::vector<DomainProblem> problems;
    for (const FieldSpec* field : used) {
        if (field == &fields::Hamaker) {
            // A Hamaker constant worked out from the materials is no entry: it may lie outside
            // the entries' bound, or below zero where the medium lies between the two.
            if (!from_materials(parameters)) {
                append(problems, check_Hamaker_entry(parameters));
            }
        } else if (field == &fields::min_d) {
            append(problems,
                   check_data_range_entry(parameters, script_entry_bound(fields::max_d)));
        } else if (field != &fields::max_d && field != &fields::step) {
            if (std::optional<DomainProblem> problem = check_field(parameters, *field)) {
                problems.push_back(std::move(*problem));
            }
        }
    }
    for (const FieldSpec* field : entered) {
        if (std::find(used.begin(), used.end(), field) != used.end()) {
            continue;
        }
        if (std::optional<DomainProblem> problem = check_field(parameters, *field)) {
            problems.push_back(std::move(*problem));
        }
    }
    if (problems.empty()) {
        problems = check_computable(parameters);
    }
    return problems;
}

std::string refusal_text(const DomainProblem& problem, std::string_view value)
{
    if (problem.field == nullptr) {
        return "cannot compute this case: " + problem.reason;
    }
    return std::string(problem.field->name) + "=" + std::string(value) + ": " + problem.reason;
}

std::vector<const FieldSpec*> fields_of(std::span<const GivenValue> given)
{
    std::vector<const FieldSpec*> fields;
    for (const GivenValue& value : given) {
        fields.push_back(value.field);
    }
    return fields;
}

std::string value_for_message(std::span<const GivenValue> given,
                              std::span<const SweepAxis> sweeps, const ParameterSet& set,
                              const FieldSpec& field, std::string_view origin)
{
    for (const GivenValue& value : given) {
        if (value.field == &field) {
            return value.text;
        }
    }
    const std::string text = value_text(set.*field.number, Place::entry_field);
    if (std::any_of(sweeps.begin(), sweeps.end(),
                    [&field](const SweepAxis& axis) { return axis.field == &field; })) {
        return text;
    }
    return text + " (" + std::string(origin) + ")";
}

std::vector<std::string> refusal_texts(const std::vector<DomainProblem>& problems,
                                       std::span<const GivenValue> given,
                                       std::span<const SweepAxis> sweeps, const ParameterSet& set,
                                       std::string_view origin)
{
    std::vector<std::string> lines;
    for (const DomainProblem& problem : problems) {
        lines.push_back(refusal_text(
            problem, problem.field ? value_for_message(given, sweeps, set, *problem.field, origin)
                                   : std::string()));
    }
    return lines;
}

}  // namespace veltrane::model
