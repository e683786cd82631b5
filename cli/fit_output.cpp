#include "fit_output.h"

#include <cmath>

#include "case_file.h"
#include "value_text.h"

namespace veltrane::cli {

namespace {

std::string number(double value)
{
    return std::isfinite(value) ? model::shortest_text(value) : std::string("null");
}

// A JSON string of ASCII text or UTF-8, its quotes, backslashes and controls escaped.
std::string json_string(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[(c >> 4) & 0xf];
            out += hex[c & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

bool critical(const model::MeasuredData& data)
{
    return data.kind == model::MeasuredData::Kind::critical_concentration;
}

// A ccc(M)'s residual is log10(measured / model), the difference the fit makes least.
bool residual_in_log10(const model::MeasuredData& data) { return critical(data) && !data.log10; }

}  // namespace

std::string fit_text(const model::FitResult& result, const model::MeasuredData& data,
                     const std::string& file)
{
    std::string text = "fit of " + data.header + " in " + file + ": " +
                       std::to_string(result.x.size()) + " points, " +
                       (result.weighted ? "weighted by sigma" : "unweighted (no sigma)") +
                       (residual_in_log10(data) ? ", fitted in log10" : "") + "\n";
    for (const model::FittedValue& value : result.values) {
        const std::string unit =
            value.field->unit.empty() ? std::string() : " " + std::string(value.field->unit);
        text += std::string(value.field->name) + " = " + model::shortest_text(value.value);
        if (value.determined) {
            text += " +/- " + model::shortest_text(value.error) + unit + "\n";
        } else {
            text += unit + ": " + value.note + "\n";
        }
    }
    text += "chi2/dof = " + model::shortest_text(result.chi2_per_dof) +
            " (chi2 = " + model::shortest_text(result.chi2) +
            ", dof = " + std::to_string(result.dof) + ")\n";
    text += "correlation:\n ";
    for (const model::FittedValue& value : result.values) {
        text += " " + std::string(value.field->name);
    }
    text += "\n";
    for (const std::vector<double>& row : result.correlation) {
        text += " ";
        for (const double c : row) {
            text += " " + (std::isfinite(c) ? model::shortest_text(c) : std::string("-"));
        }
        text += "\n";
    }
    text += "starts: " + std::to_string(result.starts) + ", " +
            std::to_string(result.starts_at_best) + " at the least chi2\n";
    if (critical(data)) {
        // A titration has a few rows: each beside the fitted case's own, as -o writes them.
        text += "critical concentrations:\n  " + data.x_header() + " " + data.header +
                " model\n";
        for (std::size_t i = 0; i < result.x.size(); ++i) {
            text += "  " + data.x_text(i) + " " + model::shortest_text(result.y[i]) + " " +
                    model::shortest_text(result.model[i]) + "\n";
        }
    }
    return text;
}

std::string fit_json(const model::FitResult& result, const model::MeasuredData& data,
                     const std::string& file)
{
    std::string json = "{\"data\": " + json_string(file) +
                       ", \"quantity\": " + json_string(data.header) +
                       ", \"points\": " + std::to_string(result.x.size()) +
                       ", \"weighted\": " + (result.weighted ? "true" : "false") +
                       ", \"values\": {";
    std::string fields = "[";
    for (std::size_t j = 0; j < result.values.size(); ++j) {
        const model::FittedValue& value = result.values[j];
        const std::string separator = j == 0 ? "" : ", ";
        json += separator + json_string(value.field->name) + ": {\"value\": " +
                number(value.value) + ", \"error\": " + number(value.error) +
                ", \"determined\": " + (value.determined ? "true" : "false") +
                ", \"at_bound\": " + (value.at_bound ? "true" : "false") +
                ", \"log_scale\": " + (value.log_scale ? "true" : "false") +
                ", \"note\": " + json_string(value.note) + "}";
        fields += separator + json_string(value.field->name);
    }
    json += "}, \"fields\": " + fields + "], \"correlation\": [";
    for (std::size_t a = 0; a < result.correlation.size(); ++a) {
        json += a == 0 ? "[" : ", [";
        for (std::size_t b = 0; b < result.correlation[a].size(); ++b) {
            json += (b == 0 ? "" : ", ") + number(result.correlation[a][b]);
        }
        json += "]";
    }
    std::string fitted_case = model::case_text(result.fitted);
    // The case file's object on one line.
    std::string one_line;
    for (std::size_t i = 0; i < fitted_case.size(); ++i) {
        if (fitted_case[i] == '\n') {
            while (i + 1 < fitted_case.size() && fitted_case[i + 1] == ' ') {
                ++i;
            }
            if (!one_line.empty() && one_line.back() == ',') {
                one_line += ' ';
            }
        } else {
            one_line += fitted_case[i];
        }
    }
    json += "], \"chi2\": " + number(result.chi2) + ", \"dof\": " + std::to_string(result.dof) +
            ", \"chi2_per_dof\": " + number(result.chi2_per_dof) +
            ", \"starts\": " + std::to_string(result.starts) +
            ", \"starts_at_best\": " + std::to_string(result.starts_at_best) +
            ", \"case\": " + one_line + "}";
    return json;
}

std::string fit_residuals_csv(const model::FitResult& result, const model::MeasuredData& data)
{
    const std::string residual = residual_in_log10(data) ? "log10_residual" : "residual";
    std::string csv = data.x_header() + "," + data.header +
                      (result.weighted ? ",sigma,model," + residual + ",normalized\n"
                                       : ",model," + residual + "\n");
    for (std::size_t i = 0; i < result.x.size(); ++i) {
        csv += data.x_text(i) + "," + model::shortest_text(result.y[i]);
        if (result.weighted) {
            csv += "," + model::shortest_text(result.sigma[i]);
        }
        csv += "," + model::shortest_text(result.model[i]) + "," +
               model::shortest_text(result.residual[i]);
        if (result.weighted) {
            csv += "," + model::shortest_text(result.normalized[i]);
        }
        csv += "\n";
    }
    return csv;
}

}  // namespace veltrane::cli
