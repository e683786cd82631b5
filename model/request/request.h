#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entry_rules.h"
#include "model_error.h"
#include "parameter_set.h"
#include "sweep.h"

// One request of a front end (the command line, the Python module): the selections, the
// numbers given with the text they were given as, the numbers swept and the output asked
// for, read into a parameter set by the rules every front end shares. The front ends only turn
// their words or arguments into these and show what comes back.
namespace veltrane::model {

// A request that cannot be taken, worded for the user in one line.
class RequestError : public Error {
public:
    using Error::Error;
};

enum class Output {
    table,            // the energy table
    energies_at,      // the energies at the separations given (set_separations)
    characteristics,  // the characteristics of the case
    pass,             // the energy table with the characteristics of the case, as a pass has them
    sweep,            // the characteristics of every set of the sweep
    ccc,              // the critical coagulation concentration
};

// An output that the rest of the request rules out. Each front end words it in its own
// syntax ("--ccc" or "ccc()"), so the model names only the rule.
enum class Refusal {
    ccc_needs_electrostatic,  // the search needs the electrostatic repulsion, alone or with the steric
    ccc_given_ion_conc,       // the search finds ion_conc itself: it is not to be given
};

// Thrown by Request::ask; what() is the model's own plain wording, for a front end without
// one of its own.
class RefusalError : public RequestError {
public:
    explicit RefusalError(Refusal refusal);
    Refusal refusal() const noexcept { return refusal_; }

private:
    Refusal refusal_;
};

// The refusals of a request's values (Request::refusals): the problems found, with the lines
// for the user that name each value as it was given. what() is the lines joined by "; ".
class RefusedError : public RequestError {
public:
    RefusedError(std::vector<DomainProblem> problems, std::vector<std::string> lines);
    const std::vector<DomainProblem>& problems() const noexcept { return problems_; }
    const std::vector<std::string>& lines() const noexcept { return lines_; }

private:
    std::vector<DomainProblem> problems_;
    std::vector<std::string> lines_;
};

// The refusal of a Hamaker constant given or swept beside the materials it would be worked out
// from.
inline constexpr std::string_view hamaker_and_materials_text =
    "the Hamaker constant is worked out from material1, material2 and medium; give either "
    "Hamaker or the materials, not both";

// A sweep before its values are made: its field and the number of its values.
struct PlannedSweep {
    const FieldSpec* field;
    std::size_t count;
};

// `count` values of `field` from `from` to `to` (sweep_values), each kept by the field's kind.
// A whole field's values are worked out in whole numbers where the sweep is even, so that its
// ends are exactly the numbers given; values that are not all whole are refused.
SweepAxis evenly_spaced(const FieldSpec& field, Number from, Number to, std::size_t count,
                        bool logarithmic);

class Request {
public:
    Request() = default;

    // A request that starts from `start` instead of the starting values (a case read from a
    // file, the window's set): what is given or selected later overrides it, and a refusal
    // shows a value of `start` that was not given with `origin` in brackets, "Step=5 (from
    // case.json)".
    Request(const ParameterSet& start, std::string origin)
        : origin_(std::move(origin)), parameters_(start)
    {
    }

    // A selection by its name and the name of its choice; throws NameError as set_selection,
    // and RequestError for a selection already made.
    void select(std::string_view name, std::string_view choice);

    // Refuses, before the value of `field` is made, a number already given.
    void expect_number(const FieldSpec& field) const;
    // Refuses radius2 of a plate pair, for a front end that knows the shape before the numbers.
    void expect_radius(const FieldSpec& field) const;

    // A number given: its field, its value and its text as given. Refuses one given twice.
    void give(const FieldSpec& field, Number value, std::string text);

    // The names and the number of sets of the sweeps, before a value of theirs is made: a
    // number both given and swept, swept twice or over no values, and more than
    // max_sweep_sets sets are refused, in that order for each sweep.
    void plan_sweeps(std::span<const PlannedSweep> planned) const;
    void add_sweep(SweepAxis axis);

    // The plate rule, as the geometry stage applies it: a plate pair has one radius, radius1.
    void apply_plate_rule();

    // The output asked for, with its refusals: the search for the critical concentration
    // needs the electrostatic repulsion (alone or with the steric) and leaves out ion_conc
    // (RefusalError); a plate pair sweeps radius1.
    void ask(Output output);

    // The separations of Output::energies_at, nm, in any order.
    void set_separations(std::vector<double> separations) { separations_ = std::move(separations); }
    const std::vector<double>& separations() const { return separations_; }

    const ParameterSet& parameters() const { return parameters_; }
    const std::vector<GivenValue>& given() const { return given_; }
    const std::vector<SweepAxis>& sweeps() const { return sweeps_; }
    Output output() const { return output_; }
    bool is_given(const FieldSpec& field) const;
    // Where the values not given come from, as refusals name it: "starting value", "from
    // case.json".
    const std::string& origin() const { return origin_; }

    // The sets of a sweep asked for (the case itself where nothing is swept). Throws
    // std::invalid_argument as Sweep does.
    const Sweep& sweep();

    // Every refusal of the case, or of the first set of the sweep refused, by the rules of
    // entered values, one line each; a set of a sweep is named in front of each line. Empty
    // where the request may be computed. `progress` as check_sweep has it.
    std::vector<std::string> refusals(
        const std::function<void(std::size_t tested)>& progress = {});

    // The same with the problems found, for a front end that shows reasons without values.
    struct Refusals {
        std::vector<DomainProblem> problems;
        std::vector<std::string> lines;
    };
    Refusals test(const std::function<void(std::size_t tested)>& progress = {});

private:
    std::string origin_ = "starting value";
    ParameterSet parameters_;
    std::vector<GivenValue> given_;
    std::vector<const SelectionSpec*> selected_;
    std::vector<SweepAxis> sweeps_;
    Output output_ = Output::table;
    std::optional<Sweep> sweep_;
    std::vector<double> separations_;
};

}  // namespace veltrane::model
