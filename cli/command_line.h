#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "csv_format.h"
#include "entry_rules.h"
#include "parameter_set.h"
#include "sweep.h"

// The words of veltrane-table's command line, read into one request.
namespace veltrane::cli {

// A word that cannot be taken: an unknown name or option, a malformed word, text that does not
// read, options that do not go together. The message is the line for the user.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Output {
    table,            // the energy table as CSV
    characteristics,  // the characteristics of the case
    sweep,            // one row of characteristics per set of the sweep
    ccc,              // the critical coagulation concentration
};

// A number given as name=value, with the text the user wrote.
using Given = model::GivenValue;

struct Request {
    model::ParameterSet parameters;  // starting values, the given ones stored over them
    std::vector<Given> given;        // in the order given
    std::vector<model::SweepAxis> sweeps;
    Output output = Output::table;
    bool json = false;
    model::csv::Digits digits = model::csv::Digits::five;
    std::optional<std::string> output_file;  // -o FILE; stdout without it
    bool help = false;
};

// Reads the words after the program's name. Values are read by their field's reading and
// stored, selections set by name, and for a plate pair radius2 takes the radius; no range is
// tested here. Throws UsageError.
Request read_command_line(std::span<const std::string_view> words);

}  // namespace veltrane::cli
