#pragma once

#include "net/Errors.h"

#include <gtest/gtest.h>

// Errors travel as KorvanError and are told apart by their class name, as the diagnostic lines and
// error boxes show them.
#define EXPECT_KORVAN_ERROR(statement, expectedClass)                                              \
    do {                                                                                           \
        try {                                                                                      \
            statement;                                                                             \
            ADD_FAILURE() << #statement " raised nothing";                                         \
        } catch (const KorvanError &e) {                                                           \
            EXPECT_EQ(e.className(), expectedClass) << e.what();                                   \
        }                                                                                          \
    } while (false)
