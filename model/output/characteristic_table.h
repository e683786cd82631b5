#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "characteristics.h"

// The characteristics every output of them names (the text and JSON of the command line, its
// sweep CSV, the Python module's dicts), in the order they are written: each with its name,
// what it measures and how it is read from the characteristics.
namespace veltrane::model {

// What a characteristic measures, which gives its unit.
enum class Measure {
    energy,  // in the case's energy unit (energy_unit)
    force,   // in the case's unit, a force unit
    length,  // in nm
    number,  // without a unit
    kernel,  // a collision kernel, in m^3/s
    time,    // in s
    hamaker,  // in the Hamaker constant's field unit, 1e-13 erg
};

// The unit of a measure in a case of unit `unit`: "kT", "nm", or the empty text; the
// energies of a case in a force unit in erg.
std::string_view unit_text(Measure measure, Unit unit);

// One number of the characteristics, absent where the case has none.
struct Characteristic {
    std::string_view name;    // in a row of numbers: "barrier_energy", "debye_length"
    std::string_view item;    // as an item of its own or of an extremum: "barrier", "debye_length"
    std::string_view member;  // within the extremum: "energy", "separation"; empty for a number
    Measure measure;
    std::optional<double> (*value)(const Characteristics&);
    // Whether only a case in a force unit has it: the others' outputs leave it out.
    bool forces_only = false;
    // The cases that have the number at all, where not every case does: elsewhere every output
    // leaves it out rather than showing it as none, so that their outputs stay as they were
    // before it existed. Null where every case has it (a barrier that may be none).
    bool (*had_by)(const ParameterSet&) = nullptr;
};

// Whether the outputs of a case of `parameters` list the number (a sweep's columns), and those
// of a set whose characteristics are `c` the item.
bool listed(const Characteristic& number, const ParameterSet& parameters);
bool listed(const struct CharacteristicItem& item, const Characteristics& c);

// Whether the outputs of a case in `unit` give the number.
inline bool given_in(const Characteristic& number, Unit unit)
{
    return !number.forces_only || is_force(unit);
}

// The numbers in their order: the barrier's energy and separation, the secondary minimum's,
// then the Debye length, the onset of overlap, W and log10 W, then the fast and the slow rate
// of coagulation and the half-life, the Hamaker constant the materials give; in a force unit last the largest repulsive force and the
// largest attractive one, each with its separation.
extern const std::span<const Characteristic> characteristic_table;

// The numbers of the table grouped by their item, in order: an extremum's two numbers, or a
// number alone. An item is absent where each of its numbers is.
struct CharacteristicItem {
    std::string_view name;
    std::span<const Characteristic> numbers;

    bool present(const Characteristics& characteristics) const;
    bool given_in(Unit unit) const { return model::given_in(numbers.front(), unit); }
};
const std::vector<CharacteristicItem>& characteristic_items();

}  // namespace veltrane::model
