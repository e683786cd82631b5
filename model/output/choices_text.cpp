#include "choices_text.h"

#include <vector>

#include "energy_terms.h"
#include "value_text.h"

namespace veltrane::model {

namespace {

std::string vdw_words(const ParameterSet& p)
{
    switch (p.vdw) {
    case VanDerWaals::derjaguin:
        return {};
    case VanDerWaals::hamaker:
        return "Hamaker van der Waals";
    case VanDerWaals::retarded:
        return "retarded van der Waals (\xCE\xBB = " +
               value_text(p.wavelength, Place::summary_label) + " nm)";
    }
    return {};
}

std::string double_layer_words(const ParameterSet& p)
{
    switch (p.double_layer) {
    case DoubleLayer::superposition:
        return {};
    case DoubleLayer::bell:
        return "Bell double layer";
    case DoubleLayer::constant_potential:
        return "constant-potential double layer";
    case DoubleLayer::constant_charge:
        return "constant-charge double layer";
    }
    return {};
}

// A further term that is on, by its choice and words, with the values of its fields, each
// known by its unit: "van Oss acid-base (-20.0 mJ/m², 0.6 nm)".
std::string term_words(const EnergyTerm& term, const ParameterSet& p)
{
    const ChoiceName* choice = find_choice(*term.switched_by, term.switched_by->get(p));
    std::string text = std::string(choice != nullptr ? choice->caption : term.switched_by->key) +
                       " " + std::string(term.words);
    std::string values;
    for (const FieldSpec* field : fields::all) {
        if (field->switched_by == term.switched_by) {
            values += (values.empty() ? "" : ", ") +
                      value_text(p.*field->number, Place::summary_label) +
                      (field->unit.empty() ? "" : " " + std::string(field->unit));
        }
    }
    return values.empty() ? text : text + " (" + values + ")";
}

}  // namespace

std::string choices_text(const ParameterSet& p)
{
    std::vector<std::string> words;
    words.push_back(vdw_words(p));
    if (has_electrostatic(p.repulsion)) {
        words.push_back(double_layer_words(p));
        if (!p.zeta2_follows) {
            words.push_back("\xCE\xB6\xE2\x82\x82 = " + value_text(p.zeta2, Place::summary_label) +
                            " mV");
        }
        if (p.electrolyte == Electrolyte::salt) {
            words.push_back("salt electrolyte");
        }
    }
    if (p.constant_set == ConstantSet::codata2018) {
        words.push_back("CODATA 2018 constants");
    }
    if (p.hydrodynamics == HydrodynamicDrag::honig && p.particle == Particle::sphere) {
        words.push_back("W with Honig's drag");
    }
    for (const EnergyTerm* term : terms::all) {
        if (term->switched_by != nullptr && has_term(*term, p)) {
            words.push_back(term_words(*term, p));
        }
    }
    std::string text;
    for (const std::string& word : words) {
        if (!word.empty()) {
            text += (text.empty() ? "Model: " : " \xC2\xB7 ") + word;
        }
    }
    return text;
}

}  // namespace veltrane::model
