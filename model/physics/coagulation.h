#pragma once

#include "constants.h"

// The rate at which two spheres coagulate in Brownian motion, and the half-life of a
// dispersion of equal spheres in the early, second-order stage of its aggregation.
namespace veltrane::model {

// Smoluchowski's collision kernel of fast (diffusion-limited) coagulation, every collision
// sticking (M. von Smoluchowski, Z. phys. Chem. 92 (1917) 129):
//   beta_fast = (2 kT / 3 eta) (R1 + R2)^2 / (R1 R2),  8 kT / 3 eta for equal spheres,
// kT in erg, eta in mPa s, the radii in any one unit (only their ratio enters); m^3/s.
// This is the kernel of dN/dt = -(1/2) beta N^2, twice the rate constant k of the papers that
// write dN/dt = -k N^2.
inline double fast_collision_kernel(double kT, double viscosity, double r1, double r2)
{
    const double kT_joule = kT / constants::erg_per_joule;
    const double eta = viscosity * 1e-3;  // mPa s -> Pa s
    const double sum = r1 + r2;
    return 2 * kT_joule / (3 * eta) * (sum / r1) * (sum / r2);
}

// The time in which the number of particles of a dispersion of equal spheres halves, from
// dN/dt = -(1/2) (beta_fast / W) N^2 with N = n0 at t = 0: t_1/2 = 2 W / (beta_fast n0); s.
// `stability_ratio` W, `kernel` beta_fast in m^3/s, `particles_per_mL` n0.
inline double coagulation_half_life(double stability_ratio, double kernel,
                                    double particles_per_mL)
{
    const double n0 = particles_per_mL * 1e6;  // per mL -> per m^3
    return 2 * stability_ratio / (kernel * n0);
}

}  // namespace veltrane::model
