#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain_check.h"
#include "parameter_set.h"
#include "sweep.h"

// The rules that a value entered by a user keeps, whichever front end reads it (the input
// form, the command line, the Python module): the model's own rules for each field, and the
// stricter bounds that keep entries to what the program is meant for, although the model
// computes beyond them (a Hamaker constant of 200, a range to 150 nm).
namespace veltrane::model {

// The Hamaker constant from 0.1 to 100 (units of 1e-13 erg), both ends included.
std::vector<DomainProblem> check_Hamaker_entry(const ParameterSet& parameters);

// The separation grid as the model needs it (0 < min_d < max_d, 0 < step, no more than
// 1,000,001 rows), and the entry bounds: max_d within `max_d_bound` (the form's, at most 100,
// unless told) and step at most max_d - min_d, the difference as the computation takes it, in
// double precision.
std::vector<DomainProblem> check_data_range_entry(
    const ParameterSet& parameters, const Range& max_d_bound = fields::max_d.entry_bound);

// Every rule of a set entered in the command line or the Python module, in the order the input
// form tests its stages: the sizes of the chosen shape, the fields of the chosen repulsion, the
// Hamaker constant, the temperature and the data range, by the scripts' bounds
// (script_entry_bound: a range to 10,000 nm); then each field of `entered` that the case does
// not use (the other repulsion's, say) by the model's rule for it. Where all these pass, the
// model's own check of the whole set (check_computable), so that a set that passes is one the
// model computes.
std::vector<DomainProblem> check_entries(const ParameterSet& parameters,
                                         std::span<const FieldSpec* const> entered = {});

// A number a front end was given for a field, with the text it was given as ("200", or the
// digits of a number handed over as such).
struct GivenValue {
    const FieldSpec* field;
    std::string text;
};

// The fields of `given`, in order: those check_entries tests beyond the case's own.
std::vector<const FieldSpec*> fields_of(std::span<const GivenValue> given);

// The text of a number of `set` (a call's own, or one set of its sweep) for messages: the text
// it was given as; for a number that one of `sweeps` sets, its value as an entry field shows
// it; for any other, that value with where it comes from in brackets, `origin`: "(starting
// value)", "(from case.json)".
std::string value_for_message(std::span<const GivenValue> given,
                              std::span<const SweepAxis> sweeps, const ParameterSet& set,
                              const FieldSpec& field, std::string_view origin = "starting value");

// A refusal in one line for the user, naming the parameter by its name in the record, the
// value as the user gave it and the reason: "Hamaker=200: Hamaker Const. must be from 0.1 to
// 100". A problem of no single field: "cannot compute this case: <reason>".
std::string refusal_text(const DomainProblem& problem, std::string_view value);

// The refusals of `problems` found in `set`, one line each, every value as value_for_message
// gives it.
std::vector<std::string> refusal_texts(const std::vector<DomainProblem>& problems,
                                       std::span<const GivenValue> given,
                                       std::span<const SweepAxis> sweeps, const ParameterSet& set,
                                       std::string_view origin = "starting value");

}  // namespace veltrane::model
