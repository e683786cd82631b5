#include "choices_text.h"

#include <vector>

#include "energy_terms.h"
#include "hamaker_from_materials.h"
#include "value_text.h"

namespace veltrane::model {

namespace {

// The words of the choice `p` holds of `selection`, each field named in braces replaced by
// its value: "retarded van der Waals (λ = 100 nm)"; empty for a choice a summary leaves out.
std::string choice_words(const SelectionSpec& selection, const ParameterSet& p)
{
    const ChoiceName* choice = find_choice(selection, selection.get(p));
    if (choice == nullptr) {
        return {};
    }
    std::string text(choice->words);
    for (const FieldSpec* field : fields::all) {
        const std::string mark = "{" + std::string(field->name) + "}";
        if (const std::size_t at = text.find(mark); at != std::string::npos) {
            text.replace(at, mark.size(), value_text(p.*field->number, Place::summary_label));
        }
    }
    return text;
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
    for (const SelectionSpec* selection : selections::model) {
        if (!reads(*selection, p.shape, p.repulsion)) {
            continue;
        }
        words.push_back(choice_words(*selection, p));
        // The second potential belongs with the double layer: named where it is given.
        if (selection == &selections::double_layer && !p.zeta2_follows) {
            words.push_back("\xCE\xB6\xE2\x82\x82 = " + value_text(p.zeta2, Place::summary_label) +
                            " mV");
        }
    }
    for (const EnergyTerm* term : terms::all) {
        if (term->switched_by != nullptr && has_term(*term, p)) {
            words.push_back(term_words(*term, p));
        }
    }
    // The materials, where named: "Hamaker from Polystyrene and Mica across Water".
    const Material* material1 = chosen_material(selections::material1, p);
    const Material* material2 = chosen_material(selections::material2, p);
    const Material* medium = chosen_material(selections::medium, p);
    if (material1 != nullptr && material2 != nullptr && medium != nullptr) {
        words.push_back("Hamaker from " + std::string(material1->caption) +
                        (material2 == material1 ? "" : " and " + std::string(material2->caption)) +
                        " across " + std::string(medium->caption));
    } else if (medium != nullptr) {
        words.push_back(std::string(medium->caption) + " as the medium");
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
