// Comparing what a program wrote with what it must write, with a bounded report: a runaway's
// megabytes never reach the test's log.
#pragma once

#include <gtest/gtest.h>
#include <string_view>

// For EXPECT_PRED_FORMAT2(sameBytes, actual, expected): on a difference, one line with both
// lengths, the offset of the first differing byte and a few escaped bytes around it in each.
testing::AssertionResult sameBytes(const char* actualExpression, const char* expectedExpression,
                                   std::string_view actual, std::string_view expected);
