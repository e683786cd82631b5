#pragma once

#include <cstdint>
#include <optional>
#include <variant>

namespace veltrane::model {

// A number of the parameter set is whole or real and keeps the kind it was stored with.
// The kind decides how the value is shown; the computation uses every number as a real.
using Whole = std::int64_t;
using Number = std::variant<Whole, double>;

// The twin of a number: the value last entered, which pre-fills its entry field; empty where
// nothing has been entered yet (input_form/form_memory.h keeps them).
using Twin = std::optional<Number>;

inline double as_real(const Number& number)
{
    if (const Whole* whole = std::get_if<Whole>(&number)) {
        return static_cast<double>(*whole);
    }
    return std::get<double>(number);
}

inline bool is_whole(const Number& number) { return std::holds_alternative<Whole>(number); }

}  // namespace veltrane::model
