// The two-pass decision over a table of data-source states: the flag, the
// build-filter flag and the entries it writes on the diagnostic log.
#include "data/sources/source/DSTwoPassDecision.h"

#include "data/state/DSReportState.h"
#include "foundation/logging/DiagnosticLog.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/AsciiText.h"
#include "tests/foundation/logging/LoggingFixture.h"

#include <cctype>
#include <functional>
#include <string>

namespace {

using Entry = std::pair<const char16_t*, const char16_t*>;
namespace T = TwoPassTexts;

// The texts compared, not where they lie.
std::vector<std::pair<std::u16string, std::u16string>> textsOf(const std::vector<Entry>& entries)
{
    std::vector<std::pair<std::u16string, std::u16string>> texts;
    for (const Entry& entry : entries)
        texts.emplace_back(entry.first, entry.second);
    return texts;
}

// A case states only how its facts differ from a default DSTwoPassFacts; the test applies the
// function to a fresh object and then runs the decision.
struct TwoPassCase {
    const char* name;
    std::function<void(DSTwoPassFacts&)> facts;
    bool needed;
    bool buildFilter;
    // Listed in the order the decision adds them. The same list also builds the expected log text,
    // so a reordering fails both comparisons.
    std::vector<Entry> entries;
};

// Sorting needed, the records converted and looked ahead, five valid
// saved records, valid formulas: the start of most cases below.
void sortedWithSavedRecords(DSTwoPassFacts& facts)
{
    // A case calls this first and changes single facts afterwards. Called last, it would undo
    // them: a savedRecordCount of 0 would be 5 again.
    facts.sortFieldCount = 1;
    facts.recordsConverted = true;
    facts.lookAheadLevel = 2;
    facts.savedRecordsValid = true;
    facts.savedRecordCount = 5;
    facts.sortValid = true;
    facts.formulasValid = true;
    facts.filterValid = true;
    facts.totallerValid = true;
}

// Wherever a case expects entries, the key of the last one agrees with the flag. An earlier Needed
// entry is only an interim finding that a later NotNeeded entry can overturn.
const TwoPassCase twoPassCases[] = {
    {"nothing", [](DSTwoPassFacts&) {}, false, false, {{T::NotNeeded, T::NothingForces}}},
    {"state", [](DSTwoPassFacts& f) { f.reportStateNeedsTwoPasses = true; }, true, false,
        {{T::Needed, T::StateRequires}}},
    {"state wins over dummy values",
        [](DSTwoPassFacts& f) {
            // Both facts would force two passes on their own, yet a single entry is expected: the
            // report state is judged first and ends the decision.
            f.reportStateNeedsTwoPasses = true;
            f.usesDummyValues = true;
        },
        true, false, {{T::Needed, T::StateRequires}}},
    {"no manager",
        [](DSTwoPassFacts& f) {
            // Three sort fields count for nothing here. No entry is expected either, so the log
            // holds only its header and the closing time line.
            f.hasDataSourceManager = false;
            f.sortFieldCount = 3;
        },
        false, false, {}},
    {"dummy values", [](DSTwoPassFacts& f) { f.usesDummyValues = true; }, true, false,
        {{T::Needed, T::DummyValues}}},
    {"pre-sorted",
        [](DSTwoPassFacts& f) {
            // Two sort fields, but no Sorting entry: records that arrive in order leave nothing to
            // sort.
            f.sortFieldCount = 2;
            f.recordsPreSorted = true;
        },
        false, false, {{T::NotNeeded, T::NothingForces}}},
    {"sorting, nothing saved", [](DSTwoPassFacts& f) { f.sortFieldCount = 1; }, true, false,
        {{T::Needed, T::Sorting}, {T::Needed, T::StateRequires}}},
    {"unsorted saved records sort without sort fields",
        [](DSTwoPassFacts& f) {
            // The sort field count keeps its default. The Sorting entry comes from saved records
            // that are valid while their sort is not.
            f.savedRecordsValid = true;
            f.sortValid = false;
        },
        true, false, {{T::Needed, T::Sorting}, {T::Needed, T::StateRequires}}},
    {"results valid",
        [](DSTwoPassFacts& f) {
            // Valid results end the decision right after the Sorting entry; compare the case
            // before last, where StateRequires follows it.
            f.sortFieldCount = 1;
            f.resultsValid = true;
        },
        true, false, {{T::Needed, T::Sorting}}},
    {"converted without look-ahead",
        [](DSTwoPassFacts& f) {
            sortedWithSavedRecords(f);
            // Takes back the level 2 set by the helper. Although the filter is invalid, no
            // separate pass is expected, because that way is open only with look-ahead.
            f.lookAheadLevel = 0;
            f.filterValid = false;
        },
        true, false, {{T::Needed, T::Sorting}}},
    {"filter in a pass of its own",
        [](DSTwoPassFacts& f) {
            sortedWithSavedRecords(f);
            // Five saved records and an invalid filter: sorting first asks for two passes, then
            // the filter moves to its own pass, so the flag ends false and the build-filter flag
            // true.
            f.filterValid = false;
        },
        false, true,
        {{T::Needed, T::Sorting}, {T::NotNeeded, T::FilterInSeparatePass}, {T::NotNeeded, T::NothingForces}}},
    {"previous saved records serve as well",
        [](DSTwoPassFacts& f) {
            sortedWithSavedRecords(f);
            f.savedRecordsValid = false;
            f.previousSavedRecordsUsable = true;
            f.filterValid = false;
        },
        false, true,
        {{T::Needed, T::Sorting}, {T::NotNeeded, T::FilterInSeparatePass}, {T::NotNeeded, T::NothingForces}}},
    {"no saved record to filter",
        [](DSTwoPassFacts& f) {
            sortedWithSavedRecords(f);
            // The same invalid filter as above, but with 0 saved records the separate pass is not
            // chosen and two passes remain needed.
            f.savedRecordCount = 0;
            f.filterValid = false;
        },
        true, false, {{T::Needed, T::Sorting}, {T::Needed, T::StateRequires}}},
    {"a master's data is not filtered here",
        [](DSTwoPassFacts& f) {
            sortedWithSavedRecords(f);
            f.filterValid = false;
            f.sharesMastersData = true;
        },
        true, false, {{T::Needed, T::Sorting}, {T::Needed, T::StateRequires}}},
    {"only the totaller invalid",
        [](DSTwoPassFacts& f) {
            sortedWithSavedRecords(f);
            // With the filter still valid no filter pass is asked for, yet two passes are dropped
            // all the same, under the reason Unknown.
            f.totallerValid = false;
        },
        false, false,
        {{T::Needed, T::Sorting}, {T::NotNeeded, T::Unknown}, {T::NotNeeded, T::NothingForces}}},
    {"filter and totaller valid",
        [](DSTwoPassFacts& f) { sortedWithSavedRecords(f); }, true, false,
        {{T::Needed, T::Sorting}, {T::Needed, T::StateRequires}}},
    {"formulas invalid, physical order",
        [](DSTwoPassFacts& f) {
            sortedWithSavedRecords(f);
            f.formulasValid = false;
            // The matching physical order is what makes the difference: the next case has the same
            // invalid formulas without it and keeps two passes.
            f.sortMatchesPhysicalOrder = true;
        },
        false, false, {{T::Needed, T::Sorting}, {T::NotNeeded, T::PhysicalOrder}}},
    {"formulas invalid, another order",
        [](DSTwoPassFacts& f) {
            sortedWithSavedRecords(f);
            f.formulasValid = false;
        },
        true, false, {{T::Needed, T::Sorting}, {T::Needed, T::StateRequires}}},
};

class TwoPassDecisionTest : public LoggingTest, public ::testing::WithParamInterface<TwoPassCase> {
protected:
    // The columns follow the header Thread,Event,Data,Value. Only the value is quoted, and the
    // line break belongs to the entry.
    std::string logLine(const char16_t* key, const char16_t* value) const
    {
        return threadHex() + "," + asciiOf(T::Operation) + "," + asciiOf(key) + ",\"" + asciiOf(value)
            + "\"\n";
    }
    // Built before the test writes its settings, so the test has to call readSettings before the
    // log is used.
    DiagnosticLog m_twoPassLog{u"Lumrun"};
};

TEST_P(TwoPassDecisionTest, DecidesAndLogsItsReasons)
{
    const TwoPassCase& c = GetParam();
    // The settings must be on disk before readSettings runs, or the log would work with whatever
    // was there before.
    writeSettings({1, std::nullopt, std::nullopt});
    m_twoPassLog.readSettings();
    DSTwoPassFacts facts;
    c.facts(facts);
    DSTwoPassDecision decision;
    DecideTwoPasses(facts, decision, &m_twoPassLog);
    EXPECT_EQ(decision.twoPassesNeeded, c.needed);
    EXPECT_EQ(decision.buildFilterInSeparatePass, c.buildFilter);
    EXPECT_EQ(textsOf(decision.entries), textsOf(c.entries));

    // The whole file is compared, so an extra, missing or reordered line fails the case, not just
    // a wrong one.
    std::string expected = "Thread,Event,Data,Value\n";
    for (const Entry& entry : c.entries)
        expected += logLine(entry.first, entry.second);
    expected += logLine(u"Elapsed Time", u"0");
    EXPECT_EQ(readFile(systemLogFile()), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoPassDecisionTest, ::testing::ValuesIn(twoPassCases),
    [](const ::testing::TestParamInfo<TwoPassCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must
        // differ. "pre-sorted" becomes "pre_sorted"; two names that differ only in punctuation
        // would collide.
        std::string name;
        // The cast matters because std::isalnum is undefined for negative char values.
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(TwoPassDecisionFlags, ABuildFilterFlagSetBeforeIsKept)
{
    DSTwoPassFacts facts;
    DSTwoPassDecision decision;
    // The flag and the entry stand for an earlier decision. The flag has to survive, while the old
    // entry must go: kept beside the new one, the size would be 2.
    decision.buildFilterInSeparatePass = true;
    decision.entries.emplace_back(T::Needed, T::Unknown);
    DecideTwoPasses(facts, decision, nullptr);
    EXPECT_TRUE(decision.buildFilterInSeparatePass);
    ASSERT_EQ(decision.entries.size(), 1u) << "the entries are those of this decision";
    EXPECT_FALSE(decision.twoPassesNeeded);
}

TEST(TwoPassDecisionFlags, TheReportStateGivesItsFindingSortingAndLookAhead)
{
    TestModule module;
    reporttest::TestReport report;
    DSReportState state(report.definition);
    DSTwoPassFacts facts;
    // Deliberately wrong starting values, so that the checks below prove the call overwrites them:
    // 9 must become 0 and true must become false.
    facts.sortFieldCount = 9;
    facts.recordsPreSorted = true;
    facts.lookAheadLevel = 4;
    facts.takeReportState(state, false);
    EXPECT_FALSE(facts.reportStateNeedsTwoPasses);
    EXPECT_EQ(facts.sortFieldCount, 0);
    EXPECT_FALSE(facts.recordsPreSorted);
    EXPECT_EQ(facts.lookAheadLevel, state.getLookAheadLevel());
    // After this call the same state reports its records as pre-sorted. The second take also
    // passes true, which selects the look-ahead level with placeholders.
    state.setServerWork(1, 0);
    facts.takeReportState(state, true);
    EXPECT_TRUE(facts.recordsPreSorted);
    EXPECT_EQ(facts.lookAheadLevel, state.getLookAheadLevelWithPlaceholders());
}

} // namespace
