#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

#include "derived_quantities.h"
#include "parameter_set.h"
#include "vector_math.h"

// What the loops of the energy and the force columns share: the blocks their rows go through
// the vector math in, the rows gathered for another form, the decays of the double layer, its
// value at contact and the acid-base term's decay. A force row meets the very decay and the
// very value at contact its energy row has.
namespace veltrane::model::columns {

// The rows of a table go through the vector math in blocks that stay in the cache.
inline constexpr std::size_t block = 512;

// Hands each block of rows to `rows(begin, n)`.
template <typename Rows>
void for_each_block(std::size_t count, Rows rows)
{
    for (std::size_t begin = 0; begin < count; begin += block) {
        rows(begin, std::min(block, count - begin));
    }
}

// The rows of a block that take another form, gathered so that a function of the vector math
// takes them together: few in a table, those near contact.
struct Gathered {
    std::size_t count = 0;
    std::size_t row[block];
    double value[block];

    std::span<double> values() { return {value, count}; }
};

// Takes the decays exp(-d kappa) of the separations many at a time, in a block that stays in
// the cache, and hands each block to `rows(begin, n, decay)`.
template <typename Rows>
void for_each_decay_block(std::span<const double> d, double kappa, Rows rows)
{
    double decay[block];
    for (std::size_t begin = 0; begin < d.size(); begin += block) {
        const std::size_t n = std::min(block, d.size() - begin);
        for (std::size_t j = 0; j < n; ++j) {
            decay[j] = -d[begin + j] * kappa;
        }
        exp_in_place({decay, n});
        rows(begin, n, static_cast<const double*>(decay));
    }
}

// The superposition value at contact, erg, of the chosen shape.
double superposition_contact(const ParameterSet& p, const DerivedQuantities& q, double S);

// strength times acid_base_decay at every separation d (nm) with decay length lambda (nm),
// the exponentials many at a time: the acid-base energy with its strength, its force with the
// force's.
void fill_acid_base_decays(std::span<const double> d, double lambda, double strength,
                           std::span<double> out);

}  // namespace veltrane::model::columns
