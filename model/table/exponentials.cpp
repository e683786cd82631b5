#include "exponentials.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(VELTRANE_LIBMVEC)
#include <immintrin.h>

// e^x of four doubles, glibc's x86-64 vector function ABI for AVX2 (libmvec, glibc 2.22 on).
extern "C" __attribute__((target("avx2"))) __m256d _ZGVdN4v_exp(__m256d);
#endif

namespace veltrane::model {

namespace {

#if defined(VELTRANE_LIBMVEC)
__attribute__((target("avx2"))) void exp_four_at_a_time(std::span<double> values)
{
    std::size_t i = 0;
    for (; i + 4 <= values.size(); i += 4) {
        _mm256_storeu_pd(values.data() + i, _ZGVdN4v_exp(_mm256_loadu_pd(values.data() + i)));
    }
    // The last few go through the same function, so that no value depends on where it stands.
    if (i < values.size()) {
        double rest[4] = {0, 0, 0, 0};
        std::copy(values.begin() + i, values.end(), rest);
        _mm256_storeu_pd(rest, _ZGVdN4v_exp(_mm256_loadu_pd(rest)));
        std::copy(rest, rest + (values.size() - i), values.begin() + i);
    }
}

bool has_avx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

}  // namespace

void exp_in_place(std::span<double> values)
{
#if defined(VELTRANE_LIBMVEC)
    if (has_avx2()) {
        exp_four_at_a_time(values);
        return;
    }
#endif
    for (double& x : values) {
        x = std::exp(x);
    }
}

}  // namespace veltrane::model
