// The totaller a data source gets when its totals are kept spilled: fed the
// records of a pass it answers as the in-memory tree of the same records
// does and marks the same group starts; its saved form, and an older
// imploded image, load back into the same answers; the process setting
// that forces spilling is read from the product's key.
#include "totals/spilled/DSSpilledDataSourceTotaller.h"

#include "foundation/codecs/CSCompressor.h"
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/utilities/ProductSettings.h"
#include "platform/registry/Registry.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/TestPaths.h"
#include "tests/totals/spilled/SpilledTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

class SpilledDataSourceTotallerTest : public spilledtest::SalesReportTest {
protected:
    void SetUp() override
    {
        SalesReportTest::SetUp();
        m_previousWriter = SetDSTotallerSavedFormWriter(nullptr);
        InstallSpilledTotallerSavedForm();
    }
    void TearDown() override
    {
        SetDSTotallerSavedFormWriter(m_previousWriter);
        SalesReportTest::TearDown();
    }
    DSTotallerInfo* makeInfo()
    {
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        EXPECT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        return info;
    }
    void feed(DSDataSourceTotaller& totaller, const std::vector<spilledtest::SalesRow>& rows)
    {
        for (const spilledtest::SalesRow& row : rows) {
            TestRecord record;
            record.set(m_region, textBytes(row.region));
            record.set(m_city, textBytes(row.city));
            record.set(m_shop, textBytes(row.shop));
            record.set(m_amount, numberBytes(row.amount * 100.0));
            ASSERT_EQ(totaller.accumulateRecord(record), Status::Ok);
        }
        ASSERT_EQ(totaller.finishPass(nullptr), Status::Ok);
    }

    DSTotallerSavedFormWriter m_previousWriter = nullptr;
};

TEST_F(SpilledDataSourceTotallerTest, AnswersAndGroupStartsAsTheInMemoryTotallerSavedAndLoaded)
{
    const uint32_t counts[] = {2500, 1};
    for (const uint32_t count : counts) {
        const std::string what = std::to_string(count) + " records";
        const std::vector<spilledtest::SalesRow> rows = spilledtest::salesRows(count, true);
        DSTotallerInfo* info = makeInfo();
        ASSERT_NE(info, nullptr);
        std::unique_ptr<DSDataSourceTotaller> inMemory;
        std::unique_ptr<DSDataSourceTotaller> spilling;
        ASSERT_EQ(DSDataSourceTotallerAdapter::create(info, true, inMemory), Status::Ok);
        ASSERT_EQ(DSSpilledDataSourceTotaller::create(info, nullptr, spilling), Status::Ok);
        info->release();
        feed(*inMemory, rows);
        feed(*spilling, rows);
        ASSERT_FALSE(HasFatalFailure());
        const DSTotaller& tree = *static_cast<DSDataSourceTotallerAdapter&>(*inMemory).getTotaller();
        auto& spilled = static_cast<DSSpilledDataSourceTotaller&>(*spilling);
        EXPECT_EQ(spilled.getFirstPass(), nullptr) << what;
        ASSERT_NE(spilled.getSpilledTotaller(), nullptr) << what;
        spilledtest::expectSameAnswers(tree, *spilled.getSpilledTotaller(), what + ", spilled", false);
        ASSERT_FALSE(HasFatalFailure());

        EXPECT_EQ(spilling->getGroupLevelCount(), inMemory->getGroupLevelCount()) << what;
        for (uint16_t level = 0; level < 4; ++level)
            EXPECT_EQ(spilling->getGroupStarts(level), inMemory->getGroupStarts(level)) << what << " " << level;
        for (uint32_t position = 0; position < count; position += 37) {
            EXPECT_EQ(spilling->getGroupStartLevel(position), inMemory->getGroupStartLevel(position)) << what;
            for (uint16_t level = 1; level < 4; ++level)
                EXPECT_EQ(spilling->isGroupComplete(level, position), inMemory->isGroupComplete(level, position))
                    << what << " " << position << " " << level;
        }
        const DSGroupTreeStatistics statistics = spilling->getGroupTreeStatistics();
        EXPECT_EQ(statistics.nodes, tree.getTotalGroupCount()) << what;
        EXPECT_TRUE(statistics.builtWhileReading) << what;

        // Both saved forms are the image of the same tree.
        CSMemFile fromTree;
        CSMemFile fromSpilled;
        uint32_t treeStart = 0, treeLength = 0, start = 0, length = 0;
        ASSERT_EQ(inMemory->storeSaved(fromTree, treeStart, treeLength), Status::Ok) << what;
        const uint8_t before[3] = {7, 7, 7};
        ASSERT_EQ(fromSpilled.write(before, 3), Status::Ok);
        ASSERT_EQ(spilling->storeSaved(fromSpilled, start, length), Status::Ok) << what;
        EXPECT_EQ(start, 3u) << what;
        ASSERT_EQ(length, treeLength) << what;
        EXPECT_TRUE(std::equal(fromTree.data() + treeStart, fromTree.data() + treeStart + treeLength,
            fromSpilled.data() + start))
            << what;

        std::unique_ptr<DSDataSourceTotaller> loaded;
        ASSERT_EQ(DSSpilledDataSourceTotaller::load(tree.getTotallerInfo(), nullptr, fromSpilled, start, length, false,
                      loaded),
            Status::Ok)
            << what;
        auto& loadedSpilled = static_cast<DSSpilledDataSourceTotaller&>(*loaded);
        spilledtest::expectSameAnswers(tree, *loadedSpilled.getSpilledTotaller(), what + ", loaded", false);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(loaded->getGroupTreeStatistics().builtWhileReading) << what;
        // A loaded totaller takes no records.
        TestRecord record;
        EXPECT_NE(loaded->accumulateRecord(record), Status::Ok) << what;
        (void)ClearCurrentError();

        // Damaged, the saved form loads nothing.
        std::unique_ptr<DSDataSourceTotaller> refused;
        EXPECT_NE(DSSpilledDataSourceTotaller::load(tree.getTotallerInfo(), nullptr, fromSpilled, start, length / 2,
                      false, refused),
            Status::Ok)
            << what;
        EXPECT_EQ(refused, nullptr) << what;
        (void)ClearCurrentError();
    }
}

TEST_F(SpilledDataSourceTotallerTest, AnOlderImplodedImageLoadsIntoTheSameTotals)
{
    UnloadImplodeLibrary();
    SetImplodeSearchFolders(CString::FromUtf8(testpaths::programFolder().string()));
    auto tree = totalRows(spilledtest::salesRows(900, true), true);
    ASSERT_NE(tree, nullptr);
    std::unique_ptr<DSSpilledTotaller> spilled;
    ASSERT_EQ(DSSpilledTotaller::spill(*tree, spilled), Status::Ok);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(spilled->readImage(bytes), Status::Ok);
    CSMemFile image;
    ASSERT_EQ(image.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    ASSERT_EQ(image.seekToBegin(), Status::Ok);
    CSMemFile imploded;
    CSCompressor compressor(&image, &imploded, nullptr, 0);
    ASSERT_TRUE(compressor.compress(nullptr, nullptr));

    struct Case {
        const char* name;
        bool cut;
        bool loads;
    };
    const Case cases[] = {{"whole", false, true}, {"cut short", true, false}};
    for (const Case& c : cases) {
        CSMemFile stream;
        const uint32_t length = c.cut ? imploded.getLength() / 2 : imploded.getLength();
        ASSERT_EQ(stream.write(imploded.data(), length), Status::Ok);
        std::unique_ptr<DSDataSourceTotaller> loaded;
        (void)ClearCurrentError();
        const uint32_t status =
            DSSpilledDataSourceTotaller::load(tree->getTotallerInfo(), nullptr, stream, 0, length, true, loaded);
        ASSERT_EQ(status == Status::Ok, c.loads) << c.name;
        if (!c.loads) {
            EXPECT_EQ(loaded, nullptr) << c.name;
            continue;
        }
        auto& converted = static_cast<DSSpilledDataSourceTotaller&>(*loaded);
        spilledtest::expectSameAnswers(*tree, *converted.getSpilledTotaller(), c.name, false);
        ASSERT_FALSE(HasFatalFailure());
        // Converted, it is saved in the current form.
        CSMemFile saved;
        uint32_t start = 0, savedLength = 0;
        ASSERT_EQ(loaded->storeSaved(saved, start, savedLength), Status::Ok);
        std::unique_ptr<DSSpilledTotaller> again;
        ASSERT_EQ(DSSpilledTotaller::load(saved, start, savedLength, tree->getTotallerInfo(), DSSpilledImageCipher{},
                      64u << 20, again),
            Status::Ok);
        spilledtest::expectSameAnswers(*tree, *again, std::string(c.name) + ", saved again", false);
    }
    UnloadImplodeLibrary();
    SetImplodeSearchFolders(CString());
}

TEST(SpillingSettingTest, TheProductSettingForcesSpillingOnOrOff)
{
    ScratchRegistry registry;
    EXPECT_EQ(GetSpillingSetting(), DSTotaller::Spilling::whenAllowed) << "without the value";
    struct Case {
        DWORD type;
        DWORD stored;
        DSTotaller::Spilling expected;
    };
    const Case cases[] = {
        {REG_DWORD, 1, DSTotaller::Spilling::always},
        {REG_DWORD, 2, DSTotaller::Spilling::never},
        {REG_DWORD, 0, DSTotaller::Spilling::whenAllowed},
        {REG_DWORD, 7, DSTotaller::Spilling::whenAllowed},
        {REG_BINARY, 1, DSTotaller::Spilling::whenAllowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ProductSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr),
            ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, u"SpillTotals", 0, c.type, reinterpret_cast<const BYTE*>(&c.stored),
                      sizeof c.stored),
            ERROR_SUCCESS);
        RegCloseKey(key);
        EXPECT_EQ(GetSpillingSetting(), c.expected);
    }
}

} // namespace
