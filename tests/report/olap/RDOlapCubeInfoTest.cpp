// The information of an OLAP cube: its connection texts copied in the
// order that puts the connection string last, every copy made even when one
// fails, the connection string replaced only by a copy that could be made;
// the server kind read from the first text, equality and the use count.
#include "report/olap/RDOlapCubeInfo.h"

#include "platform/mfc/CString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::u16string> copiesMade;

// Copies and notes each text; "refused" cannot be copied.
BSTR notingCopy(const OLECHAR* text)
{
    copiesMade.emplace_back(text);
    return std::u16string(text) == u"refused" ? nullptr : SysAllocString(text);
}

std::u16string cubeTextOf(BSTR text)
{
    return text ? std::u16string(text) : std::u16string(u"<none>");
}

class RDOlapCubeInfoTest : public ::testing::Test {
protected:
    void SetUp() override { copiesMade.clear(); }
    const std::array<const OLECHAR*, RDOlapCubeInfo::TextCount> allTexts{
        u"OLE DB", u"two", u"three", u"four", u"five", u"Provider=x;Data Source=y", u"seven"};
};

TEST_F(RDOlapCubeInfoTest, TextsAreCopiedWithTheConnectionStringLast)
{
    RDOlapCubeInfo cube(&notingCopy);
    ASSERT_TRUE(cube.setConnectionTexts(3, nullptr, allTexts));
    const std::vector<std::u16string> order{
        u"OLE DB", u"two", u"three", u"four", u"five", u"seven", u"Provider=x;Data Source=y"};
    EXPECT_EQ(copiesMade, order);
    EXPECT_EQ(cube.getValue(), 3);
    for (size_t number = 1; number <= RDOlapCubeInfo::TextCount; ++number)
        EXPECT_EQ(cubeTextOf(cube.getText(number)), allTexts[number - 1]) << "text " << number;
}

TEST_F(RDOlapCubeInfoTest, AFailedCopyLeavesItsTextEmptyAndTheOthersMade)
{
    RDOlapCubeInfo cube(&notingCopy);
    std::array<const OLECHAR*, RDOlapCubeInfo::TextCount> texts = allTexts;
    texts[6] = u"refused";
    EXPECT_FALSE(cube.setConnectionTexts(1, nullptr, texts));
    EXPECT_EQ(copiesMade.size(), 7u) << "the copy after the failed one is still made";
    EXPECT_EQ(cube.getText(7), nullptr);
    EXPECT_EQ(cubeTextOf(cube.getText(6)), u"Provider=x;Data Source=y");
}

TEST_F(RDOlapCubeInfoTest, AbsentTextsLeaveEveryMemberEmpty)
{
    RDOlapCubeInfo cube(&notingCopy);
    ASSERT_TRUE(cube.setConnectionTexts(5, nullptr, allTexts));
    EXPECT_TRUE(cube.setConnectionTexts(0, nullptr, {}));
    for (size_t number = 1; number <= RDOlapCubeInfo::TextCount; ++number)
        EXPECT_EQ(cube.getText(number), nullptr) << "text " << number << " is cleared first";
    EXPECT_EQ(cube.getValue(), 0);
}

TEST_F(RDOlapCubeInfoTest, ACopyTakesTheOtherCubesValueInterfaceAndTexts)
{
    RDOlapCubeInfo source(&notingCopy);
    ASSERT_TRUE(source.setConnectionTexts(9, nullptr, allTexts));
    RDOlapCubeInfo target;
    ASSERT_TRUE(target.copyConnectionTexts(source));
    EXPECT_EQ(target.getValue(), 9);
    for (size_t number = 1; number <= RDOlapCubeInfo::TextCount; ++number) {
        EXPECT_EQ(cubeTextOf(target.getText(number)), cubeTextOf(source.getText(number)));
        EXPECT_NE(target.getText(number), source.getText(number)) << "each text is a copy of its own";
    }
    // A cube copied onto itself keeps its texts.
    ASSERT_TRUE(target.copyConnectionTexts(target));
    EXPECT_EQ(cubeTextOf(target.getText(1)), u"OLE DB");
}

TEST_F(RDOlapCubeInfoTest, TheConnectionStringIsReplacedOnlyByACopyMade)
{
    RDOlapCubeInfo cube(&notingCopy);
    ASSERT_TRUE(cube.setConnectionTexts(0, nullptr, allTexts));
    EXPECT_FALSE(cube.setText6(nullptr));
    EXPECT_EQ(cubeTextOf(cube.getText(6)), u"Provider=x;Data Source=y");
    EXPECT_FALSE(cube.setText6(u"refused"));
    EXPECT_EQ(cubeTextOf(cube.getText(6)), u"Provider=x;Data Source=y");
    EXPECT_TRUE(cube.setText6(u"Provider=z"));
    EXPECT_EQ(cubeTextOf(cube.getText(6)), u"Provider=z");
    EXPECT_EQ(cubeTextOf(cube.getText(7)), u"seven") << "only the connection string changes";
}

TEST_F(RDOlapCubeInfoTest, TheServerKindIsReadFromTheFirstText)
{
    struct Case {
        const char16_t* serverType;
        bool oleDb;
        bool oleDb8;
        bool essbase;
    };
    const Case cases[] = {
        {u"OLE DB", true, false, false},
        {u"OLEDB for OLAP", true, false, false},
        {u"OLEDB for OLAP 8.0", true, true, false},
        {u"8 OLE DB", true, false, false},
        {u"Hyperion Essbase", false, false, true},
        {u"Hyperion Essbase 6", false, false, true},
        {u"Hyperion Essbase 6.5", false, false, false},
        {u"Hyperion Essbase Server", false, false, false},
        {u"ole db", false, false, false},
        {u"", false, false, false},
    };
    for (const Case& item : cases) {
        RDOlapCubeInfo cube;
        std::array<const OLECHAR*, RDOlapCubeInfo::TextCount> texts{};
        texts[0] = item.serverType;
        ASSERT_TRUE(cube.setConnectionTexts(0, nullptr, texts));
        const std::string why = CString(item.serverType).ToUtf8();
        EXPECT_EQ(cube.isOleDbForOlap(), item.oleDb) << why;
        EXPECT_EQ(cube.isOleDbForOlap8(), item.oleDb8) << why;
        EXPECT_EQ(cube.isEssbaseServer(), item.essbase) << why;
    }
    RDOlapCubeInfo empty;
    EXPECT_FALSE(empty.isOleDbForOlap()) << "no server type text at all";
}

TEST_F(RDOlapCubeInfoTest, EqualInformationHasTheSameValueAndTexts)
{
    RDOlapCubeInfo first;
    RDOlapCubeInfo second;
    ASSERT_TRUE(first.setConnectionTexts(2, nullptr, allTexts));
    ASSERT_TRUE(second.copyConnectionTexts(first));
    EXPECT_TRUE(first.isEqual(second));
    ASSERT_TRUE(second.setText6(u"Provider=z"));
    EXPECT_FALSE(first.isEqual(second)) << "another connection string";
    ASSERT_TRUE(second.copyConnectionTexts(first));
    std::array<const OLECHAR*, RDOlapCubeInfo::TextCount> texts = allTexts;
    texts[3] = nullptr;
    ASSERT_TRUE(second.setConnectionTexts(2, nullptr, texts));
    EXPECT_FALSE(first.isEqual(second)) << "a text missing";
    ASSERT_TRUE(second.setConnectionTexts(3, nullptr, allTexts));
    EXPECT_FALSE(first.isEqual(second)) << "another value";
}

TEST_F(RDOlapCubeInfoTest, TheUseCountNeverGoesBelowZero)
{
    RDOlapCubeInfo cube;
    cube.addUse();
    cube.addUse();
    cube.releaseUse();
    EXPECT_EQ(cube.getUseCount(), 1);
    cube.releaseUse();
    cube.releaseUse();
    EXPECT_EQ(cube.getUseCount(), 0);
}

} // namespace
