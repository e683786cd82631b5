// The characteristics and the critical concentration with each double-layer form: they reach
// every form through the energy function, and their answers order as the forms do.

#include <string>

#include <gtest/gtest.h>

#include "characteristics.h"
#include "critical_concentration.h"

namespace veltrane::model {
namespace {

ParameterSet spheres(DoubleLayer form, Whole zeta2)
{
    ParameterSet p;
    p.double_layer = form;
    set_unit(p, Unit::kT);
    store(p, fields::zeta2, zeta2);
    p.zeta2_follows = false;
    store(p, fields::max_d, 60.0);
    return p;
}

double ccc(DoubleLayer form, Whole zeta2)
{
    return critical_coagulation_concentration(spheres(form, zeta2)).ion_conc;
}

TEST(DoubleLayerChoices, critical_concentration_of_each_form_sits_where_its_barrier_vanishes)
{
    for (const DoubleLayer form : {DoubleLayer::superposition, DoubleLayer::bell,
                                   DoubleLayer::constant_potential, DoubleLayer::constant_charge}) {
        SCOPED_TRACE(std::string(caption(form)));
        ParameterSet p = spheres(form, 40);
        const double c = critical_coagulation_concentration(p).ion_conc;
        EXPECT_GT(c, 1e-4);
        EXPECT_LT(c, 1.0);
        store(p, fields::ion_conc, 0.98 * c);
        const Characteristics below = characterise(p);
        ASSERT_TRUE(below.barrier);
        EXPECT_GT(below.barrier->energy, 0.0);
        store(p, fields::ion_conc, 1.02 * c);
        const Characteristics above = characterise(p);
        EXPECT_TRUE(!above.barrier || above.barrier->energy < 0.0);
    }
}

TEST(DoubleLayerChoices, forms_order_as_their_repulsions_do)
{
    // Constant charge repels more than constant potential at every separation; Bell's spheres
    // less than Derjaguin's.
    EXPECT_GT(ccc(DoubleLayer::constant_charge, 40), ccc(DoubleLayer::constant_potential, 40));
    EXPECT_LT(ccc(DoubleLayer::bell, 40), ccc(DoubleLayer::superposition, 40));
    // A weaker second surface needs less salt to coagulate.
    EXPECT_LT(ccc(DoubleLayer::constant_potential, 20), ccc(DoubleLayer::constant_potential, 40));
}

TEST(DoubleLayerChoices, an_uncharged_second_surface_repels_only_at_constant_charge)
{
    // At constant potential an uncharged surface draws the other's field in and attracts; at
    // constant charge (none) the field is pushed back and repels, as an image charge does.
    ParameterSet potential = spheres(DoubleLayer::constant_potential, 0);
    ParameterSet charge = spheres(DoubleLayer::constant_charge, 0);
    store(potential, fields::Hamaker, 0.1);
    store(charge, fields::Hamaker, 0.1);
    // (The repulsion grows only as -ln(kappa h) at contact, so the attraction wins again below
    // the range and the barrier's top lies outside it; W, over all separations, shows it.)
    const Characteristics drawn = characterise(potential);
    EXPECT_FALSE(drawn.barrier);
    ASSERT_TRUE(drawn.stability_ratio);
    EXPECT_LT(*drawn.stability_ratio, 1.0);
    const Characteristics repelled = characterise(charge);
    ASSERT_TRUE(repelled.stability_ratio);
    EXPECT_GT(*repelled.stability_ratio, 1e5);
    // Opposite potentials attract under both conditions: no barrier, W below 1.
    for (const DoubleLayer form : {DoubleLayer::constant_potential, DoubleLayer::constant_charge,
                                   DoubleLayer::superposition, DoubleLayer::bell}) {
        const Characteristics opposite = characterise(spheres(form, -50));
        EXPECT_FALSE(opposite.barrier) << caption(form);
        ASSERT_TRUE(opposite.stability_ratio) << caption(form);
        EXPECT_LT(*opposite.stability_ratio, 1.0) << caption(form);
    }
}

}  // namespace
}  // namespace veltrane::model
