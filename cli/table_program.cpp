#include "table_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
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
#include "fit_output.h"
#include "measured_data.h"
#include "help_text.h"
#include "materials_listing.h"
#include "characteristics.h"
#include "critical_concentration.h"
#include "csv_format.h"
#include "sweep.h"
#include "progress_bar.h"
#include "readings.h"
#include "run.h"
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

    // Whether what is written can still be dropped, leaving nothing behind: a file put in
    // place whole by finish().
    bool droppable() const { return file_ && !file_->direct(); }

private:
    std::unique_ptr<WholeFile> file_;
};

// The file of --save-case; none where the case goes to the standard output ("-").
std::optional<std::string> case_target(const Invocation& request)
{
    if (!request.save_case_file || *request.save_case_file == "-") {
        return std::nullopt;
    }
    return request.save_case_file;
}

void write_table(const Invocation& request, const model::EnergyTable& data, Destination& out)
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

// The rows of a sweep as its sets come, in order. Into an output file they go a megabyte at a
// time, so that a sweep of any size holds little; the file is still written whole, its
// temporary file replacing the target only at the end. For the standard output they are kept
// until the sweep is done, so that a sweep that fails there writes nothing at all.
class SweepRows {
public:
    SweepRows(const Invocation& request, const model::Sweep& sweep)
        : request_(request), sweep_(sweep), out_(request.output_file)
    {
        if (!request.json) {
            text_ += sweep_csv_header(sweep, request.asked.parameters().unit) + "\n";
        }
    }

    void add(std::size_t index, const model::Characteristics& set)
    {
        text_ += request_.json ? sweep_json_row(sweep_, index, set)
                               : sweep_csv_row(sweep_, index, set);
        text_ += '\n';
        if (text_.size() >= (std::size_t{1} << 20)) {
            if (request_.output_file) {
                out_.write(text_);
                text_.clear();
            } else {
                // Kept in megabyte pieces: one string would be copied each time it grows.
                held_.push_back(std::move(text_));
                text_ = std::string();
            }
        }
    }

    // The rows not yet written; the destination, to be finished with the other outputs.
    Destination& finish()
    {
        for (std::string& piece : held_) {
            out_.write(piece);
            piece = std::string();
        }
        out_.write(text_);
        text_.clear();
        return out_;
    }

private:
    const Invocation& request_;
    const model::Sweep& sweep_;
    Destination out_;
    std::string text_;
    std::vector<std::string> held_;  // the standard output's rows, until the sweep is done
};

// The separations of --at, read once the request is taken and before anything is computed.
// Throws UsageError.
std::vector<double> checked_separations(const std::string& file)
{
    std::vector<double> separations = read_separations(file);
    for (std::size_t i = 0; i < separations.size(); ++i) {
        if (!(separations[i] > 0)) {
            throw UsageError("--at: separation " + std::to_string(i + 1) + " of " +
                             std::to_string(separations.size()) + " is " +
                             model::shortest_text(separations[i]) +
                             ": a separation must be above 0");
        }
    }
    return separations;
}

// The refusal of an output that the rest of the command rules out, in the command line's words.
std::string command_line_text(model::Refusal refusal)
{
    switch (refusal) {
    case model::Refusal::ccc_needs_electrostatic:
        return "--ccc needs repulsion=electrostatic or repulsion=both";
    case model::Refusal::ccc_given_ion_conc:
        return "--ccc searches the concentration itself: leave out ion_conc";
    }
    return {};
}

// A model error as its lines on stderr and the exit status.
int model_error_status(const model::Error& error)
{
    if (const auto* refusal = dynamic_cast<const model::RefusalError*>(&error)) {
        say(command_line_text(refusal->refusal()));
        return refused;
    }
    if (const auto* refusal = dynamic_cast<const model::RefusedError*>(&error)) {
        for (const std::string& line : refusal->lines()) {
            say(line);
        }
        return refused;
    }
    if (dynamic_cast<const model::NoCriticalConcentration*>(&error) != nullptr) {
        say(std::string("no critical coagulation concentration: ") + error.what());
        return failed;
    }
    // A word the model's request refuses; or, past the tests, a set the model cannot compute
    // after all, as a last guard.
    say(error.what());
    return refused;
}

// Every failure of a command as its lines on stderr and the exit status: the one place where
// the model's errors and the command's own are worded for the command line.
int failure_status(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const UsageError& refusal) {
        say(refusal.what());
        return refused;
    } catch (const std::bad_alloc&) {
        say("out of memory");
        return failed;
    } catch (const WriteError& failure) {
        say(failure.what());
        return failed;
    } catch (const StandardOutputError& failure) {
        say(failure.what());
        return failed;
    } catch (const model::Error& error) {
        return model_error_status(error);
    }
}

// --fit: the result on the standard output, the residuals into -o's file and the case fitted
// into --save-case's, all written or none.
int run_fit(Invocation& request)
{
    const model::MeasuredData data = model::read_measured_data_file(*request.fit_file);
    const std::optional<std::string> case_file = case_target(request);
    if (request.output_file) {
        WholeFile::check(*request.output_file);
    }
    if (case_file) {
        WholeFile::check(*case_file);
    }
    const model::FitResult result = model::fit(request.asked, data, request.vary);
    const std::string file = base::escaped_at_most(*request.fit_file, 4096);
    Destination out(std::nullopt);
    std::optional<Destination> residuals;
    if (request.output_file) {
        residuals.emplace(request.output_file).write(fit_residuals_csv(result, data));
    }
    std::optional<Destination> case_out;
    if (case_file) {
        case_out.emplace(case_file).write(model::case_text(result.fitted));
    }
    if (residuals) {
        residuals->finish();
    }
    if (case_out) {
        case_out->finish();
    }
    out.write(request.json ? fit_json(result, data, file) + "\n" : fit_text(result, data, file));
    return done;
}

int run(Invocation& request)
{
    if (request.fit_file) {
        return run_fit(request);
    }
    model::Request& asked = request.asked;
    const std::optional<std::string> case_file = case_target(request);
    std::optional<ProgressBar> bar;
    model::RunSteps steps;
    // Every set of a sweep is tested before any is computed, so that a refused one stops the
    // sweep before it has cost anything and nothing is written. A target that cannot be
    // written is refused before the computing starts. A sweep's rows go into the output's
    // temporary file as they come, and so do the rows of a table written to a file (never
    // held whole, it costs no memory of its own); everything else is computed before the
    // output is opened. A failure leaves no file behind either way.
    std::optional<SweepRows> rows;
    std::optional<Destination> own_out;
    steps.accepted = [&](model::Request& taken) {
        if (request.at_file) {
            taken.set_separations(checked_separations(*request.at_file));
        }
        if (request.output_file) {
            WholeFile::check(*request.output_file);
        }
        if (case_file) {
            WholeFile::check(*case_file);
        }
        if (taken.output() == Output::sweep) {
            bar.emplace(taken.sweep().size());
            rows.emplace(request, taken.sweep());
        }
        if (taken.output() == Output::table && request.output_file &&
            own_out.emplace(request.output_file).droppable()) {
            steps.table_digits = request.digits;
            steps.table_text = [&](std::string_view chunk) { own_out->write(chunk); };
        }
    };
    steps.computed = [&](std::size_t done) { bar->update(done); };
    steps.each_set = [&](std::size_t index, const model::Characteristics& set) {
        rows->add(index, set);
    };
    const model::Result result = model::run(asked, steps);
    bar.reset();

    const model::ParameterSet& parameters = asked.parameters();
    // The outputs of one command are written all or none: both are written in full before
    // either replaces its file, so that a case that cannot be written leaves the table's file
    // as it was.
    Destination& out = rows      ? rows->finish()
                       : own_out ? *own_out
                                 : own_out.emplace(request.output_file);
    std::optional<Destination> case_out;
    if (request.save_case_file) {
        case_out.emplace(case_file);
    }
    switch (asked.output()) {
    case Output::table:
        if (!steps.table_text) {
            write_table(request, result.energies.data, out);
        }
        break;  // otherwise written as the rows came
    case Output::energies_at:
    case Output::pass:
        write_table(request, result.energies.data, out);
        break;
    case Output::characteristics:
        out.write(request.json ? characteristics_json(*result.characteristics) + "\n"
                               : characteristics_text(*result.characteristics));
        break;
    case Output::sweep:
        break;  // written as the sets came
    case Output::ccc:
        out.write((request.json ? ccc_json(*result.ccc) : ccc_text(*result.ccc)) + "\n");
        break;
    }
    if (case_out) {
        case_out->write(model::case_text(parameters));
    }
    out.finish();
    if (case_out) {
        case_out->finish();
    }
    return done;
}

}  // namespace

int run_table_program(std::span<const std::string_view> words)
{
    try {
        Invocation request = read_command_line(words);
        if (request.help) {
            if (const int error = write_all(STDOUT_FILENO, help_text()); error != 0) {
                say(std::string("cannot write to the standard output: ") + std::strerror(error));
                return failed;
            }
            return done;
        }
        if (request.materials) {
            if (const int error = write_all(STDOUT_FILENO, materials_text()); error != 0) {
                say(std::string("cannot write to the standard output: ") + std::strerror(error));
                return failed;
            }
            return done;
        }
        return run(request);
    } catch (...) {
        return failure_status(std::current_exception());
    }
}

}  // namespace veltrane::cli
