#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

#include "electrostatic.h"
#include "force_columns.h"
#include "vector_math.h"

// The force of the electrostatic term, -dV/dd of the energy fill_electrostatic_term gives,
// for every double-layer form and shape. Each row is the analytic derivative of its energy
// (the physics headers), taken through the vector math in blocks as the energies are.
namespace veltrane::model {

namespace {

// The rows of a table go through the vector math in blocks that stay in the cache.
constexpr std::size_t block = 512;

// Takes the decays exp(-d kappa) of the separations many at a time and hands each block to
// `rows(begin, n, decay)`, as the energy's loop does, so that a force row meets the very decay
// its energy row has.
template <typename Rows>
void for_each_decay_block(std::span<const double> d, double kappa, Rows rows)
{
    double decay[block];
    for (std::size_t begin = 0; begin < d.size(); begin += block) {
        const std::size_t n = std::min(block, d.size() - begin);
        for (std::size_t j = 0; j < n; ++j) {
            decay[j] = -d[begin + j] * kappa;
        }
        exp_in_place({decay, n});
        rows(begin, n, static_cast<const double*>(decay));
    }
}

// The superposition repulsion at contact, erg, of the chosen shape: the energy's own value.
double superposition_contact(const ParameterSet& p, const DerivedQuantities& q, double S)
{
    const double radius1 = as_real(p.radius1);
    const double radius2 = as_real(p.radius2);
    const double length = as_real(p.length);
    const double kappa = q.kappa;
    switch (shape(p)) {
    case Shape::sphere:
        return sphere_contact_repulsion(sphere_factor1(q.prefactor, kappa),
                                        sphere_factor2(radius1, radius2));
    case Shape::sphere_plate:
        return sphere_contact_repulsion(sphere_factor1(q.prefactor, kappa),
                                        sphere_plate_factor2(radius1));
    case Shape::cylinder:
        return cylinder_contact_repulsion(length, cylinder_factor1(q.prefactor, kappa),
                                          cylinder_factor2(radius1, radius2));
    case Shape::plate:
        return plate_contact_repulsion(S, plate_factor1(q.prefactor, kappa));
    }
    return 0;
}

// Each row is the force at contact times the decay; the unit rule's division is folded into
// the force at contact, once per table.
void fill_superposition_force(const ParameterSet& p, const DerivedQuantities& q, double S,
                              std::span<const double> d, std::span<double> out, double divisor)
{
    const double contact =
        contact_repulsion_force(superposition_contact(p, q, S), q.kappa) / divisor;
    for_each_decay_block(d, q.kappa, [&](std::size_t begin, std::size_t n, const double* decay) {
        for (std::size_t j = 0; j < n; ++j) {
            out[begin + j] = contact * decay[j];
        }
    });
}

}  // namespace

void fill_electrostatic_force(const TermInput& in, std::span<double> out)
{
    switch (double_layer(in.p)) {
    case DoubleLayer::superposition:
        fill_superposition_force(in.p, in.q, in.S, in.d, out, in.divisor);
        break;
    case DoubleLayer::bell:
    case DoubleLayer::constant_potential:
    case DoubleLayer::constant_charge:
        std::fill(out.begin(), out.end(), std::numeric_limits<double>::quiet_NaN());
        break;
    }
}

}  // namespace veltrane::model
