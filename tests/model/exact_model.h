#pragma once

// The energies of a pass from their textbook formulas, evaluated left to right in 50-digit
// arithmetic from the very doubles the program holds (parameter values, the chosen set of
// constants); sums such as R1 = r1 + adl_thickness and D = r1 + r2 + d are formed in 50 digits
// too.

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <algorithm>

#include "constants.h"
#include "exact_salt.h"
#include "parameter_set.h"

namespace veltrane::model {

using Exact = boost::multiprecision::cpp_bin_float_50;

// The formulas in the order written, from the parameter set's doubles.
class ExactModel {
public:
    explicit ExactModel(const ParameterSet& p)
        : particle_No_(static_cast<int>(p.shape)),
          interaction_No_(static_cast<int>(p.repulsion)),
          unit_No_(static_cast<int>(p.unit)),
          radius1_(real_value(p, fields::radius1)),
          radius2_(real_value(p, fields::radius2)),
          length_(real_value(p, fields::length)),
          adl_thickness_(real_value(p, fields::adl_thickness))
    {
        const PhysicalConstants& set = p.constant_set == ConstantSet::codata2018
                                           ? constants::codata2018
                                           : constants::classic;
        const Exact k = set.k, N0 = set.N0, e = set.e;
        const Exact dielectric0 = set.dielectric0;
        N0_ = N0;
        pi_ = constants::pi;
        kT_ = k * (value(p, fields::temperature_c) + Exact(273.15)) * Exact(10000000.0);
        H_ = value(p, fields::Hamaker) * Exact(1e-13);

        const Exact zeta = value(p, fields::zeta), ion_conc = value(p, fields::ion_conc);
        const Exact cation = value(p, fields::cation_valence);
        const Exact anion = value(p, fields::anion_valence);
        const auto gamma = [&](const Exact& valence) {
            const Exact x = valence * e * (zeta / 1000) / (2 * kT_ / Exact(10000000.0));
            return (exp(x) - 1) / (exp(x) + 1);
        };
        // A salt of unequal valences: its ions by electroneutrality, and the far-field
        // potentials Y of the two surfaces in place of 4 gamma / z.
        const bool salt = p.electrolyte == Electrolyte::salt && cation != anion;
        const ExactSalt ions{static_cast<int>(cation), static_cast<int>(anion)};
        const Exact squared_valences =
            salt ? ions.squared_valences() : Exact(cation * cation + anion * anion);
        const Exact kappa =
            sqrt(ion_conc * N0 * 1000 * (e * e) * squared_valences /
                 (value(p, fields::dielectric) * dielectric0 * kT_ / Exact(10000000.0))) *
            Exact(1e-09);
        kappa_ = kappa;
        const auto Y = [&](const Exact& zeta_mV) {
            return exact_far_field(e * (zeta_mV / 1000) / (kT_ / Exact(10000000.0)), ions);
        };
        const Exact prefactor =
            salt ? 2 * squared_valences * (ion_conc / 1000) * N0 * kT_ * Y(zeta) *
                       Y(Exact(as_real(second_zeta(p))))
                 : 64 * gamma(cation) * gamma(anion) * (ion_conc / 1000) * N0 * kT_;
        const Exact kappa_cm = kappa * Exact(10000000.0);
        S_ = pi_ * (radius1_ * radius1_);
        switch (particle_No_) {
        case 1:
            factor1_ = prefactor / (kappa_cm * kappa_cm);
            factor2_ = 2 * pi_ * radius1_ * radius2_ / (Exact(10000000.0) * (radius1_ + radius2_));
            break;
        case 2:
            factor1_ = prefactor / pow(kappa_cm, Exact(1.5));
            factor2_ =
                sqrt(2 * pi_ * radius1_ * radius2_ / (Exact(10000000.0) * (radius1_ + radius2_)));
            break;
        default:
            factor1_ = prefactor / kappa_cm;
            break;
        }

        const Exact solvent_MW = value(p, fields::solvent_MW);
        const Exact dispersant_MW = value(p, fields::dispersant_MW);
        const Exact adl_conc = value(p, fields::adl_conc);
        const Exact chi = value(p, fields::interaction);
        const Exact n = dispersant_MW / solvent_MW;
        const Exact phi1 = (100 - adl_conc) / 100;
        const Exact phi2 = adl_conc / 100;
        const Exact m1 = phi1 / solvent_MW;
        const Exact m2 = phi2 / dispersant_MW;
        M_ = (m1 - n * m2) * log(phi1 - phi2) - 2 * m1 * log(phi1) + 2 * m2 * log(Exact(2)) -
             2 * chi * (phi2 * phi2) * (m1 + n * m2);
        R1_ = radius1_ + adl_thickness_;
        R2_ = radius2_ + adl_thickness_;
    }

    Exact attraction(const Exact& separation) const { return in_unit(attraction_erg(separation)); }
    Exact total(const Exact& separation) const
    {
        return attraction(separation) + repulsion(separation);
    }
    Exact kT() const { return kT_; }
    // The Hamaker constant in erg, and the steric energy per cm^3 of overlap, N0 kT M.
    Exact hamaker() const { return H_; }
    Exact steric_density() const { return N0_ * kT_ * M_; }
    Exact repulsion(const Exact& separation) const
    {
        return in_unit(interaction_No_ == 1 ? electrostatic_erg(separation)
                                            : steric_erg(separation));
    }

private:
    static Exact value(const ParameterSet& p, const FieldSpec& field)
    {
        return real_value(p, field);
    }

    Exact in_unit(const Exact& erg) const { return unit_No_ == 2 ? erg / kT_ : erg; }

    Exact attraction_erg(const Exact& separation) const
    {
        const Exact d = separation;
        switch (particle_No_) {
        case 1:
            return -1 * H_ * radius1_ * radius2_ / (6 * d * (radius1_ + radius2_));
        case 2:
            return -1 * length_ * (H_ / (24 * pow(d, Exact(1.5)))) *
                   sqrt(2 * radius1_ * radius2_ / (radius1_ + radius2_));
        default:
            return -1 * S_ * (H_ / (12 * pi_)) *
                   (1 / (d * d) + 1 / ((d + 2 * length_) * (d + 2 * length_)) -
                    2 / ((d + length_) * (d + length_)));
        }
    }

    Exact electrostatic_erg(const Exact& separation) const
    {
        const Exact decay = exp(-separation * kappa_);
        switch (particle_No_) {
        case 1:
            return factor1_ * factor2_ * decay;
        case 2:
            return length_ * Exact(1e-07) * factor1_ * factor2_ * decay;
        default:
            return S_ * Exact(1e-14) * factor1_ * decay;
        }
    }

    Exact steric_erg(const Exact& separation) const
    {
        return overlap_volume(separation) * N0_ * kT_ * M_;
    }

    Exact overlap_volume(const Exact& separation) const
    {
        const Exact d = separation;
        if (particle_No_ == 3) {
            const Exact t = 2 * adl_thickness_ - d;
            return t <= 0 ? Exact(0) : Exact(1e-21) * S_ * t;
        }
        // Beyond the cut-off nothing overlaps; at it the lens is empty, which the formula
        // gives only up to its own rounding.
        if (separation >= 2 * adl_thickness_) {
            return 0;
        }
        const Exact D = radius1_ + radius2_ + d;
        const Exact h1 = D / 2 + R1_ * R1_ / (2 * D) - R2_ * R2_ / (2 * D);
        const Exact h2 = D - h1;
        if (particle_No_ == 1) {
            return Exact(1e-21) * (pi_ / 3) *
                   (2 * pow(R1_, 3) - 3 * h1 * (R1_ * R1_) + pow(h1, 3) + 2 * pow(R2_, 3) -
                    3 * h2 * (R2_ * R2_) + pow(h2, 3));
        }
        const Exact c1 = std::clamp(Exact(h1 / R1_), Exact(-1), Exact(1));
        const Exact c2 = std::clamp(Exact(h2 / R2_), Exact(-1), Exact(1));
        return Exact(1e-21) * length_ *
               (R1_ * R1_ * acos(c1) - h1 * sqrt(abs(R1_ * R1_ - h1 * h1)) + R2_ * R2_ * acos(c2) -
                h2 * sqrt(abs(R2_ * R2_ - h2 * h2)));
    }

    int particle_No_, interaction_No_, unit_No_;
    Exact radius1_, radius2_, length_, adl_thickness_;
    Exact pi_, N0_, kT_, H_, kappa_, factor1_, factor2_, S_, M_, R1_, R2_;
};

}  // namespace veltrane::model
