/*
 * Checks how an option group loads named values into bound member variables and saves them back.
 * StoreGroup binds one member of each kind; load prefers the user's value, then the machine's, and
 * otherwise leaves the default, while save leaves the machine's values alone. The fixture's
 * helpers plant and read stored values without going through the group, so the tests see what was
 * really written.
 */
#include "foundation/utilities/LumoraReportsOptions.h"

#include "foundation/utilities/OptionGroupRegistry.h"
#include "tests/foundation/utilities/OptionStoreFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr const char16_t* StoreGroupSubkey = u"Store Test";

// One member of every kind, bound after the defaults are given.
class StoreGroup : public LumoraReportsOptions {
public:
    // The members below are already initialised when this body runs, so each is bound with its
    // default in place. The order of the calls is the order in which describeValues lists the
    // options. With the flag at 1 the group can be found through GetOptionGroups; at 0 it stays
    // out.
    explicit StoreGroup(int32_t registerFlag = 0) : LumoraReportsOptions(StoreGroupSubkey, registerFlag)
    {
        addLongOption(u"Long", &longValue);
        addShortOption(u"Short", &shortValue);
        addTwipOption(u"Twips", &twips);
        addDoubleOption(u"Double", &doubleValue);
        addStringOption(u"String", &text);
        addBooleanOption(u"Boolean", &flag);
        addColourOption(u"Colour", &colour);
        addRectOption(u"Rect", &rect);
    }

    int32_t longValue = 5;
    int16_t shortValue = -3;
    int32_t twips = 120;
    double doubleValue = 0.5;
    CString text = u"start";
    int16_t flag = 1;
    uint32_t colour = 0x969696;
    RECT rect{1, 2, 3, 4};
};

class LumoraReportsOptionsTest : public OptionStoreFixture {};

TEST_F(LumoraReportsOptionsTest, NothingStoredKeepsTheDefaultsAndWritesNothing)
{
    StoreGroup group;
    group.load();
    EXPECT_EQ(group.longValue, 5);
    EXPECT_EQ(group.shortValue, -3);
    EXPECT_EQ(group.twips, 120);
    EXPECT_EQ(group.doubleValue, 0.5);
    EXPECT_EQ(group.text, u"start");
    EXPECT_EQ(group.flag, 1);
    EXPECT_EQ(group.colour, 0x969696u);
    EXPECT_EQ(group.rect, (RECT{1, 2, 3, 4}));
    group.save();
    // Not even the key may be created when nothing has changed.
    EXPECT_FALSE(registrytest::exists(HKEY_CURRENT_USER, userPath(StoreGroupSubkey)));
}

TEST_F(LumoraReportsOptionsTest, ChangedValuesAreWrittenInTheirKindsAndReadBack)
{
    StoreGroup group;
    group.load();
    group.longValue = -70000;
    group.shortValue = 12;
    group.twips = 1440;
    group.doubleValue = 1.2345;
    group.text = u"changed";
    group.flag = 0;
    group.colour = 255;
    group.rect = RECT{10, 20, 810, 620};
    group.save();
    // A negative number is stored as its 32-bit pattern, here 4294897296, and comes back signed.
    EXPECT_EQ(userNumber(StoreGroupSubkey, u"Long"), static_cast<DWORD>(-70000));
    EXPECT_EQ(userNumber(StoreGroupSubkey, u"Short"), 12u);
    EXPECT_EQ(userNumber(StoreGroupSubkey, u"Twips"), 1440u);
    // 1.2345 times 1000 is 1234.5, cut to 1234; that is why the later reading gives 1.234.
    EXPECT_EQ(userNumber(StoreGroupSubkey, u"Double"), 1234u);
    EXPECT_EQ(userText(StoreGroupSubkey, u"String"), u"changed");
    EXPECT_EQ(userText(StoreGroupSubkey, u"Boolean"), u"No");
    EXPECT_EQ(userText(StoreGroupSubkey, u"Colour"), u"0xff");
    EXPECT_EQ(userText(StoreGroupSubkey, u"Rect"), u"10,20,810,620");

    // A new group starts from the defaults, so the changed values must have come from the store.
    StoreGroup again;
    again.load();
    EXPECT_EQ(again.longValue, -70000);
    EXPECT_EQ(again.shortValue, 12);
    EXPECT_EQ(again.twips, 1440);
    EXPECT_DOUBLE_EQ(again.doubleValue, 1.234);
    EXPECT_EQ(again.text, u"changed");
    EXPECT_EQ(again.flag, 0);
    EXPECT_EQ(again.colour, 255u);
    EXPECT_EQ(again.rect, (RECT{10, 20, 810, 620}));
}

TEST_F(LumoraReportsOptionsTest, DoublesAreThousandthsAndAMissingOneKeepsItsDefault)
{
    struct Case {
        std::optional<DWORD> stored;
        double after;
    };
    // The row with nothing stored has to come first, since each later row leaves its number
    // behind. Zero is a stored value and not a missing one, and -1500 survives the trip through an
    // unsigned DWORD.
    const Case cases[] = {{std::nullopt, 0.5}, {1234, 1.234}, {0, 0.0}, {static_cast<DWORD>(-1500), -1.5}};
    for (const Case& each : cases) {
        if (each.stored)
            setUserNumber(StoreGroupSubkey, u"Double", *each.stored);
        StoreGroup group;
        group.load();
        EXPECT_DOUBLE_EQ(group.doubleValue, each.after);
    }
}

TEST_F(LumoraReportsOptionsTest, TheMachineDefaultGivesWayToTheUsersValue)
{
    // Long has a machine value only and String has both, so the two show the fallback and the
    // precedence.
    setMachineNumber(StoreGroupSubkey, u"Long", 11);
    setMachineText(StoreGroupSubkey, u"String", u"machine");
    setMachineText(StoreGroupSubkey, u"Boolean", u"No");
    setUserText(StoreGroupSubkey, u"String", u"user");
    StoreGroup group;
    group.load();
    EXPECT_EQ(group.longValue, 11);
    EXPECT_EQ(group.text, u"user");
    EXPECT_EQ(group.flag, 0);
}

TEST_F(LumoraReportsOptionsTest, AMachineDefaultIsNotFrozenIntoTheUsersKey)
{
    setMachineNumber(StoreGroupSubkey, u"Long", 11);
    const std::optional<std::string> machineBefore = machineHive();
    {
        StoreGroup group;
        group.load();
        group.shortValue = 9;
        group.save();
    }
    // Only the changed Short may be written. A copy of 11 in the user's key would hide the 12 set
    // below.
    EXPECT_FALSE(userHas(StoreGroupSubkey, u"Long"));
    EXPECT_EQ(userNumber(StoreGroupSubkey, u"Short"), 9u);
    EXPECT_EQ(machineHive(), machineBefore);

    // The administrator changes the default after the user's run.
    setMachineNumber(StoreGroupSubkey, u"Long", 12);
    StoreGroup later;
    later.load();
    EXPECT_EQ(later.longValue, 12);
    EXPECT_EQ(later.shortValue, 9);
}

TEST_F(LumoraReportsOptionsTest, ABooleanThatIsNoFlagIsNotWrittenOverAnIgnoredText)
{
    setUserText(StoreGroupSubkey, u"Boolean", u"yes");
    StoreGroup group;
    group.load();
    // The text yes in lower case is not taken for Yes, so the default stays.
    EXPECT_EQ(group.flag, 1);
    group.flag = 2;
    group.save();
    // Neither the ignored text nor a flag that is no boolean is overwritten.
    EXPECT_EQ(userText(StoreGroupSubkey, u"Boolean"), u"yes");
}

TEST_F(LumoraReportsOptionsTest, ValuesAreFoundByNameAndListedInBindingOrder)
{
    // One value from the user and one from the machine, so that all three sources appear in the
    // list below.
    setUserNumber(StoreGroupSubkey, u"Short", 4);
    setMachineText(StoreGroupSubkey, u"Colour", u"0x10");
    StoreGroup group;
    group.load();
    ASSERT_NE(group.findOption(u"Colour"), nullptr);
    EXPECT_EQ(group.findOption(u"colour"), nullptr);
    EXPECT_EQ(group.findOption(u"Missing"), nullptr);
    std::vector<OptionValueDescription> values;
    group.describeValues(values);
    // Stops the test on another count, because the loop indexes the eight expected rows by
    // position.
    ASSERT_EQ(values.size(), 8u);
    const std::pair<const char16_t*, const char16_t*> expected[] = {{u"Long", u"5"}, {u"Short", u"4"},
        {u"Twips", u"120"}, {u"Double", u"0.5"}, {u"String", u"start"}, {u"Boolean", u"Yes"}, {u"Colour", u"0x10"},
        {u"Rect", u"1,2,3,4"}};
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i].subkey, StoreGroupSubkey);
        EXPECT_EQ(values[i].name, expected[i].first);
        EXPECT_EQ(values[i].text, expected[i].second);
    }
    EXPECT_EQ(values[1].source, OptionSource::User);
    EXPECT_EQ(values[6].source, OptionSource::Machine);
    EXPECT_EQ(values[0].source, OptionSource::Default);
}

TEST_F(LumoraReportsOptionsTest, ARegisteredGroupLeavesTheRegistryWhenDeleted)
{
    {
        StoreGroup group(1);
        EXPECT_EQ(GetOptionGroups().findGroup(StoreGroupSubkey), &group);
        // Same subkey but no flag: it must not take the registered group's place.
        StoreGroup unregistered;
        EXPECT_EQ(GetOptionGroups().findGroup(StoreGroupSubkey), &group);
    }
    EXPECT_EQ(GetOptionGroups().findGroup(StoreGroupSubkey), nullptr);
}

} // namespace
