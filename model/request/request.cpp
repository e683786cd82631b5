#include "request.h"

#include <algorithm>
#include <variant>

#include "parameter_names.h"
#include "readings.h"
#include "sweep_check.h"
#include "value_text.h"

namespace veltrane::model {

namespace {

// Wide enough for the product of any two whole numbers' difference and a count.
__extension__ typedef __int128 Wide;

// Lines joined as one message.
std::string joined(const std::vector<std::string>& lines)
{
    std::string message;
    for (const std::string& line : lines) {
        if (!message.empty()) {
            message += "; ";
        }
        message += line;
    }
    return message;
}

std::string plain_text(Refusal refusal)
{
    switch (refusal) {
    case Refusal::ccc_needs_electrostatic:
        return "the search for the critical coagulation concentration needs the electrostatic "
               "repulsion";
    case Refusal::ccc_given_ion_conc:
        return "the search for the critical coagulation concentration finds ion_conc itself: "
               "leave it out";
    }
    return {};
}

// The refusal of a value a plate pair has no place for: "a plate pair has one radius: give
// radius1, not radius2".
std::string plate_pair_refusal(const FieldSpec& field)
{
    return "a plate pair has one radius: give " + std::string(field.plate_takes->name) +
           ", not " + std::string(field.name);
}

}  // namespace

RefusalError::RefusalError(Refusal refusal)
    : RequestError(plain_text(refusal),
                   refusal == Refusal::ccc_given_ion_conc ? &fields::ion_conc : nullptr),
      refusal_(refusal)
{
}

RefusedError::RefusedError(std::vector<DomainProblem> problems, std::vector<std::string> lines)
    : RequestError(joined(lines), problems.empty() ? std::string() : problems.front().reason,
                   problems.empty() ? nullptr : problems.front().field),
      problems_(std::move(problems)),
      lines_(std::move(lines))
{
}

SweepAxis evenly_spaced(const FieldSpec& field, Number from, Number to, std::size_t count,
                        bool logarithmic)
{
    SweepAxis axis{&field, {}};
    axis.values.reserve(count);
    const Whole* const whole_from = std::get_if<Whole>(&from);
    const Whole* const whole_to = std::get_if<Whole>(&to);
    if (whole_from != nullptr && whole_to != nullptr && !logarithmic) {
        const Wide span = static_cast<Wide>(*whole_to) - *whole_from;
        const Wide steps = count > 1 ? static_cast<Wide>(count - 1) : 1;
        for (std::size_t i = 0; i < count; ++i) {
            const Wide scaled = span * static_cast<Wide>(i);
            if (scaled % steps != 0) {
                throw RequestError(std::string(field.caption) + " must be a whole number, and " +
                                   std::to_string(count) + " evenly spaced values from " +
                                   std::to_string(*whole_from) + " to " +
                                   std::to_string(*whole_to) + " are not all whole");
            }
            axis.values.emplace_back(static_cast<Whole>(*whole_from + scaled / steps));
        }
        return axis;
    }
    for (const double value : sweep_values(as_real(from), as_real(to), count, logarithmic)) {
        try {
            axis.values.push_back(entered_number(field, value));
        } catch (const ReadError& failure) {
            throw RequestError(std::string(failure.what()) + ", which " + shortest_text(value) +
                               " is not");
        }
    }
    return axis;
}

void Request::select(std::string_view name, std::string_view choice)
{
    // A choice given twice is refused as a number given twice is: "unit=kT unit=erg" has no
    // one meaning.
    const SelectionSpec* selection = find_selection(name);
    if (selection != nullptr &&
        std::find(selected_.begin(), selected_.end(), selection) != selected_.end()) {
        throw RequestError(std::string(selection->key) + " is given twice");
    }
    set_selection(parameters_, name, choice);
    selected_.push_back(selection);
}

bool Request::is_given(const FieldSpec& field) const
{
    return std::any_of(given_.begin(), given_.end(),
                       [&field](const GivenValue& given) { return given.field == &field; });
}

void Request::expect_number(const FieldSpec& field) const
{
    if (is_given(field)) {
        throw RequestError(std::string(field.name) + " is given twice");
    }
}

void Request::expect_radius(const FieldSpec& field) const
{
    if (plate_pair_lacks(field, shape(parameters_))) {
        throw RequestError(plate_pair_refusal(field));
    }
}

void Request::give(const FieldSpec& field, Number value, std::string text)
{
    expect_number(field);
    store(parameters_, field, value);
    given_.push_back({&field, std::move(text)});
}

void Request::plan_sweeps(std::span<const PlannedSweep> planned) const
{
    std::size_t sets = 1;
    for (std::size_t a = 0; a < planned.size(); ++a) {
        const FieldSpec& field = *planned[a].field;
        if (is_given(field)) {
            throw RequestError(std::string(field.name) + " is both given and swept");
        }
        for (std::size_t b = 0; b < a; ++b) {
            if (planned[b].field == &field) {
                throw RequestError(std::string(field.name) + " is swept twice");
            }
        }
        if (planned[a].count == 0) {
            throw RequestError(std::string(field.name) + " is swept over no values");
        }
        if (planned[a].count > max_sweep_sets / sets) {
            throw RequestError("a sweep may have at most 1,000,000 sets");
        }
        sets *= planned[a].count;
    }
}

void Request::add_sweep(SweepAxis axis) { sweeps_.push_back(std::move(axis)); }

void Request::apply_plate_rule()
{
    for (const GivenValue& given : given_) {
        if (plate_pair_lacks(*given.field, shape(parameters_))) {
            throw RequestError(plate_pair_refusal(*given.field));
        }
    }
    keep_plate_rule(parameters_);
}

void Request::ask(Output output)
{
    if (output == Output::ccc) {
        if (!has_electrostatic(repulsion(parameters_))) {
            throw RefusalError(Refusal::ccc_needs_electrostatic);
        }
        if (is_given(fields::ion_conc)) {
            throw RefusalError(Refusal::ccc_given_ion_conc);
        }
    }
    for (const SweepAxis& axis : sweeps_) {
        if (is_given(*axis.field)) {
            throw RequestError(std::string(axis.field->name) + " is both given and swept");
        }
        if (plate_pair_lacks(*axis.field, shape(parameters_))) {
            throw RequestError("a plate pair has one radius: sweep " +
                               std::string(axis.field->plate_takes->name));
        }
    }
    output_ = output;
}

std::vector<std::string> Request::refusals(const std::function<void(std::size_t)>& progress)
{
    return test(progress).lines;
}

const Sweep& Request::sweep()
{
    if (!sweep_) {
        sweep_.emplace(parameters_, sweeps_);
    }
    return *sweep_;
}

Request::Refusals Request::test(const std::function<void(std::size_t)>& progress)
{
    // A Hamaker constant and the materials it would be worked out from are two answers to one
    // question: neither is taken over the other.
    const bool Hamaker_swept =
        std::any_of(sweeps_.begin(), sweeps_.end(),
                    [](const SweepAxis& axis) { return axis.field == &fields::Hamaker; });
    if (from_materials(parameters_) && (is_given(fields::Hamaker) || Hamaker_swept)) {
        std::vector<DomainProblem> problems{
            {&fields::Hamaker, std::string(hamaker_and_materials_text)}};
        if (!Hamaker_swept) {
            std::vector<std::string> lines =
                refusal_texts(problems, given_, sweeps_, parameters_, origin_);
            return {std::move(problems), std::move(lines)};
        }
        // The first set of the sweep is the one refused, named as a sweep names its sets.
        std::vector<std::string> lines =
            refusal_texts(problems, given_, sweeps_, sweep().set(0), origin_);
        lines.front().insert(0, sweep_->describe(0) + ": ");
        return {std::move(problems), std::move(lines)};
    }
    const std::vector<const FieldSpec*> entered = fields_of(given_);
    if (output_ != Output::sweep) {
        std::vector<DomainProblem> problems = check_entries(parameters_, entered);
        std::vector<std::string> lines =
            refusal_texts(problems, given_, sweeps_, parameters_, origin_);
        return {std::move(problems), std::move(lines)};
    }
    std::optional<RefusedSet> refused = check_sweep(sweep(), entered, progress);
    if (!refused) {
        return {};
    }
    std::vector<std::string> lines = refusal_texts(refused->problems, given_, sweeps_,
                                                   sweep_->set(refused->index), origin_);
    if (!sweeps_.empty()) {
        // Without a sweep the one set is the case itself, and is not named as a set.
        const std::string prefix = sweep_->describe(refused->index) + ": ";
        for (std::string& line : lines) {
            line.insert(0, prefix);
        }
    }
    return {std::move(refused->problems), std::move(lines)};
}

}  // namespace veltrane::model
