#include "errors.h"

#include <stdexcept>
#include <string>

#include "critical_concentration.h"
#include "domain_check.h"

namespace veltrane::python {

namespace py = pybind11;

namespace {

// The refusal of an output that the rest of the call rules out, in Python's words.
std::string python_text(model::Refusal refusal)
{
    switch (refusal) {
    case model::Refusal::ccc_needs_electrostatic:
        return "ccc() needs repulsion='electrostatic' or repulsion='both'";
    case model::Refusal::ccc_given_ion_conc:
        return "ccc() searches the concentration itself: leave out ion_conc";
    }
    return {};
}

}  // namespace

void raise_python_error(const model::Error& error, model::Output output)
{
    if (const auto* refusal = dynamic_cast<const model::RefusalError*>(&error)) {
        throw py::value_error(python_text(refusal->refusal()));
    }
    if (dynamic_cast<const model::NoCriticalConcentration*>(&error) != nullptr) {
        throw py::value_error(std::string("no critical coagulation concentration: ") +
                              error.what());
    }
    if (const auto* domain = dynamic_cast<const model::DomainError*>(&error)) {
        if (output == model::Output::energies_at) {
            throw py::value_error("separations: " + domain->problems().front().reason);
        }
        // Past every test: a last guard, raised as any other failure of the computation.
        throw std::runtime_error(error.what());
    }
    throw py::value_error(error.what());
}

}  // namespace veltrane::python
