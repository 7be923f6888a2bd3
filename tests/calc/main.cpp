// The calculation tests start as the program does: with the floating-point
// unit set for extended steps, whatever the system started the thread with.

#include <gtest/gtest.h>

#include "calc/fpu.h"

int main(int argc, char** argv) {
    calc::UseExtendedPrecision();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
