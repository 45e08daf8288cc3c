// A finished in-memory totaller spilled at once: every group's place,
// counts and finished summaries agree between the tree and the image it
// was spilled to, after the image was written and loaded again.
#include "totals/spilled/DSSpilledTreeCopy.h"

#include "data/values/DSValueTextServices.h"
#include "data/values/DataValueTypes.h"
#include "foundation/files/CSMemFile.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/spilled/DSSpilledImage.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/summaries/DSSummaryUnion.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSSubtotaller.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"
#include "tests/totals/TotalsTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

struct SpillCopyRow {
    std::u16string region;
    std::u16string city;
    std::u16string shop;
    double amount;
};

// `count` rows over 3 levels; in group order when `ordered`, else with
// the values spread so that groups come back many times.
std::vector<SpillCopyRow> spillCopyRows(uint32_t count, bool ordered)
{
    std::vector<SpillCopyRow> rows;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t key = ordered ? i : (i * 7919u) % count;
        const uint32_t region = key / 2000;
        const uint32_t city = key / 150;
        const uint32_t shop = key / 7;
        // Halves survive a float, tenths do not; every 13th amount is 0.
        const double amount = key % 13 == 0 ? 0.0 : key % 2 == 0 ? key * 0.5 : key * 0.1;
        rows.push_back({u"r" + std::u16string(1, static_cast<char16_t>(u'A' + region)),
                        u"c" + std::u16string(1, static_cast<char16_t>(u'A' + city % 26)) +
                            std::u16string(1, static_cast<char16_t>(u'a' + city / 26)),
                        u"s" + std::u16string(1, static_cast<char16_t>(0x100 + shop)), amount});
    }
    return rows;
}

class SpilledTreeCopyTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_amount = m_report.addDatabaseField(u"Sales", u"Amount", RDFieldDefinition::NumberType);
        m_region = m_report.addDatabaseField(u"Sales", u"Region", RDFieldDefinition::StringType);
        m_city = m_report.addDatabaseField(u"Sales", u"City", RDFieldDefinition::StringType);
        m_shop = m_report.addDatabaseField(u"Sales", u"Shop", RDFieldDefinition::StringType);
        RDFieldDefinition* fields[] = {m_region, m_city, m_shop};
        for (uint16_t level = 0; level < 3; ++level) {
            auto* group = new RDGroupAreaPair(level, m_report.definition);
            ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
            group->setGroupOptions(RDGroupOptions(fields[level], 0, 0));
        }
        // A sum and a count at every level but the deepest, which has none.
        for (uint16_t level = 0; level < 3; ++level) {
            RDAreaPair* pair = level == 0 ? m_report.definition->getReportAreaPair()
                                          : m_report.definition->getGroupAreaPair(static_cast<uint16_t>(level - 1));
            for (const int32_t operation : {0, 6}) {
                RDSummaryFieldDefinition* made = nullptr;
                ASSERT_EQ(m_report.fields->createSummaryField(pair, m_amount, operation, nullptr, 0, made, 0, -1, 0),
                          Status::Ok);
                made->addUse();
            }
        }
    }

    std::unique_ptr<DSTotaller> totalRows(const std::vector<SpillCopyRow>& rows, bool sequential)
    {
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        EXPECT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        if (!info)
            return nullptr;
        std::unique_ptr<DSTotaller> totaller;
        EXPECT_EQ(DSTotaller::create(info, sequential, totaller), Status::Ok);
        info->release();
        if (!totaller)
            return nullptr;
        for (const SpillCopyRow& row : rows) {
            TestRecord record;
            record.set(m_region, textBytes(row.region));
            record.set(m_city, textBytes(row.city));
            record.set(m_shop, textBytes(row.shop));
            record.set(m_amount, numberBytes(row.amount * 100.0));
            EXPECT_EQ(totaller->accumulateRecord(record), Status::Ok);
        }
        EXPECT_EQ(totaller->finishPass(), Status::Ok);
        return totaller;
    }

    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_region = nullptr;
    RDFieldDefinition* m_city = nullptr;
    RDFieldDefinition* m_shop = nullptr;
};

void collectSpillGroups(const DSSubtotaller& group, std::vector<std::vector<const DSSubtotaller*>>& levels)
{
    levels[group.getLevel()].push_back(&group);
    const DSSubgroupNode* node = group.getSubgroupNode();
    for (uint32_t i = 0; node && i < node->getChildCount(); ++i)
        collectSpillGroups(*node->getChild(i), levels);
}

TEST_F(SpilledTreeCopyTest, EveryGroupAgreesWithTheTreeAfterAStoreAndALoad)
{
    struct Case {
        const char* name;
        uint32_t rows;
        bool ordered;
        bool sequential;
    };
    const Case cases[] = {
        {"in group order", 10000, true, true},
        {"spread, sorted after the pass", 3000, false, false},
        {"one record", 1, true, true},
    };
    for (const auto& c : cases) {
        const std::vector<SpillCopyRow> rows = spillCopyRows(c.rows, c.ordered);
        double rowTotal = 0;
        for (const SpillCopyRow& row : rows)
            rowTotal += row.amount * 100.0;
        auto totaller = totalRows(rows, c.sequential);
        ASSERT_NE(totaller, nullptr) << c.name;
        DSSpilledImage image(4);
        ASSERT_EQ(DSSpilledTreeCopy::copyTree(*totaller, image), Status::Ok) << c.name;
        CSMemFile file;
        const uint8_t padding[5] = {1, 2, 3, 4, 5};
        ASSERT_EQ(file.write(padding, 5), Status::Ok);
        ASSERT_EQ(image.write(file), Status::Ok) << c.name;
        DSSpilledImage loaded(4);
        ASSERT_EQ(loaded.load(file, image.getBase(), image.getLength()), Status::Ok) << c.name;

        std::vector<std::vector<const DSSubtotaller*>> levels(4);
        collectSpillGroups(*totaller->getRoot(), levels);
        for (uint16_t l = 0; l < 4; ++l) {
            const DSSpilledImageLevel& level = loaded.level(l);
            ASSERT_EQ(level.groups.getCount(), levels[l].size()) << c.name << " level " << l;
            EXPECT_EQ(level.groups.getCount(), totaller->getGroupCount(l)) << c.name << " level " << l;
            for (uint32_t g = 0; g < levels[l].size(); ++g) {
                const DSSubtotaller& group = *levels[l][g];
                uint32_t words[4];
                std::memcpy(words, level.groups.getAt(g), 16);
                ASSERT_EQ(words[0] & DSSpilledImageFormat::RecordNumberMask, group.getFirstRecordNumber())
                    << c.name << " " << l << "/" << g;
                ASSERT_EQ(words[1], group.getFirstPosition()) << c.name << " " << l << "/" << g;
                ASSERT_EQ(words[2], group.getRecordCount()) << c.name << " " << l << "/" << g;
                uint32_t index = 0;
                DSSpilledImageLevel& searched = loaded.level(l);
                ASSERT_EQ(searched.groups.findByPosition(group.getFirstPosition(), index), searched.groups.getAt(g));
                ASSERT_EQ(index, g);

                const DSSummaryUnion& held = group.getSummaries();
                DSSummaryUnion read;
                ASSERT_EQ(read.initialize(held.getInfoList()), Status::Ok);
                ASSERT_EQ(DSSpilledTreeCopy::readGroupSummaries(loaded, file, l, g, read), Status::Ok)
                    << c.name << " " << l << "/" << g;
                for (uint16_t s = 0; s < held.getSummaryCount(); ++s) {
                    const RDFieldDefinition* summary = held.getSummaryFieldDefinition(s);
                    double expected = 0;
                    double got = 0;
                    bool expectedNull = true;
                    bool gotNull = true;
                    ASSERT_EQ(held.getResultAsDouble(summary, expected, expectedNull), Status::Ok);
                    ASSERT_EQ(read.getResultAsDouble(summary, got, gotNull), Status::Ok);
                    ASSERT_EQ(gotNull, expectedNull) << c.name << " " << l << "/" << g << " summary " << s;
                    ASSERT_EQ(got, expected) << c.name << " " << l << "/" << g << " summary " << s;
                }
            }
        }
        // Every position finds the same record and the same group path.
        for (uint32_t position = 0; position < totaller->getRecordCount(); ++position) {
            uint32_t expected = 0;
            DSRecordLocation state;
            ASSERT_EQ(totaller->locateRecord(position, expected, state), Status::Ok) << position;
            uint32_t number = 0;
            ASSERT_EQ(loaded.locateRecord(position, number), Status::Ok) << c.name << " " << position;
            ASSERT_EQ(number, expected) << c.name << " " << position;
            for (uint16_t l = 1; l < 4; ++l) {
                DSGroupPath treePath;
                ASSERT_TRUE(totaller->isPositionInGroup(l, position, &treePath, nullptr)) << position;
                DSGroupPath spilledPath;
                uint32_t groupIndex = 0;
                ASSERT_EQ(loaded.findGroupPath(l, position, spilledPath, groupIndex), Status::Ok)
                    << c.name << " " << position << " level " << l;
                ASSERT_EQ(spilledPath.depth, treePath.depth) << c.name << " " << position << " level " << l;
                for (uint16_t d = 0; d < treePath.depth; ++d)
                    ASSERT_EQ(spilledPath.indices[d], treePath.indices[d]) << c.name << " " << position << " " << d;
                ASSERT_EQ(levels[l][groupIndex]->getFirstPosition() <= position &&
                              position < levels[l][groupIndex]->getFirstPosition() +
                                             levels[l][groupIndex]->getRecordCount(),
                          true);
            }
        }
        const uint32_t past = totaller->getRecordCount();
        uint32_t number = 0;
        EXPECT_EQ(loaded.locateRecord(past, number), DSTotallerStatus::SpilledLocateFailed) << c.name;
        DSGroupPath path;
        uint32_t groupIndex = 0;
        EXPECT_EQ(loaded.findGroupPath(2, past, path, groupIndex), DSTotallerStatus::NodeNavigationFailed) << c.name;
        EXPECT_EQ(GetRootCauseCode(GetCurrentError()), DSTotallerStatus::PositionPastRecords) << c.name;
        EXPECT_EQ(loaded.findGroupPath(4, 0, path, groupIndex), DSTotallerStatus::NodeNavigationFailed) << c.name;
        EXPECT_EQ(GetRootCauseCode(GetCurrentError()), DSTotallerStatus::PathOutOfRange) << c.name;

        // Without value texts no group name can be made here: none is
        // stored, and each is left to the records.
        std::u16string name;
        bool stored = true;
        ASSERT_EQ(loaded.readName(file, 0, name, stored), Status::Ok);
        EXPECT_FALSE(stored) << c.name;
        EXPECT_EQ(loaded.level(1).header.namesOffset, DSSpilledImageFormat::None) << c.name;

        // The report's sum, read back from the image, is the rows' total.
        DSSummaryUnion report;
        ASSERT_EQ(report.initialize(totaller->getRoot()->getSummaries().getInfoList()), Status::Ok);
        ASSERT_EQ(DSSpilledTreeCopy::readGroupSummaries(loaded, file, 0, 0, report), Status::Ok);
        double sum = 0;
        bool isNull = true;
        ASSERT_EQ(report.getResultAsDouble(report.getSummaryFieldDefinition(0), sum, isNull), Status::Ok);
        EXPECT_FALSE(isNull) << c.name;
        EXPECT_NEAR(sum, rowTotal, 1e-6 * (1 + rowTotal)) << c.name;
        // The deepest level has no summaries: no values and no offsets.
        EXPECT_EQ(loaded.level(3).header.summaryLength, 0u) << c.name;
        EXPECT_EQ(loaded.level(0).header.groupCount, 1u);
    }
}

// Group names are the texts of the groups' values.
class SpillNamingTexts : public DSValueTextServices {
public:
    uint32_t formatValueText(int32_t, const void*, CString& text, bool& made) override
    {
        text.Empty();
        made = false;
        return Status::NotImplemented;
    }
    uint32_t parseValueText(int32_t, const CString&, void*& value) override
    {
        value = nullptr;
        return Status::NotImplemented;
    }
    uint32_t parseDateTimeLiteral(const CString&, bool& parsed, int32_t&, int32_t&, int32_t&) override
    {
        parsed = false;
        return Status::NotImplemented;
    }
    uint32_t groupDateValue(int32_t, int32_t, int32_t&, int32_t&) override { return Status::Ok; }
    uint32_t formatGroupValueText(DSDataValue& value, int32_t, const RDFieldFormat*, CString& text) override
    {
        const void* bytes = nullptr;
        if (value.getValuePointer(bytes) == Status::Ok && bytes)
            text = static_cast<const char16_t*>(bytes);
        return Status::Ok;
    }
};

TEST_F(SpilledTreeCopyTest, FirstLevelNamesAreStoredUpToFortyNineCharacters)
{
    SpillNamingTexts texts;
    struct Installed {
        DSValueTextServices* previous;
        ~Installed() { SetDSValueTextServices(previous); }
    } installed{SetDSValueTextServices(&texts)};
    const std::u16string names[] = {u"North", std::u16string(49, u'x'), std::u16string(50, u'y'), u""};
    std::vector<SpillCopyRow> rows;
    for (const std::u16string& region : names)
        for (uint32_t i = 0; i < 3; ++i)
            rows.push_back({region, u"c", u"s" + std::u16string(1, static_cast<char16_t>(u'a' + i)), 1.0});
    auto totaller = totalRows(rows, true);
    ASSERT_NE(totaller, nullptr);
    DSSpilledImage image(4);
    ASSERT_EQ(DSSpilledTreeCopy::copyTree(*totaller, image), Status::Ok);
    CSMemFile file;
    ASSERT_EQ(image.write(file), Status::Ok);
    DSSpilledImage loaded(4);
    ASSERT_EQ(loaded.load(file, image.getBase(), image.getLength()), Status::Ok);
    ASSERT_EQ(loaded.level(1).groups.getCount(), 4u);
    for (uint32_t g = 0; g < 4; ++g) {
        std::u16string name;
        bool stored = false;
        ASSERT_EQ(loaded.readName(file, g, name, stored), Status::Ok);
        EXPECT_EQ(stored, names[g].size() < 50) << g;
        EXPECT_EQ(name, stored ? names[g] : std::u16string()) << g;
    }
}

} // namespace
