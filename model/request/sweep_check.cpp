#include "sweep_check.h"

#include <algorithm>

#include "entry_rules.h"
#include "parallel_runs.h"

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
    // Blocks of 1024 sets are tested on every core, a round of them at a time; then each
    // block's progress is reported in order, as a test one set after another reports it, up
    // to the first refused set.
    constexpr std::size_t block = 1024;
    constexpr std::size_t blocks_in_round = 16;
    const std::size_t count = sweep.size();
    const std::size_t blocks = (count + block - 1) / block;
    std::vector<std::optional<RefusedSet>> refused(blocks_in_round);
    for (std::size_t first = 0; first < blocks; first += blocks_in_round) {
        const std::size_t round = std::min(blocks_in_round, blocks - first);
        base::run_in_parallel(round, [&](std::size_t b) {
            refused[b].reset();
            const std::size_t end = std::min(count, (first + b + 1) * block);
            for (std::size_t i = (first + b) * block; i < end; ++i) {
                std::vector<DomainProblem> problems = check_entries(sweep.set(i), given);
                if (!problems.empty()) {
                    refused[b] = RefusedSet{i, std::move(problems)};
                    return;
                }
            }
        });
        for (std::size_t b = 0; b < round; ++b) {
            const std::size_t end =
                refused[b] ? refused[b]->index + 1 : std::min(count, (first + b + 1) * block);
            const std::size_t last_of_block = (first + b) * block + block - 1;
            if (progress && last_of_block < end) {
                progress(last_of_block);
            }
            if (refused[b]) {
                return std::move(refused[b]);
            }
        }
    }
    return std::nullopt;
}

}  // namespace veltrane::model
