#pragma once

#include "parameter_set.h"

namespace veltrane::testing {

// The largest grid the model computes: 1,000,001 separations from 0.1 to 100 nm.
inline void use_largest_grid(model::ParameterSet& p)
{
    model::store(p, model::fields::max_d, 100.0);
    model::store(p, model::fields::step, (100.0 - 0.1) / 1'000'000);
}

}  // namespace veltrane::testing
