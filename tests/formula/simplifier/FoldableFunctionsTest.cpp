/*
 * Checks the rule that tells which functions may be evaluated during compilation. Each id of the
 * table is asked about twice, without and with permission to fold functions that depend on the
 * time.
 */
#include "formula/simplifier/FoldableFunctions.h"
#include "formula/tree/FLNodeKind.h"

#include <gtest/gtest.h>

namespace {

TEST(FoldableFunctionsTest, PureFunctionsAlwaysFoldClockFunctionsWhenAllowedTheRestNever)
{
    // The three answers stand for two calls: WhenTimeMayFold means false without permission and
    // true with it. Many ids are neighbours with different answers, such as 16, 17 and 18, so a
    // range that is off by one fails.
    enum Fold { Never, WhenTimeMayFold, Always };
    const struct {
        uint32_t id;
        Fold fold;
    } rows[] = {
        {0, Never},    {12, Never},   {13, Always},  {16, Always},  {17, Never},  {18, Always},
        {24, Always},  {25, Never},   {26, Always},  {84, Always},  {85, Never},  {86, Always},
        {101, Always}, {102, Never},  {116, Never},  {117, Always}, {129, Always}, {130, WhenTimeMayFold},
        {131, Never},  {141, Never},  {142, Always}, {144, Always}, {145, WhenTimeMayFold},
        {146, WhenTimeMayFold},       {147, WhenTimeMayFold},       {148, Always}, {183, Always},
        {184, Never},  {185, Never},  {186, WhenTimeMayFold},       {212, WhenTimeMayFold},
        {213, Never},  {229, Never},  {230, Always}, {231, Never},  {FLUserLibraryFunctionId, Never},
        {FLCustomFunctionId, WhenTimeMayFold},       {346, Never},  {0xFFFF, Never},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(IsFoldableFunction(row.id, false), row.fold == Always);
        EXPECT_EQ(IsFoldableFunction(row.id, true), row.fold != Never);
    }
}

} // namespace
