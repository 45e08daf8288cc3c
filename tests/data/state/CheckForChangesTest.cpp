// The check for changes as a whole: report edits against the flags they
// raise and the reasons logged, a fresh state, the rebuilt database
// layout, two passes and formatting ahead.
#include "data/definition/DSReportDefinitionInterface.h"
#include "data/state/DSCheckServices.h"
#include "data/state/DSOldStateReader.h"
#include "data/state/DSStateChange.h"
#include "data/state/ReportStateStatus.h"
#include "report/fields/RDValueRange.h"
#include "tests/data/state/ReportStateTestSupport.h"

#include <functional>
#include <string>
#include <vector>

using namespace statetest;

namespace {

// Joins the reasons in the order they were logged, which the tests compare too; no reasons give an
// empty string. Each UTF-16 unit is cut to one char, so this suits reasons in plain ASCII.
std::string reasonsOf(const DSReportState& state)
{
    std::string text;
    for (const char16_t* reason : state.getChangeReasons()) {
        if (!text.empty())
            text += " / ";
        for (const char16_t* c = reason; *c; ++c)
            text += static_cast<char>(*c);
    }
    return text;
}

class CheckTest : public ReportStateTest {
protected:
    // Services the state asks, kept by the test, which outlives the state's
    // use of them (the state goes at tear-down).
    template <typename Services> Services& installServices()
    {
        // The typed reference is taken before the pointer moves into the member of the base type,
        // so a test can still set the fields of its own services. Installing again destroys the
        // earlier services, so tests that do so in a loop make a new state first.
        auto made = std::make_unique<Services>();
        Services& services = *made;
        m_services = std::move(made);
        m_state->setCheckServices(&services);
        return services;
    }

    // A check as the data source runs it: the record selection test first.
    uint32_t check(DSStateChange* outChange = nullptr)
    {
        // The result of the selection test is passed on to checkForChanges, which gets it as an
        // argument. The status is returned and not asserted, because some tests expect the check
        // to fail.
        bool selectionChanged = false;
        EXPECT_EQ(m_state->recordSelectionTest(selectionChanged), Status::Ok);
        // The change is copied out whatever the status is; a caller that passes no pointer simply
        // goes without it.
        DSStateChange change;
        const uint32_t status = m_state->checkForChanges(nullptr, change, 0, selectionChanged);
        if (outChange)
            *outChange = change;
        return status;
    }

    // Looks the record selection up afresh at each call and casts its const away so that tests can
    // edit it. The selection formulas must have been created, as the set-up of CheckForChangesTest
    // does.
    RDFormulaFieldDefinition* selection()
    {
        return dynamic_cast<RDFormulaFieldDefinition*>(const_cast<RDFieldDefinition*>(
            m_report.definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection)->asFieldDefinition()));
    }

    // Copies the group's options, lets the test edit the copy and sets it back, so that options
    // the edit does not touch keep their values.
    template <typename Edit> void editGroup(int32_t index, Edit edit)
    {
        RDGroupAreaPair* pair = m_report.definition->getGroupAreaPair(index);
        RDGroupOptions options(pair->getGroupOptions());
        edit(options);
        pair->setGroupOptions(options);
    }

    // Stays null in tests built on CheckTest directly; the set-up of CheckForChangesTest fills it
    // with the total of the first group.
    RDSummaryFieldDefinition* m_total = nullptr;

    std::unique_ptr<DSCheckServices> m_services;
};

// A report with two database fields shown, a group with a total, and a
// while-reading formula shown.
class CheckForChangesTest : public CheckTest {
protected:
    // The group has to exist before the total, which is placed in its area pair. The total is made
    // a number on purpose for the later tests, where sorting groups by numbers must not react to
    // the string comparison mode.
    void SetUp() override
    {
        CheckTest::SetUp();
        ASSERT_EQ(m_report.definition->createSelectionFormulas(), Status::Ok);
        m_amount->addUse();
        m_region->addUse();
        show(m_amount);
        show(m_region);
        addGroup();
        m_total = addSummary(m_amount, m_report.definition->getGroupAreaPair(0));
        m_total->setValueType(RDFieldDefinition::NumberType);
        show(formula(u"Net", 1));
    }
};

TEST_F(CheckForChangesTest, AFreshStateAnswersAllChanged)
{
    // The first check has nothing to compare with, so it reports the whole layout as changed. The
    // record selection is not among the reasons, although the report has the formula.
    DSStateChange change;
    ASSERT_EQ(check(&change), Status::Ok);
    EXPECT_EQ(reasonsOf(*m_state),
        "Database fields changed / Summary fields changed / Grouping / Constant Formula fields changed / "
        "Recurring Formula fields changed / Print Time Formula fields changed / Linking / Sorting");
    EXPECT_TRUE(change.isAnyChange());
    EXPECT_TRUE(change.isTotalsChange());
    EXPECT_TRUE(m_state->isUpToDate());
    // Checked again, nothing changed.
    ASSERT_EQ(check(&change), Status::Ok);
    // The reasons belong to the latest check and do not pile up: the eight from the first one are
    // gone after a second check without edits.
    EXPECT_EQ(reasonsOf(*m_state), "");
    EXPECT_FALSE(change.isAnyChange());
}

TEST_F(CheckForChangesTest, ReportEditsRaiseTheirReasons)
{
    // The edits pile up in one report and one state. A check before each edit takes in what
    // earlier cases left, so the reasons compared afterwards come from this edit alone.
    struct Case {
        const char* what;
        std::function<void()> edit;
        const char* reasons;
    };
    const Case cases[] = {
        {"nothing", [] {}, ""},
        {"only the selection text",
            [&] {
                selection()->setFormulaText(u"{Orders.Amount} > 10", 0);
                // A new text and a new program for the selection are reported as a selection
                // change and nothing more; the recurring formulas stay unchanged.
                selection()->setCode(programOf(0x70));
            },
            "Record Selection"},
        // A new group brings its order formula, read while reading.
        {"a group added", [&] { addGroup(); },
            "Grouping / Recurring Formula fields changed / Print Time Formula fields changed / Sorting"},
        {"a group in specified order keeping the others together added",
            [&] {
                addGroup();
                RDValueRangeList ranges;
                EXPECT_TRUE(ranges.addRange(u"Large", u"{Orders.Amount} > 100"));
                ranges.othersOption = 1;
                // The group just added is the last one, hence the count less one. Its specified
                // order is what adds the refilter reason that a plain added group does not have.
                editGroup(m_report.definition->getNGroups() - 1, [&](RDGroupOptions& o) {
                    o.setSortDirection(RDGroupOptions::SpecifiedOrder);
                    o.setValueRangeList(&ranges);
                });
            },
            "Grouping / Grouping requires refilter / Recurring Formula fields changed / "
            "Print Time Formula fields changed / Sorting"},
        {"top N alone", [&] { editGroup(0, [](RDGroupOptions& o) { o.setGroupSortOptions(5, 1, 1); }); }, "TopN"},
        {"another summary operation", [&] { m_total->setKey(3, nullptr, 0, -1, 0); }, "Summary fields changed"},
        {"a view-time selection",
            [&] {
                // The view-time selection has to be created empty before it can be looked up and
                // given a text. It has a reason of its own, apart from the record selection's.
                ASSERT_EQ(m_report.definition->createEmptySelectionFormula(RDFieldDefinitionInterface::ViewTimeSelection),
                    Status::Ok);
                const_cast<RDFieldDefinition*>(m_report.definition
                        ->getSelectionFormula(RDFieldDefinitionInterface::ViewTimeSelection)
                        ->asFieldDefinition())
                    ->setFormulaText(u"{Orders.Region} = 'North'", 0);
            },
            "View Time Record Selection"},
        {"the comparison mode, number group sorts",
            [&] {
                // The insertion returns the index of the new sort, so a negative value means
                // failure. The sort itself is the edit here; the comparison mode is left alone.
                EXPECT_GE(m_report.definition->insertGroupSortField(0, new RDSortField(m_total, 1)), 0);
            },
            "GroupSorting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This check settles the report as it stands; without it the first case would report the
        // eight reasons of a fresh state.
        ASSERT_EQ(check(), Status::Ok);
        c.edit();
        ASSERT_EQ(check(), Status::Ok);
        EXPECT_EQ(reasonsOf(*m_state), c.reasons);
    }
}

TEST_F(CheckForChangesTest, AnItemWithoutProgramTakesTheCompiledOneWhenTheTextIsTheSame)
{
    // The item always keeps the text "1" and no program. The case chooses the text the formula has
    // when the check compares them.
    struct Case {
        const char* what;
        const char16_t* textAtCheck;
        const char* reasons;
    };
    const Case cases[] = {
        {"the same text", u"1", ""},
        {"another text", u"2", "Recurring Formula fields changed"},
    };
    // With the text "1" again the check finds no change and the item takes over the program 0x42,
    // although the formula was compiled to 0x41 before. With "2" the texts differ and the
    // recurring formulas are changed. Both ways the item ends with the current program.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDFormulaFieldDefinition* net = m_report.fields->findFormulaFieldByName(u"Net");
        ASSERT_NE(net, nullptr);
        net->setFormulaText(u"1", 0);
        net->setCode(programOf(0x41));
        ASSERT_EQ(check(), Status::Ok);
        DSFormulaFieldOffsetItem* item = m_state->getRecurringFormulas().findItem(net);
        ASSERT_NE(item, nullptr);
        // The item is made while the formula has no compiled form: it keeps
        // the text only, as one read with saved data made then does.
        net->releaseUse();
        net->setCode(nullptr);
        // Refreshing takes the formula as it is now, so with the program gone the item is left
        // with the text alone. The assertions make sure that the check below really starts from
        // such an item.
        ASSERT_EQ(item->refreshSnapshot(), Status::Ok);
        ASSERT_EQ(item->getCompiledSnapshot(), nullptr);
        ASSERT_EQ(item->getFormulaText(), CString(u"1"));
        net->addUse();
        net->setFormulaText(c.textAtCheck, 0);
        net->setCode(programOf(0x42));
        ASSERT_EQ(check(), Status::Ok);
        EXPECT_EQ(reasonsOf(*m_state), c.reasons);
        // The item is looked up again, as the check may have made the list anew and the earlier
        // pointer may no longer be valid.
        const DSFormulaFieldOffsetItem* after = m_state->getRecurringFormulas().findItem(net);
        ASSERT_NE(after, nullptr);
        ASSERT_NE(after->getCompiledSnapshot(), nullptr);
        // The programs are compared by content; the item may hold a copy of its own.
        EXPECT_EQ(*after->getCompiledSnapshot(), *net->getCode());
    }
}

TEST_F(CheckForChangesTest, TheComparisonModeChangesGroupSortsOnStringsOnly)
{
    struct Case {
        const char* what;
        // The field is made when its case runs, because the summary on strings would otherwise be
        // part of the report in the number case and add its own reason there.
        std::function<RDFieldDefinition*()> sorted;
        const char* reasons;
    };
    const Case cases[] = {
        {"a group sort on numbers", [&] { return m_total; }, ""},
        // The strings' total is ordered by the mode too.
        {"a group sort on strings",
            [&] {
                RDSummaryFieldDefinition* names = addSummary(m_region, m_report.definition->getGroupAreaPair(0));
                names->setKey(6, nullptr, 0, -1, 0);
                names->setValueType(RDFieldDefinition::StringType);
                return names;
            },
            "Summary fields changed / GroupSorting"},
    };
    // The mode goes to 1 for the first case and back to 0 for the second. What counts is that it
    // differs from the mode of the check just before, not which of the two values it has.
    int32_t mode = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the first sort until none is left keeps the sort of the last case from
        // answering for this one.
        while (m_report.definition->getNGroupSortFields() > 0)
            m_report.definition->deleteGroupSortField(0, false);
        EXPECT_GE(m_report.definition->insertGroupSortField(0, new RDSortField(c.sorted(), 1)), 0);
        // Inserting the sort is a change in itself. This check takes it in, so that the reasons
        // below are due to the mode alone.
        ASSERT_EQ(check(), Status::Ok);
        mode = 1 - mode;
        m_report.definition->setStringCompareMode(mode);
        ASSERT_EQ(check(), Status::Ok);
        EXPECT_EQ(reasonsOf(*m_state), c.reasons);
    }
}

TEST_F(CheckTest, TheDatabaseLayoutPlacesConstantAndRecurringValues)
{
    std::vector<RDDatabaseFieldDefinition*> constant;
    std::vector<RDDatabaseFieldDefinition*> recurring;
    const char16_t* const constantNames[] = {u"C1", u"C2", u"C3"};
    const char16_t* const recurringNames[] = {u"R1", u"R2", u"R3", u"R4", u"R5", u"R6", u"R7", u"R8", u"R9", u"R10"};
    for (const char16_t* name : constantNames) {
        RDDatabaseFieldDefinition* field = m_report.addDatabaseField(u"Batch", name, RDFieldDefinition::NumberType);
        // Being known before reading is what gives these fields the evaluation time 0, asserted
        // below, and with it a place among the constant values instead of in the database record.
        field->setKnownBeforeReading(1);
        // Four bytes for each value keep the offsets easy to follow.
        field->setValueLength(4);
        field->addUse();
        constant.push_back(field);
    }
    for (const char16_t* name : recurringNames) {
        RDDatabaseFieldDefinition* field = m_report.addDatabaseField(u"Orders", name, RDFieldDefinition::NumberType);
        field->setValueLength(4);
        field->addUse();
        recurring.push_back(field);
    }
    ASSERT_EQ(check(), Status::Ok);
    ASSERT_EQ(constant[0]->getEvaluationTime(), 0);
    for (size_t i = 0; i < constant.size(); ++i) {
        const DSDataFieldOffsetItem* item = m_state->getDatabaseFields().findItem(constant[i]);
        ASSERT_NE(item, nullptr);
        // The constant values lie at 3, 7 and 11, so the last one ends at 15. That is two more
        // than the length of 13 expected below, and it is where the first special variable starts.
        EXPECT_EQ(item->getRecordOffset(), 3 + 4 * i);
    }
    EXPECT_EQ(m_state->getLengths().constantDatabase, 13u);
    // The special variables follow the constant values.
    EXPECT_EQ(m_state->getSpecialVariableItem(0)->getRecordOffset(), 15u);
    for (size_t i = 0; i < recurring.size(); ++i) {
        const DSDataFieldOffsetItem* item = m_state->getDatabaseFields().findItem(recurring[i]);
        ASSERT_NE(item, nullptr);
        // The ten recurring values lie at 2, 6 and so on up to 38; the last one ends at 42, and
        // the record length of 46 leaves four bytes behind it. The constant fields take no room
        // here.
        EXPECT_EQ(item->getRecordOffset(), 2 + 4 * i);
    }
    EXPECT_EQ(m_state->getLengths().databaseRecord, 46u);
    EXPECT_EQ(m_state->getCounts().constantDatabaseFields, 3);
    EXPECT_EQ(m_state->getCounts().recurringDatabaseFields, 10);
}

// Answers the two-pass and formatting-ahead tests as a test sets them.
class TestServices : public DSCheckServices {
public:
    // The answers compare addresses with the pointers below. A pointer left null matches no real
    // object, so unset services need no second pass, find no formula looking ahead and let every
    // object format ahead.
    bool areaPairNeedsTwoPasses(const RDAreaPair& pair) const override { return &pair == twoPassPair; }
    uint32_t formulaLookAheadKind(const RDFieldDefinitionInterface& field) const override
    {
        return &field == lookingAhead ? 1 : 0;
    }
    // The same level is given for whatever formula is asked about; -1 says that the formula cannot
    // look ahead.
    int32_t formulaLookAheadLevel(const RDFieldDefinitionInterface&) const override { return level; }
    bool objectFormatsAhead(const RDReportObject& object) const override { return &object != formattedLater; }
    void removeDetailFlaggedGrids() override { ++gridsRemoved; }

    const RDAreaPair* twoPassPair = nullptr;
    const RDFieldDefinitionInterface* lookingAhead = nullptr;
    const RDReportObject* formattedLater = nullptr;
    int32_t level = 3;
    int32_t gridsRemoved = 0;
};

TEST_F(CheckForChangesTest, TwoPassesAndLookAheadFollowTheReport)
{
    // The state keeps a pointer to these services through all the cases, so the loop resets them
    // by assigning a new value to the same object instead of installing others.
    TestServices& services = installServices<TestServices>();
    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool twoPasses;
        // 0xFFFF is the level when nothing limits the look-ahead, 0 when there can be none; other
        // values count records.
        uint16_t lookAhead;
        // The detail grids are taken away when sorting changed: on the
        // first check only.
        int32_t gridsRemoved;
    };
    // The order of the cases matters. The plain report has to come first, as its check is the one
    // on a fresh state and so the one that removes the detail grids. The top N and percentage
    // cases come last, since their group options are not undone and would need two passes in later
    // cases.
    const Case cases[] = {
        {"a plain report", [] {}, false, 0xFFFF, 1},
        {"a group sort", [&] { EXPECT_GE(m_report.definition->insertGroupSortField(0, new RDSortField(m_total, 1)), 0); },
            true, 0xFFFF, 0},
        {"an area pair that needs them", [&] { services.twoPassPair = m_report.definition->getReportAreaPair(); }, true,
            0xFFFF, 0},
        {"a formula that looks three records ahead",
            [&] {
                RDFormulaFieldDefinition* ahead = formula(u"Ahead", 2);
                show(ahead);
                services.lookingAhead = ahead;
            },
            false, 3, 0},
        {"a formula that cannot look ahead",
            [&] {
                RDFormulaFieldDefinition* ahead = formula(u"Never", 2);
                show(ahead);
                services.lookingAhead = ahead;
                // A level of -1 for a formula that is shown ends as a look-ahead of 0, and not as
                // the unlimited 0xFFFF.
                services.level = -1;
            },
            false, 0, 0},
        // Cut only once every group is read, even with no summary to sort
        // the groups by.
        {"a top N", [&] { editGroup(0, [](RDGroupOptions& o) { o.setGroupSortOptions(3, 1, 0); }); }, true, 0xFFFF,
            0},
        {"a top percentage", [&] { editGroup(0, [](RDGroupOptions& o) { o.setGroupSortPercent(40.0, 0, 0); }); },
            true, 0xFFFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (m_report.definition->getNGroupSortFields() > 0)
            m_report.definition->deleteGroupSortField(0, false);
        // Clears the pointers, the level and the count of the case before. The count then tells of
        // this case's check alone.
        services = TestServices();
        c.setUp();
        ASSERT_EQ(check(), Status::Ok);
        EXPECT_EQ(m_state->needsTwoPasses(), c.twoPasses);
        EXPECT_EQ(m_state->getLookAheadLevel(), c.lookAhead);
        EXPECT_EQ(services.gridsRemoved, c.gridsRemoved);
    }
}

TEST_F(CheckForChangesTest, AnObjectFormattedLaterStopsTheLookAhead)
{
    TestServices& services = installServices<TestServices>();
    for (const bool suppressBlank : {false, true}) {
        SCOPED_TRACE(suppressBlank);
        // A further object for the same field is shown in each pass, and the services name the
        // newest one; the earlier object formats ahead again.
        ShownFieldObject* later = show(m_amount);
        services.formattedLater = later;
        // Set in both passes, so the section does not keep the option by chance. With 0 the object
        // limits the plain level only, the one with placeholders staying at 0xFFFF; with 1 both
        // are 0.
        later->getSection()->getDesignOptions().suppressBlankSection = suppressBlank ? 1 : 0;
        ASSERT_EQ(check(), Status::Ok);
        EXPECT_EQ(m_state->getLookAheadLevel(), 0);
        // With placeholders, only where the section may vanish.
        EXPECT_EQ(m_state->getLookAheadLevelWithPlaceholders(), suppressBlank ? 0 : 0xFFFF);
    }
}

// Also answers for areas and for the formulas of the data set's fields.
class AreaServices : public TestServices {
public:
    bool areaExaminesFormulas(const RDArea& area) const override { return &area != passedOver; }
    bool areaHoldsPlaceholders(const RDArea& area) const override { return &area == withPlaceholders; }
    // An area answers -1 unless it is the limited one. This leaves the formula's own level
    // standing: the first case of the test below gets 3 and not 0.
    int32_t areaLookAheadLevel(const RDArea& area) const override { return &area == limited ? areaLevel : -1; }
    bool formulaEntryLooksAhead(const RDFieldDefinitionInterface& field) const override { return &field == entry; }
    uint16_t formulaEntryLookAheadLevel(const RDFieldDefinitionInterface&) const override { return entryLevel; }

    const RDArea* passedOver = nullptr;
    const RDArea* withPlaceholders = nullptr;
    const RDArea* limited = nullptr;
    int32_t areaLevel = -1;
    const RDFieldDefinitionInterface* entry = nullptr;
    uint16_t entryLevel = 0;
};

TEST_F(CheckForChangesTest, AreasAndTheDataSetsFormulasLimitTheLookAhead)
{
    // setUp gets the new formula and the area it is shown in, so that the services can point at
    // either. The two levels are the plain one and the one with placeholders.
    struct Case {
        const char* what;
        int32_t valueType;
        std::function<void(AreaServices&, const RDFieldDefinition*, const RDArea*)> setUp;
        uint16_t level;
        uint16_t withPlaceholders;
    };
    const Case cases[] = {
        {"a formula three records ahead", RDFieldDefinition::NumberType,
            [](AreaServices& s, const RDFieldDefinition* f, const RDArea*) { s.lookingAhead = f; }, 3, 3},
        {"its area's own look-ahead allowing two", RDFieldDefinition::NumberType,
            [](AreaServices& s, const RDFieldDefinition* f, const RDArea* a) {
                s.lookingAhead = f;
                s.limited = a;
                // The formula allows three records and its area two, and the lower of them becomes
                // the level.
                s.areaLevel = 2;
            },
            2, 2},
        {"an area whose formulas are not examined", RDFieldDefinition::NumberType,
            [](AreaServices& s, const RDFieldDefinition* f, const RDArea* a) {
                s.lookingAhead = f;
                // The formula would allow three records, but it is never taken into account
                // because its area is passed over; the level stays unlimited.
                s.passedOver = a;
            },
            0xFFFF, 0xFFFF},
        // With placeholders an area holding them counts its number formula
        // only as a condition of what is shown; a string one always.
        {"a number formula in an area with placeholders", RDFieldDefinition::NumberType,
            [](AreaServices& s, const RDFieldDefinition* f, const RDArea* a) {
                s.lookingAhead = f;
                s.withPlaceholders = a;
            },
            3, 0xFFFF},
        {"a string formula in an area with placeholders", RDFieldDefinition::StringType,
            [](AreaServices& s, const RDFieldDefinition* f, const RDArea* a) {
                s.lookingAhead = f;
                s.withPlaceholders = a;
            },
            3, 3},
        {"a formula of the data set formatted one record ahead", RDFieldDefinition::NumberType,
            [](AreaServices& s, const RDFieldDefinition* f, const RDArea*) {
                s.entry = f;
                // No formula of an area is named here, so the level of 1 can come from the data
                // set's formulas alone, that is through the view handed to the state.
                s.entryLevel = 1;
            },
            1, 1},
    };
    // The formulas of earlier cases stay shown; the services answer for
    // the current one only.
    const char16_t* const names[] = {u"Ahead1", u"Ahead2", u"Ahead3", u"Ahead4", u"Ahead5", u"Ahead6"};
    size_t made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked before the name is taken, so a case added without a name fails here instead of
        // reading past the end of the list.
        ASSERT_LT(made, std::size(names));
        RDFormulaFieldDefinition* ahead = formula(names[made++], 2, c.valueType, 8);
        ShownFieldObject* shown = show(ahead);
        // The view is built after the formula is shown, so that it can take the formula in. With
        // the one group of this report its range runs from 0 to 2, the details being the level
        // after the last group.
        DSReportDefinitionInterface view(m_report.definition);
        ASSERT_EQ(view.build(0, static_cast<uint16_t>(m_report.definition->getNGroups() + 1), true, false),
            Status::Ok);
        // The new state comes before the services: installing those destroys the ones the old
        // state was pointing to.
        m_state = std::make_unique<DSReportState>(m_report.definition);
        AreaServices& services = installServices<AreaServices>();
        c.setUp(services, ahead, shown->getSection()->getArea());
        m_state->setDefinitionInterface(&view);
        // The status is kept and asserted after the view is taken back. An assertion here would
        // leave the test at once, with the state still pointing to a view that is about to go.
        const uint32_t checked = check();
        // The data set takes its view back after the check, as here.
        m_state->setDefinitionInterface(nullptr);
        ASSERT_EQ(checked, Status::Ok);
        EXPECT_EQ(m_state->getLookAheadLevel(), c.level);
        EXPECT_EQ(m_state->getLookAheadLevelWithPlaceholders(), c.withPlaceholders);
        // The state ends with its case, while this case's services are still there.
        m_state.reset();
    }
}

// Answers the report's summary layout test as a test sets it.
class SummaryLayoutServices : public DSCheckServices {
public:
    uint32_t prepareSummaryLayout(const RDReportDefinition&, bool& outChanged) override
    {
        ++asked;
        outChanged = changed;
        return status;
    }
    bool changed = false;
    uint32_t status = 0;
    int32_t asked = 0;
};

TEST_F(CheckForChangesTest, TheReportsSummaryLayoutDecidesBeforeTheSummaries)
{
    // status is what the services return and checkStatus what the check makes of it. They differ
    // in the failing case, where the check answers with its own code.
    struct Case {
        const char* what;
        bool changed;
        uint32_t status;
        uint32_t checkStatus;
        const char* reasons;
    };
    const Case cases[] = {
        {"unchanged", false, 0, Status::Ok, ""},
        {"changed", true, 0, Status::Ok, "Summary fields changed"},
        // A failure ends the check under its own code, the cause kept.
        {"failing", false, Status::MemoryFull, ReportStateStatus::CheckFailed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_state = std::make_unique<DSReportState>(m_report.definition);
        SummaryLayoutServices& services = installServices<SummaryLayoutServices>();
        // The services still hold their defaults here, so the fresh state's changes are taken in
        // before the case sets its answers.
        ASSERT_EQ(check(), Status::Ok);
        services.changed = c.changed;
        services.status = c.status;
        // Set back after the first check, so that the count of 1 below shows the second check
        // asking exactly once.
        services.asked = 0;
        // The earlier error is cleared so that the root cause read below can only stem from this
        // check.
        ClearCurrentError();
        EXPECT_EQ(check(), c.checkStatus);
        EXPECT_EQ(services.asked, 1);
        if (c.checkStatus != Status::Ok) {
            EXPECT_EQ(GetRootCauseCode(GetCurrentError()), c.status);
            // Reasons and summaries are compared for finished checks only; a failed one ends here
            // with its cause.
            continue;
        }
        EXPECT_EQ(reasonsOf(*m_state), c.reasons);
        EXPECT_NE(m_state->getSummaryFields().findItem(m_total), nullptr);
    }
}

TEST_F(CheckForChangesTest, AGroupWithoutFieldStopsTheCheck)
{
    // A group needs a field to group by. The check answers with a code of its own instead of going
    // on, and the state does not count as up to date afterwards.
    editGroup(0, [](RDGroupOptions& o) { o.setConditionField(nullptr); });
    EXPECT_EQ(check(), ReportStateStatus::GroupWithoutConditionField);
    EXPECT_FALSE(m_state->isUpToDate());
}

TEST_F(CheckForChangesTest, ALoadedSelectionKeepsItsDataAndComparesWithTheProgramItWasCompiledTo)
{
    // What happens to the reopened report's selection before each check,
    // and whether that check finds it changed.
    struct Step {
        const char* what;
        std::function<void()> edit;
        bool changed;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // Returns the edit to run later. The tag is captured by value because the parameter is gone by
    // the time the step runs.
    const auto compile = [&](uint8_t tag) { return [this, tag] { selection()->setCode(programOf(tag)); }; };
    const auto uncompile = [this] { selection()->setCode(nullptr); };
    const auto nothing = [] {};
    // The selection is saved with program 0x71. Compiled to 0x71 again it is unchanged, 0x72 is a
    // change, and the check after that finds none because 0x72 is now the one to compare with.
    // Having no program for a while is no change either: 0x71 after it still matches the saved
    // data.
    const Case cases[] = {
        {"compiled as saved", {{"first check", compile(0x71), false}, {"again", nothing, false},
            {"recompiled to another program", compile(0x72), true}, {"checked after it", nothing, false}}},
        {"compiled after a first check",
            {{"not compiled yet", uncompile, false}, {"compiled", compile(0x71), false},
                {"recompiled to another program", compile(0x72), true}}},
        {"forced to be checked", {{"forced", [this] { m_state->forceSelectionCheck(); }, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_state = std::make_unique<DSReportState>(m_report.definition);
        selection()->setFormulaText(u"{Orders.Amount} > 10", 0);
        // Taken once only: the report and the use stay through the cases.
        if (selection()->getUseCount() == 0)
            selection()->addUse();
        // The case before may have left another program, or none, so the selection is brought back
        // to the one the data is to be saved with.
        selection()->setCode(programOf(0x71));
        ASSERT_EQ(check(), Status::Ok);
        const Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::plain, &m_report,
            [&](CSRecordArchive& a) { return m_state->store(a); });
        // The bytes are read into a new state, as when a saved report is opened again; nothing of
        // the state that wrote them is left to compare with.
        m_state = std::make_unique<DSReportState>(m_report.definition);
        auto archive = reporttest::readerOf(reporttest::ArchiveKind::plain, &m_report, bytes);
        ASSERT_EQ(m_state->loadFromArchive(*archive), Status::Ok);
        // The program is not brought back by loading, so the first check after it meets a
        // selection item that holds none.
        ASSERT_EQ(m_state->getRecordSelectionItem()->getCompiledSnapshot(), nullptr);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            step.edit();
            ASSERT_EQ(check(), Status::Ok);
            // Looks for this one reason among whatever else the check logged. The view-time reason
            // contains the same words, so this works as long as the steps leave that selection
            // alone.
            EXPECT_EQ(reasonsOf(*m_state).find("Record Selection") != std::string::npos, step.changed)
                << reasonsOf(*m_state);
        }
    }
}

TEST_F(CheckForChangesTest, ARewritingRecurringFormulaOrSelectionMarksTheSavedRecords)
{
    // A formula counts by its time: rewriting at time 1 marks the records, while at 0 or 2 it does
    // not. The selection marks them without any such formula.
    struct Case {
        const char* what;
        // The evaluation time of a new rewriting formula, -1 for none.
        int32_t time;
        bool selectionRewrites;
        bool marked;
    };
    const Case cases[] = {
        {"nothing rewrites", -1, false, false},
        {"a recurring formula", 1, false, true},
        {"a constant formula", 0, false, false},
        {"a print-time formula", 2, false, false},
        {"the record selection", -1, true, true},
    };
    int32_t made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDFormulaFieldDefinition* rewriting = nullptr;
        if (c.time >= 0) {
            // The running number keeps the names apart: Rewrite0 to Rewrite2, as the two cases
            // with time -1 make no formula.
            rewriting = formula(CString(u"Rewrite") + CString::FromUtf8(std::to_string(made++)), c.time);
            rewriting->rewritesRecurringValues = 1;
            show(rewriting);
        }
        // Written in each case, so the selection never rewrites by what an earlier case set.
        selection()->rewritesRecurringValues = c.selectionRewrites ? 1 : 0;
        ASSERT_EQ(check(), Status::Ok);
        EXPECT_EQ(m_state->isRecurringRewriteMarked(), c.marked);
        if (rewriting)
            rewriting->rewritesRecurringValues = 0;
        // The formulas stay shown in the report, so the flags are taken down again; otherwise the
        // recurring formula would mark the records in the cases after it.
        selection()->rewritesRecurringValues = 0;
    }
}

// Saved data of an older format: its items for one formula and for the
// database fields, and its record lengths.
class OlderData : public DSOldStateReader {
public:
    DSFormulaFieldOffsetItem* takeFormulaItem(const RDFieldDefinition* formula) override
    {
        // Another formula gets nothing, and so does a second request for the same one, since the
        // item has been given away by then.
        if (formula != formulaHeld || !formulaItem)
            return nullptr;
        return formulaItem.release();
    }
    void dropSQLExpressionItem(const RDFieldDefinition*) override {}
    bool suppliesRecordLengths() const override { return lengths; }
    uint32_t getDatabaseRecordLength() const override { return 30; }
    uint32_t getConstantDatabaseLength() const override { return 9; }
    std::vector<DSDataFieldOffsetItem*> takeDatabaseItems() override
    {
        std::vector<DSDataFieldOffsetItem*> items;
        // Ownership passes with the raw pointers. The emptied holders are cleared afterwards, so
        // asking again gives an empty list.
        for (auto& item : databaseItems)
            items.push_back(item.release());
        databaseItems.clear();
        return items;
    }

    bool lengths = true;
    const RDFieldDefinition* formulaHeld = nullptr;
    std::unique_ptr<DSFormulaFieldOffsetItem> formulaItem;
    std::vector<std::unique_ptr<DSDataFieldOffsetItem>> databaseItems;
};

TEST_F(CheckTest, OlderSavedDataBringsItsItemsAndLengths)
{
    RDDatabaseFieldDefinition* stamp = m_report.addDatabaseField(u"Batch", u"Stamp", RDFieldDefinition::NumberType);
    stamp->setKnownBeforeReading(1);
    stamp->addUse();
    m_amount->addUse();
    m_region->addUse();
    RDFormulaFieldDefinition* net = formula(u"Net", 1);
    show(net);
    OlderData older;
    older.formulaHeld = net;
    // The reader owns this item until the check takes it; the pointer found empty at the end of
    // the test proves that it was taken.
    older.formulaItem = std::make_unique<DSFormulaFieldOffsetItem>(net, 0, 0, 1);
    // The older data knows the constant field alone, at offset 3. The two recurring fields are
    // missing from it, so the state has to find places for them.
    older.databaseItems.push_back(std::make_unique<DSDataFieldOffsetItem>(stamp, 3, 0));
    m_state->setOldStateReader(&older);
    ASSERT_EQ(check(), Status::Ok);
    // The older record's lengths, four bytes more for the database record;
    // its constant value two bytes further on; the fields it did not hold,
    // more than it held, read after its values.
    EXPECT_EQ(m_state->getLengths().constantDatabase, 9u);
    const DSDataFieldOffsetItem* stampItem = m_state->getDatabaseFields().findItem(stamp);
    const DSDataFieldOffsetItem* amountItem = m_state->getDatabaseFields().findItem(m_amount);
    const DSDataFieldOffsetItem* regionItem = m_state->getDatabaseFields().findItem(m_region);
    ASSERT_NE(stampItem, nullptr);
    ASSERT_NE(amountItem, nullptr);
    ASSERT_NE(regionItem, nullptr);
    // The constant value moves from 3 to 5. The database record was 30 bytes long and gets four
    // more, so the first field that was not in it starts at 34.
    EXPECT_EQ(stampItem->getRecordOffset(), 5u);
    EXPECT_EQ(amountItem->getRecordOffset(), 34u);
    // A value takes its own length in the record but at most 512 bytes; one of 600 would take 512.
    // The same limit holds for the region field, whose end is the end of the record here.
    const uint32_t amountWidth = std::min(m_amount->getValueLength(), 512u);
    EXPECT_EQ(regionItem->getRecordOffset(), 34u + amountWidth);
    EXPECT_EQ(m_state->getLengths().databaseRecord, 34u + amountWidth + std::min(m_region->getValueLength(), 512u));
    EXPECT_EQ(m_state->getCounts().constantDatabaseFields, 1);
    EXPECT_EQ(m_state->getCounts().recurringDatabaseFields, 2);
    // The formula's older item was taken over (and, the state having no
    // layout yet, its list made anew).
    EXPECT_EQ(older.formulaItem, nullptr);
    EXPECT_NE(m_state->getRecurringFormulas().findItem(net), nullptr);
}

TEST_F(CheckForChangesTest, OlderRecordLengthsKeepANewOriginalOrderGroupFromMovingRecurringFormulas)
{
    // reader tells whether older data is attached and readerLengths whether it supplies its record
    // lengths. Only both together keep the recurring formulas unchanged.
    struct Case {
        const char* what;
        bool reader;
        bool readerLengths;
        bool recurringChanged;
    };
    const Case cases[] = {
        {"no older data", false, false, true},
        {"older data with its record lengths", true, true, false},
        {"older data without them", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left the group in original order. It is set back to ascending and
        // checked by a new state, so that the later switch is a change again.
        editGroup(0, [](RDGroupOptions& o) { o.setSortDirection(RDGroupOptions::Ascending); });
        m_state = std::make_unique<DSReportState>(m_report.definition);
        ASSERT_EQ(check(), Status::Ok);
        OlderData older;
        // The flag is set before the reader is attached. The attaching itself comes after the
        // first check, so that check runs without older data in each case.
        older.lengths = c.readerLengths;
        if (c.reader)
            m_state->setOldStateReader(&older);
        editGroup(0, [](RDGroupOptions& o) { o.setSortDirection(RDGroupOptions::OriginalOrder); });
        ASSERT_EQ(check(), Status::Ok);
        // The reader is local to this pass and the state lives on, so it is detached before any
        // expectation is looked at.
        m_state->setOldStateReader(nullptr);
        EXPECT_EQ(reasonsOf(*m_state).find("Recurring Formula fields changed") != std::string::npos,
            c.recurringChanged)
            << reasonsOf(*m_state);
        // The group's slot is counted with the recurring formulas either way.
        EXPECT_EQ(m_state->getGroupSlotCount(), 1);
    }
}

TEST_F(CheckForChangesTest, AboveTheDetailsTheLastGroupLevelsTotalsAreReadWithTheRecords)
{
    // The grand total is in the report so that the cases can show it staying out of the list, even
    // where the range is the report level alone.
    RDSummaryFieldDefinition* grand = addSummary(m_amount, m_report.definition->getReportAreaPair());
    grand->setValueType(RDFieldDefinition::NumberType);
    // The report level is 0, the group 1 and the details 2. read names the one summary expected
    // among the values read with the records, null meaning none.
    struct Case {
        const char* what;
        uint16_t first;
        uint16_t last;
        bool reachesDetails;
        const RDFieldDefinition* read;
    };
    const Case cases[] = {
        {"down to the details", 0, 2, true, nullptr},
        {"down to the group", 0, 1, false, m_total},
        // The report's own totals are never among them.
        {"the report level only", 0, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_state = std::make_unique<DSReportState>(m_report.definition);
        // The range is set on the new state before its first check, which lays out the record
        // accordingly.
        m_state->setGroupRange(c.first, c.last, c.reachesDetails);
        ASSERT_EQ(check(), Status::Ok);
        std::vector<const RDFieldDefinition*> summariesRead;
        DSFieldOffsetItemList& read = m_state->getRecurringDatabaseItems();
        // The list also holds the database fields, so the summaries are picked out before
        // comparing. The comparison covers their number as well: a second summary would fail it.
        for (int32_t i = 0; i < read.getSize(); ++i) {
            if (read.item(i)->getFieldDefinition()->isSummaryField())
                summariesRead.push_back(read.item(i)->getFieldDefinition());
        }
        EXPECT_EQ(summariesRead, c.read ? std::vector<const RDFieldDefinition*>{c.read}
                                        : std::vector<const RDFieldDefinition*>{});
        if (!c.read)
            continue;
        // Placed last, its value ends four bytes before the record's end.
        const DSFieldOffsetItem* item = read.item(read.getSize() - 1);
        EXPECT_EQ(item->getFieldDefinition(), c.read);
        // The offset, the value's width limited to 512 bytes and the four closing bytes add up to
        // the record length. This shows that the total is part of the record and that nothing is
        // placed after it.
        EXPECT_EQ(item->getRecordOffset() + std::min(c.read->getValueLength(), 512u) + 4,
            m_state->getLengths().databaseRecord);
    }
}

} // namespace
