// Test entry point that runs a test program's tests on the vector math's fallback, the path of
// a processor without AVX2, so that the accuracy tests hold on both.

#include <gtest/gtest.h>

#include "vector_math.h"

int main(int argc, char** argv)
{
    veltrane::model::force_fallback_path(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
