#include "characteristic_table.h"

#include <algorithm>
#include <array>

#include "parameter_set.h"

namespace veltrane::model {

namespace {

std::optional<double> energy(const std::optional<Extremum>& e)
{
    return e ? std::optional(e->energy) : std::nullopt;
}

std::optional<double> separation(const std::optional<Extremum>& e)
{
    return e ? std::optional(e->separation) : std::nullopt;
}

using C = Characteristics;

std::optional<double> force(const std::optional<Extremum>& e) { return energy(e); }

constexpr std::array<Characteristic, 16> table{{
    {"barrier_energy", "barrier", "energy", Measure::energy,
     [](const C& c) { return energy(c.barrier); }},
    {"barrier_separation", "barrier", "separation", Measure::length,
     [](const C& c) { return separation(c.barrier); }},
    {"secondary_minimum_energy", "secondary_minimum", "energy", Measure::energy,
     [](const C& c) { return energy(c.secondary_minimum); }},
    {"secondary_minimum_separation", "secondary_minimum", "separation", Measure::length,
     [](const C& c) { return separation(c.secondary_minimum); }},
    {"debye_length", "debye_length", "", Measure::length,
     [](const C& c) { return c.debye_length; }},
    {"overlap_onset", "overlap_onset", "", Measure::length,
     [](const C& c) { return c.overlap_onset; }},
    {"stability_ratio", "stability_ratio", "", Measure::number,
     [](const C& c) { return c.stability_ratio; }},
    {"log10_stability_ratio", "log10_stability_ratio", "", Measure::number,
     [](const C& c) { return c.log10_stability_ratio; }},
    {"fast_rate", "fast_rate", "", Measure::kernel, [](const C& c) { return c.fast_rate; }},
    {"rate", "rate", "", Measure::kernel, [](const C& c) { return c.rate; }},
    {"half_life", "half_life", "", Measure::time, [](const C& c) { return c.half_life; }},
    {"hamaker", "hamaker", "", Measure::hamaker, [](const C& c) { return c.hamaker; }, false,
     from_materials},
    {"force_maximum_force", "force_maximum", "force", Measure::force,
     [](const C& c) { return force(c.force_maximum); }, true},
    {"force_maximum_separation", "force_maximum", "separation", Measure::length,
     [](const C& c) { return separation(c.force_maximum); }, true},
    {"force_minimum_force", "force_minimum", "force", Measure::force,
     [](const C& c) { return force(c.force_minimum); }, true},
    {"force_minimum_separation", "force_minimum", "separation", Measure::length,
     [](const C& c) { return separation(c.force_minimum); }, true},
}};

}  // namespace

const std::span<const Characteristic> characteristic_table{table};

std::string_view unit_text(Measure measure, Unit unit)
{
    switch (measure) {
    case Measure::energy:
        return caption(energy_unit(unit));
    case Measure::force:
        return caption(unit);
    case Measure::length:
        return "nm";
    case Measure::number:
        break;
    case Measure::kernel:
        return "m\xC2\xB3/s";
    case Measure::time:
        return "s";
    case Measure::hamaker:
        return fields::Hamaker.unit;
    }
    return "";
}

bool listed(const Characteristic& number, const ParameterSet& parameters)
{
    return number.had_by == nullptr || number.had_by(parameters);
}

bool listed(const CharacteristicItem& item, const Characteristics& c)
{
    return item.numbers.front().had_by == nullptr || item.present(c);
}

bool CharacteristicItem::present(const Characteristics& characteristics) const
{
    return std::any_of(numbers.begin(), numbers.end(), [&](const Characteristic& number) {
        return number.value(characteristics).has_value();
    });
}

const std::vector<CharacteristicItem>& characteristic_items()
{
    static const std::vector<CharacteristicItem> items = [] {
        std::vector<CharacteristicItem> grouped;
        for (std::size_t i = 0; i < table.size();) {
            std::size_t end = i + 1;
            while (end < table.size() && table[end].item == table[i].item) {
                ++end;
            }
            grouped.push_back({table[i].item, std::span(table).subspan(i, end - i)});
            i = end;
        }
        return grouped;
    }();
    return items;
}

}  // namespace veltrane::model
