#include "vector_math.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>

#if defined(VELTRANE_SLEEF)
#include <immintrin.h>
#include <sleef.h>

// sleef.h declares its AVX2 functions only where the whole file is built for AVX2; this file
// is built for the x86-64 baseline and calls them behind a run-time check.
extern "C" {
__attribute__((target("avx2,fma"))) __m256d Sleef_expd4_u10avx2(__m256d);
__attribute__((target("avx2,fma"))) __m256d Sleef_expm1d4_u10avx2(__m256d);
__attribute__((target("avx2,fma"))) __m256d Sleef_logd4_u10avx2(__m256d);
__attribute__((target("avx2,fma"))) __m256d Sleef_log1pd4_u10avx2(__m256d);
}
#endif

namespace veltrane::model {

namespace {

std::atomic<bool> fallback_forced{false};

#if defined(VELTRANE_SLEEF)
bool has_avx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return avx2;
}

// The four functions as types, so that each loop below is compiled with its call inlined.
struct Exp {
    __attribute__((target("avx2,fma"))) static __m256d four(__m256d x)
    {
        return Sleef_expd4_u10avx2(x);
    }
    static __m128d two(__m128d x) { return Sleef_expd2_u10sse2(x); }
};
struct Expm1 {
    __attribute__((target("avx2,fma"))) static __m256d four(__m256d x)
    {
        return Sleef_expm1d4_u10avx2(x);
    }
    static __m128d two(__m128d x) { return Sleef_expm1d2_u10sse2(x); }
};
struct Log {
    __attribute__((target("avx2,fma"))) static __m256d four(__m256d x)
    {
        return Sleef_logd4_u10avx2(x);
    }
    static __m128d two(__m128d x) { return Sleef_logd2_u10sse2(x); }
};
struct Log1p {
    __attribute__((target("avx2,fma"))) static __m256d four(__m256d x)
    {
        return Sleef_log1pd4_u10avx2(x);
    }
    static __m128d two(__m128d x) { return Sleef_log1pd2_u10sse2(x); }
};

template <typename F>
__attribute__((target("avx2,fma"))) void four_at_a_time(std::span<double> values)
{
    std::size_t i = 0;
    for (; i + 4 <= values.size(); i += 4) {
        _mm256_storeu_pd(values.data() + i, F::four(_mm256_loadu_pd(values.data() + i)));
    }
    if (i < values.size()) {
        // Padded with ones, which every function takes without a floating-point exception.
        double rest[4] = {1, 1, 1, 1};
        std::copy(values.begin() + i, values.end(), rest);
        _mm256_storeu_pd(rest, F::four(_mm256_loadu_pd(rest)));
        std::copy(rest, rest + (values.size() - i), values.begin() + i);
    }
}

template <typename F>
void two_at_a_time(std::span<double> values)
{
    std::size_t i = 0;
    for (; i + 2 <= values.size(); i += 2) {
        _mm_storeu_pd(values.data() + i, F::two(_mm_loadu_pd(values.data() + i)));
    }
    if (i < values.size()) {
        double rest[2] = {values[i], 1};
        _mm_storeu_pd(rest, F::two(_mm_loadu_pd(rest)));
        values[i] = rest[0];
    }
}

template <typename F, typename Scalar>
void apply(std::span<double> values, Scalar)
{
    if (has_avx2() && !fallback_forced.load(std::memory_order_relaxed)) {
        four_at_a_time<F>(values);
    } else {
        two_at_a_time<F>(values);
    }
}
#else
struct Exp {};
struct Expm1 {};
struct Log {};
struct Log1p {};

template <typename F, typename Scalar>
void apply(std::span<double> values, Scalar f)
{
    for (double& x : values) {
        x = f(x);
    }
}
#endif

}  // namespace

void exp_in_place(std::span<double> values)
{
    apply<Exp>(values, [](double x) { return std::exp(x); });
}

void expm1_in_place(std::span<double> values)
{
    apply<Expm1>(values, [](double x) { return std::expm1(x); });
}

void log_in_place(std::span<double> values)
{
    apply<Log>(values, [](double x) { return std::log(x); });
}

void log1p_in_place(std::span<double> values)
{
    apply<Log1p>(values, [](double x) { return std::log1p(x); });
}

VectorPath vector_path()
{
#if defined(VELTRANE_SLEEF)
    return has_avx2() && !fallback_forced.load(std::memory_order_relaxed) ? VectorPath::avx2
                                                                          : VectorPath::sse2;
#else
    return VectorPath::scalar;
#endif
}

void force_fallback_path(bool on) { fallback_forced.store(on, std::memory_order_relaxed); }

}  // namespace veltrane::model
