#include "hamaker_from_materials.h"

#include <cmath>

#include "constants.h"

namespace veltrane::model {

double mean_absorption_frequency(const Material& material1, const Material& material2,
                                 const Material& medium)
{
    double sum = 0;
    int absorbing = 0;
    for (const Material* material : {&material1, &material2, &medium}) {
        if (material->absorption_frequency > 0) {
            sum += material->absorption_frequency;
            ++absorbing;
        }
    }
    return absorbing > 0 ? sum / absorbing : 0;
}

double hamaker_constant(const Material& material1, const Material& material2,
                        const Material& medium, double kT, double planck)
{
    const double e1 = material1.dielectric;
    const double e2 = material2.dielectric;
    const double e3 = medium.dielectric;
    const double n1 = material1.refractive_index * material1.refractive_index;  // n^2
    const double n2 = material2.refractive_index * material2.refractive_index;
    const double n3 = medium.refractive_index * medium.refractive_index;
    const double static_part = 0.75 * kT * ((e1 - e3) / (e1 + e3)) * ((e2 - e3) / (e2 + e3));
    const double s1 = std::sqrt(n1 + n3);
    const double s2 = std::sqrt(n2 + n3);
    const double nu_e = mean_absorption_frequency(material1, material2, medium);
    const double dispersion = 3 * planck * nu_e / (8 * std::sqrt(2.0)) * (n1 - n3) * (n2 - n3) /
                              (s1 * s2 * (s1 + s2));
    return static_part + dispersion;
}

double water_dielectric(double t)
{
    return 87.740 - 0.40008 * t + 9.398e-4 * t * t - 1.410e-6 * t * t * t;
}

const Material* chosen_material(const SelectionSpec& selection, const ParameterSet& p)
{
    const int code = selection.get(p);
    if (&selection == &selections::material2 && code == 1) {
        return material_of_code(static_cast<int>(p.material1));
    }
    return material_of_code(code);
}

Number hamaker_of(const ParameterSet& p)
{
    if (!from_materials(p)) {
        return p.Hamaker;
    }
    const Material* material1 = chosen_material(selections::material1, p);
    const Material* material2 = chosen_material(selections::material2, p);
    const Material* medium = chosen_material(selections::medium, p);
    if (material1 == nullptr || material2 == nullptr || medium == nullptr) {
        return p.Hamaker;  // refused by choice_problems before anything is computed
    }
    const double k = constant_set(p) == ConstantSet::codata2018 ? constants::codata2018.k
                                                                 : constants::classic.k;
    const double kT = k * (as_real(p.temperature_c) + 273.15);  // J
    // J -> units of 1e-13 erg: times 1e7 erg/J, over 1e-13.
    return hamaker_constant(*material1, *material2, *medium, kT, constants::planck) * 1e20;
}

Number dielectric_of(const ParameterSet& p)
{
    if (dielectric_follows_medium(p)) {
        return water_dielectric(as_real(p.temperature_c));
    }
    return p.dielectric;
}

}  // namespace veltrane::model
