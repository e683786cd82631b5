// The model's errors share one base, so that a front end catches them in one place; each keeps
// its own message and says which field and reason it concerns.

#include "model_error.h"

#include <string>

#include <gtest/gtest.h>

#include "domain_check.h"
#include "parameter_names.h"
#include "readings.h"

namespace veltrane::model {
namespace {

TEST(ModelError, text_that_does_not_read_keeps_its_line_and_its_reason)
{
    try {
        read_real("1e999");
        FAIL() << "read";
    } catch (const Error& error) {
        EXPECT_NE(dynamic_cast<const ReadError*>(&error), nullptr);
        EXPECT_EQ(std::string(error.what()).rfind("cannot read \"1e999\" as a real number: ", 0),
                  0u)
            << error.what();
        EXPECT_EQ(error.reason(), "1e999 is beyond the largest real number");
        EXPECT_EQ(error.field(), nullptr);
    }
}

TEST(ModelError, an_unknown_choice_is_a_model_error)
{
    ParameterSet p;
    try {
        set_selection(p, "shape", "cube");
        FAIL() << "a cube taken";
    } catch (const Error& error) {
        EXPECT_NE(dynamic_cast<const NameError*>(&error), nullptr);
        EXPECT_EQ(std::string(error.what()), error.reason());
        EXPECT_EQ(std::string(error.what()).rfind("the choices of shape are ", 0), 0u)
            << error.what();
    }
}

// A set the model cannot compute names its first field and reason; what() lists them all.
TEST(ModelError, a_set_that_cannot_be_computed_names_its_first_field)
{
    ParameterSet p;
    store(p, fields::step, 0.0);
    store(p, fields::temperature_c, -300.0);
    const std::vector<DomainProblem> problems = check_domain(p);
    ASSERT_GE(problems.size(), 2u);
    try {
        throw DomainError(problems);
    } catch (const Error& error) {
        EXPECT_EQ(error.field(), problems.front().field);
        EXPECT_EQ(error.reason(), problems.front().reason);
        std::string listed = "cannot compute this case:";
        for (const DomainProblem& problem : problems) {
            listed += " " + problem.reason + ";";
        }
        listed.pop_back();
        EXPECT_EQ(error.what(), listed);
    }
}

}  // namespace
}  // namespace veltrane::model
