/*
 * Checks report alerts from creation to firing: the evaluation level they take from their
 * formulas, their reference counts, proxies, records and snapshots, and the run over record-level
 * alerts. The AlertTest fixture supplies a report with three groups and a number field, and makes
 * the formulas and alerts. Formula texts here are mostly plain labels: FormulaServicesDouble is
 * told which fields a label refers to, and TextEvaluator picks its answer by the label. Record and
 * snapshot tests write an alert to bytes and read them back against the same report.
 */
#include "report/alerts/RDReportAlert.h"

#include "report/sections/RDAreaPair.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "report/alerts/RDReportAlertInstances.h"
#include "report/alerts/RDReportAlertProxy.h"
#include "report/alerts/RDReportAlertSet.h"
#include "report/definition/RDFieldDefinitionSet.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "tests/report/FormulaServicesDouble.h"
#include "tests/report/HintListener.h"
#include "tests/report/ReportTestSupport.h"

#include <map>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

// Counts what the alert tells its dependants.
using Listener = reporttest::HintListener;

// The three groups are numbered 0 to 2, and expected levels in the tests depend on that count:
// group n has level n + 1, so 1 to 3, and the record level comes after them as 4. Another number
// of groups here shifts the record level that the tests write out as 4.
class AlertTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        for (uint16_t group = 0; group < 3; ++group) {
            auto* pair = new RDGroupAreaPair(group, m_report.definition);
            ASSERT_TRUE(m_report.definition->insertGroupAreaPair(pair));
        }
        m_value = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    }

    // A use kind of 0 makes a formula that is neither an alert condition nor an alert message. The
    // text doubles as the key under which m_services looks up the referred fields. The caller gets
    // the formula without a use added for it.
    RDFormulaFieldDefinition* formula(uint32_t useKind, const CString& text)
    {
        RDFormulaFieldDefinition* made = m_report.fields->newUnnamedFormulaField(useKind);
        EXPECT_NE(made, nullptr);
        made->setFormulaText(text, 0);
        return made;
    }

    // The pair decides the level a summary stands for. It may be null, which gives a summary that
    // belongs to no area pair.
    RDFieldDefinition* summaryOver(RDAreaPair* pair, const CString& name)
    {
        auto* summary = new RDSummaryFieldDefinition(m_report.fields, name, m_value, pair);
        EXPECT_TRUE(m_report.fields->addField(summary));
        // In use, as the formulas that refer to it hold it: a field nobody
        // uses goes when a search's hold on it does.
        summary->addUse();
        return summary;
    }

    // Group numbers start at 0. The added use keeps the field for the same reason as in
    // summaryOver.
    RDFieldDefinition* groupName(uint16_t groupNumber)
    {
        RDGroupNameFieldDefinition* field = nullptr;
        EXPECT_EQ(m_report.fields->getGroupNameField(0, groupNumber, field), Status::Ok);
        field->addUse();
        return field;
    }

    // An alert of the definition that the test owns through one reference.
    RDReportAlert* newAlert(const CString& name)
    {
        auto* alert = new RDReportAlert(m_report.definition);
        alert->setName(name);
        alert->addReference();
        m_owned.push_back(alert);
        return alert;
    }

    // The alerts go while m_report still exists, since a deleted alert gives up its uses of
    // formulas that live in the report's field manager. An alert that the definition holds as well
    // would outlive this release.
    void TearDown() override
    {
        for (RDReportAlert* alert : m_owned)
            alert->releaseReference();
        ReportTest::TearDown();
    }

    // Declared ahead of m_report, so it is constructed before the report and destroyed after it.
    FormulaServicesDouble m_services;
    TestReport m_report;
    RDFieldDefinition* m_value = nullptr;
    std::vector<RDReportAlert*> m_owned;
};

TEST_F(AlertTest, ANewAlertIsEmptyAndDisabled)
{
    // This alert lives on the stack with a reference count of 0. It must not be referenced and
    // released here, because the last release deletes the object.
    RDReportAlert alert(m_report.definition);
    EXPECT_EQ(alert.getReportDefinition(), m_report.definition);
    EXPECT_TRUE(alert.getName().IsEmpty());
    EXPECT_TRUE(alert.getAlertMessage().IsEmpty());
    EXPECT_TRUE(alert.getDefaultMessage().IsEmpty());
    EXPECT_FALSE(alert.isEnabled());
    EXPECT_EQ(alert.getEvaluationLevel(), 0);
    EXPECT_EQ(alert.getReferenceCount(), 0);
    EXPECT_EQ(alert.getConditionFormula(), nullptr);
    EXPECT_EQ(alert.getMessageFormula(), nullptr);
    CLSID classId{};
    EXPECT_TRUE(alert.getClassID(classId));
    EXPECT_EQ(classId, RDReportAlert::ClassId);
    // The comparison with the constant alone would still pass if the constant were changed, so the
    // id is also checked in its written form.
    EXPECT_EQ(GuidToString(classId), std::u16string(u"{A2F45BFF-143A-4E2B-BEB2-22EF6B83854A}"));
}

// A summary over a group's pair and a group name both give the group's number plus 1, a summary
// over the report or over no pair gives 0, and the highest level among both formulas counts. The
// record level applies only when there is a condition and neither formula reaches such a field.
TEST_F(AlertTest, TheEvaluationLevelFollowsTheSummaryAndGroupNameFieldsOfItsFormulas)
{
    RDFieldDefinition* reportTotal = summaryOver(m_report.definition->getReportAreaPair(), u"Total");
    RDFieldDefinition* group1Total = summaryOver(m_report.definition->getGroupAreaPair(0), u"G1");
    RDFieldDefinition* group2Total = summaryOver(m_report.definition->getGroupAreaPair(1), u"G2");
    RDFieldDefinition* looseTotal = summaryOver(nullptr, u"Loose");
    RDFieldDefinition* name0 = groupName(0);
    RDFieldDefinition* name1 = groupName(1);
    RDFieldDefinition* name2 = groupName(2);
    RDFormulaFieldDefinition* usesName1 = formula(0, u"uses name 1");
    // The name of group 1 is two steps away from the condition that uses this formula, so the
    // level is right only if the search follows formulas into the fields they refer to.
    m_services.refersTo(u"uses name 1", {name1});

    m_services.refersTo(u"plain", {m_value});
    m_services.refersTo(u"report total", {reportTotal, m_value});
    m_services.refersTo(u"group 1 total", {group1Total});
    m_services.refersTo(u"group 2 total", {group2Total});
    m_services.refersTo(u"loose total", {looseTotal});
    m_services.refersTo(u"name of group 0", {name0});
    m_services.refersTo(u"name of group 2", {name2});
    m_services.refersTo(u"through a formula", {usesName1});
    m_services.refersTo(u"group 1 total and name 2", {group1Total, name2});

    // Three groups: the record level is 4.
    struct Case {
        const char* what;
        const char16_t* condition;
        const char16_t* message;
        uint16_t level;
        bool recordLevel;
    };
    // Two cases show that plain fields do not raise a level. With a plain condition and a message
    // on the name of group 2 the level is 2 + 1 = 3 and not 4. With the total of the first group
    // and the name of group 2 in one condition, the candidates are 1 and 3, so 3 wins, and the
    // plain message changes nothing. A plain message on its own gives 0, as only a condition leads
    // to the record level.
    const Case cases[] = {
        {"no formulas", nullptr, nullptr, 0, false},
        {"condition on plain fields", u"plain", nullptr, 4, true},
        {"condition on nothing at all", u"nothing", nullptr, 4, true},
        {"condition on a grand total", u"report total", nullptr, 0, false},
        {"condition on a summary of the first group", u"group 1 total", nullptr, 1, false},
        {"condition on a summary of the second group", u"group 2 total", nullptr, 2, false},
        {"condition on a summary over no pair", u"loose total", nullptr, 0, false},
        {"condition on the name of group 0", u"name of group 0", nullptr, 1, false},
        {"plain condition, message on the name of group 2", u"plain", u"name of group 2", 3, false},
        {"condition and message, the higher wins", u"group 1 total", u"name of group 2", 3, false},
        {"a group name reached through a formula", u"through a formula", nullptr, 2, false},
        {"both fields in one formula", u"group 1 total and name 2", u"plain", 3, false},
        {"a message without condition", nullptr, u"group 2 total", 2, false},
        {"a plain message without condition", nullptr, u"plain", 0, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        RDReportAlert* alert = newAlert(u"Level");
        // No case expects 77, so a level that updateEvaluationLevel fails to write shows up, also
        // where the right answer is 0.
        alert->setEvaluationLevel(77);
        if (entry.condition)
            alert->setConditionFormula(formula(RDFormulaFieldDefinition::AlertCondition, entry.condition));
        if (entry.message)
            alert->setMessageFormula(formula(RDFormulaFieldDefinition::AlertMessage, entry.message));
        alert->updateEvaluationLevel();
        EXPECT_EQ(alert->getEvaluationLevel(), entry.level);
        EXPECT_EQ(alert->isRecordLevel(), entry.recordLevel);
        // Level 0 counts as a group level too: an alert is one or the other.
        EXPECT_EQ(alert->isGroupLevel(), !entry.recordLevel);
    }
}

// Names are compared with regard to case. Setting the same name again is silent, while the change
// from "Late orders" to "late orders" is a new name and sends a hint.
TEST_F(AlertTest, RenamingNotifiesOnlyForANewName)
{
    RDReportAlert* alert = newAlert(u"Late orders");
    Listener listener;
    listener.watched = alert;
    alert->addDependent(&listener);
    alert->setName(u"Late orders");
    EXPECT_TRUE(listener.hints.empty());
    alert->setName(u"late orders");
    alert->setName(u"Big orders");
    EXPECT_EQ(listener.hints, (std::vector<int32_t>{RDReportAlert::NameChangedHint, RDReportAlert::NameChangedHint}));
    EXPECT_EQ(alert->getName(), CString(u"Big orders"));
    // The listener is a local that ends with this test, but the alert lives until TearDown, so it
    // must not keep a pointer to the listener.
    alert->removeDependent(&listener);
}

// Each of the two slots, condition and message, adds its own use, so one formula in both slots is
// used twice. Replacing or clearing a slot gives back just that slot's use.
TEST_F(AlertTest, HeldFormulasCarryOneUseEach)
{
    RDFormulaFieldDefinition* first = formula(RDFormulaFieldDefinition::AlertCondition, u"a");
    RDFormulaFieldDefinition* second = formula(RDFormulaFieldDefinition::AlertCondition, u"b");
    {
        RDReportAlert alert(m_report.definition);
        alert.setConditionFormula(first);
        alert.setMessageFormula(second);
        EXPECT_EQ(first->getUseCount(), 1);
        EXPECT_EQ(second->getUseCount(), 1);
        // The first formula drops to 0 uses and the second rises to 2, one for each slot. The
        // first one is read again below, so losing its last use must not delete it.
        alert.setConditionFormula(second);
        EXPECT_EQ(first->getUseCount(), 0);
        EXPECT_EQ(second->getUseCount(), 2);
        alert.setMessageFormula(nullptr);
        EXPECT_EQ(second->getUseCount(), 1);
    }
    // The destructor of the alert gives back the remaining use and also stops listening to the
    // formula. A dependant left behind would be a pointer to an alert that is gone.
    EXPECT_EQ(second->getUseCount(), 0);
    EXPECT_EQ(second->getDependentCount(), 0);
}

TEST_F(AlertTest, TheLastReleaseDeletesTheAlertAndOrphansItsProxy)
{
    // Made without newAlert, because the alert is deleted inside the test and TearDown would
    // release it once more.
    auto* alert = new RDReportAlert(m_report.definition);
    alert->setName(u"Orphan");
    EXPECT_EQ(alert->addReference(), 1);
    // The definition takes a reference of its own, so the count goes from 1 to 2.
    ASSERT_EQ(m_report.definition->addAlert(alert), 1);
    EXPECT_EQ(alert->getReferenceCount(), 2);

    auto* proxy = static_cast<RDReportAlertProxy*>(alert->getProxy());
    ASSERT_NE(proxy, nullptr);
    // A client's reference.
    proxy->addRefAndLock();
    BSTR name = nullptr;
    ASSERT_EQ(proxy->getName(&name), S_OK);
    EXPECT_EQ(std::u16string(name), u"Orphan");
    // The getter hands out a string that the caller owns and has to free.
    SysFreeString(name);

    // One reference is left, that of the definition, so the alert lives on and the proxy still
    // points to it. Removing it from the definition drops the count to 0, which deletes the alert
    // and clears the proxy's pointer.
    EXPECT_EQ(alert->releaseReference(), 1);
    EXPECT_EQ(proxy->getAlert(), alert);
    ASSERT_EQ(m_report.definition->removeAlert(alert), 1);
    EXPECT_EQ(proxy->getAlert(), nullptr);
    BSTR text = nullptr;
    // Starts as true so that the check below proves the failing getter writes false, and does not
    // just leave the variable alone.
    VARIANT_BOOL enabled = VARIANT_TRUE;
    EXPECT_EQ(proxy->getName(&text), E_POINTER);
    EXPECT_EQ(proxy->getConditionFormula(&text), E_POINTER);
    EXPECT_EQ(proxy->getAlertMessage(&text), E_POINTER);
    EXPECT_EQ(proxy->getIsEnabled(&enabled), E_POINTER);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(enabled, VARIANT_FALSE);
    // Gives back the client's reference, which kept the proxy alive after its alert was deleted.
    proxy->ExternalRelease();
}

// Text getters give S_OK with an empty string when there is nothing to show, as for the missing
// message formula. The string must not be null, because the comparison builds a std::u16string
// from it.
TEST_F(AlertTest, TheProxyReadsTheAlertsProperties)
{
    RDReportAlert* alert = newAlert(u"Stock");
    alert->setDefaultMessage(u"Low stock");
    alert->setAlertMessage(u"3 left");
    alert->setEnabled(1);
    alert->setConditionFormula(formula(RDFormulaFieldDefinition::AlertCondition, u"{Orders.Amount} < 5"));
    auto* proxy = static_cast<RDReportAlertProxy*>(alert->getProxy());
    ASSERT_NE(proxy, nullptr);
    using Getter = HRESULT (RDReportAlertProxy::*)(BSTR*);
    const std::pair<Getter, const char16_t*> cases[] = {
        {&RDReportAlertProxy::getName, u"Stock"},
        {&RDReportAlertProxy::getDefaultMessage, u"Low stock"},
        {&RDReportAlertProxy::getAlertMessage, u"3 left"},
        {&RDReportAlertProxy::getConditionFormula, u"{Orders.Amount} < 5"},
        {&RDReportAlertProxy::getMessageFormula, u""},
    };
    for (const auto& [getter, expected] : cases) {
        // Copies the text character by character into a narrow string for the trace, which works
        // because the expected texts are plain ASCII.
        SCOPED_TRACE(std::string(expected, expected + std::u16string(expected).size()));
        BSTR value = nullptr;
        ASSERT_EQ((proxy->*getter)(&value), S_OK);
        EXPECT_EQ(std::u16string(value), std::u16string(expected));
        SysFreeString(value);
        // A missing out pointer is refused although the alert is still there, with the same code
        // that an orphaned proxy gives.
        EXPECT_EQ((proxy->*getter)(nullptr), E_POINTER);
    }
    VARIANT_BOOL enabled = VARIANT_FALSE;
    ASSERT_EQ(proxy->getIsEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, VARIANT_TRUE);
}

// Says which of the two formulas the alert holds. The condition and the message are stored
// independently, so the tests go through the combinations.
struct RecordCase {
    const char* what;
    bool condition;
    bool message;
};

// The record refers to formulas by their index in the field manager and does not contain them.
// Reading against the same definition therefore has to give the very same formula objects, which
// is why pointers are compared.
TEST_F(AlertTest, Record336RoundTripsTheAlertAndItsFormulas)
{
    const RecordCase cases[] = {
        {"no formulas", false, false},
        {"condition only", true, false},
        {"message only", false, true},
        {"both", true, true},
    };
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        for (const RecordCase& entry : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + entry.what);
            RDReportAlert* alert = newAlert(u"Überfällig");
            alert->setDefaultMessage(u"Overdue");
            alert->setAlertMessage(u"12 days");
            alert->setEnabled(1);
            alert->setEvaluationLevel(3);
            // A formula before the alert's, so that an index of 0 would be
            // wrong.
            formula(0, u"unrelated");
            RDFormulaFieldDefinition* condition =
                entry.condition ? formula(RDFormulaFieldDefinition::AlertCondition, u"c") : nullptr;
            RDFormulaFieldDefinition* message =
                entry.message ? formula(RDFormulaFieldDefinition::AlertMessage, u"m") : nullptr;
            alert->setConditionFormula(condition);
            alert->setMessageFormula(message);

            Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
                if (uint32_t status = alert->store(archive))
                    return status;
                // The sentinel follows the alert directly, so reading it back shows that the
                // loader consumed the whole record and nothing beyond.
                return writeSentinel(archive);
            });
            auto archive = readerOf(kind, &m_report, bytes);
            RDReportAlert* read = nullptr;
            ASSERT_EQ(RDReportAlert::createFromRecord(m_report.definition, *archive, read), Status::Ok);
            ASSERT_NE(read, nullptr);
            // The alert from createFromRecord gets its reference here, and m_owned has TearDown
            // release it like the others.
            read->addReference();
            m_owned.push_back(read);
            EXPECT_EQ(read->getName(), CString(u"Überfällig"));
            EXPECT_EQ(read->getDefaultMessage(), CString(u"Overdue"));
            EXPECT_EQ(read->getAlertMessage(), CString(u"12 days"));
            EXPECT_TRUE(read->isEnabled());
            EXPECT_EQ(read->getEvaluationLevel(), 3);
            EXPECT_EQ(read->getConditionFormula(), condition);
            EXPECT_EQ(read->getMessageFormula(), message);
            expectSentinel(*archive);
        }
    }
}

// Walks through the record by hand. It holds three strings, four short words, an index word for
// each held formula, the level and two reserved double words. The third and fourth short words
// tell whether a condition and a message index follow.
TEST_F(AlertTest, Record336WritesOnlyTheIndexesOfHeldFormulas)
{
    for (const RecordCase& entry : {RecordCase{"condition only", true, false}, RecordCase{"message only", false, true},
             RecordCase{"neither", false, false}}) {
        SCOPED_TRACE(entry.what);
        RDReportAlert* alert = newAlert(u"A");
        RDFormulaFieldDefinition* condition = formula(RDFormulaFieldDefinition::AlertCondition, u"c");
        RDFormulaFieldDefinition* message = formula(RDFormulaFieldDefinition::AlertMessage, u"m");
        if (entry.condition)
            alert->setConditionFormula(condition);
        if (entry.message)
            alert->setMessageFormula(message);
        alert->setEvaluationLevel(2);
        Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& a) { return alert->store(a); });
        auto archive = readerOf(ArchiveKind::plain, &m_report, bytes);
        uint16_t version = 0x701;
        uint32_t length = 0;
        ASSERT_EQ(archive->findRecord(RDReportAlert::RecordTag, version, 2, length), Status::Ok);
        EXPECT_EQ(version, 0x701);
        CString text;
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(archive->readString(text), Status::Ok);
        int16_t words[4] = {};
        for (int16_t& word : words)
            ASSERT_EQ(archive->readShort(word), Status::Ok);
        // The writer puts 0 here. Older records may have another value in this place, as
        // writeShortAlert does with its 9.
        EXPECT_EQ(words[1], 0);
        EXPECT_EQ(words[2], entry.condition ? 1 : 0);
        EXPECT_EQ(words[3], entry.message ? 1 : 0);
        // The condition's index comes before the message's. A formula that is not held has no
        // index word at all, so the loop must read nothing for it, or the level behind it would be
        // read from the wrong place.
        for (RDFormulaFieldDefinition* held : {entry.condition ? condition : nullptr, entry.message ? message : nullptr}) {
            if (!held)
                continue;
            uint16_t index = 0;
            ASSERT_EQ(archive->readWord(index), Status::Ok);
            EXPECT_EQ(index, m_report.fields->getFieldIndex(held));
        }
        int16_t level = 0;
        // Starts at 1 so that the first check for 0 cannot pass on a value that was never read.
        uint32_t reserved = 1;
        ASSERT_EQ(archive->readShort(level), Status::Ok);
        EXPECT_EQ(level, 2);
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(archive->readDword(reserved), Status::Ok);
            EXPECT_EQ(reserved, 0u);
        }
        // With nothing left over, the layout is complete: a missing formula leaves no filler
        // behind.
        EXPECT_EQ(archive->bytesLeftInRecord(), 0u);
    }
}

// Record 336 as an older writer made it: no level and no reserved words,
// the formula indexes as given.
uint32_t writeShortAlert(CSRecordArchive& archive, uint16_t version, int16_t hasCondition, uint16_t conditionIndex)
{
    // The version is up to the caller, so the same writer also makes a record that is too new to
    // load.
    if (uint32_t status = archive.beginRecord(RDReportAlert::RecordTag, version, 2))
        return status;
    for (const char16_t* text : {u"Old", u"Default", u""}) {
        if (uint32_t status = archive.writeString(text))
            return status;
    }
    // In order: enabled, a value the loader passes over, the condition flag and the message flag,
    // which is 0 because this record has no message formula.
    for (int16_t word : {int16_t(1), int16_t(9), hasCondition, int16_t(0)}) {
        if (uint32_t status = archive.writeShort(word))
            return status;
    }
    // An index is written only when its flag is set, the same rule the loader goes by.
    if (hasCondition) {
        if (uint32_t status = archive.writeWord(conditionIndex))
            return status;
    }
    return archive.endRecord();
}

// When the record ends before the level, load leaves the alert's level as it was: the 5 set
// beforehand is still there afterwards. A newly made alert starts at 0 and so stays at 0.
TEST_F(AlertTest, AnOlderRecordWithoutLevelLoadsAtLevelZero)
{
    RDFormulaFieldDefinition* condition = formula(RDFormulaFieldDefinition::AlertCondition, u"c");
    const uint16_t index = m_report.fields->getFieldIndex(condition);
    struct Case {
        const char* what;
        int16_t hasCondition;
        uint16_t index;
        RDFormulaFieldDefinition* expected;
    };
    // An index without a formula behind it is not an error. The report has a single formula here,
    // so both 40 and NoIndex load with status Ok and leave the alert without a condition.
    const Case cases[] = {
        {"no condition", 0, 0, nullptr},
        {"a condition", 1, index, condition},
        {"an index past the formulas", 1, 40, nullptr},
        {"the absent index", 1, RDFieldManager::NoIndex, nullptr},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            if (uint32_t status = writeShortAlert(archive, 0x700, entry.hasCondition, entry.index))
                return status;
            return writeSentinel(archive);
        });
        auto archive = readerOf(ArchiveKind::plain, &m_report, bytes);
        RDReportAlert* alert = newAlert(u"");
        alert->setEvaluationLevel(5);
        ASSERT_EQ(alert->load(*archive), Status::Ok);
        EXPECT_EQ(alert->getName(), CString(u"Old"));
        EXPECT_TRUE(alert->isEnabled());
        EXPECT_EQ(alert->getEvaluationLevel(), 5);
        EXPECT_EQ(alert->getConditionFormula(), entry.expected);
        expectSentinel(*archive);
    }
}

// A load that fails returns its status and leaves the out pointer null, so the caller has nothing
// to delete.
TEST_F(AlertTest, AlertRecordsThatCannotBeReadGiveStatuses)
{
    struct Case {
        const char* what;
        std::function<uint32_t(CSRecordArchive&)> write;
        uint32_t status;
    };
    // The alert writes version 0x701 itself, and 0x702 is refused as too new. In the second case
    // both flags are 1 but the record ends right after them, so reading the first index runs into
    // the end of the record.
    const Case cases[] = {
        {"newer version", [](CSRecordArchive& a) { return writeShortAlert(a, 0x702, 0, 0); }, Status::BadVersion},
        {"index promised but missing", [](CSRecordArchive& a) {
             if (uint32_t status = a.beginRecord(RDReportAlert::RecordTag, 0x701, 2))
                 return status;
             for (const char16_t* text : {u"A", u"B", u"C"}) {
                 if (uint32_t status = a.writeString(text))
                     return status;
             }
             for (int16_t word : {int16_t(1), int16_t(0), int16_t(1), int16_t(1)}) {
                 if (uint32_t status = a.writeShort(word))
                     return status;
             }
             return a.endRecord();
         },
            Status::EndOfFile},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, entry.write);
        auto archive = readerOf(ArchiveKind::plain, &m_report, bytes);
        RDReportAlert* read = nullptr;
        EXPECT_EQ(RDReportAlert::createFromRecord(m_report.definition, *archive, read), entry.status);
        EXPECT_EQ(read, nullptr);
    }
}

// Unlike the record, the snapshot carries the formulas themselves, and loading creates new ones in
// the field manager. The copy then shares no formula with the alert it came from.
TEST_F(AlertTest, TheSnapshotKeepsTheAlertsFieldsAndMakesNewFormulas)
{
    for (bool withFormulas : {false, true}) {
        SCOPED_TRACE(withFormulas);
        RDReportAlert* alert = newAlert(u"Snapshot");
        alert->setDefaultMessage(u"Kept");
        alert->setEnabled(1);
        if (withFormulas) {
            alert->setConditionFormula(formula(RDFormulaFieldDefinition::AlertCondition, u"c"));
            alert->setMessageFormula(formula(RDFormulaFieldDefinition::AlertMessage, u"m"));
        }
        LegacyBytes bytes([&](CSArchive& archive) { return alert->storeSnapshot(archive); });
        // Counted after writing and just before reading, so the difference comes from the loader
        // alone: 2 with both formulas, 0 without.
        const int32_t formulasBefore = m_report.fields->getNFields(RDFieldDefinition::FormulaKind);
        RDReportAlert* read = newAlert(u"");
        ASSERT_EQ(bytes.read([&](CSArchive& archive) { return read->loadSnapshot(archive); }), Status::Ok);
        EXPECT_EQ(read->getName(), CString(u"Snapshot"));
        EXPECT_EQ(read->getDefaultMessage(), CString(u"Kept"));
        EXPECT_TRUE(read->isEnabled());
        EXPECT_EQ(m_report.fields->getNFields(RDFieldDefinition::FormulaKind), formulasBefore + (withFormulas ? 2 : 0));
        ASSERT_EQ(read->getConditionFormula() != nullptr, withFormulas);
        ASSERT_EQ(read->getMessageFormula() != nullptr, withFormulas);
        if (withFormulas) {
            EXPECT_NE(read->getConditionFormula(), alert->getConditionFormula());
            // The use kind has to match the slot the formula was loaded into.
            EXPECT_EQ(read->getConditionFormula()->getUseKind(), RDFormulaFieldDefinition::AlertCondition);
            EXPECT_EQ(read->getMessageFormula()->getUseKind(), RDFormulaFieldDefinition::AlertMessage);
            // The one use is that of the alert just read; creating the formula must not leave a
            // second one.
            EXPECT_EQ(read->getConditionFormula()->getUseCount(), 1);
        }
    }
}

// An alert made without a definition has no field manager in which to create the condition.
// Loading then gives NotSupported and the alert stays without a formula.
TEST_F(AlertTest, ASnapshotWithFormulasNeedsAFieldManager)
{
    RDReportAlert* alert = newAlert(u"Snapshot");
    alert->setConditionFormula(formula(RDFormulaFieldDefinition::AlertCondition, u"c"));
    LegacyBytes bytes([&](CSArchive& archive) { return alert->storeSnapshot(archive); });
    RDReportAlert loose;
    EXPECT_EQ(bytes.read([&](CSArchive& archive) { return loose.loadSnapshot(archive); }), Status::NotSupported);
    EXPECT_EQ(loose.getConditionFormula(), nullptr);
}

// What a hint causes depends on its code and on which formula sends it. Codes 11 and 12 recompute
// the level and sort the report's alerts again, from either formula. Codes 10 and 1065 leave the
// level alone and sort again only when they come from the condition. Other codes do nothing.
TEST_F(AlertTest, FormulaChangesReorderTheReportsAlerts)
{
    struct Case {
        const char* what;
        bool fromCondition;
        int32_t hint;
        bool levelRecomputed;
        bool resorted;
    };
    const Case cases[] = {
        {"compiled, from the condition", true, 11, true, true},
        {"references changed, from the message", false, 12, true, true},
        {"text changed, from the condition", true, 10, false, true},
        {"syntax changed, from the condition", true, 1065, false, true},
        {"text changed, from the message", false, 10, false, false},
        {"syntax changed, from the message", false, 1065, false, false},
        {"another code", true, 4, false, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        // A report without groups: a recomputed level is the record level 1.
        TestReport report;
        // The test takes no reference to either alert, so the one the definition takes in addAlert
        // is the only one.
        auto* low = new RDReportAlert(report.definition);
        low->setName(u"Low");
        auto* high = new RDReportAlert(report.definition);
        high->setName(u"High");
        // Adding keeps the order in which alerts came: although High already has level 5, it
        // stands behind Low until something sorts the list.
        high->setEvaluationLevel(5);
        ASSERT_EQ(report.definition->addAlert(low), 1);
        ASSERT_EQ(report.definition->addAlert(high), 1);
        RDFormulaFieldDefinition* condition = report.fields->newUnnamedFormulaField(RDFormulaFieldDefinition::AlertCondition);
        RDFormulaFieldDefinition* message = report.fields->newUnnamedFormulaField(RDFormulaFieldDefinition::AlertMessage);
        high->setConditionFormula(condition);
        high->setMessageFormula(message);
        high->update(entry.fromCondition ? condition : message, entry.hint, nullptr);
        // The condition refers to no fields, so a recomputed level is the record level, 0 groups +
        // 1 = 1. Sorting puts High first in either case, since both 5 and 1 are above Low's 0.
        EXPECT_EQ(high->getEvaluationLevel(), entry.levelRecomputed ? 1 : 5);
        EXPECT_EQ(report.definition->getReportAlert(0, false), entry.resorted ? high : low);
    }
}

// An update from a formula the alert does not hold, or from no sender at all, is ignored. If it
// were heard, the level would be recomputed from the plain condition and change from 9 to 4.
TEST_F(AlertTest, OnlyTheAlertsOwnFormulasAreHeard)
{
    RDReportAlert* alert = newAlert(u"A");
    alert->setEvaluationLevel(9);
    alert->setConditionFormula(formula(RDFormulaFieldDefinition::AlertCondition, u"c"));
    RDFormulaFieldDefinition* stranger = formula(RDFormulaFieldDefinition::AlertCondition, u"s");
    alert->update(stranger, RDReportAlert::FormulaCompiledHint, nullptr);
    alert->update(nullptr, RDReportAlert::FormulaCompiledHint, nullptr);
    EXPECT_EQ(alert->getEvaluationLevel(), 9);
}

TEST_F(AlertTest, AFormulaThatGoesAwayIsForgotten)
{
    RDReportAlert* alert = newAlert(u"A");
    // Created directly and not through the field manager's newUnnamedFormulaField, so that the
    // test can delete it itself.
    auto* condition = new RDFormulaFieldDefinition(m_report.fields, u"", RDFormulaFieldDefinition::AlertCondition);
    alert->setConditionFormula(condition);
    // The alert listens to its formulas and must clear its pointer now. Otherwise it would give
    // back a use on a deleted formula when TearDown releases it.
    delete condition;
    EXPECT_EQ(alert->getConditionFormula(), nullptr);
}

// Adding an element that is already there, or null, returns false and leaves the set as it was.
// Elements keep the order in which they were added.
TEST_F(AlertTest, AddingTheSameElementTwiceKeepsOne)
{
    RDReportAlert* alert = newAlert(u"A");
    RDReportAlert* other = newAlert(u"B");
    {
        // The inner block ends the set's life before the reference count is checked.
        RDReportAlertSet alerts;
        EXPECT_TRUE(alerts.add(alert));
        EXPECT_FALSE(alerts.add(alert));
        EXPECT_TRUE(alerts.add(other));
        EXPECT_FALSE(alerts.add(nullptr));
        ASSERT_EQ(alerts.getSize(), 2);
        EXPECT_EQ(alerts.alert(0), alert);
        EXPECT_EQ(alerts.alert(1), other);
    }
    // The set let go of the alerts without deleting them.
    EXPECT_EQ(alert->getReferenceCount(), 1);
    RDFieldDefinitionSet fields;
    EXPECT_TRUE(fields.add(m_value));
    EXPECT_FALSE(fields.add(m_value));
    EXPECT_EQ(fields.getSize(), 1);
    EXPECT_TRUE(fields.containsField(m_value));
}

// The formulas refer to each other and outer also to itself, so the search ends only because known
// fields are not followed again. The fields of outer come first: inner, the value and outer
// itself. Then inner adds only the name of group 0, as its other two are already known, which
// makes four.
TEST_F(AlertTest, ReferencedFieldsAreCollectedThroughFormulasOnce)
{
    RDFormulaFieldDefinition* inner = formula(0, u"inner");
    RDFormulaFieldDefinition* outer = formula(0, u"outer");
    RDFieldDefinition* name0 = groupName(0);
    m_services.refersTo(u"outer", {inner, m_value, outer});
    m_services.refersTo(u"inner", {name0, m_value, outer});
    RDFieldDefinitionSet fields;
    // Set to 0 here so that only the calls made by this search are counted.
    m_services.findCalls = 0;
    EXPECT_EQ(fields.addReferencedFields(outer), Status::Ok);
    ASSERT_EQ(fields.getSize(), 4);
    EXPECT_EQ(fields.field(0), inner);
    EXPECT_EQ(fields.field(1), m_value);
    EXPECT_EQ(fields.field(2), outer);
    EXPECT_EQ(fields.field(3), name0);
    // Each formula's text is read once although both refer to outer.
    EXPECT_EQ(m_services.findCalls, 2);
}

// Answers each formula's condition and message by its text.
class TextEvaluator : public RDReportAlertEvaluator {
public:
    uint32_t evaluateCondition(RDFieldDefinitionInterface& formula, bool& result) override
    {
        // The failing text returns before the result is set and before the call is counted, so
        // conditions counts successful evaluations only.
        const std::u16string text(static_cast<const char16_t*>(formula.getFormulaText()));
        if (text == u"fails")
            return 29200;
        result = text == u"true";
        ++conditions;
        return 0;
    }
    uint32_t evaluateMessage(RDFieldDefinitionInterface& formula, CString& message) override
    {
        // Contains the formula's text, so a test can tell which message formula was evaluated.
        message = u"message of " + formula.getFormulaText();
        return 0;
    }
    int conditions = 0;
};

// An alert is checked only if it is enabled, at record level and has a condition. When it fires,
// its message comes from the message formula or, without one, from the default message. The other
// alerts keep their empty message.
TEST_F(AlertTest, RecordLevelAlertsAreCheckedForEveryRecord)
{
    struct AlertSpec {
        const char16_t* name;
        bool enabled;
        uint16_t level;
        const char16_t* condition;
        const char16_t* message;
        uint32_t firings;
        const char16_t* alertMessage;
    };
    // Three groups: record level 4.
    const AlertSpec specs[] = {
        {u"fires with message", true, 4, u"true", u"m1", 2, u"message of m1"},
        {u"fires with default", true, 4, u"true", nullptr, 2, u"default of fires with default"},
        {u"condition false", true, 4, u"false", u"m2", 0, u""},
        {u"disabled", false, 4, u"true", nullptr, 0, u""},
        {u"group level", true, 2, u"true", nullptr, 0, u""},
        {u"no condition", true, 4, nullptr, u"m3", 0, u""},
    };
    RDReportAlertList list;
    for (const AlertSpec& spec : specs) {
        RDReportAlert* alert = newAlert(spec.name);
        alert->setEnabled(spec.enabled ? 1 : 0);
        // The level is set by hand and adding formulas does not recompute it. That lets the group
        // level case keep level 2, although its plain condition would otherwise give 4.
        alert->setEvaluationLevel(spec.level);
        alert->setDefaultMessage(u"default of " + CString(spec.name));
        if (spec.condition)
            alert->setConditionFormula(formula(RDFormulaFieldDefinition::AlertCondition, spec.condition));
        if (spec.message)
            alert->setMessageFormula(formula(RDFormulaFieldDefinition::AlertMessage, spec.message));
        ASSERT_TRUE(list.add(alert));
    }
    TextEvaluator evaluator;
    RDReportAlertInstances instances;
    for (int record = 0; record < 2; ++record)
        ASSERT_EQ(EvaluateRecordAlerts(list, evaluator, instances), Status::Ok);
    // Three of the six alerts have their condition evaluated, the two that fire and the one that
    // is false, for two records each: 3 * 2 = 6.
    EXPECT_EQ(evaluator.conditions, 6);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        SCOPED_TRACE(i);
        // The list keeps the order of specs, so the same index finds the alert and what is
        // expected of it.
        EXPECT_EQ(instances.getCount(list.alert(i)), specs[i].firings);
        EXPECT_EQ(instances.hasRecorded(list.alert(i)), specs[i].firings != 0);
        EXPECT_EQ(list.alert(i)->getAlertMessage(), CString(specs[i].alertMessage));
    }
    // Counts alerts that fired, not firings: two alerts fired twice each.
    EXPECT_EQ(instances.getNAlerts(), 2);
    instances.clear();
    EXPECT_EQ(instances.getCount(list.alert(0)), 0u);
    list.setSize(0);
}

// The evaluator's status comes back unchanged and the check stops at that alert. The first alert's
// firing stays recorded, and the third is not reached although its condition is true.
TEST_F(AlertTest, AFailingConditionEndsTheCheck)
{
    RDReportAlertList list;
    for (const char16_t* text : {u"true", u"fails", u"true"}) {
        RDReportAlert* alert = newAlert(text);
        alert->setEnabled(1);
        alert->setEvaluationLevel(4);
        alert->setConditionFormula(formula(RDFormulaFieldDefinition::AlertCondition, text));
        ASSERT_TRUE(list.add(alert));
    }
    TextEvaluator evaluator;
    RDReportAlertInstances instances;
    EXPECT_EQ(EvaluateRecordAlerts(list, evaluator, instances), 29200u);
    EXPECT_EQ(instances.getCount(list.alert(0)), 1u);
    EXPECT_EQ(instances.getCount(list.alert(2)), 0u);
    list.setSize(0);
}

} // namespace
