#include "energy_columns.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "electrostatic.h"
#include "exponentials.h"
#include "separation_grid.h"
#include "steric.h"
#include "van_der_waals.h"

namespace veltrane::model {

namespace {

// Fills one energy column from the separations.
template <typename Term>
void fill_energy(std::span<const double> d, std::span<double> out, Term term)
{
    for (std::size_t i = 0; i < d.size(); ++i) {
        out[i] = term(d[i]);
    }
}

void fill_attraction(const ParameterSet& p, const DerivedQuantities& q, double S,
                     std::span<const double> d, std::span<double> out, double divisor)
{
    // The unit rule's division is folded into the strength, once per table, so that every row
    // costs one division fewer; a value moves by a rounding at most.
    const double H = q.H;
    const double radius1 = as_real(p.radius1);
    const double radius2 = as_real(p.radius2);
    const double length = as_real(p.length);
    switch (particle(p)) {
    case Particle::sphere: {
        const double strength = sphere_attraction_strength(H, radius1, radius2) / divisor;
        fill_energy(d, out, [&](double di) { return sphere_attraction(di, strength); });
        break;
    }
    case Particle::cylinder: {
        const double strength =
            cylinder_attraction_strength(H, radius1, radius2, length) / divisor;
        fill_energy(d, out, [&](double di) { return cylinder_attraction(di, strength); });
        break;
    }
    case Particle::plate: {
        const double strength = plate_attraction_strength(H, S) / divisor;
        fill_energy(d, out,
                    [&](double di) { return plate_attraction(di, strength, length); });
        break;
    }
    }
}

void fill_electrostatic(const ParameterSet& p, const DerivedQuantities& q, double S,
                        std::span<const double> d, std::span<double> out, double divisor)
{
    const double radius1 = as_real(p.radius1);
    const double radius2 = as_real(p.radius2);
    const double length = as_real(p.length);
    const double kappa = q.kappa;
    double contact = 0;
    switch (particle(p)) {
    case Particle::sphere:
        contact = sphere_contact_repulsion(
            sphere_factor1(q.prefactor, kappa),
            sphere_factor2(radius1, radius2));
        break;
    case Particle::cylinder:
        contact = cylinder_contact_repulsion(
            length, cylinder_factor1(q.prefactor, kappa),
            cylinder_factor2(radius1, radius2));
        break;
    case Particle::plate:
        contact = plate_contact_repulsion(
            S, plate_factor1(q.prefactor, kappa));
        break;
    }
    // The exponentials, the costly part, many at a time in a block that stays in the cache;
    // the unit rule's division is folded into the value at contact.
    contact /= divisor;
    constexpr std::size_t block = 512;
    double decay[block];
    for (std::size_t begin = 0; begin < d.size(); begin += block) {
        const std::size_t n = std::min(block, d.size() - begin);
        for (std::size_t j = 0; j < n; ++j) {
            decay[j] = -d[begin + j] * kappa;
        }
        exp_in_place({decay, n});
        for (std::size_t j = 0; j < n; ++j) {
            out[begin + j] = contact * decay[j];
        }
    }
}

// Fills the work table with the overlap geometry, then the steric column from its volumes.
void fill_steric(const ParameterSet& p, const DerivedQuantities& q, double S,
                 std::span<const double> d, WorkTable& v_d, std::span<double> out,
                 double divisor)
{
    const double radius1 = as_real(p.radius1);
    const double radius2 = as_real(p.radius2);
    const double length = as_real(p.length);
    const double adl_thickness = as_real(p.adl_thickness);
    const double R1 = q.R1;
    const double R2 = q.R2;
    const std::span<double> column_h1 = v_d.column(h1);
    const std::span<double> column_h2 = v_d.column(h2);
    const std::span<double> volume = v_d.column(overlap_volume);
    if (particle(p) == Particle::plate) {
        const std::span<double> thickness = v_d.column(overlap_thickness);
        for (std::size_t i = 0; i < d.size(); ++i) {
            const double t = plate_overlap_thickness(d[i], adl_thickness);
            thickness[i] = t;
            column_h1[i] = 0.0;
            column_h2[i] = 0.0;
            volume[i] = plate_overlap_volume(t, S);
        }
    } else if (particle(p) == Particle::sphere) {
        const std::span<double> column_D = v_d.column(centre_distance);
        // The cap volumes need no costly function, so one loop that the compiler can
        // vectorise does every row; rows beyond the cut-off get 0.
        for (std::size_t i = 0; i < d.size(); ++i) {
            const LensGeometry g = lens_geometry(d[i], radius1, radius2, adl_thickness, R1, R2);
            column_D[i] = g.D;
            column_h1[i] = g.h1;
            column_h2[i] = g.h2;
            const double v = sphere_overlap_volume(g, R1, R2);
            volume[i] = layers_overlap(d[i], adl_thickness) ? v : 0.0;
        }
    } else {
        const std::span<double> column_D = v_d.column(centre_distance);
        // Geometry first, in a loop of its own that the compiler can vectorise; the segment
        // areas then need the costly functions only where the layers overlap.
        for (std::size_t i = 0; i < d.size(); ++i) {
            const LensGeometry g = lens_geometry(d[i], radius1, radius2, adl_thickness, R1, R2);
            column_D[i] = g.D;
            column_h1[i] = g.h1;
            column_h2[i] = g.h2;
        }
        for (std::size_t i = 0; i < d.size(); ++i) {
            if (layers_overlap(d[i], adl_thickness)) {
                const LensGeometry g =
                    lens_geometry(d[i], radius1, radius2, adl_thickness, R1, R2);
                volume[i] = cylinder_overlap_volume(g, radius1, R1, R2, d[i], length);
            } else {
                volume[i] = 0.0;
            }
        }
    }
    const double M = mixing_factor(as_real(p.adl_conc), as_real(p.solvent_MW),
                                   as_real(p.dispersant_MW), as_real(p.interaction));
    const double per_volume = steric_energy_density(q.kT, M, q.constants.N0) / divisor;
    for (std::size_t i = 0; i < d.size(); ++i) {
        out[i] = volume[i] * per_volume;
    }
}

}  // namespace

namespace {

// The total of one block of rows, van der Waals + repulsion (+ the steric term with both), and
// whether each term lies within max_energy_magnitude. A template, so that the one-repulsion
// case keeps its own loop, which the compiler vectorises.
template <bool both>
long sum_block(std::span<const double> attraction, std::span<const double> repulsive,
               std::span<const double> steric, std::span<double> sum, std::size_t begin,
               std::size_t end)
{
    // Every energy must lie within max_energy_magnitude; a NaN fails the comparison too. The
    // flags are combined with | rather than && so that the loop vectorises.
    long beyond = 0;
    for (std::size_t i = begin; i < end; ++i) {
        sum[i] = attraction[i] + repulsive[i];
        beyond |= static_cast<long>(!(std::fabs(attraction[i]) <= max_energy_magnitude)) |
                  static_cast<long>(!(std::fabs(repulsive[i]) <= max_energy_magnitude));
        if constexpr (both) {
            sum[i] += steric[i];
            beyond |= static_cast<long>(!(std::fabs(steric[i]) <= max_energy_magnitude));
        }
    }
    return beyond;
}

}  // namespace

bool fill_energy_columns(const ParameterSet& p, const DerivedQuantities& q, EnergyTable& data,
                         WorkTable* v_d, Turns* turns)
{
    const double divisor = unit(p) == Unit::kT ? q.kT : 1.0;
    // The plate face area is computed once and shared by the attraction and both repulsions.
    const double S = particle(p) == Particle::plate ? plate_face_area(as_real(p.radius1)) : 0.0;

    const std::span<const double> d = data.column(separation);
    fill_attraction(p, q, S, d, data.column(van_der_waals), divisor);
    const bool both = interaction(p) == Interaction::both;
    switch (interaction(p)) {
    case Interaction::electrostatic:
        fill_electrostatic(p, q, S, d, data.column(repulsion), divisor);
        break;
    case Interaction::steric:
        fill_steric(p, q, S, d, *v_d, data.column(repulsion), divisor);
        break;
    case Interaction::both:
        // Each term by the arithmetic of its own case, so that the columns are those of the
        // electrostatic and the steric table to the last bit.
        fill_electrostatic(p, q, S, d, data.column(repulsion), divisor);
        fill_steric(p, q, S, d, *v_d, data.column(second_repulsion), divisor);
        break;
    }

    const std::span<const double> attraction = data.column(van_der_waals);
    const std::span<const double> repulsive = data.column(repulsion);
    const std::span<const double> steric =
        both ? std::span<const double>(data.column(second_repulsion)) : std::span<const double>();
    const std::span<double> sum = data.column(total_column(data));
    // Block by block, so that the turns of the total are found while its rows are cached.
    constexpr std::size_t block = 4096;
    long beyond = 0;
    for (std::size_t begin = 0; begin < d.size(); begin += block) {
        const std::size_t end = std::min(begin + block, d.size());
        beyond |= both ? sum_block<true>(attraction, repulsive, steric, sum, begin, end)
                       : sum_block<false>(attraction, repulsive, steric, sum, begin, end);
        // Each row needs the next, so a block's last row is looked at with the next block.
        if (turns != nullptr && end >= 2) {
            find_turns(sum, std::max<std::size_t>(begin, 2) - 1, end - 1, *turns);
        }
    }
    return beyond == 0;
}

std::int64_t rows_of(const ParameterSet& p)
{
    return grid_divisions(as_real(p.min_d), as_real(p.max_d), as_real(p.step)) + 1;
}

}  // namespace veltrane::model
