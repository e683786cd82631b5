#include "table_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "case_file.h"
#include "characteristics_output.h"
#include "command_line.h"
#include "help_text.h"
#include "characteristics.h"
#include "compute_energy_table.h"
#include "critical_concentration.h"
#include "csv_format.h"
#include "sweep.h"
#include "progress_bar.h"
#include "readings.h"
#include "value_text.h"
#include "whole_file.h"

namespace veltrane::cli {

namespace {

// A message in one line: control characters, which the words of a command line may hold, are
// shown escaped (\n, \e, \x7f, \xc2\x9b), so that none ends the line or acts on the terminal.
std::string escaped(std::string_view text)
{
    std::string shown;
    constexpr char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // The C1 controls in UTF-8 (U+0080 to U+009F), which some terminals obey too.
        if (byte == 0xc2 && i + 1 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            const auto next = static_cast<unsigned char>(text[++i]);
            shown += "\\xc2\\x";
            shown += hex[next >> 4];
            shown += hex[next & 0xf];
        } else if (byte >= 0x20 && byte != 0x7f) {
            shown += c;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (byte == 0x1b) {
            shown += "\\e";
        } else {
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0xf];
        }
    }
    return shown;
}

void say(const std::string& message)
{
    write_all(STDERR_FILENO, "veltrane-table: " + escaped(message) + "\n");
}

// Where the data goes: the standard output, or the output file written whole at the end.
class Destination {
public:
    explicit Destination(const std::optional<std::string>& file)
    {
        if (file) {
            file_ = std::make_unique<WholeFile>(*file);
        }
    }

    void write(std::string_view bytes)
    {
        if (file_) {
            file_->write(bytes);
        } else if (const int error = write_all(STDOUT_FILENO, bytes); error != 0) {
            throw WriteError(std::string("cannot write to the standard output: ") +
                             std::strerror(error));
        }
    }

    void finish()
    {
        if (file_) {
            file_->commit();
        }
    }

private:
    std::unique_ptr<WholeFile> file_;
};

void write_table(const Request& request, const model::EnergyTable& data, Destination& out)
{
    model::csv::write_table(data, model::table_layout(request.asked.parameters()),
                            request.asked.parameters().unit, request.digits,
                            [&](std::string_view chunk) { out.write(chunk); });
}

// The separations that --at names, one a line, read as the input form reads a real number;
// blank lines are passed over. Throws UsageError naming the file and the line.
std::vector<double> read_separations(const std::string& file)
{
    const std::string name = file == "-" ? "the standard input" : file;
    std::FILE* const in = file == "-" ? stdin : std::fopen(file.c_str(), "r");
    if (in == nullptr) {
        throw UsageError("--at " + name + ": " + std::strerror(errno));
    }
    std::string text;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
        text.append(buffer, n);
    }
    const bool failed = std::ferror(in) != 0;
    if (in != stdin) {
        std::fclose(in);
    }
    if (failed) {
        throw UsageError("--at " + name + ": cannot be read");
    }
    std::vector<double> separations;
    std::size_t line_number = 0;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        ++line_number;
        const std::string_view line(text.data() + begin, end - begin);
        begin = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        try {
            separations.push_back(model::read_real(line));
        } catch (const model::ReadError& failure) {
            throw UsageError("--at " + name + ", line " + std::to_string(line_number) + ": " +
                             failure.what());
        }
    }
    return separations;
}

void write_sweep(const Request& request, const model::Sweep& sweep,
                 const std::vector<model::Characteristics>& results, Destination& out)
{
    std::string text;
    const auto flush = [&](bool always) {
        if (always || text.size() >= (std::size_t{1} << 20)) {
            out.write(text);
            text.clear();
        }
    };
    if (!request.json) {
        text += sweep_csv_header(sweep, request.asked.parameters().unit) + "\n";
    }
    for (std::size_t i = 0; i < results.size(); ++i) {
        text += request.json ? sweep_json_row(sweep, i, results[i])
                             : sweep_csv_row(sweep, i, results[i]);
        text += '\n';
        flush(false);
    }
    flush(true);
}

int run(Request& request)
{
    model::Request& asked = request.asked;
    if (asked.output() == Output::sweep) {
        try {
            asked.sweep();
        } catch (const std::invalid_argument& failure) {
            say(std::string("--sweep: ") + failure.what());
            return refused;
        }
    }
    // Every set of a sweep is tested before any is computed, so that a refused one stops the
    // sweep before it has cost anything and nothing is written.
    if (const std::vector<std::string> lines = asked.refusals(); !lines.empty()) {
        for (const std::string& line : lines) {
            say(line);
        }
        return refused;
    }

    // The separations of --at, read before anything is computed.
    std::vector<double> separations;
    if (request.at_file) {
        try {
            separations = read_separations(*request.at_file);
        } catch (const UsageError& failure) {
            say(failure.what());
            return refused;
        }
        for (std::size_t i = 0; i < separations.size(); ++i) {
            if (!(separations[i] > 0)) {
                say("--at: separation " + std::to_string(i + 1) + " of " +
                    std::to_string(separations.size()) + " is " +
                    model::shortest_text(separations[i]) + ": a separation must be above 0");
                return refused;
            }
        }
    }
    // Everything is computed before the output is opened, so that a failure leaves no file
    // behind; a target that cannot be written is refused before the computing starts.
    if (request.output_file) {
        WholeFile::check(*request.output_file);
    }
    if (request.save_case_file) {
        WholeFile::check(*request.save_case_file);
    }
    const model::ParameterSet& parameters = asked.parameters();
    switch (asked.output()) {
    case Output::table: {
        const model::EnergyTable data =
            request.at_file ? model::compute_energies_at(parameters, separations)
                            : model::compute_energy_table(parameters);
        Destination out(request.output_file);
        write_table(request, data, out);
        out.finish();
        break;
    }
    case Output::characteristics: {
        const model::Characteristics c = model::characterise(parameters);
        Destination out(request.output_file);
        out.write(request.json ? characteristics_json(c) + "\n" : characteristics_text(c));
        out.finish();
        break;
    }
    case Output::sweep: {
        std::vector<model::Characteristics> results;
        {
            ProgressBar bar(asked.sweep().size());
            results = model::characterise_sweep(asked.sweep(),
                                                [&](std::size_t done) { bar.update(done); });
        }
        Destination out(request.output_file);
        write_sweep(request, asked.sweep(), results, out);
        out.finish();
        break;
    }
    case Output::ccc: {
        const model::CriticalConcentration ccc =
            model::critical_coagulation_concentration(parameters);
        Destination out(request.output_file);
        out.write((request.json ? ccc_json(ccc) : ccc_text(ccc)) + "\n");
        out.finish();
        break;
    }
    }
    if (request.save_case_file) {
        WholeFile file(*request.save_case_file);
        file.write(model::case_text(parameters));
        file.commit();
    }
    return done;
}

}  // namespace

int run_table_program(std::span<const std::string_view> words)
{
    Request request;
    try {
        request = read_command_line(words);
    } catch (const UsageError& failure) {
        say(failure.what());
        return refused;
    } catch (const std::bad_alloc&) {
        say("out of memory");
        return failed;
    }
    if (request.help) {
        if (const int error = write_all(STDOUT_FILENO, help_text()); error != 0) {
            say(std::string("cannot write to the standard output: ") + std::strerror(error));
            return failed;
        }
        return done;
    }
    try {
        return run(request);
    } catch (const std::bad_alloc&) {
        say("out of memory");
        return failed;
    } catch (const WriteError& failure) {
        say(failure.what());
        return failed;
    } catch (const model::NoCriticalConcentration& failure) {
        say(std::string("no critical coagulation concentration: ") + failure.what());
        return failed;
    } catch (const model::DomainError& failure) {
        // The tests above let through only sets the model computes; this is a last guard.
        say(failure.what());
        return refused;
    }
}

}  // namespace veltrane::cli
