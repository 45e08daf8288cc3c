/*
 * Pins down how single option values are converted between registry data and members. A read
 * function gets a member that already holds a value and replaces it only with what it can use, so
 * the member doubles as the default. Reads prefer the user's value to the machine's, and writes go
 * to the user's key alone. Each test seeds values through the fixture, calls the read or write
 * functions and compares the member or the stored form.
 */
#include "foundation/utilities/OptionValues.h"

#include "foundation/utilities/ProfileSettings.h"
#include "tests/foundation/utilities/OptionStoreFixture.h"

#include <gtest/gtest.h>

namespace {

// The backslash makes this a key within a key, so the reads and writes here also cover nested
// subkeys.
constexpr const char16_t* OptionValuesSubkey = u"Values\\Deeper";

class OptionValuesTest : public OptionStoreFixture {};

TEST_F(OptionValuesTest, BooleansAreExactlyYesOrNo)
{
    struct Case {
        const char16_t* stored; // null: no value
        int16_t before;
        int16_t after;
    };
    // Only the exact spellings count. Rows that must keep the member start from the opposite of
    // what a looser match would give: "yes" starts at 0 and stays 0, "NO" starts at 1 and stays 1.
    const Case cases[] = {
        {u"Yes", 0, 1}, {u"No", 1, 0}, {u"yes", 0, 0}, {u"NO", 1, 1}, {u"Yes ", 0, 0}, {u"", 1, 1}, {u"1", 0, 0},
        {nullptr, 1, 1}, {nullptr, 0, 0},
    };
    for (const Case& each : cases) {
        // All rows share one value name, so a null row has to delete what the row before it
        // stored.
        if (each.stored)
            setUserText(OptionValuesSubkey, u"Flag", each.stored);
        else
            WriteProfileText(OptionValuesSubkey, u"Flag", nullptr);
        int16_t member = each.before;
        readBooleanValue(OptionValuesSubkey, u"Flag", member);
        EXPECT_EQ(member, each.after) << CString(each.stored).ToUtf8();
    }
}

TEST_F(OptionValuesTest, BooleansWriteOnlyZeroAndOne)
{
    writeBooleanValue(OptionValuesSubkey, u"One", 1);
    writeBooleanValue(OptionValuesSubkey, u"Zero", 0);
    // A flag that is neither 0 nor 1 has no text form, so nothing is written for it.
    writeBooleanValue(OptionValuesSubkey, u"Two", 2);
    EXPECT_EQ(userText(OptionValuesSubkey, u"One"), u"Yes");
    EXPECT_EQ(userText(OptionValuesSubkey, u"Zero"), u"No");
    EXPECT_FALSE(userHas(OptionValuesSubkey, u"Two"));
}

TEST_F(OptionValuesTest, ColoursReadAnyBaseAndWriteHexadecimal)
{
    struct Case {
        const char16_t* stored;
        uint32_t after;
    };
    // The prefix chooses the base: 0377 is octal, 3 * 64 + 7 * 8 + 7 = 255. Leading blanks are
    // skipped and reading stops at the first character that doesn't fit, so "12abc" gives 12.
    // Without any digit the member keeps its 7.
    const Case cases[] = {
        {u"255", 255}, {u"0xff", 255}, {u"0XFF", 255}, {u"0377", 255}, {u" 0x10", 16}, {u"12abc", 12},
        {u"red", 7}, {u"", 7}, {u"0x969696", 0x969696},
    };
    for (const Case& each : cases) {
        setUserText(OptionValuesSubkey, u"Colour", each.stored);
        uint32_t member = 7;
        readColourValue(OptionValuesSubkey, u"Colour", member);
        EXPECT_EQ(member, each.after) << CString(each.stored).ToUtf8();
    }
    // Written colours have small letters and no padding, so zero becomes 0x0.
    const std::pair<uint32_t, const char16_t*> written[] = {{255, u"0xff"}, {0, u"0x0"}, {0xFFFFFFFF, u"0xffffffff"}};
    for (const auto& [value, text] : written) {
        writeColourValue(OptionValuesSubkey, u"Colour", value);
        EXPECT_EQ(userText(OptionValuesSubkey, u"Colour"), text);
    }
}

TEST_F(OptionValuesTest, AColourStoredOnlyForTheMachineIsRead)
{
    setMachineText(OptionValuesSubkey, u"Colour", u"0x20");
    uint32_t member = 1;
    readColourValue(OptionValuesSubkey, u"Colour", member);
    EXPECT_EQ(member, 0x20u);
}

TEST_F(OptionValuesTest, RectanglesKeepTheFieldsAfterTheFirstUnreadableOne)
{
    struct Case {
        const char16_t* stored;
        RECT after;
    };
    // Four different values, so that each field left alone can be told apart.
    const RECT before{-1, -2, -3, -4};
    // Fields are taken from left to right until one can't be read. "5,,7,8" sets the first to 5
    // and stops at the empty second, so 7 and 8 are not used. A blank before a number is accepted,
    // but one before a comma ends the reading: "1 ,2,3,4" sets only the first. A number that is
    // too large becomes the greatest 32-bit value, and reading goes on.
    const Case cases[] = {
        {u"10,20", {10, 20, -3, -4}},       {u"1,2,3,4", {1, 2, 3, 4}},     {u" 7, 8,+9,-10", {7, 8, 9, -10}},
        {u"5,,7,8", {5, -2, -3, -4}},       {u"1 ,2,3,4", {1, -2, -3, -4}}, {u"x,1,2,3", before},
        {u"", before},                      {u"99999999999,0", {2147483647, 0, -3, -4}},
    };
    for (const Case& each : cases) {
        setUserText(OptionValuesSubkey, u"Rect", each.stored);
        RECT member = before;
        readRectValue(OptionValuesSubkey, u"Rect", member);
        EXPECT_EQ(member, each.after) << CString(each.stored).ToUtf8();
    }
    writeRectValue(OptionValuesSubkey, u"Rect", RECT{-5, 0, 800, 600});
    EXPECT_EQ(userText(OptionValuesSubkey, u"Rect"), u"-5,0,800,600");
}

TEST_F(OptionValuesTest, NumbersTakeTheUserOverTheMachineOverTheMember)
{
    struct Case {
        std::optional<DWORD> machine;
        std::optional<DWORD> user;
        int32_t after;
    };
    // In the last row the 32 bits are taken over as they are, so 0xFFFFFFFF becomes -1 in the
    // signed member.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 41}, {7, std::nullopt, 7}, {std::nullopt, 8, 8}, {7, 8, 8},
        {0xFFFFFFFF, std::nullopt, -1},
    };
    int32_t index = 0;
    for (const Case& each : cases) {
        // Each row has a name of its own, Number0, Number1 and so on, so that no row finds a value
        // stored by an earlier one.
        const std::u16string name = u"Number" + std::u16string(1, static_cast<char16_t>(u'0' + index++));
        if (each.machine)
            setMachineNumber(OptionValuesSubkey, name.c_str(), *each.machine);
        if (each.user)
            setUserNumber(OptionValuesSubkey, name.c_str(), *each.user);
        int32_t member = 41;
        readLongValue(OptionValuesSubkey, name.c_str(), member);
        EXPECT_EQ(member, each.after) << index;
    }
}

TEST_F(OptionValuesTest, ShortsKeepTheLowBitsAndAreWrittenWithTheirSign)
{
    setUserNumber(OptionValuesSubkey, u"Short", 0x12345);
    int16_t member = 0;
    readShortValue(OptionValuesSubkey, u"Short", member);
    // Only the low 16 bits of 0x12345 remain, which is 0x2345.
    EXPECT_EQ(member, 0x2345);
    writeShortValue(OptionValuesSubkey, u"Short", -2);
    // The sign is carried into the upper half: -2 is stored as 0xFFFFFFFE, whose low 16 bits read
    // back as -2.
    EXPECT_EQ(userNumber(OptionValuesSubkey, u"Short"), 0xFFFFFFFEu);
    readShortValue(OptionValuesSubkey, u"Short", member);
    EXPECT_EQ(member, -2);
    // A number stored as text is of another kind and leaves the default.
    setUserText(OptionValuesSubkey, u"Short", u"12");
    member = 3;
    readShortValue(OptionValuesSubkey, u"Short", member);
    EXPECT_EQ(member, 3);
}

TEST_F(OptionValuesTest, TextsTakeTheUserOverTheMachineAndAreWrittenWhenEmpty)
{
    CString member(u"built in");
    readStringValue(OptionValuesSubkey, u"Text", member);
    EXPECT_EQ(member, u"built in");
    setMachineText(OptionValuesSubkey, u"Text", u"machine");
    readStringValue(OptionValuesSubkey, u"Text", member);
    EXPECT_EQ(member, u"machine");
    // An empty text is still a value, so it hides the machine's text.
    setUserText(OptionValuesSubkey, u"Text", u"");
    readStringValue(OptionValuesSubkey, u"Text", member);
    EXPECT_EQ(member, u"");
    writeStringValue(OptionValuesSubkey, u"Written", CString());
    EXPECT_EQ(userText(OptionValuesSubkey, u"Written"), u"");
}

TEST_F(OptionValuesTest, TextListsAreSearchedExactly)
{
    const char16_t* const list[] = {u"Name", u"Description", u"NameAndDescription"};
    EXPECT_EQ(FindOptionText(u"Description", list, 3), 1);
    EXPECT_EQ(FindOptionText(u"name", list, 3), -1);
    // The count limits the search to the first two entries, so the third is not found although the
    // array holds it.
    EXPECT_EQ(FindOptionText(u"NameAndDescription", list, 2), -1);
    EXPECT_EQ(OptionTextAt(2, list, 3), u"NameAndDescription");
    // The valid indexes run from 0 to 2; one past the end or below zero gives an empty text.
    EXPECT_EQ(OptionTextAt(3, list, 3), u"");
    EXPECT_EQ(OptionTextAt(-1, list, 3), u"");
}

TEST_F(OptionValuesTest, TheSourceOfAValueIsWhereAReadFindsIt)
{
    setMachineNumber(OptionValuesSubkey, u"Both", 1);
    setUserNumber(OptionValuesSubkey, u"Both", 2);
    setMachineNumber(OptionValuesSubkey, u"Machine", 1);
    setMachineText(OptionValuesSubkey, u"MachineText", u"x");
    setUserText(OptionValuesSubkey, u"NumberAsText", u"5");
    EXPECT_EQ(FindOptionSource(OptionValuesSubkey, u"Both", REG_DWORD), OptionSource::User);
    EXPECT_EQ(FindOptionSource(OptionValuesSubkey, u"Machine", REG_DWORD), OptionSource::Machine);
    EXPECT_EQ(FindOptionSource(OptionValuesSubkey, u"MachineText", REG_SZ), OptionSource::Machine);
    // The value exists, but a read of a number would pass over a text, so its source is the
    // default.
    EXPECT_EQ(FindOptionSource(OptionValuesSubkey, u"NumberAsText", REG_DWORD), OptionSource::Default);
    EXPECT_EQ(FindOptionSource(OptionValuesSubkey, u"Missing", REG_SZ), OptionSource::Default);
    EXPECT_EQ(std::u16string(OptionSourceName(OptionSource::Machine)), u"machine");
}

TEST_F(OptionValuesTest, TheMachineHiveIsNeverWritten)
{
    // Gives the machine's part of the registry a value of its own before its contents are noted
    // for the comparison.
    setMachineText(u"Other", u"Kept", u"x");
    const std::optional<std::string> before = machineHive();
    writeLongValue(OptionValuesSubkey, u"Number", 4);
    writeStringValue(OptionValuesSubkey, u"Text", u"t");
    writeBooleanValue(OptionValuesSubkey, u"Flag", 1);
    writeColourValue(OptionValuesSubkey, u"Colour", 1);
    writeRectValue(OptionValuesSubkey, u"Rect", RECT{1, 2, 3, 4});
    int32_t member = 0;
    readLongValue(OptionValuesSubkey, u"Number", member);
    EXPECT_EQ(member, 4);
    EXPECT_EQ(machineHive(), before);
}

} // namespace
