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

// Whether the double layer is one of the forms without linearisation (nonlinear_plates.h).
bool is_nonlinear(DoubleLayer form);

// The electrolyte a nonlinear double layer cannot take, appended to `problems`: one of
// unequal valences ("double_layer=nonlinear_charge takes a symmetric z:z electrolyte,
// cation_valence equal to anion_valence, not 2:1 salt"). choice_problems names it too.
void append_electrolyte_problems(const ParameterSet& parameters,
                                 std::vector<std::string>& problems);

// The problems of the materials alone, appended to `problems`: an unknown code, material2
// without material1 ("material2=mica needs material1, the material of particle 1"), material1
// without a medium. choice_problems names them too.
void append_material_problems(const ParameterSet& parameters, std::vector<std::string>& problems);

}  // namespace veltrane::model
