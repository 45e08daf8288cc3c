// The Time page's values: what it loads from a field format, what it
// writes back, and the rules of its handlers, without its window.
#include "designer/format/TimeFieldFormatValues.h"

#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "platform/mfc/core/AfxState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

namespace {

using TimeValueBits = RDTimeFieldFormatInstance;

class TimeFieldFormatValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resource handle outlives a single test, so the earlier one is kept here and put back
        // in TearDown. The two formats are members, and each test gets a new fixture with its own
        // pair.
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
    }
    void TearDown() override { AfxSetResourceHandle(previous); }

    HINSTANCE previous = nullptr;
    RDCommonFieldFormat common;
    RDTimeFieldFormat time;
};

// An empty separator whose bit is set is a definite choice of none, while a mixed separator would
// have its bit cleared. The second object loads the stored format afresh, so "None" must come from
// the empty string and not from the first object.
TEST_F(TimeFieldFormatValuesTest, NoneIsStoredAsAnEmptySeparatorAndShownAsNoneAgain)
{
    TimeFieldFormatValues values;
    values.load(common, time);
    ASSERT_EQ(values.hourMinuteSeparator, CString(u":"));
    values.hourMinuteSeparator = TimeFormatNoneText();
    ASSERT_EQ(values.hourMinuteSeparator, CString(u"None"));
    values.store(common, time);
    EXPECT_TRUE(time.getHourMinuteSeparator().IsEmpty());
    EXPECT_TRUE(time.carries(TimeValueBits::HourMinuteSeparatorBit));
    TimeFieldFormatValues reopened;
    reopened.load(common, time);
    EXPECT_EQ(reopened.hourMinuteSeparator, CString(u"None"));
}

TEST_F(TimeFieldFormatValuesTest, MixedValuesLoadAsMixedAndStoreAsClearedBits)
{
    // A cleared bit in the set mask marks a value on which the selected objects differ.
    time.setSetMask(time.getSetMask() & ~(TimeValueBits::TimeBaseBit | TimeValueBits::AmStringBit));
    common.setSetMask(common.getSetMask() & ~RDCommonFieldFormatInstance::UseSystemDefaultsBit);
    TimeFieldFormatValues values;
    values.load(common, time);
    EXPECT_EQ(values.timeBase, TimeFieldFormatValues::Mixed);
    EXPECT_FALSE(values.amPmEnabled()) << "a mixed clock disables the AM/PM controls";
    EXPECT_TRUE(values.amString.IsEmpty());
    EXPECT_EQ(values.useSystemDefault, TimeFieldFormatValues::MixedCheck);
    EXPECT_EQ(values.hour, 0);
    // Choice 2 is stored as NoPart. Changing this one value must not give a bit to the values
    // still mixed, or storing would force one clock or AM text on all the objects.
    values.hour = 2;
    values.store(common, time);
    EXPECT_FALSE(time.carries(TimeValueBits::TimeBaseBit));
    EXPECT_FALSE(time.carries(TimeValueBits::AmStringBit));
    EXPECT_FALSE(common.carries(RDCommonFieldFormatInstance::UseSystemDefaultsBit));
    EXPECT_TRUE(time.carries(TimeValueBits::HourTypeBit));
    EXPECT_EQ(time.getHourType(), RDTimeFieldFormatInstance::NoPart);
}

TEST_F(TimeFieldFormatValuesTest, ChangingTheClockOrAValueUnticksUseSystemDefault)
{
    TimeFieldFormatValues values;
    values.load(common, time);
    ASSERT_EQ(values.useSystemDefault, 1);
    // The loaded clock is 0, so choosing 0 changes nothing, while choosing 1 both drops the system
    // default and disables the AM/PM controls.
    values.clockChosen(0);
    EXPECT_EQ(values.useSystemDefault, 1) << "the same clock keeps the default";
    values.clockChosen(1);
    EXPECT_EQ(values.useSystemDefault, 0);
    EXPECT_FALSE(values.amPmEnabled());
    // Ticked again by hand, so that the unticking below can only come from valueChosen.
    values.useSystemDefault = 1;
    values.amString = CString(u"a.m.");
    values.valueChosen();
    EXPECT_EQ(values.useSystemDefault, 0);
}

TEST_F(TimeFieldFormatValuesTest, TakingTheSystemDefaultsSetsEveryValueAndKeepsTheFormulaBits)
{
    time.setHourType(RDTimeFieldFormatInstance::NoPart);
    // The mask starts with no value bits and with 0x20000 cleared. Afterwards the nine low bits,
    // 0x1FF, have been added and 0x20000 is still clear, so taking the defaults neither drops nor
    // adds a formula bit.
    time.setSetMask(RDTimeFieldFormat::FormulaBits & ~0x20000u);
    TimeFieldFormatValues values;
    ASSERT_TRUE(values.takeSystemDefaults(time, 10));
    EXPECT_EQ(time.getSetMask(), (RDTimeFieldFormat::FormulaBits & ~0x20000u) | 0x1FFu);
    EXPECT_NE(time.getHourType(), RDTimeFieldFormatInstance::NoPart);
}

} // namespace
