// Test entry point of the model's accuracy tests that run on both paths of the vector math: as
// they are, and with --fallback-path on the fallback, the path of a processor without AVX2. One
// program serves both runs, so that the accuracy tests are compiled once.

#include <cstdio>
#include <string_view>

#include <gtest/gtest.h>

#include "vector_math.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--fallback-path") {
            veltrane::model::force_fallback_path(true);
        } else {
            std::fprintf(stderr, "unknown argument %s: besides GoogleTest's, this program takes only "
                                 "--fallback-path\n", argv[i]);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
