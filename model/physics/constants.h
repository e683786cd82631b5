#pragma once

namespace veltrane::model::constants {

// Physical constants, used exactly as written: the tables and plots users compare against
// were computed with these rounded values, so no further digits are added.
inline constexpr double k = 1.381e-23;           // Boltzmann constant, J/K
inline constexpr double N0 = 6.02e+23;           // Avogadro constant, 1/mol (not 6.022e23)
inline constexpr double dielectric0 = 8.854e-12; // permittivity of vacuum, F/m
inline constexpr double e = 1.6e-19;             // elementary charge, C (not 1.602e-19)

inline constexpr double pi = 3.141592653589793;  // the double nearest to pi

// Unit factors that the formulas carry where they stand.
inline constexpr double erg_per_joule = 10000000.0;  // 1e7
inline constexpr double cm_per_nm = 1e-07;
inline constexpr double cm2_per_nm2 = 1e-14;
inline constexpr double cm3_per_nm3 = 1e-21;
inline constexpr double m_per_nm = 1e-09;

}  // namespace veltrane::model::constants
