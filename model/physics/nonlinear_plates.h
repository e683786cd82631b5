#pragma once

// Two flat double layers in a symmetric z:z electrolyte from the Poisson-Boltzmann equation
// without linearisation, in the scaled units that make it free of the medium:
//   potentials  y = z e psi / kT (those of the isolated surfaces),
//   separation  X = kappa h,
//   energy per unit area  E = eps eps0 kappa (kT / z e)^2 e(X) = (2 n kT / kappa) e(X),
//   pressure (disjoining) P = eps eps0 kappa^2 (kT / z e)^2 p(X) = 2 n kT p(X), p = -de/dX,
// with n the number density of each ion. Both are positive where the surfaces repel.
//
// The surfaces regulate their charge as Carnie and Chan (1993, J. Colloid Interface Sci.
// 161:260) linearise it about the isolated surface: the regulation parameter runs from 0
// (each surface keeps its potential) to 1 (each keeps the charge it has in isolation, by
// Grahame's equation).
//
// The boundary-value problem. In the gap y'' = sinh y; at each surface, with n its normal into
// the gap's liquid, the scaled charge f = -dy/dn is
//   f = s0 - c (y - y0),  s0 = 2 sinh(y0 / 2) (Grahame),  c = Cd (1 - r) / r,
// Cd = cosh(y0 / 2) the isolated diffuse layer's capacitance (in eps eps0 kappa) and r the
// regulation parameter (c = 0 at constant charge, c -> infinity at constant potential). The
// first integral (dy/dX)^2 = 2 cosh y + C = 2 (cosh y - 1) - 2p gives the pressure
// p = cosh y_m - 1 where the field vanishes at y_m in the gap (Langmuir's osmotic pressure at
// the midplane), and the gap's width X = integral dy / sqrt(2 (cosh y - 1) - 2p) from one
// surface's potential to the other's (through the turning point where there is one).
//
// The energy is the free energy of the boundary condition (Verwey and Overbeek 1948; Chan,
// Pashley and White 1980, J. Colloid Interface Sci. 77:283; for regulating surfaces McCormack,
// Carnie and Chan 1995, J. Colloid Interface Sci. 169:177) less the isolated surfaces',
//   e = sum over surfaces of [4 (cosh(y0/2) - 1) + s0 (u - y0) - (c/2)(u - y0)^2]
//       - integral over the gap of ((dy/dX)^2 + p) dX,
// u the surface's potential in the gap; it is stationary in u, so that p = -de/dX holds as an
// identity. Far out e -> 32 tanh(y1/4) tanh(y2/4) e^-X for every regulation (weak overlap); at
// low potential it is Hogg-Healy-Fuerstenau (r = 0) and Wiese-Healy (r = 1) of
// linear_double_layer.h, to relative order y^2. At constant charge the counter-ions fill the
// closing gap: p X -> s1 + s2 and e grows as -(s1 + s2) ln X, finite at every X > 0.
//
// Evaluation. The solutions are followed along the line of the surface of smaller |y0|
// (whose field, or potential, may change sign as the gap closes) by lambda, its departure
// from isolation: u = y0 + lambda r, f = s0 - lambda Cd (1 - r); then
//   2p = (2 sinh(u/2) - f)(2 sinh(u/2) + f),
// each factor written so that it keeps its digits (of order e^-X far out). The other surface
// follows from p on the branch of its own line through its isolated state (in closed form at
// r = 0 and 1, by Newton's method between). Each surface's distance along the trajectory from
// the turning point (p > 0, sinh(y/2) = k cosh t, k^2 = p/2) or from y = 0 (p < 0,
// sinh(y/2) = q sinh t, q^2 = -p/2) is an incomplete elliptic integral of the first kind, in
// Carlson's form
//   T = (|f| / 2k) R_F(1 + k^2, cosh^2(u/2), (1 + k^2) sinh^2(u/2) / k^2)      (p > 0)
//   T = (sinh(|u|/2) / q) R_F(1, cosh^2(u/2), f^2 / 4q^2)                      (p < 0)
// and X = +-T1 +- T2 by where the reference point lies; lambda solves X(lambda) = X by
// TOMS 748 in ln lambda, and the energy is carried from the gap that root gives to X by
// p = -de/dX (near contact, where X(lambda) is steep as lambda nears its limit, the root's
// last bit of lambda may still leave a miss). Equal and equal-and-opposite potentials take the
// strong surface's state from the weak one's by symmetry (the pressure alone does not fix it
// where the field, or the potential, nears 0 as the gap closes). The energy is the sum of the
// two surfaces' shares, each in whichever of two groupings has the smaller terms: with the
// reference point in front of the surface
//   share = 4 (cosh(y_m/2) - 1) - 2k^2 I + rest,   I = integral_0^t_u e^-2t / cosh(y/2) dt,
// (-2q^2 I + rest for p < 0), behind it the same with +2k^2 I and 8 (cosh(u/2) - cosh(y_m/2))
// added, and rest = -s0 (2 sinh(d/2) - d) - 8 Cd sinh^2(d/4) - (c/2) d^2, d = u - y0 (which
// keeps its digits far out); or the boundary terms B = 4 (cosh(y0/2) - 1) + s0 d - (c/2) d^2
// with the path's rise R = 4 (cosh(u/2) - cosh(y_m/2)) as B -+ R -+ 2k^2 I (which keeps them
// near contact, where cosh(u/2) grows as 1/X at constant charge, and for a surface of y0 = 0
// at r = 1/2, whose share is of order d^4); I by Gauss-Legendre on unit panels.
//
// As the gap closes (X -> 0): equal potentials, equal and opposite charges and regulated
// surfaces (0 < r < 1, which settle on a common potential) tend to a finite energy and
// pressure; constant charge grows as e ~ -(s1 + s2) ln X, p X -> s1 + s2 (the counter-ions an
// ideal gas in the gap); unequal constant potentials as a capacitor, e ~ -(y1 - y2)^2 / 2X,
// p ~ -(y1 - y2)^2 / 2X^2. The same evaluation holds there: no separate limiting form is used.
//
// Accuracy, against a 50-digit solution by another route (the length by quadrature, the
// energy as the pressure's integral), from 0.1 mV to 300 mV (y from 0.0039 to 35), X from
// 1e-30 to 100, every regulation, equal, unequal, opposite and zero potentials: the pressure
// to 1e-13 relative, the energy to 1e-12 relative to |e| (to 1e-13 for a zero-potential
// surface at r = 1/2, whose energy is of higher order than its terms). `magnitude` is the sum
// of the sizes of the terms the energy is summed from; it exceeds |e| much only where e
// changes sign with unequal potentials. Below X = 1e-30 each form has reached its limit above
// to the digits; the values stay finite down to the smallest double except where the pressure
// itself leaves the range of double (unequal constant potentials below X ~ 1e-154, constant
// charge at subnormal X), which gives NaN. Beyond X = 600 (where p leaves the range of
// double) the far field, exact there. X <= 0, a regulation outside [0, 1] or a potential that
// is not finite give NaN.
namespace veltrane::model {

struct NonlinearPlates {
    double y1;          // scaled potential of isolated surface 1
    double y2;          // scaled potential of isolated surface 2
    double regulation;  // 0 constant potential ... 1 constant charge
};

struct PlateEnergy {
    double energy;    // e(X)
    double pressure;  // p(X) = -de/dX
};

// The energy and the pressure at X = kappa h > 0.
PlateEnergy nonlinear_plates_at(const NonlinearPlates& plates, double X);

// The same solution with what it is made of: each surface's share of the energy (the two add
// up to it, each relative to its isolated surface) and the surfaces' potentials in the gap.
struct PlateSolution {
    double energy;      // e(X) = surface1 + surface2
    double pressure;    // p(X)
    double surface1;    // share of surface 1
    double surface2;    // share of surface 2
    double potential1;  // scaled potential of surface 1 at X
    double potential2;  // scaled potential of surface 2 at X
    double magnitude;   // the sum of the sizes of the terms the energy is summed from
};

PlateSolution nonlinear_plates_solution(const NonlinearPlates& plates, double X);

}  // namespace veltrane::model
