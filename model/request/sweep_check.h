#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "domain_check.h"
#include "parameter_set.h"
#include "sweep.h"

// Every set of a sweep tested by the rules of entered values before any is computed.
namespace veltrane::model {

// The first set of the sweep that check_entries refuses, with its problems; `entered` as
// there (the fields the user gave besides the swept ones). `progress`, where given, is called
// with the number of sets tested after every 1024 of them; what it throws ends the test and is
// rethrown.
struct RefusedSet {
    std::size_t index;
    std::vector<DomainProblem> problems;
};
std::optional<RefusedSet> check_sweep(
    const Sweep& sweep, std::span<const FieldSpec* const> entered = {},
    const std::function<void(std::size_t tested)>& progress = {});

}  // namespace veltrane::model
