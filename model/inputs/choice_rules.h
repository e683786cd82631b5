#pragma once

#include <string>
#include <vector>

#include "parameter_set.h"

// Which of the model's choices of formula each shape has: a choice is offered for a shape
// only where a published form of it exists for that geometry.
namespace veltrane::model {

bool offers(Shape shape, VanDerWaals form);
bool offers(Shape shape, DoubleLayer form);

// The reasons the chosen forms do not fit the chosen case, one line each: "vdw=retarded has no
// form for two cylinders, which take vdw=derjaguin". Choices the case does not read
// (the double layer of a steric pass) are not looked at; unknown codes are named as such.
std::vector<std::string> choice_problems(const ParameterSet& parameters);

}  // namespace veltrane::model
