#pragma once

// A curve given by a function of one variable, for tests of the numerical parts on functions
// whose answers are known.

#include <functional>
#include <span>

#include "extremum_finder.h"

namespace veltrane::model {

class FunctionCurve : public SampledCurve {
public:
    explicit FunctionCurve(std::function<double(double)> f) : f_(std::move(f)) {}
    void at(std::span<const double> x, std::span<double> values) override
    {
        for (std::size_t i = 0; i < x.size(); ++i) {
            values[i] = f_(x[i]);
        }
    }

private:
    std::function<double(double)> f_;
};

}  // namespace veltrane::model
