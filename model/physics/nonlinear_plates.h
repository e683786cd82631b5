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
