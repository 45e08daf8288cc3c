// The selections of a reading data source beyond the record selection,
// with doubles of the report's side and the totaller: the view-time
// selection while reading or when viewing, the group selection of
// readRecord, the group starts of skipped records carried to the record
// shown, and the group alerts checked once the pass is complete.
#include "data/sources/source/DSDataSource.h"

#include "report/alerts/RDReportAlert.h"
#include "tests/data/sources/source/DataSourceTestDoubles.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr uint32_t SelectionNumberOffset = 2;

// One number field (8 bytes at 2); the record's index in the last 4 bytes.
DSReadingLayout selectionLayout()
{
    DSReadingLayout layout;
    layout.databaseFields.push_back({1, SelectionNumberOffset, 8, DSValueType::Number, nullptr});
    layout.databaseRecordLength = SelectionNumberOffset + 8 + 4;
    return layout;
}

// The row's number: the rows hold 0, 1, 2, ... in order.
uint32_t rowNumberOf(DSRecord& record)
{
    double hundredths = 0;
    if (record.getRowBuffer())
        std::memcpy(&hundredths, record.getRowBuffer() + SelectionNumberOffset, 8);
    return static_cast<uint32_t>(hundredths / 100);
}

class DataSourceSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        auto reading = std::make_unique<TestReading>();
        m_reading = reading.get();
        m_reading->layout = selectionLayout();
        m_source = std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, nullptr, nullptr);
        m_source->setReading(std::move(reading));
        auto totaller = std::make_unique<TestTotaller>();
        m_totaller = totaller.get();
        m_source->setTotaller(std::move(totaller));
        m_source->setProcessingHost(&m_host);
    }
    void TearDown() override { ClearCurrentError(); }

    void addRows(uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
            m_reading->rows.push_back({RowNumber(i)});
    }
    // The row numbers readRecord hands out, reading forward from 0.
    std::vector<uint32_t> shownRows(bool applyGroupSelection)
    {
        std::vector<uint32_t> shown;
        uint32_t number = 0;
        for (;;) {
            DSRecurringRecord record;
            bool pastEnd = true;
            EXPECT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, applyGroupSelection, UINT32_MAX, true),
                Status::Ok);
            if (pastEnd)
                break;
            shown.push_back(rowNumberOf(record));
            record.reset();
            ++number;
        }
        return shown;
    }

    TestModule m_module;
    TestHost m_host;
    TestReading* m_reading = nullptr;
    TestTotaller* m_totaller = nullptr;
    std::unique_ptr<DSDataSource> m_source;
};

TEST_F(DataSourceSelectionTest, TheViewTimeSelectionRejectsWhileReadingUnlessKeptForViewing)
{
    struct Case {
        bool whenViewed;
        uint32_t saved;
        std::vector<uint32_t> shown;
    };
    // The record selection keeps rows below 8, the view-time one the even
    // rows: while reading only the records both keep are saved; kept for
    // viewing, every selected record is saved and readRecord skips the odd.
    const Case cases[] = {
        {false, 4, {0, 2, 4, 6}},
        {true, 8, {0, 2, 4, 6}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.whenViewed);
        SetUp();
        addRows(12);
        m_reading->selection = [](DSRecurringRecord& record) { return rowNumberOf(record) < 8; };
        m_reading->viewTimeSelection = [](DSRecord& record) { return rowNumberOf(record) % 2 == 0; };
        m_reading->viewTimeWhenViewed = test.whenViewed;
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        EXPECT_EQ(m_source->getRecordsRead(), 12u);
        EXPECT_EQ(m_source->getRecordsSaved(), test.saved);
        EXPECT_EQ(m_totaller->fed, test.saved);
        if (!test.whenViewed) {
            EXPECT_EQ(m_reading->viewTimeSelections, 8) << "only on the records the record selection keeps";
        }
        EXPECT_EQ(shownRows(false), test.shown);
    }
}

TEST_F(DataSourceSelectionTest, TheGroupSelectionRejectsOnlyWhenAskedAndNotForDummyValues)
{
    struct Case {
        bool apply;
        bool dummy;
        size_t shown;
    };
    for (const Case& test : {Case{true, false, 3}, Case{false, false, 10}, Case{true, true, 10}}) {
        SCOPED_TRACE(testing::Message() << test.apply << test.dummy);
        SetUp();
        addRows(10);
        m_reading->dummy = test.dummy;
        m_reading->groupSelection = [](DSRecord& record) { return rowNumberOf(record) % 3 == 1; };
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        ASSERT_EQ(m_source->getRecordsSaved(), 10u);
        const std::vector<uint32_t> shown = shownRows(test.apply);
        EXPECT_EQ(shown.size(), test.shown);
        if (test.apply && !test.dummy) {
            EXPECT_EQ(shown, (std::vector<uint32_t>{1, 4, 7}));
        }
    }
}

TEST_F(DataSourceSelectionTest, AGroupBegunInRejectedRecordsStartsAtTheNextRecordShown)
{
    struct Case {
        std::set<uint32_t> rejected;
        uint32_t wanted;
        bool forward;
        uint32_t found;
        uint16_t startLevel;
    };
    // Groups of 4: they start at 0, 4 and 8.
    const Case cases[] = {
        {{4, 5}, 4, true, 6, 1},  // the start skipped is carried to 6
        {{3}, 3, true, 4, 1},     // 4 starts a group of its own
        {{}, 6, true, 6, 0},      // nothing skipped, no start
        {{5, 6}, 5, true, 7, 0},  // skipped records that start nothing
        {{9, 8}, 9, false, 7, 1}, // backward, the start at 8 reaches 7
        {{}, 8, true, 8, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.wanted << (test.forward ? " forward" : " backward"));
        SetUp();
        addRows(12);
        m_totaller->groupSize = 4;
        const std::set<uint32_t> rejected = test.rejected;
        m_reading->viewTimeWhenViewed = true;
        m_reading->viewTimeSelection = [rejected](DSRecord& record) { return !rejected.count(rowNumberOf(record)); };
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        DSRecurringRecord record;
        uint32_t number = test.wanted;
        bool pastEnd = true;
        ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, false, test.forward ? UINT32_MAX : 0,
                      test.forward),
            Status::Ok);
        ASSERT_FALSE(pastEnd);
        EXPECT_EQ(number, test.found);
        EXPECT_EQ(rowNumberOf(record), test.found);
        EXPECT_EQ(record.getGroupStartLevel(), test.startLevel);
        record.reset();
    }
}

TEST_F(DataSourceSelectionTest, GroupAlertsAreCheckedOnceThePassIsComplete)
{
    struct Case {
        uint32_t rows;
        // The group selection rejects the group whose first row is this.
        uint32_t rejectedGroup;
        uint32_t groupTriggers;
        uint32_t reportTriggers;
    };
    // Groups of 4; the group alert triggers on groups whose first row is at
    // least 4, the report's alert on its first row (0).
    const Case cases[] = {
        {10, UINT32_MAX, 2, 1}, // groups at 0, 4, 8
        {10, 8, 1, 1},
        {3, UINT32_MAX, 0, 1},  // one group at 0
        {0, UINT32_MAX, 0, 0},  // no records, no groups
        {12, 0, 2, 0},          // the report's group starts with the rejected one
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.rows << " rows");
        SetUp();
        addRows(test.rows);
        m_totaller->groupSize = 4;
        RDReportAlert reportAlert;
        RDReportAlert groupAlert;
        reportAlert.setDefaultMessage(u"report");
        groupAlert.setDefaultMessage(u"group");
        m_reading->groupAlerts = {{&reportAlert}, {&groupAlert}};
        std::vector<uint32_t> checkedGroups;
        m_reading->alertCondition = [&](RDReportAlert* alert, DSRecurringRecord& record) {
            const uint32_t row = rowNumberOf(record);
            if (alert == &groupAlert) {
                checkedGroups.push_back(row);
                return row >= 4;
            }
            return alert == &reportAlert && row == 0;
        };
        const uint32_t rejectedGroup = test.rejectedGroup;
        m_reading->groupSelection = [rejectedGroup](DSRecord& record) { return rowNumberOf(record) != rejectedGroup; };
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        EXPECT_EQ(m_source->getAlertTriggerCount(&groupAlert, false), test.groupTriggers);
        EXPECT_EQ(m_source->getAlertTriggerCount(&reportAlert, false), test.reportTriggers);
        for (const uint32_t row : checkedGroups) {
            EXPECT_EQ(row % 4, 0u) << "each group on its first record";
            EXPECT_NE(row, test.rejectedGroup);
        }
        if (test.groupTriggers > 0) {
            EXPECT_EQ(groupAlert.getAlertMessage(), CString(u"group"));
        }
        // The data source lets go of its alerts before they go.
        m_source.reset();
    }
}

} // namespace
