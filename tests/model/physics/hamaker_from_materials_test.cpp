// The Hamaker constant worked out from the materials, against the formula in 50 digits and
// against published values; water's dielectric constant against Malmberg and Maryott's table.
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "constants.h"
#include "hamaker_from_materials.h"
#include "material_table.h"

namespace veltrane::model {
namespace {

using Exact = boost::multiprecision::cpp_bin_float_50;

const Material& named(std::string_view name)
{
    return *material_of_code(material_code(name));
}

// The formula evaluated in 50 digits from the very doubles of the table, the sum of the two
// parts' sizes before they cancel given beside it as the scale of the rounding.
struct ExactHamaker {
    Exact value;
    Exact scale;
};

ExactHamaker exact_hamaker(const Material& m1, const Material& m2, const Material& m3, Exact kT)
{
    const Exact e1 = m1.dielectric, e2 = m2.dielectric, e3 = m3.dielectric;
    const Exact n1 = Exact(m1.refractive_index) * m1.refractive_index;
    const Exact n2 = Exact(m2.refractive_index) * m2.refractive_index;
    const Exact n3 = Exact(m3.refractive_index) * m3.refractive_index;
    Exact sum = 0;
    int absorbing = 0;
    for (const Material* m : {&m1, &m2, &m3}) {
        if (m->absorption_frequency > 0) {
            sum += m->absorption_frequency;
            ++absorbing;
        }
    }
    const Exact nu = absorbing > 0 ? sum / absorbing : Exact(0);
    const Exact s1 = sqrt(n1 + n3), s2 = sqrt(n2 + n3);
    const Exact static_part = Exact(3) / 4 * kT * (e1 - e3) / (e1 + e3) * (e2 - e3) / (e2 + e3);
    const Exact front = 3 * Exact(constants::planck) * nu / (8 * sqrt(Exact(2))) /
                        (s1 * s2 * (s1 + s2));
    const Exact dispersion = front * (n1 - n3) * (n2 - n3);
    return {static_part + dispersion,
            abs(static_part) + front * (n1 + n3) * (n2 + n3)};
}

TEST(HamakerFromMaterials, every_triple_of_the_table_keeps_the_formulas_digits)
{
    const double kT = constants::classic.k * 298.15;  // J
    double worst = 0;
    for (const Material& m1 : materials) {
        for (const Material& m2 : materials) {
            for (const Material& m3 : materials) {
                const double computed = hamaker_constant(m1, m2, m3, kT, constants::planck);
                const ExactHamaker exact = exact_hamaker(m1, m2, m3, Exact(kT));
                if (exact.scale == 0) {  // vacuum across vacuum: nothing at all
                    EXPECT_EQ(computed, 0);
                    continue;
                }
                // Squares of near refractive indices cancel: the rounding is relative to the
                // parts' sizes, not to what remains of them.
                const double error =
                    static_cast<double>(abs(Exact(computed) - exact.value) / exact.scale);
                worst = std::max(worst, error);
                EXPECT_LT(error, 1e-14)
                    << m1.name << " / " << m3.name << " / " << m2.name << ": computed "
                    << std::to_string(computed) << ", exact "
                    << exact.value.str(17, std::ios_base::scientific);
            }
        }
    }
    std::printf("worst error relative to the parts' sizes: %.1e\n", worst);
}

TEST(HamakerFromMaterials, symmetric_systems_attract_and_a_medium_between_repels)
{
    const double kT = constants::classic.k * 298.15;
    // Like bodies attract across anything; the pair is symmetric in its two bodies.
    EXPECT_GT(hamaker_constant(named("quartz"), named("quartz"), named("water"), kT,
                               constants::planck),
              0);
    EXPECT_EQ(hamaker_constant(named("mica"), named("alumina"), named("water"), kT,
                               constants::planck),
              hamaker_constant(named("alumina"), named("mica"), named("water"), kT,
                               constants::planck));
    // A medium whose refractive index lies between the bodies' makes A132 negative: a
    // water film on silica against air thickens (Israelachvili, table 13.3).
    EXPECT_LT(hamaker_constant(named("fused_silica"), named("air"), named("water"), kT,
                               constants::planck),
              0);
    // A material against itself across itself has no interaction at all.
    EXPECT_EQ(hamaker_constant(named("mica"), named("mica"), named("mica"), kT,
                               constants::planck),
              0);
}

// Published Hamaker constants, 1e-20 J, each with the tolerance the comparison can hold:
// - Israelachvili, 3rd ed., table 13.2, column of eq. 13.16: the same one-frequency formula
//   from the same epsilon, n and nu_e, printed to two figures. Within half a unit of the last
//   printed figure and 2 % more for the kT and h his figures were worked out with.
// - Bergstrom 1997 (full Lifshitz theory, several oscillators): the one-frequency form keeps
//   within about 10 % of it across vacuum for materials whose infrared part is small (his own
//   comparison of the Tabor-Winterton approximation); 15 % here.
struct Published {
    const char* material;
    const char* medium;
    double A;          // 1e-20 J
    double tolerance;  // relative
    const char* source;
};

constexpr Published published[] = {
    {"water", "air", 3.7, 0.05 / 3.7 + 0.02, "Israelachvili table 13.2"},
    {"fused_silica", "air", 6.3, 0.05 / 6.3 + 0.02, "Israelachvili table 13.2"},
    {"quartz", "air", 8.8, 0.05 / 8.8 + 0.02, "Israelachvili table 13.2"},
    {"polystyrene", "air", 6.5, 0.05 / 6.5 + 0.02, "Israelachvili table 13.2"},
    {"hexadecane", "air", 5.2, 0.05 / 5.2 + 0.02, "Israelachvili table 13.2"},
    {"mica", "air", 10, 0.5 / 10 + 0.02, "Israelachvili table 13.2"},
    {"alumina", "air", 15, 0.5 / 15 + 0.02, "Israelachvili table 13.2"},
    {"fused_silica", "water", 0.63, 0.005 / 0.63 + 0.02, "Israelachvili table 13.3"},
    {"mica", "water", 2.0, 0.05 / 2.0 + 0.02, "Israelachvili table 13.3"},
    {"fused_silica", "air", 6.55, 0.15, "Bergstrom 1997, full Lifshitz"},
    {"quartz", "air", 8.86, 0.15, "Bergstrom 1997, full Lifshitz"},
    {"alumina", "air", 15.2, 0.15, "Bergstrom 1997, full Lifshitz"},
};

TEST(HamakerFromMaterials, like_bodies_meet_the_published_constants)
{
    const double kT = constants::classic.k * 298.15;
    for (const Published& row : published) {
        const Material& body = named(row.material);
        const double A =
            hamaker_constant(body, body, named(row.medium), kT, constants::planck) * 1e20;
        EXPECT_NEAR(A, row.A, row.A * row.tolerance)
            << row.material << " across " << row.medium << " (" << row.source << ")";
    }
}

// Malmberg and Maryott, J. Res. Natl. Bur. Stand. 56 (1956) 1, epsilon against t as they
// print it, to two decimals: the function keeps within 0.01 of it, half a unit of the last
// decimal and as much again for their fit's departure from their measurements.
TEST(WaterDielectric, follows_malmberg_and_maryotts_table)
{
    struct Row {
        double t;
        double epsilon;
    };
    constexpr Row table[] = {{0, 87.74},   {10, 83.83}, {20, 80.10}, {25, 78.30},
                             {30, 76.55},  {40, 73.15}, {50, 69.91}, {60, 66.82},
                             {70, 63.86},  {80, 61.03}, {90, 58.32}, {100, 55.72}};
    for (const Row& row : table) {
        EXPECT_NEAR(water_dielectric(row.t), row.epsilon, 0.01) << row.t << " degrees";
    }
}

TEST(MaterialsOfASet, hamaker_and_dielectric_follow_the_materials_only_where_chosen)
{
    ParameterSet p;
    EXPECT_EQ(hamaker_of(p), p.Hamaker);  // entered: the very Number, its kind kept
    EXPECT_EQ(dielectric_of(p), p.dielectric);
    p.medium = MaterialCode{material_code("water")};
    EXPECT_DOUBLE_EQ(as_real(dielectric_of(p)), water_dielectric(25));
    p.temperature_c = Whole{60};
    EXPECT_DOUBLE_EQ(as_real(dielectric_of(p)), water_dielectric(60));
    store(p, fields::dielectric, Whole{80});  // given: the field's own again
    EXPECT_EQ(dielectric_of(p), Number{Whole{80}});

    p.material1 = MaterialCode{material_code("polystyrene")};
    const double kT = constants::classic.k * (60 + 273.15);
    EXPECT_EQ(as_real(hamaker_of(p)),
              hamaker_constant(named("polystyrene"), named("polystyrene"), named("water"), kT,
                               constants::planck) *
                  1e20);
    p.material2 = MaterialCode{material_code("mica")};
    p.constant_set = ConstantSet::codata2018;
    EXPECT_EQ(as_real(hamaker_of(p)),
              hamaker_constant(named("polystyrene"), named("mica"), named("water"),
                               constants::codata2018.k * (60 + 273.15), constants::planck) *
                  1e20);
}

}  // namespace
}  // namespace veltrane::model
