// The data layer's statistics categories on their own: the changed aspects
// of a report each get their row in a fixed order and nothing else does,
// and "Saved Data" without a data source stops after its count.
#include "data/sources/manager/DSDataSourceStatistics.h"

#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/statistics/RDPerformanceStatsItem.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace reporttest;

namespace {

// Flattens the category's rows to UTF-8 names by index, so one vector comparison checks their
// number, order and content together. A category without rows gives an empty vector.
std::vector<std::string> statisticsRowNames(const RDPerformanceStatsCategory& category)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < category.getItems().getSize(); ++i)
        names.push_back(category.getItems().item(i)->getName().ToUtf8());
    return names;
}

std::string statisticsText(uint32_t id)
{
    return RDPerformanceStatsCategory::resourceText(id).ToUtf8();
}

// Sets the listed words to 1 and Unwritten to 0; the words not listed keep what the constructor
// gave them. An empty list gives the starting change to which the order test adds its words.
DSStateChange changeOf(std::initializer_list<DSStateChange::Word> words)
{
    DSStateChange change;
    change.set(DSStateChange::Unwritten, 0);
    for (DSStateChange::Word word : words)
        change.set(word, 1);
    return change;
}

class DataSourceStatisticsTest : public ReportTest {
protected:
    TestReport m_report;
};

TEST_F(DataSourceStatisticsTest, EachChangedAspectHasItsRowAndTheOthersNone)
{
    // The loop walks the table of aspects itself, so an entry added there is tested without a
    // change here.
    for (const RDChangeInfoStats::Aspect& aspect : RDChangeInfoStats::Aspects) {
        SCOPED_TRACE(static_cast<int>(aspect.word));
        RDChangeInfoStats stats(m_report.document, changeOf({aspect.word}));
        ASSERT_EQ(stats.collect(), Status::Ok);
        // Fatal when it differs, because the lines below read item(0) and need that row to exist.
        ASSERT_EQ(statisticsRowNames(stats), std::vector<std::string>{statisticsText(aspect.nameId)});
        EXPECT_FALSE(stats.getItems().item(0)->getName().IsEmpty()) << "every row's name has a text";
        EXPECT_EQ(stats.getItems().item(0)->getValue().ToUtf8(), "Changed");
    }
}

TEST_F(DataSourceStatisticsTest, TheRowsKeepTheirOrderAndLeaveOutTheWordsWithoutOne)
{
    struct Case {
        std::vector<DSStateChange::Word> words;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        // How to regroup, the unwritten word and the totaller's info have
        // no row of their own.
        {{DSStateChange::GroupingRequiresRefilter, DSStateChange::GroupingRequiresRefresh,
             DSStateChange::TotallerInfoChanged, DSStateChange::ViewTimeRecordSelection},
            {}},
        {{DSStateChange::GroupNameFormula, DSStateChange::DatabaseFields, DSStateChange::Sorting},
            {"Recurring Database Fields", "Record Sort Order", "Group Name Formulas"}},
        {{DSStateChange::TopN, DSStateChange::GroupSorting, DSStateChange::Linking},
            {"TopN/Group Sorting", "Database Table Linking", "TopN Selection"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.rows.size());
        DSStateChange change = changeOf({});
        // The words are set in another order than the rows are expected in: in the third case
        // GroupNameFormula is set first and its row comes last, so the order of the rows cannot
        // stem from the order of setting.
        for (DSStateChange::Word word : test.words)
            change.set(word, 1);
        RDChangeInfoStats stats(m_report.document, change);
        ASSERT_EQ(stats.collect(), Status::Ok);
        EXPECT_EQ(statisticsRowNames(stats), test.rows);
    }
}

TEST_F(DataSourceStatisticsTest, SavedDataWithoutADataSourceStopsAfterTheCount)
{
    DSEngineDataSourceManager manager(m_report.document);
    RDSavedDataPerformanceStats stats(m_report.document, &manager);
    EXPECT_EQ(stats.getName().ToUtf8(), "Saved Data");
    // A failing status does not mean an empty category: the count row is added before collect
    // gives up, and it stays readable afterwards with the value 0.
    EXPECT_EQ(stats.collect(), Status::NotSupported);
    // Drops the error of the expected failure so that it does not reach a later test.
    ClearCurrentError();
    ASSERT_EQ(statisticsRowNames(stats), std::vector<std::string>{"Number of Data Sources"});
    EXPECT_EQ(stats.getItems().item(0)->getValue().ToUtf8(), "0");
}

} // namespace
