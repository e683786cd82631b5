#include "force_columns.h"

#include <cstddef>
#include <span>

#include "van_der_waals.h"

namespace veltrane::model {

namespace {

// Fills one force column from the separations.
template <typename Force>
void fill_force(std::span<const double> d, std::span<double> out, Force force)
{
    for (std::size_t i = 0; i < d.size(); ++i) {
        out[i] = force(d[i]);
    }
}

// The loops below are built twice, for AVX2 and for the baseline, and chosen as the program
// starts, as the energy loops are; neither fuses a multiply and an add, so the two give the
// same values to the bit.
#define AVX2_CLONES __attribute__((target_clones("avx2", "default")))

AVX2_CLONES void fill_attraction_force(const ParameterSet& p, const DerivedQuantities& q,
                                       double S, std::span<const double> d,
                                       std::span<double> out, double divisor)
{
    // The unit rule's division is folded into the strength once per table, as in the energy.
    const double H = q.H;
    const double radius1 = as_real(p.radius1);
    const double radius2 = as_real(p.radius2);
    const double length = as_real(p.length);
    switch (shape(p)) {
    case Shape::sphere:
        switch (vdw(p)) {
        case VanDerWaals::derjaguin: {
            const double strength = sphere_attraction_strength(H, radius1, radius2) / divisor;
            fill_force(d, out, [&](double di) { return sphere_attraction_force(di, strength); });
            break;
        }
        case VanDerWaals::hamaker: {
            const double strength = hamaker_strength(H) / divisor;
            fill_force(d, out, [&](double di) {
                return sphere_hamaker_force(di, strength, radius1, radius2);
            });
            break;
        }
        case VanDerWaals::retarded: {
            const double strength = sphere_attraction_strength(H, radius1, radius2) / divisor;
            const double rate = retardation_rate(as_real(p.wavelength));
            fill_force(d, out,
                       [&](double di) { return retarded_attraction_force(di, strength, rate); });
            break;
        }
        }
        break;
    case Shape::sphere_plate:
        switch (vdw(p)) {
        case VanDerWaals::derjaguin: {
            const double strength = sphere_plate_attraction_strength(H, radius1) / divisor;
            fill_force(d, out, [&](double di) { return sphere_attraction_force(di, strength); });
            break;
        }
        case VanDerWaals::hamaker: {
            const double strength = hamaker_strength(H) / divisor;
            fill_force(d, out, [&](double di) {
                return sphere_plate_hamaker_force(di, strength, radius1);
            });
            break;
        }
        case VanDerWaals::retarded: {
            const double strength = sphere_plate_attraction_strength(H, radius1) / divisor;
            const double rate = retardation_rate(as_real(p.wavelength));
            fill_force(d, out,
                       [&](double di) { return retarded_attraction_force(di, strength, rate); });
            break;
        }
        }
        break;
    // Cylinders have only the close-approach form and the plates only Hamaker's two slabs, as
    // in the energy.
    case Shape::cylinder: {
        const double strength =
            cylinder_attraction_strength(H, radius1, radius2, length) / divisor;
        fill_force(d, out, [&](double di) { return cylinder_attraction_force(di, strength); });
        break;
    }
    case Shape::plate: {
        const double strength = plate_attraction_strength(H, S) / divisor;
        fill_force(d, out,
                   [&](double di) { return plate_attraction_force(di, strength, length); });
        break;
    }
    }
}

}  // namespace

void fill_van_der_waals_force(const TermInput& in, std::span<double> out)
{
    fill_attraction_force(in.p, in.q, in.S, in.d, out, in.divisor);
}

}  // namespace veltrane::model
