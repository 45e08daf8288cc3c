// The information of an OLAP cube: its texts copied with the connection
// string last, every copy made even when one fails, a copy of another
// information, the use count.
#include "report/olap/RDOlapCubeInfo.h"

#include "platform/mfc/core/CString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A namespace variable, because the cube is given the address of a plain function, which has no
// fixture to write to. SetUp empties it, so each test sees its own copies.
std::vector<std::u16string> copiesMade;

// Copies and notes each text; "refused" cannot be copied.
BSTR notingCopy(const OLECHAR* text)
{
    // Noted before the refusal is decided, so a text that cannot be copied still counts as an
    // attempt. The failure test needs this to find 7 attempts although one gave nothing.
    copiesMade.emplace_back(text);
    return std::u16string(text) == u"refused" ? nullptr : SysAllocString(text);
}

std::u16string cubeTextOf(BSTR text) { return text ? std::u16string(text) : std::u16string(u"<none>"); }

class RDOlapCubeInfoTest : public ::testing::Test {
protected:
    void SetUp() override { copiesMade.clear(); }
    // The connection string stands sixth, at index 5, with "seven" after it. Copying in index
    // order would therefore note "zconnection" before "seven", and the order test would see the
    // difference.
    const std::array<const OLECHAR*, RDOlapCubeInfo::TextCount> allTexts{
        u"OLE DB", u"two", u"three", u"four", u"five", u"zconnection", u"seven"};
};

TEST_F(RDOlapCubeInfoTest, TextsAreCopiedWithTheConnectionStringLast)
{
    RDOlapCubeInfo cube(nullptr, &notingCopy);
    ASSERT_TRUE(cube.init(nullptr, nullptr, allTexts));
    const std::vector<std::u16string> order{u"OLE DB", u"two", u"three", u"four", u"five", u"seven", u"zconnection"};
    EXPECT_EQ(copiesMade, order);
    for (size_t index = 0; index < RDOlapCubeInfo::TextCount; ++index)
        EXPECT_EQ(cubeTextOf(cube.getText(index)), allTexts[index]) << "text " << index;
}

TEST_F(RDOlapCubeInfoTest, AFailedCopyLeavesItsTextAbsentAndTheOthersMade)
{
    RDOlapCubeInfo cube(nullptr, &notingCopy);
    std::array<const OLECHAR*, RDOlapCubeInfo::TextCount> texts = allTexts;
    texts[RDOlapCubeInfo::UserName] = u"refused";
    EXPECT_FALSE(cube.init(nullptr, nullptr, texts));
    // All seven attempts are noted, the refused one included. Had init stopped at the first
    // failure, the count would be smaller.
    EXPECT_EQ(copiesMade.size(), 7u) << "the copy after the failed one is still made";
    EXPECT_EQ(cube.getText(RDOlapCubeInfo::UserName), nullptr);
    EXPECT_EQ(cubeTextOf(cube.getText(RDOlapCubeInfo::ConnectionString)), u"zconnection");
}

TEST_F(RDOlapCubeInfoTest, InitEmptiesEverythingFirst)
{
    RDOlapCubeInfo cube(nullptr, &notingCopy);
    ASSERT_TRUE(cube.init(nullptr, nullptr, allTexts));
    // The empty braces give an array of seven null pointers. Absent texts are no failure, so init
    // succeeds, and the texts of the first init must be gone.
    EXPECT_TRUE(cube.init(nullptr, nullptr, {}));
    for (size_t index = 0; index < RDOlapCubeInfo::TextCount; ++index)
        EXPECT_EQ(cube.getText(index), nullptr) << "text " << index;
}

TEST_F(RDOlapCubeInfoTest, ACopyHasTextsOfItsOwn)
{
    RDOlapCubeInfo source(nullptr, &notingCopy);
    ASSERT_TRUE(source.init(nullptr, nullptr, allTexts));
    RDOlapCubeInfo target;
    ASSERT_TRUE(target.copyFrom(source));
    for (size_t index = 0; index < RDOlapCubeInfo::TextCount; ++index) {
        EXPECT_EQ(cubeTextOf(target.getText(index)), cubeTextOf(source.getText(index)));
        // Compares the pointers, not the characters: two cubes sharing one BSTR would pass the
        // line above and fail here.
        EXPECT_NE(target.getText(index), source.getText(index)) << "each text is a copy of its own";
    }
    // Emptying the target before reading the source would lose every text here, as both are the
    // same object.
    ASSERT_TRUE(target.copyFrom(target)) << "a copy onto itself keeps its texts";
    EXPECT_EQ(cubeTextOf(target.getText(RDOlapCubeInfo::ServerType)), u"OLE DB");
}

TEST_F(RDOlapCubeInfoTest, TheUseCountNeverGoesBelowZero)
{
    RDOlapCubeInfo cube;
    cube.addUse();
    cube.addUse();
    cube.releaseUse();
    EXPECT_EQ(cube.getUseCount(), 1);
    cube.releaseUse();
    // The count is already 0 at this third release for two uses, so it has to stay there and not
    // become -1.
    cube.releaseUse();
    EXPECT_EQ(cube.getUseCount(), 0);
}

} // namespace
