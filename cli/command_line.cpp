#include "command_line.h"

#include <algorithm>

#include "case_file.h"
#include "parameter_names.h"
#include "readings.h"
#include "whole_file.h"

namespace veltrane::cli {

namespace {

using model::FieldSpec;

// "name=value" split at its first "="; no name when the word has none.
struct Word {
    std::string_view name;
    std::string_view value;
};

std::optional<Word> split(std::string_view word)
{
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        return std::nullopt;
    }
    return Word{word.substr(0, equals), word.substr(equals + 1)};
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A sweep as written, NAME=FROM:TO:COUNT[:log], read but not yet made into values, so that the
// names and the number of sets can be checked before any value is kept.
struct SweepWords {
    std::string word;  // "--sweep NAME=...", for messages
    const FieldSpec* field;
    model::Number from;
    model::Number to;
    std::size_t count;
    bool logarithmic;
};

SweepWords read_sweep(std::string_view sweep)
{
    const std::string word = "--sweep " + std::string(sweep);
    const std::optional<Word> parts = split(sweep);
    if (!parts) {
        throw UsageError(word + ": expected NAME=FROM:TO:COUNT or NAME=FROM:TO:COUNT:log");
    }
    const FieldSpec* field = model::find_field(parts->name);
    if (field == nullptr) {
        if (model::is_selection(parts->name)) {
            throw UsageError(word + ": only numbers can be swept, not " +
                             std::string(parts->name));
        }
        throw UsageError(word + ": " + model::unknown_name_text(parts->name));
    }
    std::vector<std::string_view> range;
    std::string_view rest = parts->value;
    for (std::size_t colon; (colon = rest.find(':')) != std::string_view::npos;) {
        range.push_back(rest.substr(0, colon));
        rest.remove_prefix(colon + 1);
    }
    range.push_back(rest);
    if (range.size() < 3 || range.size() > 4 || (range.size() == 4 && range[3] != "log")) {
        throw UsageError(word + ": expected NAME=FROM:TO:COUNT or NAME=FROM:TO:COUNT:log");
    }
    SweepWords words{word, field, 0.0, 0.0, 0, range.size() == 4};
    model::Whole count = 0;
    try {
        // By the field's reading in scripts: "--sweep cation_valence=1:3:3" takes whole
        // numbers only.
        words.from = model::read_script_number(*field, range[0]);
        words.to = model::read_script_number(*field, range[1]);
        count = model::read_whole(range[2]);
    } catch (const model::ReadError& failure) {
        throw UsageError(word + ": " + failure.what());
    }
    if (count < 1 || static_cast<std::size_t>(count) > model::max_sweep_sets) {
        throw UsageError(word + ": the count must be from 1 to 1000000");
    }
    words.count = static_cast<std::size_t>(count);
    if (words.count == 1 && words.from != words.to) {
        throw UsageError(word + ": one value cannot go from " + std::string(range[0]) + " to " +
                         std::string(range[1]) + "; give FROM and TO alike, or a count of 2 or more");
    }
    if (words.logarithmic &&
        !(model::as_real(words.from) > 0 && model::as_real(words.to) > 0)) {
        throw UsageError(word + ": a logarithmic sweep needs both ends above 0");
    }
    return words;
}

// The values of a sweep.
model::SweepAxis sweep_axis(const SweepWords& words)
{
    try {
        return model::evenly_spaced(*words.field, words.from, words.to, words.count,
                                    words.logarithmic);
    } catch (const model::RequestError& failure) {
        throw UsageError(words.word + ": " + failure.what());
    }
}

void take_parameter(Invocation& request, const Word& word, std::string_view whole_word)
{
    const FieldSpec* field = model::find_field(word.name);
    if (field == nullptr) {
        if (!model::is_selection(word.name)) {
            throw UsageError(quoted(whole_word) + ": " + model::unknown_name_text(word.name));
        }
        try {
            request.asked.select(word.name, word.value);
        } catch (const model::Error& failure) {
            // A choice it does not offer, or one given twice.
            throw UsageError(std::string(whole_word) + ": " + failure.what());
        }
        return;
    }
    try {
        request.asked.expect_number(*field);
        request.asked.give(*field, model::read_script_number(*field, word.value),
                          std::string(word.value));
    } catch (const model::Error& failure) {
        // Text that does not read, or a number given twice.
        throw UsageError(std::string(whole_word) + ": " + failure.what());
    }
}

// The fields of --vary, "zeta,Hamaker".
std::vector<model::FitParameter> read_vary(std::string_view names)
{
    std::vector<model::FitParameter> vary;
    for (std::string_view rest = names;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        const FieldSpec* field = model::find_field(name);
        if (field == nullptr) {
            throw UsageError("--vary " + std::string(names) + ": " +
                             (model::is_selection(name)
                                  ? "only numbers can be varied, not " + std::string(name)
                                  : model::unknown_name_text(name)));
        }
        vary.push_back({field});
        if (comma == std::string_view::npos) {
            return vary;
        }
        rest.remove_prefix(comma + 1);
    }
}

// A bound of --bounds NAME=LO:HI, either end left empty where it is open.
struct BoundWords {
    std::string word;
    const FieldSpec* field;
    model::FitBounds bounds;
};

BoundWords read_bounds(std::string_view bounds)
{
    const std::string word = "--bounds " + std::string(bounds);
    const std::optional<Word> parts = split(bounds);
    const std::size_t colon = parts ? parts->value.find(':') : std::string_view::npos;
    if (!parts || colon == std::string_view::npos) {
        throw UsageError(word + ": expected NAME=LOW:HIGH, either end empty where it is open");
    }
    const FieldSpec* field = model::find_field(parts->name);
    if (field == nullptr) {
        throw UsageError(word + ": " + model::unknown_name_text(parts->name));
    }
    BoundWords read{word, field, {}};
    try {
        if (const std::string_view low = parts->value.substr(0, colon); !low.empty()) {
            read.bounds.lower = model::read_real(low);
        }
        if (const std::string_view high = parts->value.substr(colon + 1); !high.empty()) {
            read.bounds.upper = model::read_real(high);
        }
    } catch (const model::ReadError& failure) {
        throw UsageError(word + ": " + failure.what());
    }
    return read;
}

// Options that take a value, as "--name=value" or "--name value".
std::optional<std::string_view> option_value(std::span<const std::string_view> words,
                                             std::size_t& i, std::string_view name)
{
    const std::string_view word = words[i];
    if (word == name) {
        if (i + 1 == words.size()) {
            throw UsageError(std::string(name) + " needs a value");
        }
        return words[++i];
    }
    if (word.size() > name.size() && word.substr(0, name.size()) == name &&
        word[name.size()] == '=') {
        return word.substr(name.size() + 1);
    }
    return std::nullopt;
}

// The options that go with one output only.
void check_combination(const Invocation& r, bool characteristics, bool ccc, bool digits)
{
    const bool swept = !r.asked.sweeps().empty();
    if (r.fit_file && (characteristics || ccc || swept || r.at_file || digits)) {
        throw UsageError("--fit writes the fit: it does not go with --characteristics, --sweep, "
                         "--ccc, --at or --digits");
    }
    if (r.fit_file && r.vary.empty()) {
        throw UsageError("--fit needs --vary NAMES: the fields to vary, as --vary zeta,Hamaker");
    }
    if (r.fit_file && r.save_case_file && *r.save_case_file == "-") {
        throw UsageError("--save-case - and the fit both go to the standard output: give the "
                         "case a file");
    }
    if (r.save_case_file && swept) {
        throw UsageError("--save-case writes one case: it does not go with --sweep");
    }
    if (r.save_case_file && *r.save_case_file == "-" && !r.output_file) {
        throw UsageError("--save-case - and the output both go to the standard output: give the "
                         "output a file with -o, or the case one");
    }
    // The same file by another name ("./out.csv", a link to it) too: the case would replace
    // the table.
    if (r.save_case_file && r.output_file && *r.save_case_file != "-" &&
        base::replace_same_file(*r.save_case_file, *r.output_file)) {
        throw UsageError("--save-case and -o name the same file, " + *r.output_file);
    }
    if (r.at_file && (characteristics || ccc || swept)) {
        throw UsageError("--at gives the energies at the separations it reads: it does not go "
                         "with --characteristics, --sweep or --ccc");
    }
    if (ccc && swept) {
        throw UsageError("--ccc and --sweep do not go together");
    }
    if (ccc && characteristics) {
        throw UsageError("--ccc and --characteristics do not go together");
    }
    if (digits && (characteristics || ccc || swept)) {
        throw UsageError("--digits is for the energy table: characteristics are always written "
                         "in full digits");
    }
    if (r.json && !(characteristics || ccc || swept || r.fit_file)) {
        throw UsageError("--json needs --characteristics, --sweep or --ccc: the energy table is "
                         "written as CSV");
    }
}

// The sweeps, the plate rule and the output asked for, by the request's rules.
void finish(Invocation& request, const std::vector<SweepWords>& sweeps, bool characteristics,
            bool ccc, bool digits)
{
    // The names and the number of sets, before a value of a sweep is made.
    std::vector<model::PlannedSweep> planned;
    for (const SweepWords& sweep : sweeps) {
        planned.push_back({sweep.field, sweep.count});
    }
    request.asked.plan_sweeps(planned);
    for (const SweepWords& sweep : sweeps) {
        request.asked.add_sweep(sweep_axis(sweep));
    }
    request.asked.apply_plate_rule();
    check_combination(request, characteristics, ccc, digits);
    request.asked.ask(ccc                               ? Output::ccc
                      : !request.asked.sweeps().empty() ? Output::sweep
                      : characteristics                 ? Output::characteristics
                      : request.at_file                 ? Output::energies_at
                                                        : Output::table);
}

}  // namespace

Invocation read_command_line(std::span<const std::string_view> words)
{
    Invocation request;
    bool characteristics = false;
    bool ccc = false;
    bool digits = false;
    std::vector<SweepWords> sweeps;
    std::vector<BoundWords> bounds;
    std::optional<std::string> vary_names;
    // The name=value words, taken again over the case once it is read.
    std::vector<std::pair<Word, std::string_view>> parameters;
    bool to_stdout = false;  // -o -
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "--help" || word == "-h") {
            request.help = true;
        } else if (word == "--materials") {
            request.materials = true;
        } else if (word == "--characteristics") {
            characteristics = true;
        } else if (word == "--json") {
            request.json = true;
        } else if (word == "--ccc") {
            ccc = true;
        } else if (const auto value = option_value(words, i, "--digits")) {
            if (*value == "five") {
                request.digits = model::csv::Digits::five;
            } else if (*value == "full") {
                request.digits = model::csv::Digits::full;
            } else {
                throw UsageError("--digits=" + std::string(*value) + ": the choices are five and full");
            }
            digits = true;
        } else if (const auto file = word == "-o" ? option_value(words, i, "-o")
                                                  : option_value(words, i, "--output")) {
            if (file->empty()) {
                throw UsageError("the output file has no name");
            }
            if (*file == "-") {
                // The standard output, as for other programs' -o.
                if (request.output_file || to_stdout) {
                    throw UsageError("one output file only");
                }
                to_stdout = true;
                continue;
            }
            if (to_stdout) {
                throw UsageError("one output file only");
            }
            if (request.output_file) {
                throw UsageError("one output file only: " + *request.output_file + " and " +
                                 std::string(*file));
            }
            request.output_file = std::string(*file);
        } else if (const auto at = option_value(words, i, "--at")) {
            if (at->empty()) {
                throw UsageError("--at needs a file, or - for the standard input");
            }
            if (request.at_file) {
                throw UsageError("one --at only");
            }
            request.at_file = std::string(*at);
        } else if (const auto file = option_value(words, i, "--case")) {
            if (file->empty() || request.case_file) {
                throw UsageError(file->empty() ? "--case needs a file" : "one --case only");
            }
            request.case_file = std::string(*file);
        } else if (const auto file = option_value(words, i, "--save-case")) {
            if (file->empty() || request.save_case_file) {
                throw UsageError(file->empty() ? "--save-case needs a file"
                                               : "one --save-case only");
            }
            request.save_case_file = std::string(*file);
        } else if (const auto file = option_value(words, i, "--fit")) {
            if (file->empty() || request.fit_file) {
                throw UsageError(file->empty() ? "--fit needs a file" : "one --fit only");
            }
            request.fit_file = std::string(*file);
        } else if (const auto names = option_value(words, i, "--vary")) {
            if (request.vary.size() > 0) {
                throw UsageError("one --vary only: name the fields together, --vary zeta,Hamaker");
            }
            request.vary = read_vary(*names);
            vary_names = std::string(*names);
        } else if (const auto bound = option_value(words, i, "--bounds")) {
            bounds.push_back(read_bounds(*bound));
        } else if (const auto sweep = option_value(words, i, "--sweep")) {
            sweeps.push_back(read_sweep(*sweep));
        } else if (!word.empty() && word.front() == '-') {
            throw UsageError("unknown option " + std::string(word) + " (see --help)");
        } else if (const std::optional<Word> parameter = split(word)) {
            take_parameter(request, *parameter, word);
            parameters.emplace_back(*parameter, word);
        } else {
            throw UsageError(quoted(word) + ": parameters are given as name=value; the names are " +
                             model::parameter_names());
        }
    }
    if (request.help) {
        return request;
    }
    if ((vary_names || !bounds.empty()) && !request.fit_file) {
        throw UsageError(std::string(vary_names ? "--vary" : "--bounds") +
                         " is for --fit FILE: the data to fit");
    }
    for (const BoundWords& bound : bounds) {
        auto varied = std::find_if(request.vary.begin(), request.vary.end(),
                                   [&](const model::FitParameter& p) { return p.field == bound.field; });
        if (varied == request.vary.end()) {
            throw UsageError(bound.word + ": " + std::string(bound.field->name) +
                             " is not one of --vary");
        }
        if (varied->bounds.lower || varied->bounds.upper) {
            throw UsageError(bound.word + ": the bounds of " + std::string(bound.field->name) +
                             " are given twice");
        }
        varied->bounds = bound.bounds;
    }
    if (request.case_file) {
        try {
            request.asked = model::Request(model::read_case_file(*request.case_file),
                                           "from " + *request.case_file);
        } catch (const model::CaseError& failure) {
            throw UsageError(std::string("--case ") + failure.what());
        }
        for (const auto& [parameter, word] : parameters) {
            take_parameter(request, parameter, word);
        }
    }
    finish(request, sweeps, characteristics, ccc, digits);
    return request;
}

}  // namespace veltrane::cli
