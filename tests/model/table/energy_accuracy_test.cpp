// Accuracy of every energy of the table: each van der Waals and repulsion value within 1e-12
// of the exact value at that row's separation, each total within 1e-12 of the larger of its
// two terms. The exact value is each term's textbook formula, evaluated left to right in
// 50-digit arithmetic from the very doubles the program holds (parameter values, constants and
// the row's separation); sums such as R1 = r1 + adl_thickness and D = r1 + r2 + d are formed in
// 50 digits too. Thin lenses cancel up to about 35 digits in those formulas, which leaves about
// 15 in the reference (the same cases at 100 digits give the same errors).
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compute_energy_table.h"
#include "constants.h"
#include "exact_model.h"

namespace veltrane::model {
namespace {

constexpr double tolerance = 1e-12;

std::string digits17(const Exact& x) { return x.str(17, std::ios_base::scientific); }

// The largest relative error seen, per shape and column, for the summary line of a test.
class WorstErrors {
public:
    void note(int particle_No, const std::string& column, double error)
    {
        static const char* const shapes[] = {"", "sphere", "cylinder", "plate"};
        double& worst = worst_[std::string(shapes[particle_No]) + " " + column];
        worst = std::max(worst, error);
    }

    void print() const
    {
        std::string line = "worst relative errors:";
        for (const auto& [name, error] : worst_) {
            char text[64];
            std::snprintf(text, sizeof text, " %s %.1e;", name.c_str(), error);
            line += text;
        }
        std::printf("%s\n", line.c_str());
    }

private:
    std::map<std::string, double> worst_;
};

::testing::AssertionResult close_to(double computed, const Exact& exact, const Exact& scale,
                                    double& error)
{
    const Exact difference = abs(Exact(computed) - exact);
    if (scale == 0) {
        error = computed == 0 ? 0 : std::numeric_limits<double>::infinity();
        if (computed == 0) {
            return ::testing::AssertionSuccess();
        }
    } else {
        error = static_cast<double>(difference / abs(scale));
        if (error <= tolerance) {
            return ::testing::AssertionSuccess();
        }
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.17g", computed);
    return ::testing::AssertionFailure() << "computed " << text << ", exact " << digits17(exact)
                                         << ", relative error " << error;
}

// Checks every row of the table of `p` in both units against the exact values.
void check_table(const std::string& name, ParameterSet p, WorstErrors& worst)
{
    const char* const repulsion_names[] = {"", "electrostatic", "steric"};
    const std::string repulsion_name = repulsion_names[static_cast<int>(p.repulsion)];
    for (const int unit : {1, 2}) {
        set_unit(p, unit);
        const EnergyTable data = compute_energy_table(p);
        const ExactModel exact(p);
        for (std::size_t i = 0; i < data.rows(); ++i) {
            const double d = data.at(i, separation);
            const Exact attraction = exact.attraction(d);
            const Exact repulsive = exact.repulsion(d);
            const auto where = [&] {
                char text[96];
                std::snprintf(text, sizeof text, ", %s, row %zu, d = %.17g",
                              unit == 1 ? "erg" : "kT", i, d);
                return name + text;
            };
            double error = 0;
            EXPECT_TRUE(close_to(data.at(i, van_der_waals), attraction, attraction, error))
                << "van der Waals, " << where();
            worst.note(static_cast<int>(p.shape), "vdW", error);
            EXPECT_TRUE(close_to(data.at(i, first_repulsion), repulsive, repulsive, error))
                << repulsion_name << ", " << where();
            worst.note(static_cast<int>(p.shape), repulsion_name, error);
            EXPECT_TRUE(close_to(data.at(i, total), attraction + repulsive,
                                 std::max(abs(attraction), abs(repulsive)), error))
                << "total, " << where();
            worst.note(static_cast<int>(p.shape), "total", error);
        }
    }
}

struct Case {
    const char* name;
    std::function<void(ParameterSet&)> setup;
};

void sizes(ParameterSet& p, Shape shape, Repulsion repulsion, double radius1,
           double radius2, double length)
{
    set_shape(p, shape);
    set_repulsion(p, repulsion);
    store(p, fields::radius1, radius1);
    store(p, fields::radius2, radius2);
    store(p, fields::length, length);
}

void grid(ParameterSet& p, double min_d, double max_d, double step)
{
    store(p, fields::min_d, min_d);
    store(p, fields::max_d, max_d);
    store(p, fields::step, step);
}

// Ten rows from 1e-11 to 1e-12 of the cut-off 2 adl_thickness below it.
void at_the_cut_off(ParameterSet& p, double adl_thickness)
{
    store(p, fields::adl_thickness, adl_thickness);
    const double cut_off = 2 * adl_thickness;
    grid(p, cut_off * (1 - 1e-11), cut_off * (1 - 1e-12), cut_off * 1e-12);
}

TEST(EnergyAccuracy, worst_cases_match_the_exact_values)
{
    using enum Shape;
    using enum Repulsion;
    const Case cases[] = {
        {"spheres 1000 and 10, steric, 4.99 to 5", [](ParameterSet& p) {
             sizes(p, sphere, steric, 1000, 10, 100);
             grid(p, 4.99, 5, 0.0001);
         }},
        {"cylinders 1000 and 1000, steric, 4.99 to 5", [](ParameterSet& p) {
             sizes(p, cylinder, steric, 1000, 1000, 100);
             grid(p, 4.99, 5, 0.0001);
         }},
        {"default grid, steric spheres",
         [](ParameterSet& p) { sizes(p, sphere, steric, 10, 10, 100); }},
        {"default grid, steric cylinders",
         [](ParameterSet& p) { sizes(p, cylinder, steric, 10, 10, 100); }},
        {"default grid, steric plates",
         [](ParameterSet& p) { sizes(p, plate, steric, 10, 10, 100); }},
        {"spheres 5000 and 0.5, thin layer at the cut-off", [](ParameterSet& p) {
             sizes(p, sphere, steric, 5000, 0.5, 100);
             at_the_cut_off(p, 0.3);
         }},
        {"spheres 0.5 and 5000, thick layer at the cut-off", [](ParameterSet& p) {
             sizes(p, sphere, steric, 0.5, 5000, 100);
             at_the_cut_off(p, 30);
         }},
        {"spheres 5000 and 5000, thick layer at the cut-off", [](ParameterSet& p) {
             sizes(p, sphere, steric, 5000, 5000, 100);
             at_the_cut_off(p, 30);
         }},
        {"sphere 0.5 deep in the thick layer of 5000", [](ParameterSet& p) {
             sizes(p, sphere, steric, 0.5, 5000, 100);
             store(p, fields::adl_thickness, 30.0);
             grid(p, 0.001, 60, 5);
         }},
        {"cylinders 5000 and 0.5, length 5000, thin layer at the cut-off", [](ParameterSet& p) {
             sizes(p, cylinder, steric, 5000, 0.5, 5000);
             at_the_cut_off(p, 0.3);
         }},
        {"cylinders 0.5 and 5000, length 0.001, thick layer at the cut-off",
         [](ParameterSet& p) {
             sizes(p, cylinder, steric, 0.5, 5000, 0.001);
             at_the_cut_off(p, 30);
         }},
        {"cylinder 0.5 deep in the thick layer of 5000", [](ParameterSet& p) {
             sizes(p, cylinder, steric, 0.5, 5000, 100);
             store(p, fields::adl_thickness, 30.0);
             grid(p, 0.001, 60, 5);
         }},
        {"plates at the cut-off", [](ParameterSet& p) {
             sizes(p, plate, steric, 5000, 5000, 0.001);
             at_the_cut_off(p, 0.3);
         }},
        {"thin plates far apart, electrostatic", [](ParameterSet& p) {
             sizes(p, plate, electrostatic, 10, 10, 0.001);
             grid(p, 90, 100, 1);
         }},
        {"thin plates far apart, steric", [](ParameterSet& p) {
             sizes(p, plate, steric, 0.5, 0.5, 0.001);
             grid(p, 90, 100, 1);
         }},
        {"thick plates close", [](ParameterSet& p) {
             sizes(p, plate, electrostatic, 5000, 5000, 5000);
             grid(p, 0.001, 100, 10);
         }},
        {"spheres, potential 1 mV", [](ParameterSet& p) {
             sizes(p, sphere, electrostatic, 10, 10, 100);
             store(p, fields::zeta, Whole{1});
         }},
        {"cylinders, potential -1 mV", [](ParameterSet& p) {
             sizes(p, cylinder, electrostatic, 0.5, 5000, 0.001);
             store(p, fields::zeta, Whole{-1});
         }},
        {"plates, potential 900 mV", [](ParameterSet& p) {
             sizes(p, plate, electrostatic, 5000, 5000, 1);
             store(p, fields::zeta, Whole{900});
         }},
        {"spheres, potential -900 mV", [](ParameterSet& p) {
             sizes(p, sphere, electrostatic, 5000, 0.5, 100);
             store(p, fields::zeta, Whole{-900});
         }},
        {"mixing factor near its change of sign", [](ParameterSet& p) {
             sizes(p, sphere, steric, 10, 10, 100);
             store(p, fields::interaction, 0.6246);
         }},
        {"dilute layer", [](ParameterSet& p) {
             sizes(p, cylinder, steric, 10, 10, 100);
             store(p, fields::adl_conc, 0.01);
         }},
        {"layer of 49.9 %, mixing factor near its change of sign", [](ParameterSet& p) {
             sizes(p, sphere, steric, 10, 10, 100);
             store(p, fields::adl_conc, 49.9);
             store(p, fields::interaction, 1.3757);
         }},
    };
    WorstErrors worst;
    for (const Case& c : cases) {
        ParameterSet p;
        c.setup(p);
        check_table(c.name, p, worst);
    }
    worst.print();
}

// Values computed independently at 60 digits for two thin lenses, in kT, to the digits given.
TEST(EnergyAccuracy, exact_values_agree_with_an_independent_computation)
{
    const struct {
        Shape shape;
        double radius1, radius2, d;
        const char* kT;
    } cases[] = {
        {Shape::sphere, 1000, 10, 4.9999, "3.278e-08"},
        {Shape::sphere, 1000, 10, 4.9998, "1.311e-07"},
        {Shape::cylinder, 1000, 1000, 4.9999, "3.5675e-04"},
    };
    for (const auto& c : cases) {
        ParameterSet p;
        sizes(p, c.shape, Repulsion::steric, c.radius1, c.radius2, 100);
        set_unit(p, Unit::kT);
        const std::string digits = c.kT;
        const int figures = static_cast<int>(digits.find('e')) - 2;
        EXPECT_EQ(ExactModel(p).repulsion(c.d).str(figures, std::ios_base::scientific), digits);
    }
}

// Log-uniform over [low, high].
double log_uniform(std::mt19937_64& random, double low, double high)
{
    return std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
}

TEST(EnergyAccuracy, random_cases_match_the_exact_values)
{
    std::mt19937_64 random(20240611);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto either = [&] { return std::bernoulli_distribution()(random); };
    WorstErrors worst;
    for (int n = 0; n < 200; ++n) {
        for (const Shape shape : {Shape::sphere, Shape::cylinder, Shape::plate}) {
            for (const Repulsion repulsion : {Repulsion::electrostatic, Repulsion::steric}) {
                ParameterSet p;
                const double radius1 = log_uniform(random, 0.5, 5000);
                const double radius2 =
                    shape == Shape::plate ? radius1 : log_uniform(random, 0.5, 5000);
                sizes(p, shape, repulsion, radius1, radius2, log_uniform(random, 0.001, 5000));
                store(p, fields::Hamaker, log_uniform(random, 0.1, 100));
                store(p, fields::temperature_c, uniform(0, 100));
                store(p, fields::ion_conc, log_uniform(random, 1e-4, 0.1));
                store(p, fields::cation_valence, Whole{n % 2 + 1});
                store(p, fields::anion_valence, Whole{n % 3 == 0 ? 2 : 1});
                store(p, fields::dielectric, Whole{static_cast<Whole>(uniform(2, 90))});
                const auto zeta = static_cast<Whole>(uniform(1, 901));
                store(p, fields::zeta, either() ? zeta : -zeta);
                store(p, fields::solvent_MW, log_uniform(random, 18, 1000));
                store(p, fields::dispersant_MW, log_uniform(random, 100, 1e6));
                const double adl_thickness = log_uniform(random, 0.3, 30);
                store(p, fields::adl_thickness, adl_thickness);
                store(p, fields::adl_conc, uniform(0.01, 49.9));
                store(p, fields::interaction, uniform(-1, 1.5));
                // Two rows: one inside the layers, half the time within 1e-12 to 1e-2 of the
                // cut-off, and one farther out, up to 100 nm.
                const double inside =
                    either() ? 2 * adl_thickness * (1 - log_uniform(random, 1e-12, 1e-2))
                             : log_uniform(random, 0.001, 2 * adl_thickness);
                const double farther = inside + (100 - inside) * uniform(0.001, 1);
                grid(p, inside, farther, farther - inside);
                check_table("random case " + std::to_string(n), p, worst);
            }
        }
    }
    worst.print();
}

// Salts of unequal valences (the far-field potentials in 50 digits from Ohshima's closed form
// or the integration of the Poisson-Boltzmann first integral), two surface potentials, and
// the CODATA constants, on every shape.
TEST(EnergyAccuracy, salts_and_constant_sets_match_the_exact_values)
{
    std::mt19937_64 random(20261216);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto either = [&] { return std::bernoulli_distribution()(random); };
    const auto potential = [&] {
        const auto zeta = static_cast<Whole>(uniform(1, 901));
        return either() ? zeta : -zeta;
    };
    WorstErrors worst;
    for (int n = 0; n < 40; ++n) {
        for (const Shape shape : {Shape::sphere, Shape::cylinder, Shape::plate}) {
            ParameterSet p;
            const Repulsion repulsion =
                n % 5 == 4 ? Repulsion::steric : Repulsion::electrostatic;
            const double radius1 = log_uniform(random, 0.5, 5000);
            const double radius2 =
                shape == Shape::plate ? radius1 : log_uniform(random, 0.5, 5000);
            sizes(p, shape, repulsion, radius1, radius2, log_uniform(random, 0.001, 5000));
            p.constant_set = either() ? ConstantSet::codata2018 : ConstantSet::classic;
            p.electrolyte = n % 4 == 3 ? Electrolyte::ions : Electrolyte::salt;
            store(p, fields::Hamaker, log_uniform(random, 0.1, 100));
            store(p, fields::temperature_c, uniform(0, 100));
            store(p, fields::ion_conc, log_uniform(random, 1e-4, 0.1));
            const Whole cation = n % 3 + 1, anion = (n / 3) % 3 + 1;
            store(p, fields::cation_valence, cation);
            store(p, fields::anion_valence, anion);
            store(p, fields::dielectric, Whole{static_cast<Whole>(uniform(2, 90))});
            store(p, fields::zeta, potential());
            // The model of ions takes a second potential its own way; the exact one has it
            // only for salts.
            if (p.electrolyte == Electrolyte::salt && cation != anion && either()) {
                store(p, fields::zeta2, potential());
            }
            const double first = log_uniform(random, 0.001, 20);
            const double farther = first + (100 - first) * uniform(0.001, 1);
            grid(p, first, farther, farther - first);
            check_table("salt or constants case " + std::to_string(n), p, worst);
        }
    }
    worst.print();
}

}  // namespace
}  // namespace veltrane::model
