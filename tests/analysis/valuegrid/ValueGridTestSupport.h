/*
 * Builds a small grouped report before each test and gives the tests short ways to reach its
 * parts. Setup makes the default area pairs first, then inserts one group pair per string field,
 * and last adds the two numeric fields that summaries are taken of. Tests pick an area pair, ask
 * for a summary at it, and can pass records of the report through the plain archive writer and
 * reader. The headless message sink is shared by the whole process, so it is emptied on both sides
 * of a test and the warnings read from it belong to that test.
 */
#pragma once
// What the value-grid and analysis-object tests share: a report with its
// default sections, three groups on three database fields and two numeric
// fields, summaries made through its field manager, and record archives of
// that report.
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/fonts/FontManager.h"
#include "platform/user/MessageBox.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace valuegridtest {

class GroupedReport : public reporttest::ReportTest {
public:
    static constexpr int32_t GroupCount = 3;

    // An ASSERT leaves SetUp at once, so after a failed step the later groups are absent and
    // amount and quantity are still null.
    void SetUp() override
    {
        reporttest::ReportTest::SetUp();
        GetHeadlessMessageSink().clear();
        ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
        // A font manager the definition already has is kept.
        if (!report.definition->getFontManager())
            report.definition->setFontManager(std::make_unique<FontManager>());
        const char16_t* names[GroupCount] = {u"country", u"region", u"city"};
        // Pair n is grouped on names[n], so group(0) is on country, group(1) on region and
        // group(2) on city, and groupFields has the same order.
        for (int32_t n = 0; n < GroupCount; ++n) {
            groupFields.push_back(report.addDatabaseField(u"customers", names[n], RDFieldDefinition::StringType));
            auto* pair = new RDGroupAreaPair(static_cast<uint16_t>(n), report.definition);
            pair->setGroupOptions(RDGroupOptions(groupFields.back(), 0, 0));
            ASSERT_TRUE(report.definition->insertGroupAreaPair(pair));
        }
        amount = report.addDatabaseField(u"orders", u"amount", RDFieldDefinition::NumberType);
        quantity = report.addDatabaseField(u"orders", u"quantity", RDFieldDefinition::NumberType);
    }
    void TearDown() override
    {
        GetHeadlessMessageSink().clear();
        reporttest::ReportTest::TearDown();
    }

    RDGroupAreaPair* group(int32_t n) const { return report.definition->getGroupAreaPair(n); }
    RDAreaPair* reportPair() const { return report.definition->getReportAreaPair(); }
    // The first section of the pair's header or footer.
    static RDSection* sectionOf(RDAreaPair* pair, bool header)
    {
        RDArea* area = pair ? pair->getArea(header) : nullptr;
        return area && area->getSectionCount() > 0 ? area->getSection(0) : nullptr;
    }
    // A summary of the field taken at the pair, through the field manager.
    RDSummaryFieldDefinition* summary(RDAreaPair* pair, RDFieldDefinition* field, int32_t operation = 0,
        int32_t percentageLevel = -1, int16_t percentageFlag = 0)
    {
        // Starts as null, so a creation that fails without setting it gives the caller null. The
        // EXPECT records the failure but does not stop the test.
        RDSummaryFieldDefinition* made = nullptr;
        EXPECT_EQ(report.fields->createSummaryField(pair, field, operation, nullptr, 0, made, 0, percentageLevel,
                      percentageFlag),
            Status::Ok);
        return made;
    }
    reporttest::Bytes write(const std::function<uint32_t(CSRecordArchive&)>& writer)
    {
        return reporttest::writeRecords(reporttest::ArchiveKind::plain, &report, writer);
    }
    std::unique_ptr<CSRecordArchive> reader(const reporttest::Bytes& bytes)
    {
        return reporttest::readerOf(reporttest::ArchiveKind::plain, &report, bytes);
    }
    // The texts of the warnings the host was shown.
    static std::vector<std::u16string> warnings()
    {
        std::vector<std::u16string> texts;
        for (const MessageBoxRequest& request : GetHeadlessMessageSink().shown())
            texts.push_back(request.text);
        return texts;
    }
    // Gives an empty text for null options and for options without a condition field, so a test
    // can compare names without checking pointers first.
    static CString conditionName(const RDGroupOptions* options)
    {
        return options && options->getConditionField() ? options->getConditionField()->getFormulaName() : CString();
    }

    reporttest::TestReport report;
    std::vector<RDFieldDefinition*> groupFields;
    RDFieldDefinition* amount = nullptr;
    RDFieldDefinition* quantity = nullptr;
};

} // namespace valuegridtest
