// The value-type numbering at the automation boundary, both ways.
#include "automation/shared/FieldValueTypes.h"

#include <gtest/gtest.h>

namespace {

struct ValueTypePair {
    int32_t internal;
    int32_t automation;
};

constexpr ValueTypePair RoundTrips[] = {{0, 1}, {6, 7}, {7, 8}, {11, 12}, {13, 14}, {15, 16}, {20, 17}, {22, 19},
    {24, 21}};

TEST(FieldValueTypes, ScalarAndPictureTypesRoundTrip)
{
    for (const ValueTypePair& pair : RoundTrips) {
        EXPECT_EQ(ToAutomationFieldValueType(pair.internal), pair.automation) << pair.internal;
        EXPECT_EQ(FromAutomationFieldValueType(pair.automation), pair.internal) << pair.automation;
    }
}

TEST(FieldValueTypes, TypesWithoutCounterpartMeetTheUnknownTypes)
{
    for (int32_t internal : {16, 19, 25, 255, -1})
        EXPECT_EQ(ToAutomationFieldValueType(internal), 22) << internal;
    for (int32_t automation : {0, 22, 23, -5})
        EXPECT_EQ(FromAutomationFieldValueType(automation), 255) << automation;
}

} // namespace
