#include "force_columns.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "acid_base.h"
#include "column_blocks.h"
#include "steric.h"
#include "van_der_waals.h"
#include "vector_math.h"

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

// The steric force of every row: the overlap's loss of volume per nm times the energy per
// cm^3. Unlike the energy, the force leaves the work table alone: it needs none of its columns,
// and a force table has no use for them. Each loop keeps both sides of the cut-off and
// chooses, so that it has no branch and vectorises.
AVX2_CLONES void fill_steric_force_rows(const ParameterSet& p, const DerivedQuantities& q,
                                        double S, std::span<const double> d,
                                        std::span<double> out, double divisor)
{
    const double radius1 = as_real(p.radius1);
    const double radius2 = as_real(p.radius2);
    const double length = as_real(p.length);
    const double adl_thickness = as_real(p.adl_thickness);
    const double R1 = q.R1;
    const double R2 = q.R2;
    const double M = mixing_factor(as_real(p.adl_conc), as_real(p.solvent_MW),
                                   as_real(p.dispersant_MW), as_real(p.interaction));
    const double per_volume = steric_energy_density(q.kT, M, q.constants.N0) / divisor;
    switch (shape(p)) {
    case Shape::sphere:
        fill_force(d, out, [&](double di) {
            const LensGeometry g = lens_geometry(di, radius1, radius2, adl_thickness, R1, R2);
            const double rate = sphere_overlap_volume_rate(g, radius1, di);
            return layers_overlap(di, adl_thickness) ? rate * per_volume : 0.0;
        });
        break;
    case Shape::cylinder: {
        // The square root of the chord's product is taken of 0 beyond the cut-off, where the
        // product is negative.
        fill_force(d, out, [&](double di) {
            const bool overlap = layers_overlap(di, adl_thickness);
            LensGeometry g = lens_geometry(di, radius1, radius2, adl_thickness, R1, R2);
            g.s1 = overlap ? g.s1 : 0.0;
            const double rate = cylinder_overlap_volume_rate(g, radius1, di, length);
            return overlap ? rate * per_volume : 0.0;
        });
        break;
    }
    case Shape::sphere_plate:
        fill_force(d, out, [&](double di) {
            return sphere_plate_overlap_volume_rate(di, adl_thickness, radius1) * per_volume;
        });
        break;
    case Shape::plate:
        fill_force(d, out, [&](double di) {
            return plate_overlap_volume_rate(plate_overlap_thickness(di, adl_thickness), S) *
                   per_volume;
        });
        break;
    }
}

}  // namespace

void fill_van_der_waals_force(const TermInput& in, std::span<double> out)
{
    fill_attraction_force(in.p, in.q, in.S, in.d, out, in.divisor);
}

}  // namespace veltrane::model

namespace veltrane::model {

void fill_steric_force(const TermInput& in, std::span<double> out)
{
    fill_steric_force_rows(in.p, in.q, in.S, in.d, out, in.divisor);
}

void fill_acid_base_force(const TermInput& in, std::span<double> out)
{
    const double energy = as_real(in.p.acid_base_energy);
    const double lambda = as_real(in.p.acid_base_length);
    const double radius1 = as_real(in.p.radius1);
    const double radius2 = as_real(in.p.radius2);
    double strength = 0.0;
    switch (shape(in.p)) {
    case Shape::sphere:
        strength = sphere_acid_base_force_strength(energy, radius1, radius2);
        break;
    case Shape::sphere_plate:
        strength = sphere_plate_acid_base_force_strength(energy, radius1);
        break;
    case Shape::cylinder:
        strength = cylinder_acid_base_force_strength(energy, lambda, radius1, radius2,
                                                     as_real(in.p.length));
        break;
    case Shape::plate:
        strength = plate_acid_base_force_strength(energy, lambda, in.S);
        break;
    }
    strength /= in.divisor;
    // The energy's decay at every row, so that a force row carries the very decay of its energy.
    columns::fill_acid_base_decays(in.d, lambda, strength, out);
}

}  // namespace veltrane::model
