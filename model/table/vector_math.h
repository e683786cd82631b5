#pragma once

#include <span>

// The transcendental functions of the table's loops, over many values at a time: each replaces
// every value x of its span by f(x). They take SLEEF's functions of at most 1.0 unit in the
// last place (its u10 family): four values at a time with AVX2 and FMA where the processor has
// them, two at a time with SSE2 (the x86-64 baseline) elsewhere, and std:: one by one on a
// build without SLEEF. Every path keeps the same bound. A value comes out the same wherever it
// stands in the span and however long the span is (the last few go through the same function,
// padded), so one row computed alone equals that row of a whole table.
namespace veltrane::model {

void exp_in_place(std::span<double> values);    // e^x
void expm1_in_place(std::span<double> values);  // e^x - 1, every digit near 0
void log_in_place(std::span<double> values);    // ln x
void log1p_in_place(std::span<double> values);  // ln(1 + x), every digit near 0

// Which functions the calls above take on this machine.
enum class VectorPath { avx2, sse2, scalar };
VectorPath vector_path();

// For the tests of the fallback: while `on`, the calls take the path a processor without AVX2
// takes. Not for use while another thread computes.
void force_fallback_path(bool on);

}  // namespace veltrane::model
