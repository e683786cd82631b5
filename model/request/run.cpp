#include "run.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "sweep.h"

namespace veltrane::model {

void check(Request& request, const std::function<void(std::size_t)>& tested)
{
    if (request.output() == Output::sweep) {
        try {
            request.sweep();
        } catch (const std::invalid_argument& failure) {
            throw RequestError(failure.what());
        }
    }
    Request::Refusals refused = request.test(tested);
    if (!refused.lines.empty()) {
        throw RefusedError(std::move(refused.problems), std::move(refused.lines));
    }
}

Result run(Request& request, const RunSteps& steps)
{
    check(request, steps.tested);
    if (steps.accepted) {
        steps.accepted(request);
    }
    const ParameterSet& parameters = request.parameters();
    Result result;
    switch (request.output()) {
    case Output::table:
        if (steps.table_text) {
            csv::write_computed_table(parameters, steps.table_digits, steps.table_text);
        } else {
            result.energies.data = compute_energy_table(parameters);
        }
        break;
    case Output::energies_at:
        result.energies.data = compute_energies_at(parameters, request.separations());
        break;
    case Output::characteristics:
        result.characteristics = characterise(parameters);
        break;
    case Output::pass:
        result.energies = compute_energy(parameters);
        result.characteristics = characterise(parameters, result.energies);
        break;
    case Output::sweep:
        if (steps.each_set) {
            characterise_each(request.sweep(), steps.each_set, steps.computed);
        } else {
            result.sweep = characterise_sweep(request.sweep(), steps.computed);
        }
        break;
    case Output::ccc:
        result.ccc = critical_coagulation_concentration(parameters);
        break;
    }
    return result;
}

}  // namespace veltrane::model
