#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "model_error.h"
#include "parameter_set.h"

namespace veltrane::model {

// The largest grid the model computes: 1,000,001 rows, 32 MB of table.
inline constexpr std::int64_t max_grid_rows = 1'000'001;

// The smallest radius the model computes, nm. Below it the products of two radii in cm^2
// (1e-214 here) come near the bottom of the doubles, lose their digits and reach 0 before an
// energy that is itself representable is formed: two spheres of 1e-160 nm showed no attraction.
inline constexpr double min_radius = 1e-100;

// A stored value that keeps the chosen case from being computed, with the reason in words
// for the user: "Step must be greater than 0".
struct DomainProblem {
    const FieldSpec* field;  // null where no single number is to blame (a selection code)
    std::string reason;
};

// One field by the model's rule for it: a finite number within the field's domain. The reason
// uses the field's caption for the shape stored ("Radius" for a plate pair).
std::optional<DomainProblem> check_field(const ParameterSet& parameters, const FieldSpec& field);
std::vector<DomainProblem> check_fields(const ParameterSet& parameters,
                                        std::span<const FieldSpec* const> fields);
inline std::vector<DomainProblem> check_fields(const ParameterSet& parameters,
                                               std::initializer_list<const FieldSpec*> fields)
{
    return check_fields(parameters, std::span<const FieldSpec* const>(fields.begin(), fields.size()));
}

// The separation grid: min_d and step by their rules, max_d above min_d, no more than
// max_grid_rows rows as the grid rounds its division count, and every separation finite.
std::vector<DomainProblem> check_grid(const ParameterSet& parameters);

// Which values keep the chosen case (shape, repulsion, unit) from being computed: unknown
// selection codes, a choice of formula that the shape has no form of (choice_problems), and
// the fields the case uses. Fields of the repulsion not chosen are not
// looked at: a stale dielectric constant of 0 does not stop a steric pass. Values the form
// refuses but the model computes soundly (a Hamaker constant of 200) pass. Only the fields
// are checked here; the magnitude of the energies is the computation's own check.
std::vector<DomainProblem> check_domain(const ParameterSet& parameters);

// The reasons of a list of problems, in its order.
std::vector<std::string> reasons(const std::vector<DomainProblem>& problems);

// Thrown for a set that cannot be computed; what() lists the reasons.
class DomainError : public Error {
public:
    explicit DomainError(std::vector<DomainProblem> problems);
    const std::vector<DomainProblem>& problems() const { return problems_; }

private:
    std::vector<DomainProblem> problems_;
};

}  // namespace veltrane::model
