#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model_error.h"
#include "parameter_set.h"

// A case file: one whole case (every selection and every number) as a small JSON object, which
// the window, veltrane-table and the Python module all read and write, and which a saved
// figure carries in its metadata. Version 1:
//
//   {
//     "format": "veltrane-case",
//     "version": 1,
//     "shape": "sphere",
//     "repulsion": "electrostatic",
//     "unit": "erg",
//     "vdw": "derjaguin",
//     ...
//     "radius1": 10.0,
//     ...
//     "step": 0.1
//   }
//
// - "format" and "version" come first and are required; a version above case_format_version
//   is refused as written by a newer Veltrane.
// - Each selection by its key ("shape", "repulsion", "unit", "vdw", ...) and the name of its
//   choice, as the command line takes it; each number by its name in the record. A whole number is a JSON
//   integer; a real one a JSON number with a point or an exponent, written in the shortest
//   form that reads back as the same double ("0.1", "10.0", "1e-06"), so that a number keeps
//   its kind and its value to the last bit.
// - A key left out keeps its starting value. A plate pair has one radius, so its file has no
//   radius2 (radius2 is radius1); zeta2 is written only where it is given, and left out it
//   follows zeta.
// - material1, material2 and medium are written only where they are not their first choice,
//   so that a file of a case without materials is as it always was. A case of materials holds
//   the Hamaker constant they give; read back, that value is theirs, and any other is refused
//   as a Hamaker constant given beside the materials. With medium "water" the dielectric
//   constant is written only where it was given: left out, it follows the temperature.
// - Reading is as strict as the other front ends: an unknown key, a key given twice, a value
//   of the wrong kind (text for a number, a real for a whole number) and a value that the
//   entry rules refuse are each refused with the key and the reason.
namespace veltrane::model {

inline constexpr std::string_view case_format = "veltrane-case";
inline constexpr int case_format_version = 1;
// A case is a few hundred bytes; a larger text is not one.
inline constexpr std::size_t max_case_bytes = std::size_t{1} << 20;

// A case that cannot be read. Each line names the key and the reason ("Hamaker=200: Hamaker
// Const. must be from 0.1 to 100", "zeta: expected a whole number, not the text \"50\""), or
// says why the text is no case at all; what() is the lines joined by "; ". Lines are printable
// UTF-8 (other bytes shown escaped, "\xff") and not without end: beyond five problems the fifth
// line counts the rest ("and 19996 more").
class CaseError : public Error {
public:
    explicit CaseError(std::vector<std::string> lines);
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// The case file of `parameters`: the selections and the numbers, one a line, ending in a line
// feed. Plain ASCII.
std::string case_text(const ParameterSet& parameters);

// The case that `text` holds, every value read and tested by the rules of entered values, with
// the starting values where the text is silent. Throws CaseError.
ParameterSet read_case(std::string_view text);

// The case that the bytes of a file hold: a case file, or a figure saved by the window, whose
// case is read out of its metadata. Throws CaseError.
ParameterSet read_case_bytes(std::string_view bytes);

// The case of a file: a case file, or a figure saved by the window, whose case is read out of
// its metadata (see figure_case.h). The file is read by the one bounded reader (a file of more
// than 256 MiB is refused); with `regular_only`, for a window, anything but a regular file is
// refused before it is opened. Throws CaseError naming the file: "case.json: Hamaker=200:
// ...", "x.png: holds no Veltrane case", "y.json: No such file or directory".
ParameterSet read_case_file(const std::string& path, bool regular_only = false);

// Whether a case file of `parameters` holds the number `field`: every field, but radius2 of a
// plate pair, which is radius1, zeta2 while it follows zeta, and a field without a starting
// value (particle_conc) until it is given.
bool case_holds(const ParameterSet& parameters, const FieldSpec& field);

// The name a save dialog suggests for a file of the case, a figure, a table or the case itself,
// without its extension: "Sphere-Electrostatic(erg)".
std::string saved_file_stem(const ParameterSet& parameters);

// The keys of the selections (selections::all), in the order a case file writes them, and the
// name of the choice `parameters` holds for each.
struct CaseSelection {
    std::string_view key;
    std::string choice;
};
std::vector<CaseSelection> case_selections(const ParameterSet& parameters);

}  // namespace veltrane::model
