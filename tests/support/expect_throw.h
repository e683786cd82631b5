#pragma once

#include <string>

#include <gtest/gtest.h>

// Expects `statement` to throw `exception_type` whose what() is exactly `message`, and fails
// with the message it did get, or with the fact that nothing was thrown.
#define EXPECT_THROW_MSG(statement, exception_type, message)                                  \
    do {                                                                                      \
        try {                                                                                 \
            statement;                                                                        \
            ADD_FAILURE() << #statement " threw nothing; expected " #exception_type;          \
        } catch (const exception_type& thrown) {                                              \
            EXPECT_EQ(std::string(thrown.what()), std::string(message)) << #statement;        \
        }                                                                                     \
    } while (false)
