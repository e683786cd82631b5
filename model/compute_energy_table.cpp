#include "compute_energy_table.h"

#include <cmath>
#include <cstddef>
#include <span>

#include "derived_quantities.h"
#include "domain_check.h"
#include "electrostatic.h"
#include "energy_computation.h"
#include "separation_grid.h"
#include "steric.h"
#include "van_der_waals.h"

namespace veltrane {

namespace {

// Fills one energy column from the separations. The unit rule divides each erg value by the
// divisor as its last operation: kT for energies in kT, 1 for erg (a division by 1 is exact).
template <typename Term>
void fill_energy(std::span<const double> d, std::span<double> out, double divisor, Term term)
{
    for (std::size_t i = 0; i < d.size(); ++i) {
        out[i] = term(d[i]) / divisor;
    }
}

void fill_attraction(const ParameterSet& p, const DerivedQuantities& q, double S,
                     std::span<const double> d, std::span<double> out, double divisor)
{
    const double H = q.H;
    const double radius1 = as_real(p.radius1);
    const double radius2 = as_real(p.radius2);
    const double length = as_real(p.length);
    switch (p.particle_No) {
    case 1:
        fill_energy(d, out, divisor,
                    [&](double di) { return sphere_attraction(di, H, radius1, radius2); });
        break;
    case 2:
        fill_energy(d, out, divisor, [&](double di) {
            return cylinder_attraction(di, H, radius1, radius2, length);
        });
        break;
    default:
        fill_energy(d, out, divisor,
                    [&](double di) { return plate_attraction(di, H, S, length); });
        break;
    }
}

void fill_electrostatic(const ParameterSet& p, const DerivedQuantities& q, double S,
                        std::span<const double> d, std::span<double> out, double divisor)
{
    const double ion_conc = as_real(p.ion_conc);
    const double radius1 = as_real(p.radius1);
    const double radius2 = as_real(p.radius2);
    const double length = as_real(p.length);
    const double kappa = q.kappa;
    switch (p.particle_No) {
    case 1: {
        const double factor1 = sphere_factor1(q.gamma1, q.gamma2, ion_conc, q.kT, kappa);
        const double factor2 = sphere_factor2(radius1, radius2);
        fill_energy(d, out, divisor, [&](double di) {
            return sphere_electrostatic(di, factor1, factor2, kappa);
        });
        break;
    }
    case 2: {
        const double factor1 = cylinder_factor1(q.gamma1, q.gamma2, ion_conc, q.kT, kappa);
        const double factor2 = cylinder_factor2(radius1, radius2);
        fill_energy(d, out, divisor, [&](double di) {
            return cylinder_electrostatic(di, length, factor1, factor2, kappa);
        });
        break;
    }
    default: {
        const double factor1 = plate_factor1(q.gamma1, q.gamma2, ion_conc, q.kT, kappa);
        fill_energy(d, out, divisor,
                    [&](double di) { return plate_electrostatic(di, S, factor1, kappa); });
        break;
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
    const std::span<double> column0 = v_d.column(0);
    const std::span<double> column1 = v_d.column(1);
    const std::span<double> column2 = v_d.column(2);
    const std::span<double> volume = v_d.column(3);
    if (p.particle_No == 3) {
        for (std::size_t i = 0; i < d.size(); ++i) {
            const double t = plate_overlap_thickness(d[i], adl_thickness);
            column0[i] = t;
            column1[i] = 0.0;
            column2[i] = 0.0;
            volume[i] = plate_overlap_volume(t, S);
        }
    } else {
        // Geometry first, in a loop of its own that the compiler can vectorise; the volumes
        // then need the costly functions only where the layers overlap.
        for (std::size_t i = 0; i < d.size(); ++i) {
            const LensGeometry g = lens_geometry(d[i], radius1, radius2, R1, R2);
            column0[i] = g.D;
            column1[i] = g.h1;
            column2[i] = g.h2;
        }
        const bool spheres = p.particle_No == 1;
        for (std::size_t i = 0; i < d.size(); ++i) {
            const LensGeometry g{column0[i], column1[i], column2[i]};
            if (!layers_overlap(d[i], adl_thickness)) {
                volume[i] = 0.0;
            } else if (spheres) {
                volume[i] = sphere_overlap_volume(g, R1, R2);
            } else {
                volume[i] = cylinder_overlap_volume(g, R1, R2, length);
            }
        }
    }
    const double M =
        mixing_factor(mixing_terms(q.n, q.phi1, q.phi2, q.m1, q.m2, as_real(p.interaction)));
    for (std::size_t i = 0; i < d.size(); ++i) {
        out[i] = steric_energy(volume[i], q.kT, M) / divisor;
    }
}

}  // namespace

bool fill_energy_columns(const ParameterSet& p, EnergyTable& data, WorkTable* v_d)
{
    const DerivedQuantities q = derive_quantities(p);
    const double divisor = p.unit_No == 2 ? q.kT : 1.0;
    // The plate face area is computed once and shared by the attraction and both repulsions.
    const double S = p.particle_No == 3 ? plate_face_area(as_real(p.radius1)) : 0.0;

    const std::span<const double> d = data.column(separation);
    fill_attraction(p, q, S, d, data.column(van_der_waals), divisor);
    if (p.interaction_No == 1) {
        fill_electrostatic(p, q, S, d, data.column(repulsion), divisor);
    } else {
        fill_steric(p, q, S, d, *v_d, data.column(repulsion), divisor);
    }

    // Every energy must lie within max_energy_magnitude; a NaN fails the comparison too.
    const std::span<const double> attraction = data.column(van_der_waals);
    const std::span<const double> repulsive = data.column(repulsion);
    const std::span<double> sum = data.column(total);
    bool in_range = true;
    for (std::size_t i = 0; i < d.size(); ++i) {
        sum[i] = attraction[i] + repulsive[i];
        in_range &= std::fabs(attraction[i]) <= max_energy_magnitude &&
                    std::fabs(repulsive[i]) <= max_energy_magnitude;
    }
    return in_range;
}

EnergyComputation compute_energy(const ParameterSet& parameters)
{
    if (std::vector<DomainProblem> problems = check_domain(parameters); !problems.empty()) {
        throw DomainError(std::move(problems));
    }
    const double min_d = as_real(parameters.min_d);
    const double step = as_real(parameters.step);
    const auto rows = static_cast<std::size_t>(
        grid_divisions(min_d, as_real(parameters.max_d), step) + 1);

    EnergyComputation result;
    if (parameters.interaction_No == 2) {
        result.v_d = WorkTable(rows);
    }
    result.data = EnergyTable(rows);
    fill_separation_grid(min_d, step, result.data.column(separation));
    if (!fill_energy_columns(parameters, result.data,
                             result.v_d.empty() ? nullptr : &result.v_d)) {
        throw DomainError(overflow_problems(parameters));
    }
    return result;
}

EnergyTable compute_energy_table(const ParameterSet& parameters)
{
    return compute_energy(parameters).data;
}

}  // namespace veltrane
