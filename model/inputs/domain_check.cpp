#include "domain_check.h"

#include <cmath>

#include "choice_rules.h"
#include "separation_grid.h"
#include "value_text.h"

namespace veltrane::model {

namespace {

void add(std::vector<DomainProblem>& problems, std::optional<DomainProblem> problem)
{
    if (problem) {
        problems.push_back(std::move(*problem));
    }
}

// A count with its thousands grouped, as people write it: "1,000,001".
std::string grouped(std::int64_t count)
{
    std::string digits = std::to_string(count);
    for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<std::size_t>(i), 1, ',');
    }
    return digits;
}

}  // namespace

std::optional<DomainProblem> check_field(const ParameterSet& p, const FieldSpec& field)
{
    if (!has_value(p, field)) {
        return std::nullopt;  // nothing given, nothing to refuse
    }
    const double value = real_value(p, field);
    const std::string name(caption(field, p.shape));
    if (!std::isfinite(value)) {
        return DomainProblem{&field, name + " must be a finite number"};
    }
    if (!accepts(field.domain, value)) {
        return DomainProblem{&field, name + " " + requirement(field.domain)};
    }
    if ((&field == &fields::radius1 || &field == &fields::radius2) && value < min_radius) {
        return DomainProblem{&field, name + " must be " + shortest_text(min_radius) +
                                         " nm or above: the model loses its digits below it"};
    }
    return std::nullopt;
}

std::vector<DomainProblem> check_fields(const ParameterSet& p,
                                        std::span<const FieldSpec* const> fields)
{
    std::vector<DomainProblem> problems;
    for (const FieldSpec* field : fields) {
        add(problems, check_field(p, *field));
    }
    return problems;
}

std::vector<DomainProblem> check_grid(const ParameterSet& p)
{
    std::vector<DomainProblem> problems = check_fields(p, {&fields::min_d, &fields::max_d});
    if (problems.empty() && !(real_value(p, fields::max_d) > real_value(p, fields::min_d))) {
        problems.push_back({&fields::max_d, "Data Range must end above its start"});
    }
    if (std::optional<DomainProblem> step = check_field(p, fields::step)) {
        problems.push_back(std::move(*step));
    }
    if (!problems.empty()) {
        return problems;
    }
    const double min_d = real_value(p, fields::min_d);
    const double max_d = real_value(p, fields::max_d);
    const double step = real_value(p, fields::step);
    // The row count is the rounded quotient plus one; a quotient too large for that count to
    // be taken is refused before it is rounded.
    const double q = grid_divisions_exact(min_d, max_d, step);
    if (!(q < 2.0 * static_cast<double>(max_grid_rows)) ||
        grid_divisions(min_d, max_d, step) + 1 > max_grid_rows) {
        problems.push_back({&fields::step, "Step is too small: the grid would have more than " +
                                               grouped(max_grid_rows) + " rows"});
    } else if (!std::isfinite(min_d + step * static_cast<double>(
                                          grid_divisions(min_d, max_d, step)))) {
        // The points rise from min_d, so the last one is the largest; rounded up, it can lie
        // half a step beyond max_d and so beyond the largest double although max_d is not.
        problems.push_back({&fields::max_d, "Data Range (to) is too large for this Step: the "
                                            "last separation would be beyond the largest real "
                                            "number"});
    }
    return problems;
}

std::vector<DomainProblem> check_domain(const ParameterSet& p)
{
    std::vector<DomainProblem> problems;
    if (!is_known(p.shape)) {
        problems.push_back({nullptr, no_code_text(shapes.what, static_cast<int>(p.shape))});
    } else {
        problems = check_fields(p, size_fields(shape(p)));
    }
    add(problems, check_field(p, fields::Hamaker));
    add(problems, check_field(p, fields::temperature_c));
    if (!is_known(p.repulsion)) {
        problems.push_back(
            {nullptr, no_code_text(repulsions.what, static_cast<int>(p.repulsion))});
    } else {
        std::vector<DomainProblem> repulsion_problems = check_fields(p, repulsion_fields(repulsion(p)));
        problems.insert(problems.end(), repulsion_problems.begin(), repulsion_problems.end());
    }
    if (!is_known(p.unit)) {
        problems.push_back({nullptr, no_code_text(units.what, static_cast<int>(p.unit))});
    }
    for (std::string& reason : choice_problems(p)) {
        problems.push_back({nullptr, std::move(reason)});
    }
    if (is_known(p.shape) && is_known(p.repulsion)) {
        std::vector<DomainProblem> model =
            check_fields(p, case_fields(shape(p), repulsion(p), Block::model));
        problems.insert(problems.end(), model.begin(), model.end());
    }
    std::vector<DomainProblem> grid = check_grid(p);
    problems.insert(problems.end(), grid.begin(), grid.end());
    return problems;
}

std::vector<std::string> reasons(const std::vector<DomainProblem>& problems)
{
    std::vector<std::string> text;
    for (const DomainProblem& problem : problems) {
        text.push_back(problem.reason);
    }
    return text;
}

namespace {

std::string list_reasons(const std::vector<DomainProblem>& problems)
{
    std::string text = "cannot compute this case:";
    for (const DomainProblem& problem : problems) {
        text += " " + problem.reason + ";";
    }
    text.pop_back();
    return text;
}

}  // namespace

DomainError::DomainError(std::vector<DomainProblem> problems)
    : Error(list_reasons(problems), problems.empty() ? std::string() : problems.front().reason,
            problems.empty() ? nullptr : problems.front().field),
      problems_(std::move(problems))
{
}

}  // namespace veltrane::model
