#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "csv_format.h"
#include "fit.h"
#include "request.h"

// The words of veltrane-table's command line, read into one request.
namespace veltrane::cli {

// A word that cannot be taken: an unknown name or option, a malformed word, text that does not
// read, options that do not go together. The message is the line for the user.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using model::Output;

// A command: the model's request it makes, and how its output is written.
struct Invocation {
    // The parameters, the numbers given and swept, and the output asked for.
    model::Request asked;
    bool json = false;
    model::csv::Digits digits = model::csv::Digits::five;
    std::optional<std::string> output_file;  // -o FILE; stdout without it
    // --at FILE: the table at the separations the file lists, one a line ("-": the standard
    // input), instead of the grid's.
    std::optional<std::string> at_file;
    // --case FILE: the case the parameters start from; --save-case FILE: where the case
    // computed is written ("-": the standard output, where -o names a file for the rest).
    std::optional<std::string> case_file;
    std::optional<std::string> save_case_file;
    // --fit FILE --vary NAMES [--bounds NAME=LO:HI]: the case fitted to the measured data of
    // FILE, varying the fields named; -o then writes the residuals and --save-case the case
    // fitted.
    std::optional<std::string> fit_file;
    std::vector<model::FitParameter> vary;
    bool help = false;
    bool materials = false;  // --materials: the table of materials with their sources
};

// Reads the words after the program's name. Values are read by their field's reading and
// stored, selections set by name, and for a plate pair radius2 takes the radius; no range is
// tested here. With --case, the case file is read (and tested) first and the name=value words
// override its values, wherever they stand. Throws UsageError, and model::Error for what the
// model's request refuses, worded by the one place that words the model's errors.
Invocation read_command_line(std::span<const std::string_view> words);

}  // namespace veltrane::cli
