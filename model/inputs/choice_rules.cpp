#include "choice_rules.h"

namespace veltrane::model {

bool offers(Particle shape, VanDerWaals form)
{
    switch (form) {
    case VanDerWaals::derjaguin:
        return true;
    case VanDerWaals::hamaker:
        // The plate pair's form already is Hamaker's for two slabs.
        return shape == Particle::sphere || shape == Particle::sphere_plate ||
               shape == Particle::plate;
    case VanDerWaals::retarded:
        return shape == Particle::sphere || shape == Particle::sphere_plate;
    }
    return false;
}

bool offers(Particle shape, DoubleLayer form)
{
    switch (form) {
    case DoubleLayer::superposition:
    case DoubleLayer::constant_potential:
    case DoubleLayer::constant_charge:
        return true;
    case DoubleLayer::bell:
        return shape == Particle::sphere || shape == Particle::sphere_plate;
    }
    return false;
}

namespace {

// "two spheres", as a reason names a pair.
std::string pair_of(Particle shape)
{
    switch (shape) {
    case Particle::sphere:
        return "two spheres";
    case Particle::cylinder:
        return "two cylinders";
    case Particle::plate:
        return "two plates";
    case Particle::sphere_plate:
        return "a sphere and a plate";
    }
    return "this shape";
}

template <class Code>
void check(const SelectionSpec& selection, Particle shape, Code chosen,
           std::vector<std::string>& problems)
{
    if (find_choice(selection, static_cast<int>(chosen)) == nullptr) {
        problems.push_back(no_code_text(selection.what, static_cast<int>(chosen)));
        return;
    }
    if (offers(shape, chosen)) {
        return;
    }
    // "superposition, constant_potential or constant_charge"
    std::vector<std::string_view> offered;
    for (const ChoiceName& choice : selection.choices) {
        if (offers(shape, Code{choice.code})) {
            offered.push_back(choice.name);
        }
    }
    const std::string key(selection.key);
    std::string reason = key + "=" +
                         std::string(find_choice(selection, static_cast<int>(chosen))->name) +
                         " has no form for " + pair_of(shape) + ", which take " + key + "=";
    for (std::size_t i = 0; i < offered.size(); ++i) {
        reason += i == 0 ? "" : (i + 1 == offered.size() ? " or " : ", ");
        reason += offered[i];
    }
    problems.push_back(std::move(reason));
}

}  // namespace

std::vector<std::string> choice_problems(const ParameterSet& p)
{
    std::vector<std::string> problems;
    if (!is_known(p.particle)) {
        return problems;  // the shape's own problem is reported where the shape is checked
    }
    check(selections::vdw, p.particle, p.vdw, problems);
    if (has_electrostatic(p.repulsion)) {
        check(selections::double_layer, p.particle, p.double_layer, problems);
        if (find_choice(selections::electrolyte, static_cast<int>(p.electrolyte)) == nullptr) {
            problems.push_back(no_code_text(electrolytes.what, static_cast<int>(p.electrolyte)));
        }
    }
    if (find_choice(selections::constants, static_cast<int>(p.constant_set)) == nullptr) {
        problems.push_back(no_code_text(constant_sets.what, static_cast<int>(p.constant_set)));
    }
    if (find_choice(selections::hydrodynamics, static_cast<int>(p.hydrodynamics)) == nullptr) {
        problems.push_back(no_code_text(drags.what, static_cast<int>(p.hydrodynamics)));
    }
    for (const SelectionSpec* selection : selections::terms) {
        if (find_choice(*selection, selection->get(p)) == nullptr) {
            problems.push_back(no_code_text(selection->what, selection->get(p)));
        }
    }
    return problems;
}

}  // namespace veltrane::model
