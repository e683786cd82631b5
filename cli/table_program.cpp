#include "table_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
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
#include "bounded_read.h"
#include "shown_text.h"
#include "whole_file.h"

namespace veltrane::cli {

namespace {

using base::WholeFile;
using base::WriteError;
using base::write_all;

void say(const std::string& message)
{
    // In one line: control characters and bytes that are no UTF-8, which the words of a
    // command line may hold, are shown escaped (\n, \e, \x7f, \xc2\x9b), so that none ends the
    // line or acts on the terminal.
    write_all(STDERR_FILENO, "veltrane-table: " + base::escaped(message) + "\n");
}

// The standard output cannot be written (a full disk behind it, a closed pipe).
class StandardOutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the data goes: the standard output, or the output file written whole at the end.
class Destination {
public:
    explicit Destination(const std::optional<std::string>& file)
    {
        if (file) {
            file_ = std::make_unique<WholeFile>(*file, file_options);
        }
    }

    // A file whose temporary file an interruption removes, and a FIFO waited for as `>` waits.
    static constexpr base::WriteOptions file_options{.clean_up_on_signals = true};

    void write(std::string_view bytes)
    {
        if (file_) {
            file_->write(bytes);
        } else if (const int error = write_all(STDOUT_FILENO, bytes); error != 0) {
            throw StandardOutputError(std::string("cannot write to the standard output: ") +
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

// The file of --save-case; none where the case goes to the standard output ("-").
std::optional<std::string> case_target(const Request& request)
{
    if (!request.save_case_file || *request.save_case_file == "-") {
        return std::nullopt;
    }
    return request.save_case_file;
}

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
    std::string text;
    try {
        text = file == "-" ? base::read_bounded(STDIN_FILENO, name) : base::read_bounded(file);
    } catch (const base::ReadError& failure) {
        throw UsageError("--at " + std::string(failure.what()));
    }
    // The byte-order mark that a CSV file written by Veltrane, or by a spreadsheet, begins with.
    constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";
    if (text.starts_with(byte_order_mark)) {
        text.erase(0, byte_order_mark.size());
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
        const std::string where = "--at " + base::escaped_at_most(name, 4096) + ", line " +
                                  std::to_string(line_number) + ": ";
        double value = 0;
        try {
            value = model::read_real(line);
        } catch (const model::ReadError& failure) {
            throw UsageError(where + failure.what());
        }
        // A number too small for a double reads as 0, which is no separation of its own: say
        // why, rather than "is 0".
        const std::string_view mantissa = line.substr(0, line.find_first_of("eE"));
        if (value == 0 && mantissa.find_first_of("123456789") != std::string_view::npos) {
            throw UsageError(where + base::escaped_at_most(line) +
                             " is below the smallest positive real number");
        }
        separations.push_back(value);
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
    const std::optional<std::string> case_file = case_target(request);
    if (request.output_file) {
        WholeFile::check(*request.output_file);
    }
    if (case_file) {
        WholeFile::check(*case_file);
    }
    const model::ParameterSet& parameters = asked.parameters();
    // The outputs of one command are written all or none: both are written in full before
    // either replaces its file, so that a case that cannot be written leaves the table's file
    // as it was.
    const auto deliver = [&](const std::function<void(Destination&)>& write_output) {
        Destination out(request.output_file);
        std::optional<Destination> case_out;
        if (request.save_case_file) {
            case_out.emplace(case_file);
        }
        write_output(out);
        if (case_out) {
            case_out->write(model::case_text(parameters));
        }
        out.finish();
        if (case_out) {
            case_out->finish();
        }
    };
    switch (asked.output()) {
    case Output::table: {
        const model::EnergyTable data =
            request.at_file ? model::compute_energies_at(parameters, separations)
                            : model::compute_energy_table(parameters);
        deliver([&](Destination& out) { write_table(request, data, out); });
        break;
    }
    case Output::characteristics: {
        const model::Characteristics c = model::characterise(parameters);
        deliver([&](Destination& out) {
            out.write(request.json ? characteristics_json(c) + "\n" : characteristics_text(c));
        });
        break;
    }
    case Output::sweep: {
        std::vector<model::Characteristics> results;
        {
            ProgressBar bar(asked.sweep().size());
            results = model::characterise_sweep(asked.sweep(),
                                                [&](std::size_t done) { bar.update(done); });
        }
        deliver([&](Destination& out) { write_sweep(request, asked.sweep(), results, out); });
        break;
    }
    case Output::ccc: {
        const model::CriticalConcentration ccc =
            model::critical_coagulation_concentration(parameters);
        deliver([&](Destination& out) {
            out.write((request.json ? ccc_json(ccc) : ccc_text(ccc)) + "\n");
        });
        break;
    }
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
    } catch (const StandardOutputError& failure) {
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
