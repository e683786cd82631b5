#include "sweep_check.h"

#include "entry_rules.h"

namespace veltrane::model {

std::optional<RefusedSet> check_sweep(const Sweep& sweep,
                                      std::span<const FieldSpec* const> entered,
                                      const std::function<void(std::size_t tested)>& progress)
{
    // The swept fields count as entered: a sweep of a field the case does not use is tested
    // like a value given for it.
    std::vector<const FieldSpec*> given(entered.begin(), entered.end());
    for (const SweepAxis& axis : sweep.axes()) {
        given.push_back(axis.field);
    }
    for (std::size_t i = 0; i < sweep.size(); ++i) {
        if (progress && i % 1024 == 1023) {
            progress(i);
        }
        std::vector<DomainProblem> problems = check_entries(sweep.set(i), given);
        if (!problems.empty()) {
            return RefusedSet{i, std::move(problems)};
        }
    }
    return std::nullopt;
}

}  // namespace veltrane::model
