#pragma once

// A dissolved z+:z- salt: the ions it gives, the ionic strength that screens, and the reduced
// potential far from a charged flat surface, which is what the weak-overlap (superposition)
// double-layer energy takes in place of tanh(z e zeta / 4 kT) when the two valences differ.
namespace veltrane::model {

// The ions of one formula unit, from electroneutrality: nu+ z+ = nu- z-, in lowest terms
// (CaCl2: 1 Ca2+ and 2 Cl-; MgSO4: 1 and 1). Valences are whole numbers of at least 1.
struct SaltIons {
    double cation_valence;  // z+
    double anion_valence;   // z-, as a magnitude
    double cations;         // nu+ = z- / gcd(z+, z-)
    double anions;          // nu- = z+ / gcd(z+, z-)
    // sum_i nu_i z_i^2 = nu+ z+^2 + nu- z-^2; times the salt concentration c it is twice the
    // ionic strength, and kappa^2 = e^2 (c N0 1000) sum_i nu_i z_i^2 / (eps eps0 kT).
    double squared_valences;
};

SaltIons salt_ions(double cation_valence, double anion_valence);

// The reduced potential y0 = e zeta / kT of a surface, zeta in mV and kT in erg.
double reduced_zeta(double zeta, double kT, double e);

// The far-field reduced potential Y of a flat surface of reduced potential y0 in the salt: the
// solution of the Poisson-Boltzmann equation of the flat double layer tends to Y exp(-kappa x)
// far from the surface (Ohshima, Healy and White 1982, J. Colloid Interface Sci. 90, 17).
// Y has the sign of y0 and Y = y0 + O(y0^2); at high potential it tends to a limit that the
// counter-ion's valence decides, 4 / z for a z:z salt. (With valences very unequal, 1000:1
// say, it can be far larger than y0, and beyond the range of doubles: infinite.) Chooses the
// form:
//   z:z             Y = (4 / z) tanh(z y0 / 4) (Gouy-Chapman);
//   2:1 and 1:2     Ohshima's closed forms (far_field_potential_2_1), and 2k:k as 2:1 in k y;
//   any other       the quadrature of the first integral (far_field_potential_by_quadrature).
double far_field_potential(double y0, const SaltIons& salt);

// 2:1 electrolyte (divalent cation), Ohshima, Healy and White (1982):
//   Y = 6 (u0 - 1) / (u0 + 1),  u0 = sqrt((2 exp(y0) + 1) / 3).
// Evaluated as 4 expm1(y0) / (u0 + 1)^2 up to y0 = 1, which is the same since
// u0^2 - 1 = 2 expm1(y0) / 3 and keeps its digits where u0 - 1 cancels, and beyond as
// 6 (1 - w) / (1 + w) with w = 1 / u0 = sqrt(3 exp(-y0) / (2 + exp(-y0))), which cannot
// overflow. From -6 (2 - sqrt 3) = -1.6077 (negative surface, divalent counter-ions) to 6.
// The 1:2 electrolyte is its mirror: Y_1:2(y0) = -Y_2:1(-y0).
double far_field_potential_2_1(double y0);

// Any z+:z- salt, from the first integral of the Poisson-Boltzmann equation of a flat double
// layer in X = kappa x,
//   (dy/dX)^2 = f(y)^2 = 2 sum_i nu_i (exp(-z_i y) - 1) / sum_i nu_i z_i^2
// (z_i signed), which gives X = integral from y to y0 of dy' / f(y') and so
//   Y = y0 exp( integral from 0 to y0 of (1 / f(y) - 1 / y) dy ).
// The integrand is regular at 0 (electroneutrality removes the term of first order in f^2);
// near 0 it is evaluated from the series of exp(-x) - 1 + x - x^2/2, farther out directly.
// Beyond |y| = 100 / z_c, with z_c the counter-ion's valence, 1 / f has fallen below about
// exp(-50) and the rest of the integral is -log(|y0| / |y|) to every digit. Gauss-Legendre
// (Boost.Math), 20 points on panels of width 1 / max z near 0 and growing by half their
// distance from 0 beyond, to the rounding of the sum.
double far_field_potential_by_quadrature(double y0, const SaltIons& salt);

}  // namespace veltrane::model
