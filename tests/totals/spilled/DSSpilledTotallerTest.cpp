// A totaller over a spilled image answers the read-back questions as the
// in-memory totaller it was spilled from does: counts, record look-up,
// group paths and names, nodes; again after its saved form is loaded, and
// with names made from the records once the stored ones are forgotten.
#include "totals/spilled/DSSpilledTotaller.h"

#include "data/values/DSValueTextServices.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CSMemFile.h"
#include "platform/mfc/core/CString.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"
#include "totals/tree/DSTotallerNode.h"
#include "tests/totals/TotalsTestSupport.h"
#include "tests/totals/spilled/SpilledTestSupport.h"

#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {


using SpilledTotallerTest = spilledtest::SalesReportTest;


using spilledtest::expectSameAnswers;

// The same comparison with the tree runs in four states: freshly spilled, with the caches
// released, loaded from the saved form, and with names made by a reader. The order matters, as
// each state is reached from the one before or from what it stored.
TEST_F(SpilledTotallerTest, AnswersAsTheTreeDoesSpilledSavedAndLoaded)
{
    struct Case {
        const char* name;
        uint32_t rows;
        bool ordered;
        bool sequential;
    };
    const Case cases[] = {
        {"in group order", 2500, true, true},
        {"spread, sorted after the pass", 1200, false, false},
        {"one record", 1, true, true},
    };
    for (const auto& c : cases) {
        auto tree = totalRows(spilledtest::salesRows(c.rows, c.ordered), c.sequential);
        ASSERT_NE(tree, nullptr) << c.name;
        std::unique_ptr<DSSpilledTotaller> spilled;
        ASSERT_EQ(DSSpilledTotaller::spill(*tree, spilled), Status::Ok) << c.name;
        expectSameAnswers(*tree, *spilled, std::string(c.name) + ", spilled", false);
        ASSERT_FALSE(HasFatalFailure());
        // Asked again after this, the totaller cannot lean on anything the first round left in its
        // caches.
        spilled->releaseCaches();
        expectSameAnswers(*tree, *spilled, std::string(c.name) + ", caches released", false);
        ASSERT_FALSE(HasFatalFailure());

        CSMemFile saved;
        // The saved form comes after other bytes, so loading has to use the start and length that
        // store hands back.
        const uint8_t before[4] = {9, 9, 9, 9};
        ASSERT_EQ(saved.write(before, 4), Status::Ok);
        uint32_t start = 0, length = 0;
        const DSSpilledImageCipher cipher = DSSpilledImageCipher::fromSettings(true);
        ASSERT_EQ(spilled->store(saved, cipher, start, length), Status::Ok) << c.name;
        std::unique_ptr<DSSpilledTotaller> loaded;
        // The tree's info is handed in for the load. The tree is declared ahead of the totallers
        // made from it and so is destroyed after them.
        ASSERT_EQ(DSSpilledTotaller::load(saved, start, length, tree->getTotallerInfo(), cipher, 64u << 20, loaded),
                  Status::Ok)
            << c.name;
        expectSameAnswers(*tree, *loaded, std::string(c.name) + ", loaded", false);
        ASSERT_FALSE(HasFatalFailure());
        // Read with the cipher off, the saved form is refused.
        std::unique_ptr<DSSpilledTotaller> refused;
        // No particular status is expected, just that the load does not succeed and that no
        // totaller comes out of it.
        EXPECT_NE(DSSpilledTotaller::load(saved, start, length, tree->getTotallerInfo(),
                                          DSSpilledImageCipher::fromSettings(false), 64u << 20, refused),
                  Status::Ok)
            << c.name;
        EXPECT_EQ(refused, nullptr) << c.name;
        (void)ClearCurrentError();

        // Once the stored names are forgotten they are made from each
        // group's first record; without a reader no name can be made.
        loaded->prepareForStateChange();
        std::u16string name;
        // False can mean two things here: the position is not in a group, or the name asked for
        // could not be made. The next line asks the same without a name and gets true, so the name
        // alone is the cause.
        EXPECT_FALSE(loaded->isPositionInGroup(1, 0, nullptr, &name)) << c.name;
        EXPECT_TRUE(loaded->isPositionInGroup(1, 0, nullptr, nullptr)) << c.name;
        DSTotallerRecordReader reader;
        // Names are made for level 1 alone, as "#" and the last digit of the group's first record
        // number: record 123 gives "#3".
        reader.groupName = [](uint16_t level, uint32_t number, CString& text) {
            if (level != 1)
                return Status::NotSupported;
            text = u"#";
            text += static_cast<char16_t>(u'0' + number % 10);
            return Status::Ok;
        };
        loaded->setRecordReader(reader);
        // The last argument is true in this call and false in the others, as the names now come
        // from the reader and no longer from the image.
        expectSameAnswers(*tree, *loaded, std::string(c.name) + ", names from the records", true);
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST_F(SpilledTotallerTest, ThroughTheTotallerBaseTheTreeAndItsSpilledCopyAnswerAlike)
{
    auto tree = totalRows(spilledtest::salesRows(600, true), true);
    ASSERT_NE(tree, nullptr);
    std::unique_ptr<DSSpilledTotaller> spilled;
    ASSERT_EQ(DSSpilledTotaller::spill(*tree, spilled), Status::Ok);
    // Both are asked through the common base, so the calls below take the path of code that does
    // not know which kind of totaller it holds.
    const DSTotallerBase& inMemory = *tree;
    const DSTotallerBase& image = *spilled;
    EXPECT_EQ(image.getRecordCount(), inMemory.getRecordCount());
    EXPECT_EQ(image.getTotalGroupCount(), inMemory.getTotalGroupCount());
    // Level 26 lies far past the levels that exist. The two have to agree on the answer there too,
    // not just on levels with groups.
    for (const uint16_t level : {0, 1, 2, 3, 26})
        EXPECT_EQ(image.getGroupCount(level), inMemory.getGroupCount(level)) << level;
    uint32_t groups = 0, values = 0, imageGroups = 0, imageValues = 0;
    inMemory.getGroupAndSummaryCounts(groups, values);
    image.getGroupAndSummaryCounts(imageGroups, imageValues);
    EXPECT_EQ(imageGroups, groups);
    EXPECT_EQ(imageValues, values);
    // Steps of 37 through 600 records give 17 positions, from 0 to 592, enough to land at varying
    // places within the groups without asking for all of them.
    for (uint32_t position = 0; position < inMemory.getRecordCount(); position += 37)
        for (uint16_t level = 0; level < 3; ++level)
            EXPECT_EQ(image.hasFollowingGroup(position, level), inMemory.hasFollowingGroup(position, level))
                << position << " at " << level;
    EXPECT_TRUE(image.isMainTotaller());
    EXPECT_TRUE(inMemory.isSequential());
    // The image keeps no record order of its own and takes no records.
    EXPECT_FALSE(image.isSequential());
    EXPECT_FALSE(image.closesGroupsEarly());
    // The image is complete once it is spilled, so ending a pass over records is turned down
    // rather than quietly accepted.
    EXPECT_EQ(spilled->finishPass(nullptr), Status::NotSupported);
    (void)ClearCurrentError();
    // The tree lives in memory and has no spill stream, so its length is 0, while the image has to
    // report the bytes it takes up.
    EXPECT_EQ(inMemory.getSpillStreamLength(), 0u);
    EXPECT_GT(image.getSpillStreamLength(), 0u);
    // Only the tree counts the groups it makes.
    spilled->countGroup(1);
    EXPECT_EQ(image.getGroupCount(1), inMemory.getGroupCount(1));
}

TEST_F(SpilledTotallerTest, QuestionsPastTheRecordsOrLevelsAreRefused)
{
    auto tree = totalRows(spilledtest::salesRows(300, true), true);
    ASSERT_NE(tree, nullptr);
    std::unique_ptr<DSSpilledTotaller> spilled;
    ASSERT_EQ(DSSpilledTotaller::spill(*tree, spilled), Status::Ok);
    struct Case {
        const char* name;
        uint16_t level;
        uint32_t position;
        uint32_t status;
        uint32_t cause;
    };
    // The 300 records end at position 299. 0xFFFFFFF0 lies just below the top of the 32-bit range,
    // where adding as little as 16 wraps round to 0 and could pass for a valid position. Level 4
    // is one past the last level, 3.
    const Case cases[] = {
        {"position at the record count", 2, 300, DSTotallerStatus::NodeNavigationFailed,
         DSTotallerStatus::PositionPastRecords},
        {"position far past", 1, 0xFFFFFFF0u, DSTotallerStatus::NodeNavigationFailed,
         DSTotallerStatus::PositionPastRecords},
        {"level past the levels", 4, 0, DSTotallerStatus::NodeNavigationFailed, DSTotallerStatus::PathOutOfRange},
    };
    for (const auto& c : cases) {
        std::unique_ptr<DSSpilledTotallerNode> node;
        // A position past the records is a failure here, with its cause in the current error,
        // whereas makeForPosition on the node answers it with Ok and no node.
        EXPECT_EQ(spilled->getNodeForRecord(c.level, c.position, node), c.status) << c.name;
        EXPECT_EQ(GetRootCauseCode(GetCurrentError()), c.cause) << c.name;
        EXPECT_EQ(node, nullptr) << c.name;
        // The yes-or-no questions have no status to return, so the same positions and levels
        // simply give false.
        EXPECT_FALSE(spilled->isPositionInGroup(c.level, c.position, nullptr, nullptr)) << c.name;
        EXPECT_FALSE(spilled->hasFollowingGroup(c.position, c.level)) << c.name;
    }
    uint32_t number = 0;
    // Locating a record fails with a status of its own and not with the one for node navigation.
    EXPECT_EQ(spilled->locateRecord(300, number), DSTotallerStatus::SpilledLocateFailed);
    // A path past the groups gives none, one deeper than the levels a
    // failure.
    DSGroupPath path;
    // The first-level count used as an index is one past the last group. The path has a valid
    // depth but leads nowhere, so the answer is Ok with a null node.
    ASSERT_TRUE(path.push(spilled->getFirstLevelGroupCount()));
    std::unique_ptr<DSSpilledTotallerNode> node;
    EXPECT_EQ(spilled->getNodeForPath(path, node), Status::Ok);
    EXPECT_EQ(node, nullptr);
    DSGroupPath deep;
    // Three indices are enough to reach level 3, the deepest. A fourth makes the path too deep
    // whatever its values, even though index 0 would be a plausible child at each step.
    for (uint32_t i = 0; i < 4; ++i)
        ASSERT_TRUE(deep.push(0));
    EXPECT_EQ(spilled->getNodeForPath(deep, node), DSTotallerStatus::NodeNavigationFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), DSTotallerStatus::PathOutOfRange);
}

} // namespace
