#include "computable.h"

#include <string>
#include <string_view>
#include <vector>

#include "energy_columns.h"
#include "value_text.h"

namespace veltrane::model {

namespace {

// The parameters of the terms after the attraction, as the advice names them: "electrostatic",
// "electrostatic and steric".
std::string repulsion_words(const TableLayout& layout)
{
    std::vector<std::string_view> words;
    for (const TableColumn& column : layout.columns()) {
        if (column.term != nullptr && column.term != &terms::van_der_waals) {
            words.push_back(column.term->words);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        text += i == 0 ? "" : (i + 1 == words.size() ? " and " : ", ");
        text += words[i];
    }
    return text;
}

// Whether the energies at the two ends of the grid, where each term is largest in magnitude,
// lie within max_energy_magnitude. Needs a set that passes check_domain.
bool ends_in_range(const ParameterSet& p)
{
    const double min_d = as_real(p.min_d);
    const double step = as_real(p.step);
    const TableLayout layout = table_layout(p);
    EnergyTable ends(2, layout.count());
    ends.at(0, separation) = min_d;
    ends.at(1, separation) = min_d + step * static_cast<double>(rows_of(p) - 1);
    EnergyTable v_d(2);
    return fill_energy_columns(layout, p, derive_quantities(p), ends, &v_d);
}

// The fields whose value drives the energies beyond max_energy_magnitude: each one that, put
// back to its starting value with every other value kept, brings them within it. A field the
// case does not use changes nothing and so is never named.
std::vector<const FieldSpec*> driving_fields(const ParameterSet& p)
{
    const ParameterSet starting;
    std::vector<const FieldSpec*> found;
    for (const FieldSpec* field : fields::all) {
        if (p.*field->number == starting.*field->number) {
            continue;
        }
        ParameterSet trial = p;
        trial.*field->number = starting.*field->number;
        // A starting value can break the rest of the set (min_d 0.1 above a max_d of 0.05);
        // such a trial says nothing about the field.
        if (check_domain(trial).empty() && ends_in_range(trial)) {
            found.push_back(field);
        }
    }
    return found;
}

}  // namespace

std::vector<DomainProblem> beyond_magnitude(const ParameterSet& p)
{
    const std::string beyond = "beyond " +
                               value_text(Number{max_energy_magnitude}, Place::entry_field) +
                               ", more than the program handles";
    std::vector<DomainProblem> problems;
    for (const FieldSpec* field : driving_fields(p)) {
        problems.push_back({field, std::string(caption(*field, p.shape)) + " of " +
                                       value_text(p.*field->number, Place::entry_field) +
                                       " drives the energies " + beyond});
    }
    if (problems.empty()) {
        problems.push_back(
            {nullptr,
             "The energies of this case are " + beyond +
                 ": check the sizes, Hamaker Const., Temperature, Data Range (from) and the " +
                 repulsion_words(table_layout(p)) +
                 " parameters for extreme values"});
    }
    return problems;
}



std::vector<DomainProblem> check_computable(const ParameterSet& parameters)
{
    std::vector<DomainProblem> problems = check_domain(parameters);
    if (problems.empty()) {
        problems = force_problems(parameters);
    }
    if (problems.empty()) {
        if (!ends_in_range(parameters)) {
            problems = beyond_magnitude(parameters);
        }
    }
    return problems;
}

}  // namespace veltrane::model
