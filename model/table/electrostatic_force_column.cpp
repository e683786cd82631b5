#include "force_columns.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>

#include "bell_double_layer.h"
#include "column_blocks.h"
#include "electrostatic.h"
#include "half_order_sums.h"
#include "linear_double_layer.h"
#include "vector_math.h"

// The force of the electrostatic term, -dV/dd of the energy fill_electrostatic_term gives,
// for every double-layer form and shape. Each row is the analytic derivative of its energy
// (the physics headers), taken through the vector math in blocks as the energies are.
namespace veltrane::model {

using columns::block;
using columns::for_each_decay_block;
using columns::Gathered;
using columns::superposition_contact;

namespace {

// The loops of the blocks below are built twice, for AVX2 and for the baseline, and chosen as
// the program starts; the two give the same values to the bit, neither fusing a multiply and an
// add.
#define AVX2_CLONES __attribute__((target_clones("avx2", "default")))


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

// Two spheres without Derjaguin's approximation: the superposition energy's rows times
// bell_force_ratio. The shape rules offer it for spheres alone; against a flat wall Bell's form
// is Derjaguin's, as for the energy.
void fill_bell_force(const ParameterSet& p, const DerivedQuantities& q, double S,
                     std::span<const double> d, std::span<double> out, double divisor)
{
    if (shape(p) == Shape::sphere_plate) {
        fill_superposition_force(p, q, S, d, out, divisor);
        return;
    }
    if (shape(p) != Shape::sphere) {
        std::fill(out.begin(), out.end(), std::numeric_limits<double>::quiet_NaN());
        return;  // refused by the shape rules before it gets here; NaN fails the pass if not
    }
    const double contact = superposition_contact(p, q, S) / divisor;
    const double radius_sum = as_real(p.radius1) + as_real(p.radius2);
    const double kappa = q.kappa;
    for_each_decay_block(d, kappa, [&](std::size_t begin, std::size_t n, const double* decay) {
        for (std::size_t j = 0; j < n; ++j) {
            out[begin + j] =
                contact * decay[j] * bell_force_ratio(radius_sum, kappa, d[begin + j]);
        }
    });
}

// The slopes of the linear brackets (linear_double_layer.h) over a block of rows at x = kappa d
// with their decays y = e^-x; the rows nearer contact than y = 1/2, few in a table, are
// gathered for expm1. Each row's force is factor times its slope.
struct SlopeBlock {
    const LinearPair& v;
    double factor;
    const double* x;
    const double* y;
    std::size_t n;
    double* out;
};

// (1 - y)(1 + y) = -expm1(-x) (1 + y) of the rows with y > 1/2, gathered.
Gathered near_contact_gaps(const SlopeBlock& b)
{
    Gathered near;
    for (std::size_t j = 0; j < b.n; ++j) {
        if (!(b.y[j] <= 0.5)) {
            near.row[near.count] = j;
            near.value[near.count++] = -b.x[j];
        }
    }
    expm1_in_place(near.values());
    for (std::size_t k = 0; k < near.count; ++k) {
        near.value[k] = -near.value[k] * (1 + b.y[near.row[k]]);
    }
    return near;
}

// Plates: y (p (1 + y^2) - 2 s y) / (1 - y^2)^2, and nearer contact
// s y / (1 + y)^2 - q y (1 + y^2) / ((1 - y)(1 + y))^2.
AVX2_CLONES void plate_slope_block(const SlopeBlock& b)
{
    const LinearPair& v = b.v;
    double pole[block];
    for (std::size_t j = 0; j < b.n; ++j) {
        pole[j] = 0;
    }
    const Gathered near = near_contact_gaps(b);
    for (std::size_t k = 0; k < near.count; ++k) {
        const double y = b.y[near.row[k]];
        const double gap = near.value[k];
        pole[near.row[k]] = y * (1 + y * y) / (gap * gap);
    }
    for (std::size_t j = 0; j < b.n; ++j) {
        const double y = b.y[j];
        const double y2 = y * y;
        const double gap = 1 - y2;
        const double far = y * (v.product * (1 + y2) - 2 * v.squares * y) / (gap * gap);
        const double near = v.squares * y / ((1 + y) * (1 + y)) - v.difference * pole[j];
        b.out[j] = b.factor * (y <= 0.5 ? far : near);
    }
}

// Spheres: 2 y (p - s y) / (1 - y^2), and nearer contact 2 s y / (1 + y) - 2 q y / ((1 - y)(1 + y)).
AVX2_CLONES void sphere_slope_block(const SlopeBlock& b)
{
    const LinearPair& v = b.v;
    double pole[block];
    for (std::size_t j = 0; j < b.n; ++j) {
        pole[j] = 0;
    }
    const Gathered near = near_contact_gaps(b);
    for (std::size_t k = 0; k < near.count; ++k) {
        pole[near.row[k]] = b.y[near.row[k]] / near.value[k];
    }
    for (std::size_t j = 0; j < b.n; ++j) {
        const double y = b.y[j];
        const double far = 2 * y * (v.product - v.squares * y) / (1 - y * y);
        const double near = 2 * v.squares * y / (1 + y) - 2 * v.difference * pole[j];
        b.out[j] = b.factor * (y <= 0.5 ? far : near);
    }
}

// Cylinders: the sums of order -1/2 of every row side by side.
AVX2_CLONES void cylinder_slope_block(const SlopeBlock& b)
{
    const LinearPair& v = b.v;
    double odd[block], even[block], alternating[block];
    half_order_slopes(b.x, b.y, b.n, odd, even, alternating);
    for (std::size_t j = 0; j < b.n; ++j) {
        const double slope = b.y[j] <= 0.5 ? v.product * odd[j] - v.squares * even[j]
                                           : v.squares * alternating[j] - v.difference * odd[j];
        b.out[j] = b.factor * slope;
    }
}

// Constant potential or constant charge: the slope of the shape's bracket, times the shape's
// scale and kappa with the sign and the unit rule folded in.
void fill_linear_force(const ParameterSet& p, const DerivedQuantities& q, double S,
                       std::span<const double> d, std::span<double> out, double divisor,
                       SurfaceCondition condition)
{
    const double radius1 = as_real(p.radius1);
    const double radius2 = as_real(p.radius2);
    const double length = as_real(p.length);
    const double kappa = q.kappa;
    const LinearPair pair = linear_pair(condition, q.psi1, q.psi2);
    const auto fill = [&](double scale, auto slope_block) {
        const double factor = pair.sign * scale * kappa / divisor;
        for_each_decay_block(d, kappa, [&](std::size_t begin, std::size_t n, const double* decay) {
            double x[block];
            for (std::size_t j = 0; j < n; ++j) {
                x[j] = d[begin + j] * kappa;
            }
            slope_block(SlopeBlock{pair, factor, x, decay, n, out.data() + begin});
        });
    };
    switch (shape(p)) {
    case Shape::sphere:
        fill(sphere_linear_scale(q.epsilon, radius1, radius2), sphere_slope_block);
        break;
    case Shape::sphere_plate:
        fill(sphere_plate_linear_scale(q.epsilon, radius1), sphere_slope_block);
        break;
    case Shape::cylinder:
        fill(cylinder_linear_scale(q.epsilon, kappa, radius1, radius2, length),
             cylinder_slope_block);
        break;
    case Shape::plate:
        fill(plate_linear_scale(q.epsilon, kappa, S), plate_slope_block);
        break;
    }
}

// The double layer without linearisation (fill_nonlinear of the energies): the force of two
// plates is their pressure, F = S P; of spheres Derjaguin's 2 pi R_eff E; of cylinders the
// pressure's half-order integral, -dJ/dX = K:
//   plates    F = plate scale kappa (kT / z e)^2 p(X)
//   spheres   F = sphere scale kappa (kT / z e)^2 2 e(X)
//   cylinders F = cylinder scale kappa (kT / z e)^2 K(X) / sqrt(pi)
void fill_nonlinear_force(const ParameterSet& p, const DerivedQuantities& q, double S,
                          std::span<const double> d, std::span<double> out, double divisor)
{
    if (q.nonlinear == nullptr) {
        std::fill(out.begin(), out.end(), std::numeric_limits<double>::quiet_NaN());
        return;  // refused by the choice rules before it gets here; NaN fails the pass if not
    }
    const PlateIntegrals& plates = q.nonlinear->integrals();
    const double radius1 = as_real(p.radius1);
    const double radius2 = as_real(p.radius2);
    const double kappa = q.kappa;
    const double squared = q.thermal_potential * q.thermal_potential;
    const auto fill = [&](double factor, auto scaled) {
        for (std::size_t i = 0; i < d.size(); ++i) {
            out[i] = factor * scaled(d[i] * kappa);
        }
    };
    const auto e = [&](double X) { return plates.energy(X); };
    switch (shape(p)) {
    case Shape::sphere:
        fill(sphere_linear_scale(q.epsilon, radius1, radius2) * kappa * squared * 2 / divisor, e);
        break;
    case Shape::sphere_plate:
        fill(sphere_plate_linear_scale(q.epsilon, radius1) * kappa * squared * 2 / divisor, e);
        break;
    case Shape::cylinder:
        fill(cylinder_linear_scale(q.epsilon, kappa, radius1, radius2, as_real(p.length)) *
                 kappa * squared / std::sqrt(constants::pi) / divisor,
             [&](double X) { return plates.cylinder_force_integral(X); });
        break;
    case Shape::plate:
        fill(plate_linear_scale(q.epsilon, kappa, S) * kappa * squared / divisor,
             [&](double X) { return plates.pressure(X); });
        break;
    }
}

}  // namespace

void fill_electrostatic_force(const TermInput& in, std::span<double> out)
{
    switch (double_layer(in.p)) {
    case DoubleLayer::superposition:
        fill_superposition_force(in.p, in.q, in.S, in.d, out, in.divisor);
        break;
    case DoubleLayer::bell:
        fill_bell_force(in.p, in.q, in.S, in.d, out, in.divisor);
        break;
    case DoubleLayer::constant_potential:
        fill_linear_force(in.p, in.q, in.S, in.d, out, in.divisor,
                          SurfaceCondition::constant_potential);
        break;
    case DoubleLayer::constant_charge:
        fill_linear_force(in.p, in.q, in.S, in.d, out, in.divisor,
                          SurfaceCondition::constant_charge);
        break;
    case DoubleLayer::nonlinear_potential:
    case DoubleLayer::nonlinear_charge:
    case DoubleLayer::nonlinear_regulated:
        fill_nonlinear_force(in.p, in.q, in.S, in.d, out, in.divisor);
        break;
    }
}

}  // namespace veltrane::model
