#include "case_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "figure_case.h"
#include "parameter_names.h"
#include "readings.h"
#include "request.h"
#include "value_text.h"

namespace veltrane::model {

namespace {

using Json = nlohmann::json;

constexpr std::string_view format_key = "format";
constexpr std::string_view version_key = "version";

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "; ") + line;
    }
    return text;
}

[[noreturn]] void refuse(std::string line) { throw CaseError({std::move(line)}); }

// A real number as a case file writes it: its shortest round-trip text, with ".0" where that
// text alone would read as a whole number.
std::string real_text(double value)
{
    std::string text = shortest_text(value);
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// "the text \"50\"", "the number 50.5", "true": a JSON value as a refusal shows it.
std::string described(const Json& value)
{
    if (value.is_string()) {
        return "the text " + value.dump();
    }
    if (value.is_number()) {
        return "the number " + value.dump();
    }
    if (value.is_boolean() || value.is_null()) {
        return value.dump();
    }
    return value.is_array() ? "a list" : "an object";
}

// The text of a JSON number for a refusal: its digits, or the shortest text of its double.
std::string number_text(const Json& value)
{
    if (value.is_number_float()) {
        return shortest_text(value.get<double>());
    }
    return value.dump();
}

// A JSON number as `field` keeps it: an integer as a whole number where it fits one, a number
// with a point or an exponent as a real one; a whole field takes a real only where it is
// whole, by the rule of every front end. Throws CaseError.
Number case_number(const FieldSpec& field, const Json& value)
{
    const std::string key(field.name);
    if (!value.is_number()) {
        refuse(key + ": expected " +
               (script_reading(field) == Reading::whole ? "a whole number" : "a number") + ", not " +
               described(value));
    }
    try {
        if (value.is_number_float()) {
            const double real = value.get<double>();
            if (!std::isfinite(real)) {
                refuse(key + "=" + number_text(value) + ": it is beyond the largest real number");
            }
            return entered_number(field, real);
        }
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<Whole>::max())) {
            return entered_number(field, static_cast<double>(value.get<std::uint64_t>()));
        }
        // A whole number stays one, in a real field too: the kind decides how it is shown.
        return Number{value.get<Whole>()};
    } catch (const ReadError& failure) {
        refuse(key + "=" + number_text(value) + ": " + failure.reason());
    }
}

// The JSON document of `text`, its keys given once each. Throws CaseError.
Json parse(std::string_view text)
{
    if (text.size() > max_case_bytes) {
        refuse("it is too long for a case (more than 1 MiB)");
    }
    std::set<std::string> keys;
    std::optional<std::string> twice;
    std::string last_key;  // the key whose value is being parsed
    const Json::parser_callback_t note_keys = [&](int depth, Json::parse_event_t event,
                                                  Json& parsed) {
        if (event == Json::parse_event_t::key && depth == 1) {
            last_key = parsed.get<std::string>();
            if (!twice && !keys.insert(last_key).second) {
                twice = last_key;
            }
        }
        return true;
    };
    Json document;
    try {
        document = Json::parse(text.begin(), text.end(), note_keys);
    } catch (const Json::parse_error& failure) {
        // "[json.exception.parse_error.101] parse error at line 2, column 3: ..." without the
        // library's code.
        std::string reason = failure.what();
        if (const std::size_t end = reason.find("] "); end != std::string::npos) {
            reason.erase(0, end + 2);
        }
        refuse("it is not JSON: " + reason);
    } catch (const Json::out_of_range& failure) {
        // The one failure of a number that is well formed: "number overflow parsing '1e999'".
        std::string number = failure.what();
        if (const std::size_t quote = number.find('\''); quote != std::string::npos) {
            number = number.substr(quote + 1, number.rfind('\'') - quote - 1);
        }
        refuse(last_key + "=" + number + ": it is beyond the largest real number");
    }
    if (!document.is_object()) {
        refuse("it is not a Veltrane case: a case is a JSON object, not " + described(document));
    }
    if (twice) {
        refuse(*twice + ": the key is given twice");
    }
    return document;
}

// "format" and "version", checked before any other key: a newer file may hold keys this
// version does not know.
void check_version(const Json& document)
{
    const auto format = document.find(format_key);
    if (format == document.end() || !format->is_string() ||
        format->get<std::string>() != case_format) {
        refuse("it is not a Veltrane case: it has no \"format\": \"" + std::string(case_format) +
               "\"");
    }
    const auto version = document.find(version_key);
    if (version == document.end()) {
        refuse("version: the key is missing");
    }
    if (!version->is_number_integer() || version->get<std::int64_t>() < 1 ||
        (version->is_number_unsigned() &&
         version->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))) {
        refuse("version: expected a whole number from 1, not " + described(*version));
    }
    if (const int v = version->get<int>(); v > case_format_version) {
        refuse("version " + std::to_string(v) + ": the case was written by a newer Veltrane; " +
               "this one reads case files up to version " + std::to_string(case_format_version));
    }
}

}  // namespace

CaseError::CaseError(std::vector<std::string> lines)
    : std::runtime_error(joined(lines)), lines_(std::move(lines))
{
}

std::vector<CaseSelection> case_selections(const ParameterSet& parameters)
{
    std::vector<CaseSelection> named;
    for (const SelectionSpec* selection : selections::all) {
        const int code = selection->get(parameters);
        const ChoiceName* choice = find_choice(*selection, code);
        if (choice == nullptr) {
            throw std::invalid_argument(no_code_text(selection->what, code));
        }
        named.push_back({selection->key, std::string(choice->name)});
    }
    return named;
}

bool case_holds(const ParameterSet& parameters, const FieldSpec& field)
{
    if (&field == &fields::radius2) {
        return parameters.particle != Particle::plate;
    }
    if (&field == &fields::zeta2) {
        return !parameters.zeta2_follows;
    }
    return true;
}

std::string case_text(const ParameterSet& parameters)
{
    std::string text = "{\n";
    const auto line = [&](std::string_view key, const std::string& value) {
        text += "  " + Json(std::string(key)).dump() + ": " + value + ",\n";
    };
    line(format_key, Json(std::string(case_format)).dump());
    line(version_key, std::to_string(case_format_version));
    // A term that is off, and its fields, are left out: the file of a case without it is
    // the same as before the term existed.
    const auto off = [&](const SelectionSpec* selection) {
        return selection != nullptr && selection->get(parameters) == selection->choices[0].code;
    };
    for (const CaseSelection& selection : case_selections(parameters)) {
        const SelectionSpec* spec = find_selection(selection.key);
        const bool term = std::find(selections::terms.begin(), selections::terms.end(), spec) !=
                          selections::terms.end();
        if (!(term && off(spec))) {
            line(selection.key, Json(selection.choice).dump());
        }
    }
    for (const FieldSpec* field : fields::all) {
        if (case_holds(parameters, *field) && !off(field->switched_by)) {
            const Number& value = parameters.*field->number;
            const Whole* whole = std::get_if<Whole>(&value);
            line(field->name, whole != nullptr ? std::to_string(*whole)
                                               : real_text(std::get<double>(value)));
        }
    }
    text.erase(text.size() - 2, 1);  // the last line's comma
    return text + "}\n";
}

ParameterSet read_case(std::string_view text)
{
    const Json document = parse(text);
    check_version(document);

    // Every key by its kind first, each refusal a line; the rules of entered values after.
    Request request(python_wording);
    std::vector<std::string> refusals;
    struct Given {
        const FieldSpec* field;
        Number value;
        std::string text;
    };
    std::vector<Given> numbers;
    for (const auto& [key, value] : document.items()) {
        if (key == format_key || key == version_key) {
            continue;
        }
        try {
            if (is_selection(key)) {
                if (!value.is_string()) {
                    refuse(key + ": expected the name of a choice, not " + described(value));
                }
                try {
                    request.select(key, value.get<std::string>());
                } catch (const NameError& failure) {
                    refuse(key + "=" + value.dump() + ": " + failure.what());
                }
            } else if (const FieldSpec* field = find_field(key)) {
                numbers.push_back({field, case_number(*field, value), number_text(value)});
            } else {
                refuse(unknown_name_text(key));
            }
        } catch (const CaseError& failure) {
            refusals.push_back(failure.what());
        }
    }
    if (!refusals.empty()) {
        throw CaseError(std::move(refusals));
    }
    // The numbers once the shape is known, whatever the order of the keys.
    for (const Given& number : numbers) {
        if (number.field == &fields::radius2 &&
            request.parameters().particle == Particle::plate) {
            refuse("radius2: a plate pair has one radius, radius1; leave radius2 out");
        }
        request.give(*number.field, number.value, number.text);
    }
    request.apply_plate_rule();
    request.ask(Output::table);
    if (std::vector<std::string> lines = request.refusals(); !lines.empty()) {
        throw CaseError(std::move(lines));
    }
    return request.parameters();
}

ParameterSet read_case_bytes(std::string_view bytes)
{
    if (is_figure(bytes)) {
        const std::optional<std::string> text = case_in_figure(bytes);
        if (!text) {
            refuse("the figure holds no Veltrane case");
        }
        return read_case(*text);
    }
    return read_case(bytes);
}

ParameterSet read_case_file(const std::string& path)
{
    const auto named = [&path](const CaseError& failure) {
        std::vector<std::string> lines = failure.lines();
        for (std::string& line : lines) {
            line.insert(0, path + ": ");
        }
        return CaseError(std::move(lines));
    };
    std::FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw CaseError({path + ": " + std::strerror(errno)});
    }
    // A figure is read whole to find its case; a case file is refused beyond its limit.
    constexpr std::size_t max_figure_bytes = std::size_t{256} << 20;
    std::string bytes;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 &&
           bytes.size() <= max_figure_bytes) {
        bytes.append(buffer, n);
    }
    const int error = std::ferror(file) != 0 ? errno : 0;
    std::fclose(file);
    if (error != 0) {
        throw CaseError({path + ": " + std::strerror(error)});
    }
    try {
        return read_case_bytes(bytes);
    } catch (const CaseError& failure) {
        throw named(failure);
    }
}

}  // namespace veltrane::model
