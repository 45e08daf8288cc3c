/*
 * These tests put questions to a report's formula interface and check where each one ends up:
 * record questions at the current data source, field lookups at the field manager, group and alert
 * questions at the report definition, business days at the calendar holder. The doubles answer
 * with distinct numbers and marker pointers, so a question forwarded to the wrong method shows as
 * a wrong value. A fixture builds a fresh report and an interface over it before each test. Other
 * tests store the interface as records and load it back, share variables between a main report and
 * a subreport, and freeze the engine clock to pin the print date.
 */
#include "report/formulas/RDReportFormulaInterface.h"

#include "foundation/containers/CSDWordArray.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/EngineClock.h"
#include "report/formulas/FormulaDataSource.h"
#include "report/sections/RDAreaPair.h"
#include "report/definition/RDBusinessCalendar.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "report/alerts/RDReportAlert.h"
#include "report/alerts/RDReportAlertSet.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "tests/report/FormulaServicesDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <vector>

using namespace reporttest;

namespace {

// Marks handed out by the data source double; never reached through.
FLEvalValue* const kValueMark = reinterpret_cast<FLEvalValue*>(uintptr_t{0x100});
// The two marks differ from each other and from null, so a comparison tells a list answer from a
// value answer and both from no answer.
const FLEvalValueList* const kListMark = reinterpret_cast<const FLEvalValueList*>(uintptr_t{0x200});

// Answers every question with a value of its own and counts references.
class DataSourceDouble : public FormulaDataSource {
public:
    // The double holds one reference to its state and gives it back in the destructor, so the
    // pointer it hands out stays valid for as long as the double lives.
    DataSourceDouble() : state(new FLFormulaState(7)) { state->addRef(); }
    ~DataSourceDouble() { state->release(); }

    // References are only counted and reaching zero deletes nothing, so the double can live on the
    // stack and a test can still read the count after the interface has let go.
    void addRef() override { ++references; }
    void release() override { --references; }
    FLFormulaState* getFormulaState() override { return state; }
    // Each of the six value questions returns its own number, 1 to 6, as its status. The interface
    // has to pass that number through unchanged, so swapping, say, the previous and the next list
    // would turn an expected 1 into a 5.
    uint32_t getPreviousFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override
    {
        return answerList(field, values, 1);
    }
    uint32_t getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        return answerValue(field, value, 2);
    }
    uint32_t getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override
    {
        return answerList(field, values, 3);
    }
    uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override { return answerValue(field, value, 4); }
    uint32_t getNextFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override
    {
        return answerList(field, values, 5);
    }
    uint32_t getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        return answerValue(field, value, 6);
    }
    // These three answer true because the interface answers false when it has no data source; a
    // true can only have come from here.
    bool isInRepeatedGroupHeader() override { return true; }
    bool isOnFirstRecord() override { return true; }
    bool isOnLastRecord() override { return true; }
    // The status is deliberately not zero. The interface is expected to take the level and report
    // Ok all the same, so a status from this question does not reach the formula.
    uint32_t getDrillDownGroupLevel(uint16_t& level) override
    {
        level = 3;
        return 29200;
    }
    uint32_t getJobId() override { return 17; }

    uint32_t answerList(RDFieldDefinition* field, const FLEvalValueList*& values, uint32_t which)
    {
        asked = field;
        values = kListMark;
        return which;
    }
    uint32_t answerValue(RDFieldDefinition* field, FLEvalValue*& value, uint32_t which)
    {
        asked = field;
        value = kValueMark;
        return which;
    }

    FLFormulaState* state;
    // Starts at zero rather than one, so the count is exactly the number of references the
    // interface holds.
    int references = 0;
    // The field last asked about, kept to show that the interface hands on the caller's field and
    // not one of its own.
    RDFieldDefinition* asked = nullptr;
};

// Stands for a grid object that a formula is evaluated in. Its value type, 9, differs from the 11
// the interface gives when there is no grid to ask, so the two paths can be told apart.
class GridQueriesDouble : public FormulaObjectQueries {
public:
    bool hasGridDefinition() const override { return withDefinition; }
    bool getGridGroupValueType(const CString& group, int32_t& valueType) override
    {
        // The type is written even for a group that is not known; only the returned bool says
        // whether it counts.
        valueType = 9;
        return group == u"known";
    }
    FLEvalValue* getGridGroupValue(const CString&) override { return kValueMark; }
    uint32_t getGroupNumber(uint16_t& number) override
    {
        number = 4;
        return 0;
    }
    bool withDefinition = true;
};

class FormulaInterfaceTest : public ReportTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the interface is created over the report's
        // definition. A failed assertion here is fatal, so no test body runs with a null
        // interface.
        ReportTest::SetUp();
        ASSERT_EQ(RDReportFormulaInterface::create(m_report.definition, m_interface), Status::Ok);
    }

    FormulaServicesDouble m_services;
    TestReport m_report;
    // Declared after the report and the services, and so destroyed before them: the interface goes
    // while the definition it points to still exists.
    std::unique_ptr<RDReportFormulaInterface> m_interface;
};

// Writes a record that is nothing but a header, version 0x700 and length 0. Any status other than
// zero ends the write at once and goes back to the caller.
uint32_t writeEmptyFormulaRecord(CSRecordArchive& archive, uint16_t tag)
{
    if (uint32_t status = archive.beginRecord(tag, 0x700, 0))
        return status;
    return archive.endRecord();
}

TEST_F(FormulaInterfaceTest, ANewInterfaceTakesItsDefinitionsFieldManagerAndAStateOfItsOwn)
{
    EXPECT_EQ(m_interface->getReportDefinition(), m_report.definition);
    EXPECT_EQ(m_interface->getFieldManager(), m_report.fields);
    EXPECT_EQ(m_interface->getCurrentDataSource(), nullptr);
    EXPECT_EQ(m_interface->getParentFormulaState(), nullptr);
    FLFormulaState* state = m_interface->getFormulaState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getKind(), RDReportFormulaInterface::FormulaStateKind);
    // A count of one means that the interface is the sole holder of its new state.
    EXPECT_EQ(state->getReferenceCount(), 1);
    // Creating an interface does not set up the engines; they are there after init, or after a
    // load.
    EXPECT_EQ(m_interface->getEngines(), nullptr);
    EXPECT_TRUE(m_interface->IsKindOf(RUNTIME_CLASS(FLFormulaInterface)));
}

TEST_F(FormulaInterfaceTest, AnInterfaceWithoutAStateCannotBeMade)
{
    // The fixture's own interface already has its state by now, so the refusal only meets the
    // create call below, which must leave the pointer null.
    m_services.refuseFormulaStates(true);
    std::unique_ptr<RDReportFormulaInterface> made;
    EXPECT_EQ(RDReportFormulaInterface::create(m_report.definition, made), Status::MemoryFull);
    EXPECT_EQ(made, nullptr);
}

TEST_F(FormulaInterfaceTest, Records276And277EncloseTheFormulaLanguagesRecords)
{
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        SCOPED_TRACE(kindName(kind));
        ASSERT_EQ(m_interface->init(0), Status::Ok);
        // The counters go back to zero after init on each pass, so the expected 1 belongs to this
        // pass's store and load and not to the archive kind tried before.
        m_services.variableStores = 0;
        m_services.variableLoads = 0;
        Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
            if (uint32_t status = m_interface->store(archive))
                return status;
            // The sentinel follows directly on the interface's records. Finding it after the load
            // shows that reading stopped right behind the end record, neither short of it nor
            // beyond.
            return writeSentinel(archive);
        });
        EXPECT_EQ(m_services.variableStores, 1);
        auto archive = readerOf(kind, &m_report, bytes);
        std::unique_ptr<RDReportFormulaInterface> read;
        ASSERT_EQ(RDReportFormulaInterface::load(*archive, m_report.definition, read), Status::Ok);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getReportDefinition(), m_report.definition);
        EXPECT_NE(read->getEngines(), nullptr);
        EXPECT_EQ(m_services.variableLoads, 1);
        expectSentinel(*archive);
    }
}

TEST_F(FormulaInterfaceTest, TheInterfaceRecordsHaveNeitherLengthNorContent)
{
    // The interface has not been through init here, and storing it still writes its start and end
    // records, one straight after the other.
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
        return m_interface->store(archive);
    });
    auto archive = readerOf(ArchiveKind::plain, &m_report, bytes);
    for (uint16_t expectedTag : {RDReportFormulaInterface::BeginTag, RDReportFormulaInterface::EndTag}) {
        uint16_t tag = 0;
        uint16_t version = 0;
        // Starts at 99 so that a length of 0 must have been read from the header.
        uint32_t length = 99;
        ASSERT_EQ(archive->readRecordHeader(tag, version, length), Status::Ok);
        EXPECT_EQ(tag, expectedTag);
        EXPECT_EQ(version, 0x700);
        EXPECT_EQ(length, 0u);
        // Each record has to be closed before the next header can be read, even when it has no
        // content.
        EXPECT_EQ(archive->endRecordRead(), Status::Ok);
    }
}

TEST_F(FormulaInterfaceTest, ReadingSkipsRecordsItDoesNotKnowAndNeedsBothOfItsOwn)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> tags;
        uint32_t status;
    };
    // The search passes over unknown tags such as 500 and 501 but does not go beyond tag 101. In
    // the last case 276 and 277 are both in the archive, yet they come after 101, so the start
    // counts as not found.
    const Case cases[] = {
        {"records of a fuller formula language between", {276, 500, 501, 277}, Status::Ok},
        {"no start record", {500, 277, 101}, Status::TslvRecordNotFound},
        {"no end record", {276, 500, 101}, Status::TslvRecordNotFound},
        {"the start only after the document's end", {101, 276, 277}, Status::TslvRecordNotFound},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            for (uint16_t tag : entry.tags) {
                if (uint32_t status = writeEmptyFormulaRecord(archive, tag))
                    return status;
            }
            return writeSentinel(archive);
        });
        auto archive = readerOf(ArchiveKind::plain, &m_report, bytes);
        std::unique_ptr<RDReportFormulaInterface> read;
        EXPECT_EQ(RDReportFormulaInterface::load(*archive, m_report.definition, read), entry.status);
        // A failed load hands out no half-read interface.
        EXPECT_EQ(read != nullptr, entry.status == Status::Ok);
    }
}

TEST_F(FormulaInterfaceTest, TheLegacyFormNeedsVersion0x500)
{
    // The version word is compared exactly: 0x501, one above the accepted 0x500, is refused just
    // like the older 0x400 and 0. A refusal leaves the engines unset.
    for (uint16_t version : {uint16_t(0x501), uint16_t(0x400), uint16_t(0)}) {
        SCOPED_TRACE(version);
        LegacyBytes bytes([&](CSArchive& archive) { return archive.writeWordSafe(version); });
        RDReportFormulaInterface read;
        EXPECT_EQ(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }), Status::BadVersion);
        EXPECT_EQ(read.getEngines(), nullptr);
    }
    // Older files are read, never written.
    CSMemFile file;
    CSArchive archive(&file, CArchive::store, 4096);
    RDReportFormulaInterface stored;
    EXPECT_EQ(stored.serialize(archive), Status::NotSupported);
    archive.Abort();
    EXPECT_EQ(file.getLength(), 0u);
}

TEST_F(FormulaInterfaceTest, ASubreportSharesTheMainReportsVariablesAndLibraries)
{
    ASSERT_EQ(m_interface->init(0), Status::Ok);
    TestReport subreport;
    std::unique_ptr<RDReportFormulaInterface> sub;
    ASSERT_EQ(RDReportFormulaInterface::create(subreport.definition, sub), Status::Ok);
    ASSERT_EQ(sub->init(0), Status::Ok);
    // The subreport's interface is given a plain pointer to the main one, which must stay alive as
    // long as the subreport uses it. Here the fixture owns the main interface and outlives this
    // local one.
    sub->setMainReportInterface(m_interface.get());

    EXPECT_TRUE(m_interface->isMainReport());
    // The main report has no main above it, so these getters return null instead of its own
    // managers. Callers that want the shared variables must check isMainReport or handle null.
    EXPECT_EQ(m_interface->getMainVariableManager(), nullptr);
    EXPECT_EQ(m_interface->getMainUserFunctionManager(), nullptr);
    EXPECT_FALSE(sub->isMainReport());
    ASSERT_NE(m_interface->getVariableManager(), nullptr);
    EXPECT_EQ(sub->getMainVariableManager(), m_interface->getVariableManager());
    EXPECT_EQ(sub->getMainUserFunctionManager(), m_interface->getUserFunctionManager());
    // Sharing does not replace the subreport's own variable manager; both stay reachable side by
    // side.
    EXPECT_NE(sub->getMainVariableManager(), sub->getVariableManager());
}

TEST_F(FormulaInterfaceTest, WithoutADataSourceEveryRecordQuestionAnswersNothing)
{
    RDFieldDefinition* field = m_report.addFormula(u"f");
    const FLEvalValueList* values = kListMark;
    FLEvalValue* value = kValueMark;
    using ListQuestion = uint32_t (RDReportFormulaInterface::*)(RDFieldDefinition*, const FLEvalValueList*&);
    using ValueQuestion = uint32_t (RDReportFormulaInterface::*)(RDFieldDefinition*, FLEvalValue*&);
    // Pointers to members let one loop put the same question to all three methods. Having no data
    // source is not an error: the status is Ok and a null pointer stands for no value.
    for (ListQuestion question : {&RDReportFormulaInterface::getPreviousFieldValueList,
             &RDReportFormulaInterface::getFieldValueList, &RDReportFormulaInterface::getNextFieldValueList}) {
        EXPECT_EQ((m_interface.get()->*question)(field, values), Status::Ok);
        EXPECT_EQ(values, nullptr);
    }
    for (ValueQuestion question : {&RDReportFormulaInterface::getPreviousFieldValue,
             &RDReportFormulaInterface::getFieldValue, &RDReportFormulaInterface::getNextFieldValue}) {
        EXPECT_EQ((m_interface.get()->*question)(field, value), Status::Ok);
        EXPECT_EQ(value, nullptr);
    }
    EXPECT_FALSE(m_interface->isInRepeatedGroupHeader());
    EXPECT_FALSE(m_interface->isOnFirstRecord());
    EXPECT_FALSE(m_interface->isOnLastRecord());
    // Starts at 5, so the 0 below must have been written by the call.
    uint16_t level = 5;
    EXPECT_EQ(m_interface->getDrillDownGroupLevel(level), Status::Ok);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(m_interface->getJobId(), 0u);
    // Even with the flag set, nothing can be folded while there is no data source to take values
    // from.
    EXPECT_FALSE(m_interface->canFoldParameters(true));
    EXPECT_FALSE(m_interface->canFoldReadTimeFields(true));
}

TEST_F(FormulaInterfaceTest, RecordQuestionsGoToTheCurrentDataSource)
{
    DataSourceDouble source;
    m_interface->setCurrentDataSource(&source);
    EXPECT_EQ(source.references, 1);
    // Setting the source that is already current must leave the count at one; a second reference
    // would never be given back.
    m_interface->setCurrentDataSource(&source);
    EXPECT_EQ(source.references, 1);
    RDFieldDefinition* field = m_report.addFormula(u"f");
    using ListQuestion = uint32_t (RDReportFormulaInterface::*)(RDFieldDefinition*, const FLEvalValueList*&);
    using ValueQuestion = uint32_t (RDReportFormulaInterface::*)(RDFieldDefinition*, FLEvalValue*&);
    // The numbers are those the double returns for each question: lists are odd, single values
    // even.
    const std::pair<ListQuestion, uint32_t> lists[] = {{&RDReportFormulaInterface::getPreviousFieldValueList, 1},
        {&RDReportFormulaInterface::getFieldValueList, 3}, {&RDReportFormulaInterface::getNextFieldValueList, 5}};
    for (const auto& [question, which] : lists) {
        const FLEvalValueList* values = nullptr;
        // Cleared on each pass, so the field found afterwards was passed on by this very question.
        source.asked = nullptr;
        EXPECT_EQ((m_interface.get()->*question)(field, values), which);
        EXPECT_EQ(values, kListMark);
        EXPECT_EQ(source.asked, field);
    }
    const std::pair<ValueQuestion, uint32_t> values[] = {{&RDReportFormulaInterface::getPreviousFieldValue, 2},
        {&RDReportFormulaInterface::getFieldValue, 4}, {&RDReportFormulaInterface::getNextFieldValue, 6}};
    for (const auto& [question, which] : values) {
        FLEvalValue* value = nullptr;
        EXPECT_EQ((m_interface.get()->*question)(field, value), which);
        EXPECT_EQ(value, kValueMark);
    }
    EXPECT_TRUE(m_interface->isInRepeatedGroupHeader());
    EXPECT_TRUE(m_interface->isOnFirstRecord());
    EXPECT_TRUE(m_interface->isOnLastRecord());
    uint16_t level = 0;
    // The double returned 29200 with this level; the interface keeps the level and answers Ok.
    EXPECT_EQ(m_interface->getDrillDownGroupLevel(level), Status::Ok);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(m_interface->getJobId(), 17u);
    // While a data source is set, its formula state takes the place of the one the interface made
    // for itself.
    EXPECT_EQ(m_interface->getFormulaState(), source.state);

    DataSourceDouble next;
    // Changing sources gives back the reference to the old one and takes one to the new.
    m_interface->setCurrentDataSource(&next);
    EXPECT_EQ(source.references, 0);
    EXPECT_EQ(next.references, 1);
    // The interface gives back its reference when it is destroyed. It has to go here, since the
    // fixture would otherwise destroy it after the two local doubles and release a source that no
    // longer exists.
    m_interface.reset();
    EXPECT_EQ(next.references, 0);
}

TEST_F(FormulaInterfaceTest, FoldingNeedsADataSourceAndTheFlagOrAMainReport)
{
    RDReportFormulaInterface mainInterface(m_report.definition);
    struct Case {
        bool dataSource;
        bool flag;
        bool subreport;
        bool parameters;
        bool readTimeFields;
    };
    // Read-time fields fold when there is a data source and the flag is set. Parameters need the
    // source too, but a main report may do without the flag. So a source without the flag gives
    // true and false in a main report, and false twice in a subreport.
    const Case cases[] = {
        {false, true, false, false, false},
        {true, false, false, true, false},
        {true, true, false, true, true},
        {true, false, true, false, false},
        {true, true, true, true, true},
    };
    for (const Case& entry : cases) {
        // The three conditions become digits of the trace: 101 is a subreport with a data source
        // and without the flag.
        SCOPED_TRACE(entry.dataSource * 100 + entry.flag * 10 + entry.subreport);
        DataSourceDouble source;
        RDReportFormulaInterface tested(m_report.definition);
        tested.setMainReportInterface(entry.subreport ? &mainInterface : nullptr);
        tested.setCurrentDataSource(entry.dataSource ? &source : nullptr);
        EXPECT_EQ(tested.canFoldParameters(entry.flag), entry.parameters);
        EXPECT_EQ(tested.canFoldReadTimeFields(entry.flag), entry.readTimeFields);
        tested.setCurrentDataSource(nullptr);
    }
}

TEST_F(FormulaInterfaceTest, CaseSensitivityFollowsTheStringCompareMode)
{
    m_report.definition->setStringCompareMode(0);
    EXPECT_TRUE(m_interface->isCaseSensitive());
    m_report.definition->setStringCompareMode(1);
    EXPECT_FALSE(m_interface->isCaseSensitive());
    // With no definition there is no compare mode to read, and the answer is false, not a failure.
    RDReportFormulaInterface detached;
    EXPECT_FALSE(detached.isCaseSensitive());
}

TEST_F(FormulaInterfaceTest, BusinessDayQuestionsGoToTheFamilysCalendar)
{
    RDBusinessCalendarHolder holder;
    CSDWordArray days;
    uint32_t found = 9;
    uint16_t business = 9;
    EXPECT_FALSE(m_interface->hasBusinessCalendar());
    EXPECT_EQ(m_interface->getNextBusinessDays(100, 2, days, found), Status::BadVersion);
    EXPECT_EQ(m_interface->isBusinessDay(100, business), Status::BadVersion);
    m_interface->setBusinessCalendarHolder(&holder);
    // A holder alone is not enough; it must also have been given a calendar.
    EXPECT_FALSE(m_interface->hasBusinessCalendar());

    // Days 100 to 109; 100, 101, 104 and 105 are business days.
    const uint8_t bits[] = {0x33, 0x00};
    ASSERT_TRUE(holder.setBusinessCalendar(0, 100, 10, bits, sizeof(bits)));
    EXPECT_TRUE(m_interface->hasBusinessCalendar());
    // The starting day itself counts when it is a business day, so asking for three from 101 gives
    // 101, 104 and 105.
    ASSERT_EQ(m_interface->getNextBusinessDays(101, 3, days, found), Status::Ok);
    EXPECT_EQ(found, 3u);
    ASSERT_EQ(days.getSize(), 3);
    EXPECT_EQ(days.getAt(0), 101u);
    EXPECT_EQ(days.getAt(1), 104u);
    EXPECT_EQ(days.getAt(2), 105u);
    struct Case {
        int32_t day;
        uint32_t status;
        uint16_t business;
    };
    // Both ends of the window, 100 and 109, are answered. One day outside on either side is an
    // error here, and the result is still written as 0 over the 9 set before the call.
    for (const Case& entry : {Case{100, 0, 1}, Case{102, 0, 0}, Case{109, 0, 0}, Case{99, Status::BadVersion, 0},
             Case{110, Status::BadVersion, 0}}) {
        SCOPED_TRACE(entry.day);
        business = 9;
        EXPECT_EQ(m_interface->isBusinessDay(entry.day, business), entry.status);
        EXPECT_EQ(business, entry.business);
    }
    // Outside the window the calendar answers, with nothing found.
    EXPECT_EQ(m_interface->getNextBusinessDays(200, 3, days, found), Status::Ok);
    EXPECT_EQ(found, 0u);
}

TEST_F(FormulaInterfaceTest, FieldQuestionsGoToTheFieldManager)
{
    RDFormulaFieldDefinition* total = m_report.addFormula(u"Total");
    RDFormulaFieldDefinition* tax = m_report.addFormula(u"Tax");
    RDFieldDefinition* found = nullptr;
    // The leading @ marks a formula and is not part of its name, which is "Total"; case is ignored
    // too.
    EXPECT_EQ(m_interface->findFieldByFormulaName(u"@total", found), Status::Ok);
    EXPECT_EQ(found, total);
    EXPECT_EQ(m_interface->findFieldByFormulaName(u"@Missing", found), FormulaStatus::UnknownFieldName);
    EXPECT_EQ(found, nullptr);

    std::vector<RDFormulaFieldDefinition*> visited;
    auto visit = [](RDFieldDefinitionInterface* formula, void* context) -> uint32_t {
        auto* list = static_cast<std::vector<RDFormulaFieldDefinition*>*>(context);
        list->push_back(static_cast<RDFormulaFieldDefinition*>(formula));
        // The status returned for "Tax" must come back from forEachFormula unchanged. The walk
        // goes in the order the formulas were added, so "Total" is seen first.
        return formula->getName() == u"Tax" ? 29200u : 0u;
    };
    EXPECT_EQ(m_interface->forEachFormula(visit, &visited), 29200u);
    EXPECT_EQ(visited, (std::vector<RDFormulaFieldDefinition*>{total, tax}));

    RDFieldDefinition* special = nullptr;
    ASSERT_EQ(m_interface->createSpecialField(10, special), Status::Ok);
    RDSpecialVarFieldDefinition* direct = nullptr;
    ASSERT_EQ(m_report.fields->getSpecialField(10, direct), Status::Ok);
    // Both calls yield the same object, so asking through the interface does not make a second
    // field for the same special variable.
    EXPECT_EQ(special, direct);
    RDFieldDefinition* groupName = nullptr;
    ASSERT_EQ(m_interface->createGroupNameField(0, 1, groupName), Status::Ok);
    ASSERT_NE(groupName, nullptr);
    EXPECT_TRUE(groupName->isGroupNameField());
    EXPECT_EQ(static_cast<RDGroupNameFieldDefinition*>(groupName)->getGroupNumber(), 1);
}

TEST_F(FormulaInterfaceTest, GroupQuestionsGoToTheDefinition)
{
    ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
    RDFieldDefinition* region = m_report.addDatabaseField(u"Customers", u"Region", RDFieldDefinition::StringType);
    RDFieldDefinition* date = m_report.addDatabaseField(u"Orders", u"Date", RDFieldDefinition::DateType);
    // Makes three groups: 0 on the region, 1 and 2 both on the date. Only group 2 is then given
    // condition 3, which is what tells the two date groups apart.
    for (RDFieldDefinition* field : {region, date, date}) {
        auto* pair = new RDGroupAreaPair(static_cast<uint16_t>(m_report.definition->getNGroups()), m_report.definition);
        RDGroupOptions options(pair->getGroupOptions());
        options.setConditionField(field);
        pair->setGroupOptions(options);
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(pair));
    }
    RDGroupOptions secondDate(m_report.definition->getGroupAreaPair(2)->getGroupOptions());
    secondDate.setCondition(3);
    m_report.definition->getGroupAreaPair(2)->setGroupOptions(secondDate);

    EXPECT_EQ(m_interface->getGrandTotalLevel(), m_report.definition->getReportAreaPair());
    RDGroupOptions asked;
    asked.setConditionField(date);
    asked.setCondition(3);
    const RDAreaPair* level = nullptr;
    // With false, field and condition must both match, which only group 2 does. With true the
    // condition is ignored and the first group on the field, group 1, is the answer.
    EXPECT_TRUE(m_interface->findGroupLevel(&asked, level, false));
    EXPECT_EQ(level, m_report.definition->getGroupAreaPair(2));
    EXPECT_TRUE(m_interface->findGroupLevel(&asked, level, true));
    EXPECT_EQ(level, m_report.definition->getGroupAreaPair(1));
    asked.setConditionField(m_report.addFormula(u"ungrouped"));
    EXPECT_FALSE(m_interface->findGroupLevel(&asked, level, true));
    // When no group matches, the level from the previous search is cleared, so a caller cannot go
    // on with an old one.
    EXPECT_EQ(level, nullptr);
}

TEST_F(FormulaInterfaceTest, ConditionNamesAreThoseOfTheGroupsOfEachValueType)
{
    using Lookup = bool (RDReportFormulaInterface::*)(const CString&, int32_t&);
    const std::pair<Lookup, int32_t> lookups[] = {{&RDReportFormulaInterface::findDateCondition, 9},
        {&RDReportFormulaInterface::findTimeCondition, 10}, {&RDReportFormulaInterface::findDateTimeCondition, 15},
        {&RDReportFormulaInterface::findBooleanCondition, 8}};
    for (const auto& [lookup, valueType] : lookups) {
        SCOPED_TRACE(valueType);
        for (int32_t condition = 1; condition < 3; ++condition) {
            const CString name = RDGroupOptions::getConditionName(valueType, condition);
            // An empty name would make the lookup below meaningless, so the test stops here.
            // Otherwise the name goes round: the one given for condition 2 must lead back to 2.
            ASSERT_FALSE(name.IsEmpty());
            int32_t found = -1;
            EXPECT_TRUE((m_interface.get()->*lookup)(name, found));
            EXPECT_EQ(found, condition);
        }
        int32_t found = -1;
        EXPECT_FALSE((m_interface.get()->*lookup)(u"no such condition", found));
    }
}

TEST_F(FormulaInterfaceTest, AlertsAreFoundByNameWithoutCase)
{
    auto* alert = new RDReportAlert(m_report.definition);
    alert->setName(u"Late Orders");
    ASSERT_EQ(m_report.definition->addAlert(alert), 1);
    EXPECT_EQ(m_interface->findAlert(u"late orders"), alert);
    // Only the whole name matches; the beginning of one is not enough.
    EXPECT_EQ(m_interface->findAlert(u"late"), nullptr);
}

TEST_F(FormulaInterfaceTest, AFormulaWithoutFieldsIsConstantForOthers)
{
    RDFormulaFieldDefinition* plain = m_report.addFormula(u"plain", u"1 + 1");
    RDFormulaFieldDefinition* user = m_report.addFormula(u"user", u"{@plain}");
    // Tells the services double which fields this text refers to, so "user" depends on "plain"
    // while "plain", being 1 + 1, depends on nothing.
    m_services.refersTo(u"{@plain}", {plain});
    EXPECT_TRUE(m_interface->isConstantForOtherFormulas(user, plain));
    // With fields to check, the definition's dependency check decides: a
    // formula known before the records are read always passes, one that is
    // itself evaluated while printing never does.
    EXPECT_TRUE(m_interface->isConstantForOtherFormulas(plain, user));
    // Makes "plain" a formula that is evaluated while printing, which turns the answer to the very
    // same question from true to false.
    plain->usesSummaries = 1;
    EXPECT_FALSE(m_interface->isConstantForOtherFormulas(plain, user));
}

TEST_F(FormulaInterfaceTest, GridAndGroupObjectsAnswerForThemselves)
{
    int32_t valueType = 0;
    // Without an object the lookup still succeeds, with type 11, whatever the group is called.
    EXPECT_TRUE(m_interface->getGridGroupValueType(nullptr, u"known", valueType));
    EXPECT_EQ(valueType, 11);
    GridQueriesDouble grid;
    EXPECT_TRUE(m_interface->getGridGroupValueType(&grid, u"known", valueType));
    EXPECT_EQ(valueType, 9);
    EXPECT_FALSE(m_interface->getGridGroupValueType(&grid, u"unknown", valueType));
    // A grid without a definition is treated like no grid: even "unknown", refused a moment ago,
    // now succeeds with type 11.
    grid.withDefinition = false;
    EXPECT_TRUE(m_interface->getGridGroupValueType(&grid, u"unknown", valueType));
    EXPECT_EQ(valueType, 11);

    EXPECT_EQ(m_interface->getGridGroupValue(&grid, u"known"), kValueMark);
    EXPECT_EQ(m_interface->getGridGroupValue(nullptr, u"known"), nullptr);
    uint16_t number = 9;
    EXPECT_EQ(m_interface->getGroupNumber(&grid, number), Status::Ok);
    EXPECT_EQ(number, 4);
    // Without an object there is no group to number. The status says so, and the number is set to
    // 0 instead of keeping the 4 from before.
    EXPECT_EQ(m_interface->getGroupNumber(nullptr, number), Status::NotImplemented);
    EXPECT_EQ(number, 0);
}

TEST_F(FormulaInterfaceTest, ThePrintDateAndTimeAreTakenOnceWhenNotSet)
{
    EngineClockReading moment;
    moment.year = 2025;
    moment.month = 3;
    moment.day = 9;
    moment.hours = 23;
    moment.minutes = 59;
    moment.seconds = 58;
    EngineClock::setFixedTime(moment);
    const int32_t date = m_interface->getPrintDate();
    EXPECT_EQ(date, DateToDayNumber(2025, 3, 9));
    // The time is in seconds since midnight: 82800 + 3540 + 58 = 86398, two seconds before the day
    // ends.
    EXPECT_EQ(m_interface->getPrintTime(), 23 * 3600 + 59 * 60 + 58);
    // The clock moves past midnight to 00:59:58 on the next day. The print date must stay at the
    // 9th, so that a report running over midnight does not carry two dates.
    moment.day = 10;
    moment.hours = 0;
    EngineClock::setFixedTime(moment);
    EXPECT_EQ(m_interface->getPrintDate(), date);
    // A date of -1 means not set, so the next question reads the clock again and gets the 10th,
    // while the time of 30 seconds was given and is kept.
    m_interface->setPrintDateTime(-1, 30);
    EXPECT_EQ(m_interface->getPrintDate(), DateToDayNumber(2025, 3, 10));
    EXPECT_EQ(m_interface->getPrintTime(), 30);
    // The fixed time belongs to the whole process, so it has to be undone for the tests that
    // follow. The checks above do not end the test when they fail, so this line is still reached.
    EngineClock::useSystemTime();
}

} // namespace
