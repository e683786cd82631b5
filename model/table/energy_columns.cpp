#include "energy_columns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <utility>

#include "acid_base.h"
#include "bell_double_layer.h"
#include "column_blocks.h"
#include "electrostatic.h"
#include "half_order_sums.h"
#include "vector_math.h"
#include "linear_double_layer.h"
#include "separation_grid.h"
#include "steric.h"
#include "van_der_waals.h"

namespace veltrane::model {

using columns::block;
using columns::for_each_block;
using columns::for_each_decay_block;
using columns::Gathered;
using columns::superposition_contact;

namespace {

// The exponent x and its correction c of acid_base_decay over n rows; the fused multiply-adds
// are instructions where the processor has them (a clone of the loop) and exact either way.
__attribute__((target_clones("fma", "default"))) void
acid_base_exponents(const double* d, std::size_t n, double lambda, double* x, double* c)
{
    for (std::size_t j = 0; j < n; ++j) {
        const AcidBaseExponent exponent = acid_base_exponent(d[j], lambda);
        x[j] = exponent.x;
        c[j] = exponent.c;
    }
}

// strength e^x (1 + c) of acid_base_decay, from e^x in `e`.
__attribute__((target_clones("fma", "default"))) void
acid_base_decays(const double* e, const double* c, std::size_t n, double strength, double* out)
{
    for (std::size_t j = 0; j < n; ++j) {
        out[j] = strength * std::fma(e[j], c[j], e[j]);
    }
}

// Fills one energy column from the separations.
template <typename Term>
void fill_energy(std::span<const double> d, std::span<double> out, Term term)
{
    for (std::size_t i = 0; i < d.size(); ++i) {
        out[i] = term(d[i]);
    }
}

// The loops of the blocks below are built twice, for AVX2 and for the baseline, and chosen as
// the program starts; the two give the same values to the bit, neither fusing a multiply and an
// add.
#define AVX2_CLONES __attribute__((target_clones("avx2", "default")))

// strength times the bracket sinh(t) - t of every row of a block from its q, p and -t: the
// series and the closed form side by side, so that the loop has no branch and vectorises.
AVX2_CLONES void hamaker_brackets(const double* q, const double* p, const double* minus_t,
                                  std::size_t n, double strength, double* out)
{
    using hamaker_series::inverse_factorials;
    for (std::size_t j = 0; j < n; ++j) {
        const double t = -minus_t[j];
        const double u = t * t;
        double sum = inverse_factorials[10];
        for (int k = 9; k >= 0; --k) {
            sum = sum * u + inverse_factorials[k];
        }
        const double series = t * u * sum;
        const double closed = q[j] * (1 + p[j]) / (2 * p[j]) - t;
        out[j] = strength * (t < hamaker_series::last_t ? series : closed);
    }
}

// Hamaker's full form over a block: t of every row through the vector logarithms (-log1p(-q)
// below q = 1/2, -ln p above, as hamaker_bracket takes it), then the bracket in a loop of its
// own. `qp(d)` gives the geometry's q and p.
template <typename QP>
void fill_hamaker(std::span<const double> d, std::span<double> out, double strength, QP qp)
{
    for_each_block(d.size(), [&](std::size_t begin, std::size_t n) {
        double q[block], p[block], minus_t[block];
        for (std::size_t j = 0; j < n; ++j) {
            const auto [qj, pj] = qp(d[begin + j]);
            q[j] = qj;
            p[j] = pj;
            minus_t[j] = qj < 0.5 ? -qj : 0.0;
        }
        Gathered near;
        for (std::size_t j = 0; j < n; ++j) {
            if (!(q[j] < 0.5)) {
                near.row[near.count] = j;
                near.value[near.count++] = p[j];
            }
        }
        log1p_in_place({minus_t, n});
        log_in_place(near.values());
        for (std::size_t k = 0; k < near.count; ++k) {
            minus_t[near.row[k]] = near.value[k];
        }
        hamaker_brackets(q, p, minus_t, n, strength, out.data() + begin);
    });
}

AVX2_CLONES void fill_attraction(const ParameterSet& p, const DerivedQuantities& q, double S,
                                 std::span<const double> d, std::span<double> out,
                                 double divisor)
{
    // The unit rule's division is folded into the strength, once per table, so that every row
    // costs one division fewer; a value moves by a rounding at most.
    const double H = q.H;
    const double radius1 = as_real(p.radius1);
    const double radius2 = as_real(p.radius2);
    const double length = as_real(p.length);
    switch (shape(p)) {
    case Shape::sphere:
        switch (vdw(p)) {
        case VanDerWaals::derjaguin: {
            const double strength = sphere_attraction_strength(H, radius1, radius2) / divisor;
            fill_energy(d, out, [&](double di) { return sphere_attraction(di, strength); });
            break;
        }
        case VanDerWaals::hamaker: {
            const double strength = hamaker_strength(H) / divisor;
            fill_hamaker(d, out, strength, [&](double di) {
                return sphere_hamaker_geometry(di, radius1, radius2);
            });
            break;
        }
        case VanDerWaals::retarded: {
            const double strength = sphere_attraction_strength(H, radius1, radius2) / divisor;
            const double rate = retardation_rate(as_real(p.wavelength));
            fill_energy(d, out,
                        [&](double di) { return retarded_attraction(di, strength, rate); });
            break;
        }
        }
        break;
    case Shape::sphere_plate:
        switch (vdw(p)) {
        case VanDerWaals::derjaguin: {
            const double strength = sphere_plate_attraction_strength(H, radius1) / divisor;
            fill_energy(d, out, [&](double di) { return sphere_plate_attraction(di, strength); });
            break;
        }
        case VanDerWaals::hamaker: {
            const double strength = hamaker_strength(H) / divisor;
            fill_hamaker(d, out, strength, [&](double di) {
                return sphere_plate_hamaker_geometry(di, radius1);
            });
            break;
        }
        case VanDerWaals::retarded: {
            const double strength = sphere_plate_attraction_strength(H, radius1) / divisor;
            const double rate = retardation_rate(as_real(p.wavelength));
            fill_energy(d, out,
                        [&](double di) { return retarded_attraction(di, strength, rate); });
            break;
        }
        }
        break;
    // Cylinders have only the close-approach form, and the plates' form is already Hamaker's
    // for two slabs; check_domain refuses the other choices for them (choice_rules.cpp).
    case Shape::cylinder: {
        const double strength =
            cylinder_attraction_strength(H, radius1, radius2, length) / divisor;
        fill_energy(d, out, [&](double di) { return cylinder_attraction(di, strength); });
        break;
    }
    case Shape::plate: {
        const double strength = plate_attraction_strength(H, S) / divisor;
        fill_energy(d, out,
                    [&](double di) { return plate_attraction(di, strength, length); });
        break;
    }
    }
}

}  // namespace

double columns::superposition_contact(const ParameterSet& p, const DerivedQuantities& q, double S)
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

namespace {

// Each row is the value at contact times the decay; the unit rule's division is folded into
// the value at contact.
void fill_superposition(const ParameterSet& p, const DerivedQuantities& q, double S,
                        std::span<const double> d, std::span<double> out, double divisor)
{
    const double contact = superposition_contact(p, q, S) / divisor;
    for_each_decay_block(d, q.kappa, [&](std::size_t begin, std::size_t n, const double* decay) {
        for (std::size_t j = 0; j < n; ++j) {
            out[begin + j] = contact * decay[j];
        }
    });
}

// Two spheres without Derjaguin's approximation: the superposition rows times
// (a1 + a2) / (a1 + a2 + d). The shape rules offer it for spheres alone.
void fill_bell(const ParameterSet& p, const DerivedQuantities& q, double S,
               std::span<const double> d, std::span<double> out, double divisor)
{
    if (shape(p) == Shape::sphere_plate) {
        // Against a flat wall Bell's form is Derjaguin's: the ratio tends to 1.
        fill_superposition(p, q, S, d, out, divisor);
        return;
    }
    if (shape(p) != Shape::sphere) {
        std::fill(out.begin(), out.end(), std::numeric_limits<double>::quiet_NaN());
        return;  // refused by the shape rules before it gets here; NaN fails the pass if not
    }
    const double contact = superposition_contact(p, q, S) / divisor;
    const double radius_sum = as_real(p.radius1) + as_real(p.radius2);
    for_each_decay_block(d, q.kappa, [&](std::size_t begin, std::size_t n, const double* decay) {
        for (std::size_t j = 0; j < n; ++j) {
            out[begin + j] = contact * decay[j] * bell_ratio(radius_sum, d[begin + j]);
        }
    });
}

// The linear brackets (linear_double_layer.h) over a block of rows at x = kappa d with their
// decays y = e^-x; the rows nearer contact than y = 1/2, few in a table, are gathered for
// their own functions. Each row's value is factor times its bracket.
struct LinearBlock {
    const LinearPair& v;
    double factor;
    const double* x;
    const double* y;
    std::size_t n;
    double* out;
};

// e^-x - 1 of the rows with y > 1/2, gathered.
Gathered near_contact(const LinearBlock& b)
{
    Gathered near;
    for (std::size_t j = 0; j < b.n; ++j) {
        if (!(b.y[j] <= 0.5)) {
            near.row[near.count] = j;
            near.value[near.count++] = -b.x[j];
        }
    }
    expm1_in_place(near.values());
    return near;
}

// Plates: y (p - s y) / (1 - y^2), and nearer contact s y / (1 + y) - q / (2 sinh x) with
// 1 / (2 sinh x) = y / ((1 - y)(1 + y)) and 1 - y = -expm1(-x), which keeps its digits.
AVX2_CLONES void plate_linear_block(const LinearBlock& b)
{
    const LinearPair& v = b.v;
    double half_cosech[block];
    for (std::size_t j = 0; j < b.n; ++j) {
        half_cosech[j] = 0;
    }
    Gathered near = near_contact(b);
    for (std::size_t k = 0; k < near.count; ++k) {
        const double y = b.y[near.row[k]];
        half_cosech[near.row[k]] = y / (-near.value[k] * (1 + y));
    }
    for (std::size_t j = 0; j < b.n; ++j) {
        const double y = b.y[j];
        const double far = y * (v.product - v.squares * y) / (1 - y * y);
        const double near = v.squares * y / (1 + y) - v.difference * half_cosech[j];
        const double bracket = y <= 0.5 ? far : near;
        b.out[j] = b.factor * bracket;
    }
}

// Spheres: p ln(1 + 2y / (1 - y)) + s ln(1 - y^2), and nearer contact
// 2 s ln(1 + y) + q ln(tanh(x / 2)) with tanh(x / 2) = (1 - y) / (1 + y) = -expm1(-x) / (1 + y).
AVX2_CLONES void sphere_linear_block(const LinearBlock& b)
{
    const LinearPair& v = b.v;
    double first[block], second[block];
    for (std::size_t j = 0; j < b.n; ++j) {
        const double y = b.y[j];
        const bool far = y <= 0.5;
        const double ratio = 2 * y / (1 - y);
        first[j] = far ? ratio : y;
        second[j] = far ? -(y * y) : 0.0;
    }
    Gathered near = near_contact(b);
    for (std::size_t k = 0; k < near.count; ++k) {
        near.value[k] = -near.value[k] / (1 + b.y[near.row[k]]);
    }
    log1p_in_place({first, b.n});
    log1p_in_place({second, b.n});
    log_in_place(near.values());
    for (std::size_t k = 0; k < near.count; ++k) {
        second[near.row[k]] = near.value[k];
    }
    for (std::size_t j = 0; j < b.n; ++j) {
        const double bracket = b.y[j] <= 0.5 ? v.product * first[j] + v.squares * second[j]
                                             : 2 * v.squares * first[j] + v.difference * second[j];
        b.out[j] = b.factor * bracket;
    }
}

// Cylinders: the half-order sums of every row side by side.
AVX2_CLONES void cylinder_linear_block(const LinearBlock& b)
{
    const LinearPair& v = b.v;
    double odd[block], even[block], alternating[block];
    half_order_sums(b.x, b.y, b.n, odd, even, alternating);
    for (std::size_t j = 0; j < b.n; ++j) {
        const double bracket = b.y[j] <= 0.5 ? v.product * odd[j] - v.squares * even[j]
                                             : v.squares * alternating[j] - v.difference * odd[j];
        b.out[j] = b.factor * bracket;
    }
}

// Constant potential or constant charge: the shape's bracket of kappa d and its decay, times
// the shape's scale with the sign and the unit rule folded in.
void fill_linear(const ParameterSet& p, const DerivedQuantities& q, double S,
                 std::span<const double> d, std::span<double> out, double divisor,
                 SurfaceCondition condition)
{
    const double radius1 = as_real(p.radius1);
    const double radius2 = as_real(p.radius2);
    const double length = as_real(p.length);
    const double kappa = q.kappa;
    const LinearPair pair = linear_pair(condition, q.psi1, q.psi2);
    const auto fill = [&](double scale, auto bracket_block) {
        const double factor = pair.sign * scale / divisor;
        for_each_decay_block(d, kappa, [&](std::size_t begin, std::size_t n, const double* decay) {
            double x[block];
            for (std::size_t j = 0; j < n; ++j) {
                x[j] = d[begin + j] * kappa;
            }
            bracket_block(LinearBlock{pair, factor, x, decay, n, out.data() + begin});
        });
    };
    switch (shape(p)) {
    case Shape::sphere:
        fill(sphere_linear_scale(q.epsilon, radius1, radius2), sphere_linear_block);
        break;
    case Shape::sphere_plate:
        fill(sphere_plate_linear_scale(q.epsilon, radius1), sphere_linear_block);
        break;
    case Shape::cylinder:
        fill(cylinder_linear_scale(q.epsilon, kappa, radius1, radius2, length),
             cylinder_linear_block);
        break;
    case Shape::plate:
        fill(plate_linear_scale(q.epsilon, kappa, S), plate_linear_block);
        break;
    }
}

// The double layer without linearisation, by Derjaguin's integration of the plates' energy
// E = eps eps0 kappa (kT / z e)^2 e(X) (nonlinear_double_layer.h): in the linear forms' scales,
// which are eps eps0 times a shape's factor per V^2, with (kT / z e)^2 for the bracket's V^2,
//   plates    V = S E                                 = plate scale (kT / z e)^2 e(X)
//   spheres   V = 2 pi R_eff integral_h^inf E dh'     = sphere scale (kT / z e)^2 2 I(X)
//   cylinders V = L sqrt(2 R_eff) integral_h^inf E(h') / sqrt(h' - h) dh'
//                                                     = cylinder scale (kT / z e)^2 J(X) / sqrt(pi)
// (the cylinders' scale holds sqrt(pi kappa), the integral over h' a kappa^-1/2).
void fill_nonlinear(const ParameterSet& p, const DerivedQuantities& q, double S,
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
    const auto I = [&](double X) { return plates.sphere_integral(X); };
    switch (shape(p)) {
    case Shape::sphere:
        fill(sphere_linear_scale(q.epsilon, radius1, radius2) * squared * 2 / divisor, I);
        break;
    case Shape::sphere_plate:
        fill(sphere_plate_linear_scale(q.epsilon, radius1) * squared * 2 / divisor, I);
        break;
    case Shape::cylinder:
        fill(cylinder_linear_scale(q.epsilon, kappa, radius1, radius2, as_real(p.length)) *
                 squared / std::sqrt(constants::pi) / divisor,
             [&](double X) { return plates.cylinder_integral(X); });
        break;
    case Shape::plate:
        fill(plate_linear_scale(q.epsilon, kappa, S) * squared / divisor,
             [&](double X) { return plates.energy(X); });
        break;
    }
}

void fill_electrostatic(const ParameterSet& p, const DerivedQuantities& q, double S,
                        std::span<const double> d, std::span<double> out, double divisor)
{
    switch (double_layer(p)) {
    case DoubleLayer::superposition:
        fill_superposition(p, q, S, d, out, divisor);
        break;
    case DoubleLayer::bell:
        fill_bell(p, q, S, d, out, divisor);
        break;
    case DoubleLayer::constant_potential:
        fill_linear(p, q, S, d, out, divisor, SurfaceCondition::constant_potential);
        break;
    case DoubleLayer::constant_charge:
        fill_linear(p, q, S, d, out, divisor, SurfaceCondition::constant_charge);
        break;
    case DoubleLayer::nonlinear_potential:
    case DoubleLayer::nonlinear_charge:
    case DoubleLayer::nonlinear_regulated:
        fill_nonlinear(p, q, S, d, out, divisor);
        break;
    }
}

// Fills the work table with the overlap geometry, then the steric column from its volumes.
void fill_steric(const ParameterSet& p, const DerivedQuantities& q, double S,
                 std::span<const double> d, EnergyTable& v_d, std::span<double> out,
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
    if (shape(p) == Shape::sphere_plate) {
        for (std::size_t i = 0; i < d.size(); ++i) {
            column_h1[i] = 0.0;
            column_h2[i] = 0.0;
            volume[i] = sphere_plate_overlap_volume(d[i], adl_thickness, R1);
        }
    } else if (shape(p) == Shape::plate) {
        const std::span<double> thickness = v_d.column(overlap_thickness);
        for (std::size_t i = 0; i < d.size(); ++i) {
            const double t = plate_overlap_thickness(d[i], adl_thickness);
            thickness[i] = t;
            column_h1[i] = 0.0;
            column_h2[i] = 0.0;
            volume[i] = plate_overlap_volume(t, S);
        }
    } else {
        const std::span<double> column_D = v_d.column(centre_distance);
        const bool sphere = shape(p) == Shape::sphere;
        // The lens only where the layers overlap, a stretch of the rows near contact: a chunk
        // of rows none of which overlap is zeros, and within the others every row is zero
        // beyond the cut-off, so that no row depends on its neighbours.
        constexpr std::size_t chunk = 256;
        for (std::size_t begin = 0; begin < d.size(); begin += chunk) {
            const std::size_t end = std::min(begin + chunk, d.size());
            long any = 0;
            for (std::size_t i = begin; i < end; ++i) {
                any |= static_cast<long>(layers_overlap(d[i], adl_thickness));
            }
            if (any == 0) {
                for (std::size_t i = begin; i < end; ++i) {
                    column_D[i] = 0.0;
                    column_h1[i] = 0.0;
                    column_h2[i] = 0.0;
                    volume[i] = 0.0;
                }
                continue;
            }
            // The cap volumes need no costly function: one loop that the compiler can
            // vectorise does the geometry of every row, and the spheres' volumes.
            for (std::size_t i = begin; i < end; ++i) {
                const LensGeometry g =
                    lens_geometry(d[i], radius1, radius2, adl_thickness, R1, R2);
                const bool overlap = layers_overlap(d[i], adl_thickness);
                column_D[i] = overlap ? g.D : 0.0;
                column_h1[i] = overlap ? g.h1 : 0.0;
                column_h2[i] = overlap ? g.h2 : 0.0;
                const double v = sphere_overlap_volume(g, R1, R2);
                volume[i] = sphere && overlap ? v : 0.0;
            }
            // The segment areas of the cylinders need the costly functions, row by row.
            if (!sphere) {
                for (std::size_t i = begin; i < end; ++i) {
                    if (layers_overlap(d[i], adl_thickness)) {
                        const LensGeometry g =
                            lens_geometry(d[i], radius1, radius2, adl_thickness, R1, R2);
                        volume[i] = cylinder_overlap_volume(g, radius1, R1, R2, d[i], length);
                    }
                }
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

void fill_van_der_waals_term(const TermInput& in, std::span<double> out)
{
    fill_attraction(in.p, in.q, in.S, in.d, out, in.divisor);
}

void fill_electrostatic_term(const TermInput& in, std::span<double> out)
{
    fill_electrostatic(in.p, in.q, in.S, in.d, out, in.divisor);
}

void fill_steric_term(const TermInput& in, std::span<double> out)
{
    fill_steric(in.p, in.q, in.S, in.d, *in.v_d, out, in.divisor);
}

void fill_acid_base_term(const TermInput& in, std::span<double> out)
{
    const double energy = as_real(in.p.acid_base_energy);
    const double lambda = as_real(in.p.acid_base_length);
    const double radius1 = as_real(in.p.radius1);
    const double radius2 = as_real(in.p.radius2);
    double strength = 0.0;
    switch (shape(in.p)) {
    case Shape::sphere:
        strength = sphere_acid_base_strength(energy, lambda, radius1, radius2);
        break;
    case Shape::sphere_plate:
        strength = sphere_plate_acid_base_strength(energy, lambda, radius1);
        break;
    case Shape::cylinder:
        strength =
            cylinder_acid_base_strength(energy, lambda, radius1, radius2, as_real(in.p.length));
        break;
    case Shape::plate:
        strength = plate_acid_base_strength(energy, in.S);
        break;
    }
    // The unit rule's division is folded into the strength, as for the attraction.
    strength /= in.divisor;
    columns::fill_acid_base_decays(in.d, lambda, strength, out);
}

void columns::fill_acid_base_decays(std::span<const double> d, double lambda, double strength,
                                    std::span<double> out)
{
    for_each_block(d.size(), [&](std::size_t begin, std::size_t n) {
        double x[block], c[block];
        acid_base_exponents(d.data() + begin, n, lambda, x, c);
        exp_in_place({x, n});
        acid_base_decays(x, c, n, strength, out.data() + begin);
    });
}

namespace {

// Whether any of the energies lies beyond max_energy_magnitude; a NaN fails the comparison
// too. The flags are combined with | rather than && so that the loops vectorise.
inline long beyond(double energy)
{
    return static_cast<long>(!(std::fabs(energy) <= max_energy_magnitude));
}

// The terms a table may have, at most.
constexpr std::size_t max_terms = TableLayout::max_columns - 2;
using TermColumns = std::array<std::span<const double>, max_terms>;

// The sum of the first `count` terms over one block of rows, in one pass, and whether any
// term lies beyond. The terms are added in column order, (vdW + electrostatic) + steric and
// so on, the order the total's last bits depend on; `count` is a constant so that the loop
// over the terms unrolls and the loop over the rows vectorises.
template <std::size_t count>
long sum_terms(const TermColumns& terms, std::span<double> sum, std::size_t begin,
               std::size_t end)
{
    long out = 0;
    for (std::size_t i = begin; i < end; ++i) {
        double total = terms[0][i];
        out |= beyond(terms[0][i]);
        [&]<std::size_t... t>(std::index_sequence<t...>) {
            ((total += terms[t + 1][i], out |= beyond(terms[t + 1][i])), ...);
        }(std::make_index_sequence<count - 1>{});
        sum[i] = total;
    }
    return out;
}

// sum_terms for a count known only at run time.
long sum_terms(std::size_t count, const TermColumns& terms, std::span<double> sum,
               std::size_t begin, std::size_t end)
{
    return [&]<std::size_t... n>(std::index_sequence<n...>) {
        long out = 0;
        ((count == n + 1 ? (out = sum_terms<n + 1>(terms, sum, begin, end), true) : false) ||
         ...);
        return out;
    }(std::make_index_sequence<max_terms>{});
}

}  // namespace

bool fill_energy_columns(const ParameterSet& p, const DerivedQuantities& q, EnergyTable& data,
                         EnergyTable* v_d, Turns* turns)
{
    return fill_energy_columns(table_layout(p), p, q, data, v_d, turns);
}

bool fill_energy_columns(const TableLayout& layout, const ParameterSet& p,
                         const DerivedQuantities& q, EnergyTable& data, EnergyTable* v_d,
                         Turns* turns)
{
    // The plate face area is computed once and shared by every term.
    const double S = shape(p) == Shape::plate ? plate_face_area(as_real(p.radius1)) : 0.0;
    const double divisor = table_divisor(p, q, S);
    const bool forces = is_force(unit(p));

    const std::span<const double> d = data.column(separation);
    const TermInput input{p, q, S, d, divisor, v_d};
    // Each term by its own arithmetic, whatever the others: a column is the same to the last
    // bit in every case that has its term.
    TermColumns terms;
    std::size_t count = 0;
    for (int c = 0; c < layout.count(); ++c) {
        if (const EnergyTerm* term = layout.columns()[c].term) {
            (forces ? term->force : term->fill)(input, data.column(c));
            terms[count++] = data.column(c);
        }
    }

    const std::span<double> sum = data.column(layout.total());
    // Block by block, so that the turns of the total are found while its rows are cached.
    constexpr std::size_t block = 4096;
    long out = 0;
    for (std::size_t begin = 0; begin < d.size(); begin += block) {
        const std::size_t end = std::min(begin + block, d.size());
        out |= sum_terms(count, terms, sum, begin, end);
        // Each row needs the next, so a block's last row is looked at with the next block.
        if (turns != nullptr && end >= 2) {
            find_turns(sum, std::max<std::size_t>(begin, 2) - 1, end - 1, *turns);
        }
    }
    return out == 0;
}

std::int64_t rows_of(const ParameterSet& p)
{
    return grid_divisions(as_real(p.min_d), as_real(p.max_d), as_real(p.step)) + 1;
}

}  // namespace veltrane::model
