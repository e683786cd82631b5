#pragma once

// The Derjaguin integrals of two nonlinear flat double layers in 50-digit arithmetic, from the
// plates of exact_nonlinear_plates.h: for spheres
//   I(X) = integral_X^inf e dX',
// for cylinders
//   J(X) = integral_X^inf e(X') / sqrt(X' - X) dX',   K(X) = integral_X^inf p(X') / sqrt(X' - X) dX'.
// With e(X) = integral_X^inf p, each is a single integral of the pressure against a weight,
// and by parts one over the pressure's change along the weak surface's departure lambda, whose
// gap width X(l) the reference gives without solving for it:
//   e = integral (X' - X) dp-,  I = integral (X' - X)^2 / 2 dp-,
//   J = integral (4/3) (X' - X)^(3/2) dp-,  K = integral 2 (X' - X)^(1/2) dp-,
// dp- = -dp as X' runs outward. Beyond the cut X_c the pressure is P_c e^-(X' - X_c), whose
// share is P_c times (1 + d), (d^2 / 2 + d + 1), (4/3) e^d Gamma(5/2, d) and 2 e^d Gamma(3/2, d),
// d = X_c - X.
//
// The weights' roots at X' = X (lambda = Lambda) are taken away by s = w u^2 on the first panel
// in s = ln(Lambda / l); the rest double in width up to `widest`. The plates' energy lets its
// panels grow to 16 and more, which near contact at unequal potentials costs it digits (I to
// 1e-9 at 100 and 50 mV, X = 1e-3); panels of 2 hold 16 nodes to some 1e-17 wherever tried.

#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/special_functions/erf.hpp>

#include "exact_nonlinear_plates.h"

namespace veltrane::model::exact {

struct ExactShapes {
    Exact energy, pressure;
    Exact sphere, cylinder, cylinder_force;  // I, J, K
    // Each the integral of its integrand's size: what it is summed from, which exceeds its
    // value only where the pressure changes sign along the way.
    Exact energy_terms, sphere_terms, cylinder_terms, cylinder_force_terms;
};

template <unsigned Nodes = 16>
ExactShapes exact_nonlinear_shapes(double y1, double y2, double regulation, double X,
                                   double widest = 2)
{
    const ExactPlates pl = exact_plates(y1, y2, regulation);
    if (pl.strong.y0 == 0) {
        return {};
    }
    const Exact target = X;
    const Exact Lambda = exact_departure(pl, X);
    ExactShapes out{};
    exact_width(pl, Lambda, &out.pressure);
    const ExactCut cut = exact_cut(pl, Lambda, X);

    // The weights at one node of the integral over s, times the node's weight in s.
    const auto add = [&](const Exact& s, const Exact& weight) {
        const Exact l = Lambda * exp(-s);
        const Exact dP = pl.weak_sign * exact_slope(pl.weak, pl.weak_sign * l) * l * weight;
        Exact x = exact_width(pl, l) - target;
        if (x < 0) {  // within the root's tolerance of the near end
            x = 0;
        }
        const Exact root = sqrt(x);
        const Exact e = x * dP, I = x * x / 2 * dP, J = 4 * x * root / 3 * dP, K = 2 * root * dP;
        out.energy += e;
        out.sphere += I;
        out.cylinder += J;
        out.cylinder_force += K;
        out.energy_terms += abs(e);
        out.sphere_terms += abs(I);
        out.cylinder_terms += abs(J);
        out.cylinder_force_terms += abs(K);
    };
    using rule = boost::math::quadrature::gauss<Exact, Nodes>;
    static_assert(Nodes % 2 == 0, "no node at a panel's middle");
    const auto& nodes = rule::abscissa();
    const auto& weights = rule::weights();
    // The first panel, s = w u^2 for u in [0, 1].
    const Exact first = Exact(0.25);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (const int side : {-1, 1}) {
            const Exact u = (1 + side * nodes[i]) / 2;
            add(first * u * u, weights[i] * first * u);  // ds = 2 w u du, du = dt / 2
        }
    }
    for (Exact from = first, width = first; from < cut.S;
         from += width, width = std::min(Exact(2 * width), Exact(widest))) {
        const Exact to = from + width < cut.S ? Exact(from + width) : cut.S;
        const Exact half = (to - from) / 2, mid = (to + from) / 2;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            add(mid - half * nodes[i], weights[i] * half);
            add(mid + half * nodes[i], weights[i] * half);
        }
    }

    const Exact d = cut.X - target;
    const Exact root_d = sqrt(d);
    const Exact pi = boost::math::constants::pi<Exact>();
    // e^d Gamma(3/2, d) and e^d Gamma(5/2, d).
    const Exact g32 = root_d + sqrt(pi) / 2 * exp(d) * boost::math::erfc(root_d);
    const Exact g52 = d * root_d + 3 * g32 / 2;
    const Exact tails[] = {cut.P * (1 + d), cut.P * (d * d / 2 + d + 1), 4 * cut.P * g52 / 3,
                           2 * cut.P * g32};
    out.energy += tails[0];
    out.sphere += tails[1];
    out.cylinder += tails[2];
    out.cylinder_force += tails[3];
    out.energy_terms += abs(tails[0]);
    out.sphere_terms += abs(tails[1]);
    out.cylinder_terms += abs(tails[2]);
    out.cylinder_force_terms += abs(tails[3]);
    return out;
}

}  // namespace veltrane::model::exact
