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

#include "bounded_read.h"
#include "figure_case.h"
#include "hamaker_from_materials.h"
#include "shown_text.h"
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

// The refusal of a number beyond the largest double, which the JSON reader stops at, worded as
// the same place would be refused with a number that reads: where it stands in the case,
// inside a list or an object of the case, or as the whole text.
std::string overflow_refusal(const std::string& open, const std::string& key,
                             const std::string& number)
{
    if (open.empty()) {
        return "it is not a Veltrane case: a case is a JSON object, not the number " + number;
    }
    if (open.size() == 1 && open[0] == 'a') {
        return "it is not a Veltrane case: a case is a JSON object, not a list";
    }
    const std::string holder = open.size() == 1 ? "the number " + number
                               : open[1] == 'a' ? std::string("a list")
                                                : std::string("an object");
    if (key == format_key || key == version_key) {
        return "it is not a Veltrane case: \"" + key + "\" is " + holder;
    }
    if (is_selection(key)) {
        return key + ": expected the name of a choice, not " + holder;
    }
    const FieldSpec* field = find_field(key);
    if (field == nullptr) {
        return unknown_name_text(key);
    }
    if (open.size() == 1) {
        return key + "=" + number + ": it is beyond the largest real number";
    }
    return key + ": expected " +
           (script_reading(*field) == Reading::whole ? "a whole number" : "a number") + ", not " +
           holder;
}

// The JSON document of `text`, its keys given once each. Throws CaseError.
Json parse(std::string_view text)
{
    if (text.size() > max_case_bytes) {
        refuse("it is too long for a case (more than 1 MiB)");
    }
    // Text saved as UTF-16 by an editor: every other byte of it is a NUL.
    if (text.starts_with("\xff\xfe") || text.starts_with("\xfe\xff")) {
        refuse("it is not a Veltrane case: it is UTF-16 text, and a case is UTF-8");
    }
    // The JSON reader would end the text at a NUL and read what stands before it as the whole
    // case; no case holds one.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        refuse("it is not a Veltrane case: it holds a NUL byte (byte " + std::to_string(nul + 1) +
               ")");
    }
    std::set<std::string> keys;
    std::optional<std::string> twice;
    std::string last_key;  // the key of the case whose value is being parsed
    // The lists and objects open where the parser stands: 'o' or 'a', the case itself first.
    std::string open;
    const Json::parser_callback_t note_keys = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
            open += 'o';
            break;
        case Json::parse_event_t::array_start:
            open += 'a';
            break;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            if (!open.empty()) {
                open.pop_back();
            }
            break;
        case Json::parse_event_t::key:
            if (open == "o") {
                last_key = parsed.get<std::string>();
                if (!twice && !keys.insert(last_key).second) {
                    twice = last_key;
                }
            }
            break;
        case Json::parse_event_t::value:
            break;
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
        refuse(overflow_refusal(open, last_key, number));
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

namespace {

// A refusal names the first few problems of a case and counts the rest: a file of 20,000
// unknown keys is refused in a few lines, not in megabytes.
constexpr std::size_t most_refusal_lines = 5;

// Each line is shown escaped and cut short as well: a key or a file name may hold any byte.
constexpr std::size_t most_line_bytes = 8192;

std::vector<std::string> capped(std::vector<std::string> lines)
{
    for (std::string& line : lines) {
        line = base::escaped_at_most(line, most_line_bytes);
    }
    if (lines.size() > most_refusal_lines) {
        const std::size_t more = lines.size() - (most_refusal_lines - 1);
        lines.resize(most_refusal_lines - 1);
        lines.push_back("and " + std::to_string(more) + " more");
    }
    return lines;
}

}  // namespace

CaseError::CaseError(std::vector<std::string> lines)
    : Error(joined(capped(lines))), lines_(capped(std::move(lines)))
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
    if (plate_pair_lacks(field, parameters.shape) || !has_value(parameters, field)) {
        return false;
    }
    if (&field == &fields::zeta2) {
        return !parameters.zeta2_follows;
    }
    if (&field == &fields::dielectric) {
        return !dielectric_follows_medium(parameters);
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
        const SelectionSpec* table_row = find_selection(selection.key);
        const bool term = std::find(selections::terms.begin(), selections::terms.end(), table_row) !=
                              selections::terms.end() ||
                          std::find(selections::materials.begin(), selections::materials.end(),
                                    table_row) != selections::materials.end();
        if (!(term && off(table_row))) {
            line(selection.key, Json(selection.choice).dump());
        }
    }
    // The viscosity at its start is left out too, so that the file of a case that does not
    // change it is the one written before the coagulation rates existed; a file without it
    // reads back with the start.
    const auto at_start = [&](const FieldSpec& field) {
        return &field == &fields::viscosity &&
               parameters.*field.number == ParameterSet{}.*field.number;
    };
    for (const FieldSpec* field : fields::all) {
        if (case_holds(parameters, *field) && switched_on(*field, parameters) &&
            !at_start(*field)) {
            // The Hamaker constant of a case of materials is the one they give, which a file
            // shows and reading it takes back as theirs.
            const Number value = field == &fields::Hamaker ? hamaker_of(parameters)
                                                           : parameters.*field->number;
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
    Request request;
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
    // The numbers once the shape is known, whatever the order of the keys. A Hamaker constant
    // beside the materials is looked at once the temperature and the constants are known.
    std::optional<Given> Hamaker;
    for (const Given& number : numbers) {
        if (number.field == &fields::Hamaker && from_materials(request.parameters())) {
            Hamaker = number;
            continue;
        }
        if (plate_pair_lacks(*number.field, request.parameters().shape)) {
            const std::string name(number.field->name);
            refuse(name + ": a plate pair has one radius, " +
                   std::string(number.field->plate_takes->name) + "; leave " + name + " out");
        }
        request.give(*number.field, number.value, number.text);
    }
    // The one the materials give, as a file written of the case holds it, is theirs; any other
    // is refused as given beside them.
    if (Hamaker && !(as_real(Hamaker->value) == as_real(hamaker_of(request.parameters())))) {
        request.give(fields::Hamaker, Hamaker->value, Hamaker->text);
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
        std::optional<std::string> text;
        try {
            text = case_in_figure(bytes);
        } catch (const DamagedFigure& failure) {
            refuse(failure.what());
        }
        if (!text) {
            refuse("the figure holds no Veltrane case");
        }
        return read_case(*text);
    }
    return read_case(bytes);
}

ParameterSet read_case_file(const std::string& path, bool regular_only)
{
    std::string bytes;
    try {
        bytes = base::read_bounded(path, {.regular_only = regular_only});
    } catch (const base::ReadError& failure) {
        throw CaseError({failure.what()});
    }
    try {
        return read_case_bytes(bytes);
    } catch (const CaseError& failure) {
        // The lines as they are, each after the file's name.
        std::vector<std::string> lines = failure.lines();
        for (std::string& line : lines) {
            line.insert(0, base::escaped_at_most(path, 4096) + ": ");
        }
        throw CaseError(std::move(lines));
    }
}

std::string saved_file_stem(const ParameterSet& parameters)
{
    return std::string(caption(parameters.shape)) + "-" +
           std::string(caption(parameters.repulsion)) + "(" +
           std::string(caption(parameters.unit)) + ")";
}

}  // namespace veltrane::model
