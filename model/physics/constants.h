#pragma once

namespace veltrane::model {

// The four physical constants the formulas take, as a set chosen per pass.
struct PhysicalConstants {
    double k;            // Boltzmann constant, J/K
    double N0;           // Avogadro constant, 1/mol
    double dielectric0;  // permittivity of vacuum, F/m
    double e;            // elementary charge, C
};

}  // namespace veltrane::model

namespace veltrane::model::constants {

// The classic set, used exactly as written: the tables and plots users compare against were
// computed with these rounded values, so no further digits are added. The window starts with
// it.
inline constexpr double k = 1.381e-23;           // Boltzmann constant, J/K
inline constexpr double N0 = 6.02e+23;           // Avogadro constant, 1/mol (not 6.022e23)
inline constexpr double dielectric0 = 8.854e-12; // permittivity of vacuum, F/m
inline constexpr double e = 1.6e-19;             // elementary charge, C (not 1.602e-19)
inline constexpr PhysicalConstants classic{k, N0, dielectric0, e};

// CODATA 2018: k, N0 and e exact by the 2019 definition of the SI units, the permittivity of
// vacuum as measured (its last two digits uncertain).
inline constexpr PhysicalConstants codata2018{1.380649e-23, 6.02214076e23, 8.8541878128e-12,
                                              1.602176634e-19};

inline constexpr double pi = 3.141592653589793;  // the double nearest to pi

// Unit factors that the formulas carry where they stand.
inline constexpr double erg_per_joule = 10000000.0;  // 1e7
inline constexpr double cm_per_nm = 1e-07;
inline constexpr double cm2_per_nm2 = 1e-14;
inline constexpr double cm3_per_nm3 = 1e-21;
inline constexpr double m_per_nm = 1e-09;

}  // namespace veltrane::model::constants

namespace veltrane::model::constants {

// The Planck constant, J s: exact by the 2019 definition of the SI units, and the same in both
// sets, as the Hamaker constant worked out from the materials is the only formula that takes it.
inline constexpr double planck = 6.62607015e-34;

}  // namespace veltrane::model::constants
