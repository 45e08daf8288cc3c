// The connection texts of an OLAP cube: copied in the order that puts the
// connection string last, every copy made even when one fails, and the
// connection string replaced only by a copy that could be made.
#include "database/olap/OlapCubeConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Global because the cube is given a plain function pointer, which has no room for a test's own
// state. SetUp empties it, or the copies of one test would be counted in the next.
std::vector<std::u16string> copiesMade;

// Copies and notes each text; "refused" cannot be copied.
BSTR notingCopy(const OLECHAR* text)
{
    // The text is noted before the refusal, so failed attempts count too. It must not be null,
    // since a string is built from it.
    copiesMade.emplace_back(text);
    return std::u16string(text) == u"refused" ? nullptr : SysAllocString(text);
}

// Keeps a missing text apart from an empty one, which a BSTR user would often treat alike.
std::u16string textOf(BSTR text)
{
    return text ? std::u16string(text) : std::u16string(u"<none>");
}

class OlapCubeConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { copiesMade.clear(); }
    // Text numbers start at 1 and array positions at 0, so the connection string, text 6, stands
    // at position 5.
    const std::array<const OLECHAR*, OlapCubeConnection::TextCount> allTexts{
        u"OLE DB", u"two", u"three", u"four", u"five", u"Provider=x;Data Source=y", u"seven"};
};

TEST_F(OlapCubeConnectionTest, TextsAreCopiedWithTheConnectionStringLast)
{
    OlapCubeConnection cube(&notingCopy);
    ASSERT_TRUE(cube.setConnectionTexts(3, nullptr, allTexts));
    // Text 7 is copied before text 6, which leaves the connection string for the end.
    const std::vector<std::u16string> order{
        u"OLE DB", u"two", u"three", u"four", u"five", u"seven", u"Provider=x;Data Source=y"};
    EXPECT_EQ(copiesMade, order);
    EXPECT_EQ(cube.getValue(), 3);
    for (size_t number = 1; number <= OlapCubeConnection::TextCount; ++number)
        EXPECT_EQ(textOf(cube.getText(number)), allTexts[number - 1]) << "text " << number;
}

TEST_F(OlapCubeConnectionTest, AFailedCopyLeavesItsTextEmptyAndTheOthersMade)
{
    OlapCubeConnection cube(&notingCopy);
    std::array<const OLECHAR*, OlapCubeConnection::TextCount> texts = allTexts;
    // Position 6 is text 7, the sixth copy made. The connection string is still to come, so it
    // shows whether copying goes on after a failure.
    texts[6] = u"refused";
    EXPECT_FALSE(cube.setConnectionTexts(1, nullptr, texts));
    EXPECT_EQ(copiesMade.size(), 7u) << "the copy after the failed one is still made";
    EXPECT_EQ(cube.getText(7), nullptr);
    EXPECT_EQ(textOf(cube.getText(6)), u"Provider=x;Data Source=y");
}

TEST_F(OlapCubeConnectionTest, AbsentTextsLeaveEveryMemberEmpty)
{
    OlapCubeConnection cube(&notingCopy);
    ASSERT_TRUE(cube.setConnectionTexts(5, nullptr, allTexts));
    // The empty braces make every pointer null. That counts as success, unlike a copy that fails,
    // and the value 5 is replaced by 0 as well.
    EXPECT_TRUE(cube.setConnectionTexts(0, nullptr, {}));
    for (size_t number = 1; number <= OlapCubeConnection::TextCount; ++number)
        EXPECT_EQ(cube.getText(number), nullptr) << "text " << number << " is cleared first";
    EXPECT_EQ(cube.getValue(), 0);
}

TEST_F(OlapCubeConnectionTest, ACopyTakesTheOtherCubesValueInterfaceAndTexts)
{
    OlapCubeConnection source(&notingCopy);
    ASSERT_TRUE(source.setConnectionTexts(9, nullptr, allTexts));
    // The target is built without a copy function and so uses its default one. Equal texts at
    // different addresses show that the two cubes share no string.
    OlapCubeConnection target;
    ASSERT_TRUE(target.copyConnectionTexts(source));
    EXPECT_EQ(target.getValue(), 9);
    for (size_t number = 1; number <= OlapCubeConnection::TextCount; ++number) {
        EXPECT_EQ(textOf(target.getText(number)), textOf(source.getText(number)));
        EXPECT_NE(target.getText(number), source.getText(number)) << "each text is a copy of its own";
    }
    // A cube copied onto itself keeps its texts.
    ASSERT_TRUE(target.copyConnectionTexts(target));
    EXPECT_EQ(textOf(target.getText(1)), u"OLE DB");
}

TEST_F(OlapCubeConnectionTest, TheConnectionStringIsReplacedOnlyByACopyMade)
{
    OlapCubeConnection cube(&notingCopy);
    ASSERT_TRUE(cube.setConnectionTexts(0, nullptr, allTexts));
    // Null and a refused copy both return false and leave the former string in place. The new copy
    // therefore has to exist before the old string is given up.
    EXPECT_FALSE(cube.setText6(nullptr));
    EXPECT_EQ(textOf(cube.getText(6)), u"Provider=x;Data Source=y");
    EXPECT_FALSE(cube.setText6(u"refused"));
    EXPECT_EQ(textOf(cube.getText(6)), u"Provider=x;Data Source=y");
    EXPECT_TRUE(cube.setText6(u"Provider=z"));
    EXPECT_EQ(textOf(cube.getText(6)), u"Provider=z");
    EXPECT_EQ(textOf(cube.getText(7)), u"seven") << "only the connection string changes";
}

} // namespace
