#include "choice_rules.h"

#include <span>

#include "value_text.h"

namespace veltrane::model {

bool offers(Shape shape, VanDerWaals form)
{
    return offers(selections::vdw, shape, static_cast<int>(form));
}

bool offers(Shape shape, DoubleLayer form)
{
    return offers(selections::double_layer, shape, static_cast<int>(form));
}

namespace {

// The choice of `selection` stored in `p`: an unknown code, or a choice `p`'s shape lacks,
// named with the choices the shape has. A formula "has no form" for a shape, a unit "has no
// meaning" for it.
void check(const SelectionSpec& selection, const ParameterSet& p,
           std::vector<std::string>& problems, std::string_view lacks = "has no form for ")
{
    const ChoiceName* chosen = find_choice(selection, selection.get(p));
    if (chosen == nullptr) {
        problems.push_back(no_code_text(selection.what, selection.get(p)));
        return;
    }
    if (offers(selection, p.shape, chosen->code)) {
        return;
    }
    // "superposition, constant_potential or constant_charge"
    std::vector<std::string_view> offered;
    for (const ChoiceName& choice : selection.choices) {
        if (offers(selection, p.shape, choice.code)) {
            offered.push_back(choice.name);
        }
    }
    const std::string key(selection.key);
    std::string reason = key + "=" + std::string(chosen->name) + " " + std::string(lacks) +
                         std::string(pair_words(p.shape)) + ", which take " + key + "=";
    for (std::size_t i = 0; i < offered.size(); ++i) {
        reason += i == 0 ? "" : (i + 1 == offered.size() ? " or " : ", ");
        reason += offered[i];
    }
    problems.push_back(std::move(reason));
}

}  // namespace

void append_material_problems(const ParameterSet& p, std::vector<std::string>& problems)
{
    const std::size_t before = problems.size();
    for (const SelectionSpec* selection : selections::materials) {
        if (find_choice(*selection, selection->get(p)) == nullptr) {
            problems.push_back(no_code_text(selection->what, selection->get(p)));
        }
    }
    if (problems.size() > before) {
        return;
    }
    const auto name = [&p](const SelectionSpec& selection) {
        return std::string(selection.key) + "=" +
               std::string(find_choice(selection, selection.get(p))->name);
    };
    if (p.material1 == MaterialCode::none && p.material2 != MaterialCode::none) {
        problems.push_back(name(selections::material2) +
                           " needs material1, the material of particle 1");
    }
    if (p.material1 != MaterialCode::none && p.medium == MaterialCode::none) {
        problems.push_back(name(selections::material1) +
                           " needs the medium between the particles: medium=" +
                           std::string(materials.front().name) + ", for one");
    }
}

bool is_nonlinear(DoubleLayer form)
{
    return form == DoubleLayer::nonlinear_potential || form == DoubleLayer::nonlinear_charge ||
           form == DoubleLayer::nonlinear_regulated;
}

void append_electrolyte_problems(const ParameterSet& p, std::vector<std::string>& problems)
{
    if (!is_known(p.repulsion) || !has_electrostatic(p.repulsion) ||
        !is_nonlinear(p.double_layer)) {
        return;
    }
    // The plates' first integral is that of one symmetric pair of ions: a salt of unequal
    // valences, or ions of unequal ones, has another.
    const double cation = as_real(p.cation_valence);
    const double anion = as_real(p.anion_valence);
    if (cation == anion) {
        return;
    }
    const ChoiceName* chosen = find_choice(selections::double_layer, static_cast<int>(p.double_layer));
    problems.push_back("double_layer=" + std::string(chosen->name) +
                       " takes a symmetric z:z electrolyte, cation_valence equal to "
                       "anion_valence, not " +
                       value_text(p.cation_valence, Place::entry_field) + ":" +
                       value_text(p.anion_valence, Place::entry_field) +
                       (p.electrolyte == Electrolyte::salt ? " salt" : " ions"));
}

std::vector<std::string> choice_problems(const ParameterSet& p)
{
    std::vector<std::string> problems;
    if (!is_known(p.shape)) {
        return problems;  // the shape's own problem is reported where the shape is checked
    }
    // The unit's own code is reported where the domain is checked.
    if (is_known(p.unit)) {
        check(selections::unit, p, problems, "has no meaning for ");
    }
    // Every choice of formula and every term's selection, but those that the case's
    // repulsion does not read (the double layer of a steric pass). A selection that every
    // repulsion reads is looked at whatever the repulsion, and a drag that only spheres read
    // for the other shapes too.
    for (const auto& listed : {std::span<const SelectionSpec* const>(selections::model),
                               std::span<const SelectionSpec* const>(selections::terms)}) {
        for (const SelectionSpec* selection : listed) {
            const unsigned repulsions = selection->reads.repulsions;
            if (repulsions == every_repulsion || (repulsions & bit(p.repulsion)) != 0) {
                check(*selection, p, problems);
            }
        }
    }
    append_electrolyte_problems(p, problems);
    append_material_problems(p, problems);
    return problems;
}

}  // namespace veltrane::model
