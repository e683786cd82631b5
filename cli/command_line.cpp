#include "command_line.h"

#include <algorithm>
#include <variant>

#include "parameter_names.h"
#include "readings.h"
#include "value_text.h"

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

bool is_given(const Request& request, const FieldSpec& field)
{
    return std::any_of(request.given.begin(), request.given.end(),
                       [&field](const Given& given) { return given.field == &field; });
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
        // By the field's reading: "--sweep zeta=-50:50:11" takes whole numbers only.
        words.from = model::read_number(*field, range[0]);
        words.to = model::read_number(*field, range[1]);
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

// Wide enough for the product of any two whole numbers' difference and a count.
__extension__ typedef __int128 Wide;

// The values of a sweep. A whole field's values are worked out in whole numbers where the sweep
// is even, so that its ends are exactly the numbers given.
model::SweepAxis sweep_axis(const SweepWords& words)
{
    const FieldSpec& field = *words.field;
    model::SweepAxis axis{&field, {}};
    axis.values.reserve(words.count);
    const model::Whole* const from = std::get_if<model::Whole>(&words.from);
    const model::Whole* const to = std::get_if<model::Whole>(&words.to);
    if (from != nullptr && to != nullptr && !words.logarithmic) {
        const Wide span = static_cast<Wide>(*to) - *from;
        const Wide steps = words.count > 1 ? static_cast<Wide>(words.count - 1) : 1;
        for (std::size_t i = 0; i < words.count; ++i) {
            const Wide scaled = span * static_cast<Wide>(i);
            if (scaled % steps != 0) {
                throw UsageError(words.word + ": " + std::string(field.caption) +
                                 " must be a whole number, and " + std::to_string(words.count) +
                                 " evenly spaced values from " + std::to_string(*from) + " to " +
                                 std::to_string(*to) + " are not all whole");
            }
            axis.values.emplace_back(static_cast<model::Whole>(*from + scaled / steps));
        }
        return axis;
    }
    for (const double value :
         model::sweep_values(model::as_real(words.from), model::as_real(words.to), words.count,
                             words.logarithmic)) {
        try {
            axis.values.push_back(model::entered_number(field, value));
        } catch (const model::ReadError& failure) {
            throw UsageError(words.word + ": " + failure.what() + ", which " +
                             model::shortest_text(value) + " is not");
        }
    }
    return axis;
}

void take_parameter(Request& request, const Word& word, std::string_view whole_word)
{
    const FieldSpec* field = model::find_field(word.name);
    if (field == nullptr) {
        if (!model::is_selection(word.name)) {
            throw UsageError(quoted(whole_word) + ": " + model::unknown_name_text(word.name));
        }
        try {
            model::set_selection(request.parameters, word.name, word.value);
        } catch (const model::NameError& failure) {
            throw UsageError(std::string(whole_word) + ": " + failure.what());
        }
        return;
    }
    if (is_given(request, *field)) {
        throw UsageError(std::string(whole_word) + ": " + std::string(field->name) +
                         " is given twice");
    }
    try {
        model::store(request.parameters, *field, model::read_number(*field, word.value));
    } catch (const model::ReadError& failure) {
        throw UsageError(std::string(whole_word) + ": " + failure.what());
    }
    request.given.push_back({field, std::string(word.value)});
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

void check_combination(const Request& r, bool characteristics, bool ccc, bool digits)
{
    if (ccc && !r.sweeps.empty()) {
        throw UsageError("--ccc and --sweep do not go together");
    }
    if (ccc && characteristics) {
        throw UsageError("--ccc and --characteristics do not go together");
    }
    if (digits && (characteristics || ccc || !r.sweeps.empty())) {
        throw UsageError("--digits is for the energy table: characteristics are always written "
                         "in full digits");
    }
    if (r.json && !(characteristics || ccc || !r.sweeps.empty())) {
        throw UsageError("--json needs --characteristics, --sweep or --ccc: the energy table is "
                         "written as CSV");
    }
    if (ccc) {
        if (model::interaction(r.parameters) != model::Interaction::electrostatic) {
            throw UsageError("--ccc needs repulsion=electrostatic");
        }
        if (is_given(r, model::fields::ion_conc)) {
            throw UsageError("--ccc searches the concentration itself: leave out ion_conc");
        }
    }
    for (const model::SweepAxis& axis : r.sweeps) {
        if (is_given(r, *axis.field)) {
            throw UsageError(std::string(axis.field->name) + " is both given and swept");
        }
        if (axis.field == &model::fields::radius2 &&
            model::particle(r.parameters) == model::Particle::plate) {
            throw UsageError("a plate pair has one radius: sweep radius1");
        }
    }
}

}  // namespace

Request read_command_line(std::span<const std::string_view> words)
{
    Request request;
    bool characteristics = false;
    bool ccc = false;
    bool digits = false;
    std::vector<SweepWords> sweeps;
    bool to_stdout = false;  // -o -
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "--help" || word == "-h") {
            request.help = true;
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
        } else if (const auto sweep = option_value(words, i, "--sweep")) {
            sweeps.push_back(read_sweep(*sweep));
        } else if (!word.empty() && word.front() == '-') {
            throw UsageError("unknown option " + std::string(word) + " (see --help)");
        } else if (const std::optional<Word> parameter = split(word)) {
            take_parameter(request, *parameter, word);
        } else {
            throw UsageError(quoted(word) + ": parameters are given as name=value; the names are " +
                             model::parameter_names());
        }
    }
    if (request.help) {
        return request;
    }
    // The names and the number of sets, before a value of a sweep is made.
    std::size_t sets = 1;
    for (std::size_t a = 0; a < sweeps.size(); ++a) {
        if (is_given(request, *sweeps[a].field)) {
            throw UsageError(std::string(sweeps[a].field->name) + " is both given and swept");
        }
        for (std::size_t b = 0; b < a; ++b) {
            if (sweeps[b].field == sweeps[a].field) {
                throw UsageError(std::string(sweeps[a].field->name) + " is swept twice");
            }
        }
        if (sweeps[a].count > model::max_sweep_sets / sets) {
            throw UsageError("a sweep may have at most 1,000,000 sets");
        }
        sets *= sweeps[a].count;
    }
    for (const SweepWords& sweep : sweeps) {
        request.sweeps.push_back(sweep_axis(sweep));
    }
    // The plate rule, as the geometry stage applies it: a plate pair has one radius.
    if (model::particle(request.parameters) == model::Particle::plate) {
        if (is_given(request, model::fields::radius2)) {
            throw UsageError("a plate pair has one radius: give radius1, not radius2");
        }
        model::apply_plate_rule(request.parameters);
    }
    check_combination(request, characteristics, ccc, digits);
    if (ccc) {
        request.output = Output::ccc;
    } else if (!request.sweeps.empty()) {
        request.output = Output::sweep;
    } else if (characteristics) {
        request.output = Output::characteristics;
    }
    return request;
}

}  // namespace veltrane::cli
