#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The materials whose Hamaker constant the model works out from their bulk properties (the
// Tabor-Winterton / Lifshitz approximation with one absorption frequency, hamaker_from_materials.h),
// each with the published source of its values. The selections material1, material2 and medium
// offer them by name, in this order.
namespace veltrane::model {

struct Material {
    std::string_view name;     // as the command line, the Python module and case files take it
    std::string_view caption;  // as the window shows it
    double dielectric;         // static relative permittivity, epsilon(0)
    double refractive_index;   // in the visible, n
    // The main electronic absorption frequency nu_e, Hz; 0 for vacuum, which absorbs nowhere
    // and so takes no part in the mean frequency of a system.
    double absorption_frequency;
    std::string_view source;
};

// Israelachvili, Intermolecular and Surface Forces, 3rd ed. (Academic Press 2011), table 13.2,
// gives epsilon, n and nu_e of each row it is named for. Bergstrom, Adv. Colloid Interface Sci.
// 70 (1997) 125, gives the UV absorption of the oxides as an angular frequency omega_UV
// (rad/s); nu_e = omega_UV / 2 pi.
inline constexpr std::array<Material, 11> materials{{
    {"water", "Water", 80, 1.333, 3.0e15, "Israelachvili 3rd ed., table 13.2"},
    {"fused_silica", "Fused silica", 3.8, 1.448, 3.2e15,
     "Israelachvili 3rd ed., table 13.2 (fused quartz)"},
    {"quartz", "Quartz", 4.5, 1.544, 3.2e15,
     "Israelachvili 3rd ed., table 13.2 (crystalline quartz)"},
    {"polystyrene", "Polystyrene", 2.55, 1.557, 2.3e15, "Israelachvili 3rd ed., table 13.2"},
    {"pmma", "PMMA", 3.6, 1.492, 2.9e15,
     "epsilon and n: Brandrup and Immergut, Polymer Handbook, 4th ed.; nu_e: the 2.9e15 Hz that "
     "Israelachvili 3rd ed., table 13.2, gives the hydrocarbon polymers"},
    {"alumina", "Alumina", 11.6, 1.75, 3.2e15,
     "epsilon and n: Israelachvili 3rd ed., table 13.2; nu_e: Bergstrom 1997 "
     "(alpha-Al2O3, omega_UV 2.0e16 rad/s)"},
    {"titania", "Titania (rutile)", 114, 2.61, 1.9e15,
     "epsilon and n: Israelachvili 3rd ed., table 13.2 (rutile); nu_e: Bergstrom 1997 "
     "(TiO2 rutile, omega_UV 1.2e16 rad/s)"},
    {"mica", "Mica", 7.0, 1.60, 3.0e15, "Israelachvili 3rd ed., table 13.2 (muscovite)"},
    {"hematite", "Hematite", 12, 2.4, 1.9e15,
     "Bergstrom 1997 (alpha-Fe2O3, omega_UV 1.2e16 rad/s)"},
    {"hexadecane", "Hexadecane", 2.05, 1.423, 2.9e15, "Israelachvili 3rd ed., table 13.2"},
    {"air", "Air (vacuum)", 1, 1, 0,
     "vacuum by definition; air's epsilon and n differ from 1 by less than 0.1 %"},
}};

// The material of each choice code of the selections below: code 1 is the first choice ("none",
// "same"), codes 2 on are the table's rows in order.
inline constexpr int first_material_code = 2;
inline constexpr const Material* material_of_code(int code)
{
    const int index = code - first_material_code;
    return index >= 0 && index < static_cast<int>(materials.size())
               ? &materials[static_cast<std::size_t>(index)]
               : nullptr;
}

// The code of the material named `name`, or 0 where the table has none.
constexpr int material_code(std::string_view name)
{
    for (std::size_t i = 0; i < materials.size(); ++i) {
        if (materials[i].name == name) {
            return static_cast<int>(i) + first_material_code;
        }
    }
    return 0;
}

}  // namespace veltrane::model
