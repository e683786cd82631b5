// The line of what the curves say: its phrases, figures and units.

#include "characteristics_text.h"

#include <gtest/gtest.h>

namespace veltrane::model {
namespace {

// The erg cases give their energies against this value, and the figure in kT is the energy divided
// by it: 1e-12 / 4.1174515e-14 is 24.3.
constexpr double kT = 4.1174515e-14;  // erg at 25 degrees

TEST(SummaryLine, names_each_characteristic_in_the_pass_unit)
{
    struct Case {
        const char* name;
        Characteristics characteristics;
        const char* line;
    };
    // The braces fill the members in order: unit, kT, barrier, secondary minimum, whether the
    // attraction holds at every separation, Debye length, overlap distance, W and its logarithm.
    // An Extremum is the energy, then the separation. Empty members mostly leave their phrase out,
    // but a missing secondary minimum is stated when there is a barrier. The logarithm is shown
    // only where W is empty, rounded to a whole number: 1069.43 gives 1069.
    const Case cases[] = {
        {"electrostatic spheres in kT",
         {Unit::kT, kT, Extremum{7.5456, 1.4712}, Extremum{-0.50512, 16.264}, false, 3.0761, {}, 100.4,
          2.0017},
         "Barrier 7.55 kT at 1.47 nm  \u00B7  Secondary minimum -0.505 kT at 16.3 nm  \u00B7  "
         "Debye length 3.08 nm  \u00B7  W = 100"},
        {"the same in erg: kT beside erg",
         {Unit::erg, kT, Extremum{7.5456 * kT, 1.4712}, {}, false, 3.0761, {}, 8.718e4, 4.94},
         "Barrier 3.11e-13 erg (7.55 kT) at 1.47 nm  \u00B7  No secondary minimum  \u00B7  "
         "Debye length 3.08 nm  \u00B7  W = 8.72e+04"},
        {"steric cylinders without a barrier",
         {Unit::kT, kT, {}, {}, true, {}, 5.0, {}, {}},
         "No barrier: attraction at every separation  \u00B7  Layers overlap below 5.00 nm"},
        {"a barrier too high for W itself",
         {Unit::kT, kT, Extremum{2466.2, 1.25}, {}, false, 9.7274, {}, {}, 1069.43},
         "Barrier 2.47e+03 kT at 1.25 nm  \u00B7  No secondary minimum  \u00B7  Debye length "
         "9.73 nm  \u00B7  log\u2081\u2080 W = 1069"},
        {"no barrier, not rising throughout", {Unit::kT, kT, {}, {}, false, 3.0761, {}, {}, {}},
         "No barrier  \u00B7  Debye length 3.08 nm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(summary_line(c.characteristics), c.line) << c.name;
    }
}

// W with the drag says so; W without it reads as it always has.
TEST(SummaryLine, names_honigs_w)
{
    // The list ends at the logarithm of W, so the drag is set separately below.
    Characteristics c{Unit::kT, kT, Extremum{7.5456, 1.4712}, {}, false, 3.0761, {}, 545.16,
                      2.7365};
    c.hydrodynamics = HydrodynamicDrag::honig;
    EXPECT_EQ(summary_line(c), "Barrier 7.55 kT at 1.47 nm  \u00B7  No secondary minimum  \u00B7  "
                               "Debye length 3.08 nm  \u00B7  W (Honig) = 545");
    // While W is there its logarithm stays unshown; with W cleared, the logarithm takes its place
    // as the last part, which is why back() finds it.
    c.stability_ratio.reset();
    c.log10_stability_ratio = 1069.43;
    EXPECT_EQ(summary_parts(c).back(), "log\u2081\u2080 W (Honig) = 1069");
}

TEST(SummaryLine, three_figures_with_their_trailing_zeros)
{
    struct Case {
        const char* name;
        Characteristics characteristics;
        const char* line;
    };
    // Rounding comes before the choice of form: 9.9996 becomes 10.0 and not 10.00, and 99.96
    // becomes 100. Values whose three figures stop short of the units go to an exponent, so 4273
    // reads 4.27e+03 while 100 stays plain. The table is not const because two rows are completed
    // after it.
    Case cases[] = {
        {"zeros kept in both forms", {Unit::erg, kT, Extremum{1e-12, 11}, Extremum{-kT, 20}, false, 2.5,
                                      {}, 100, 2}, "Barrier 1.00e-12 erg (24.3 kT) at 11.0 nm  "
         "\u00B7  Secondary minimum -4.12e-14 erg (-1.00 kT) at 20.0 nm  \u00B7  Debye length "
         "2.50 nm  \u00B7  W = 100"},
        {"rounding up to the next power of ten", {Unit::kT, kT, Extremum{9.9996, 0.099996}, {}, false,
                                                 99.96, {}, 9.9996e4, 4.99998},
         "Barrier 10.0 kT at 0.100 nm  \u00B7  No secondary minimum  \u00B7  Debye length 100 nm"
         "  \u00B7  W = 1.00e+05"},
        {"a total that still rises at the end of the range", {Unit::kT, kT, {}, {}, false, 97.3, {}, {},
                                                              {}},
         "The total still rises at 19.0 nm: the barrier may lie beyond the range  \u00B7  Debye "
         "length 97.3 nm"},
        {"a total that still falls at its start", {Unit::kT, kT, {}, {}, false, 1.39, {}, 4273, 3.63},
         "The total still falls at 0.200 nm: the barrier may lie below the range  \u00B7  Debye "
         "length 1.39 nm  \u00B7  W = 4.27e+03"},
    };
    // These indices follow the order of the rows above, so a row inserted before them has to shift
    // them too. Each field replaces the plain "No barrier" phrase with one that names the end of
    // the range where the total is still changing.
    cases[2].characteristics.still_rises_at = 19.0;
    cases[3].characteristics.still_falls_at = 0.2;
    for (const Case& c : cases) {
        EXPECT_EQ(summary_line(c.characteristics), c.line) << c.name;
    }
}

}  // namespace
}  // namespace veltrane::model
