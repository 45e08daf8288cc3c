// A report's parameter sets: one per document after prompting, the
// prompting dialog reached through the host, the headless answers, the
// id counter, and records 59 and 60 written and read back.
#include "data/parameters/DSParameterPromptDialog.h"
#include "foundation/logging/DiagnosticLog.h"
#include "platform/registry/Registry.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/TemporaryFolder.h"
#include "report/views/VSViewStateController.h"
#include "tests/data/parameters/ParameterSetTestSupport.h"

#include <fstream>
#include <iterator>

using namespace paramtest;

namespace {

// Answers as it is told and counts what it was shown.
class ScriptedDialog : public IDSParameterPromptDialog {
public:
    // False makes the dialog return false without touching a parameter, which promptForValues
    // reports as UserCancelled.
    bool accept = true;
    Value answer = number(7);
    int shown = 0;
    // Holds the ids of the latest call only, in the order they were handed over; shown counts
    // across calls.
    std::vector<uint16_t> lastIds;
    bool promptForValues(RDReportDocument*, const std::vector<DSPromptingVarValue*>& parameters, bool,
        const DSReportParameters*) override
    {
        ++shown;
        lastIds.clear();
        for (DSPromptingVarValue* parameter : parameters) {
            lastIds.push_back(parameter->getParameterFieldId());
            // The definition is used without a null check, so the parameters must already be bound
            // when the dialog gets them. A field whose prompting word is 1 is left unset, as its
            // value comes from the host.
            if (accept && parameter->getFieldDefinition()->getPromptingWord() != 1) {
                EXPECT_EQ(parameter->setValue(&answer), Status::Ok);
            }
        }
        return accept;
    }
};

class ReportParameters : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        // The dialog is shared by the whole process. The earlier one is kept so that it can be put
        // back.
        m_previousDialog = SetParameterPromptDialog(&m_dialog);
    }
    // Runs before the fixture's members are destroyed, so the shared pointer never refers to a
    // dialog that is gone.
    void TearDown() override { SetParameterPromptDialog(m_previousDialog); }

    TestModule m_module;
    ScriptedDialog m_dialog;
    IDSParameterPromptDialog* m_previousDialog = nullptr;
};

// The main document and its two subreports give three sets, including the second subreport, which
// has no parameters. The set for a document of another report is removed in the same run.
TEST_F(ReportParameters, PromptingGivesEveryDocumentOneSetAndDropsStaleOnes)
{
    Report report(2);
    // A null document stands for the main one: the value is found below in the main document's
    // set.
    report.parameter(nullptr, u"Amount", 1300);
    report.parameter(report.subs[0], u"Region", 1301, 11);
    Report other;
    DSReportParameters sets(report.main);
    DSDataSourceParameters stale(other.main, nullptr);
    ASSERT_EQ(sets.replaceDataSourceParameters(stale), Status::Ok);
    ASSERT_EQ(sets.getNumberOfSets(), 1);

    EXPECT_EQ(sets.promptForValues(true, false, nullptr, nullptr), Status::Ok);
    EXPECT_EQ(sets.getNumberOfSets(), 3);
    EXPECT_EQ(sets.find(other.main), nullptr);
    EXPECT_NE(sets.find(report.main), nullptr);
    EXPECT_NE(sets.find(report.subs[0]), nullptr);
    EXPECT_NE(sets.find(report.subs[1]), nullptr);
    // One dialog serves all documents: the parameters of the main document and of the subreport
    // arrive in a single call, the main document's first.
    EXPECT_EQ(m_dialog.shown, 1);
    EXPECT_EQ(m_dialog.lastIds, (std::vector<uint16_t>{1300, 1301}));
    EXPECT_TRUE(sets.hasAllValues(true));
    ASSERT_NE(sets.find(report.main)->getParameterValue(1300), nullptr);
    EXPECT_EQ(*sets.find(report.main)->getParameterValue(1300), number(7));

    // All values there: nothing is asked again.
    EXPECT_EQ(sets.promptForValues(true, false, nullptr, nullptr), Status::Ok);
    EXPECT_EQ(m_dialog.shown, 1);
}

// Ok does not mean that the values are there. Without prompting, the sets for the main document
// and the subreport are still made, but Amount stays unset, and only hasAllValues tells.
TEST_F(ReportParameters, WithoutPromptingNoDialogIsShown)
{
    Report report(1);
    report.parameter(nullptr, u"Amount", 1300);
    DSReportParameters sets(report.main);
    EXPECT_EQ(sets.promptForValues(false, false, nullptr, nullptr), Status::Ok);
    EXPECT_EQ(m_dialog.shown, 0);
    EXPECT_EQ(sets.getNumberOfSets(), 2);
    EXPECT_FALSE(sets.hasAllValues(true));
}

// The only parameter belongs to the host, so nothing is left to ask and the dialog is not called
// at all, not even with an empty list.
TEST_F(ReportParameters, FieldsTheHostGivesAreNotAsked)
{
    Report report;
    report.parameter(nullptr, u"Amount", 1300)->setPromptingWord(1);
    DSReportParameters sets(report.main);
    EXPECT_EQ(sets.promptForValues(true, false, nullptr, nullptr), Status::Ok);
    EXPECT_EQ(m_dialog.shown, 0);
}

TEST_F(ReportParameters, ACancelLeavesTheValuesUnsetAndTheNextRunAsksAgain)
{
    Report report(1);
    report.parameter(nullptr, u"Amount", 1300);
    DSReportParameters sets(report.main);
    m_dialog.accept = false;
    // The sets are made before the dialog is shown, so after a cancel the parameter can be found
    // but has no value.
    EXPECT_EQ(sets.promptForValues(true, false, nullptr, nullptr), Status::UserCancelled);
    ClearCurrentError();
    const DSPromptingVarValue* amount = sets.find(report.main)->findParameter(1300);
    ASSERT_NE(amount, nullptr);
    EXPECT_FALSE(amount->hasValue());
    EXPECT_FALSE(sets.hasAllValues(true));
    m_dialog.accept = true;
    EXPECT_EQ(sets.promptForValues(true, false, nullptr, nullptr), Status::Ok);
    // The cancelled call counts too. A cancel is not remembered as an answer, so the second run
    // asks once more.
    EXPECT_EQ(m_dialog.shown, 2);
    EXPECT_TRUE(sets.hasAllValues(true));
}

// The second argument limits the question to stored procedure parameters. Amount is passed over
// and stays unset although the call returns Ok; a procedure parameter that allows null is asked
// like the others.
TEST_F(ReportParameters, OnlyProcedureParametersAreAskedWhenSoLimited)
{
    Report report;
    report.parameter(nullptr, u"Amount", 1300);
    Field* procedure = report.parameter(nullptr, u"@Id", 1301);
    procedure->setParameterType(Field::StoredProcedureParameter);
    Field* nullable = report.parameter(nullptr, u"@Note", 1302, 11);
    nullable->setParameterType(Field::StoredProcedureParameter);
    nullable->setEnableNullValue(1);
    DSReportParameters sets(report.main);
    EXPECT_EQ(sets.promptForValues(true, true, nullptr, nullptr), Status::Ok);
    EXPECT_EQ(m_dialog.lastIds, (std::vector<uint16_t>{1301, 1302}));
    EXPECT_FALSE(sets.find(report.main)->findParameter(1300)->hasValue());
}

// The out pointer is set only on success. After a cancel it is null and there is nothing to free;
// after Ok the caller owns the object and deletes it.
TEST_F(ReportParameters, CreateAndPromptHandsOutNothingOnCancel)
{
    Report report;
    report.parameter(nullptr, u"Amount", 1300);
    m_dialog.accept = false;
    DSReportParameters* made = nullptr;
    EXPECT_EQ(DSReportParameters::createAndPrompt(report.main, made, true, false, nullptr), Status::UserCancelled);
    EXPECT_EQ(made, nullptr);
    ClearCurrentError();
    m_dialog.accept = true;
    ASSERT_EQ(DSReportParameters::createAndPrompt(report.main, made, true, false, nullptr), Status::Ok);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->hasAllValues(true));
    delete made;
}

// The counter holds the id that the next set gets, so the set and its copy receive two ids in a
// row. Equality leaves the id out, otherwise the fresh copy could not equal its source, but it
// does include the flags. A set made without a document has no counter to ask and keeps NoId.
TEST_F(ReportParameters, NewSetsTakeTheCountersIds)
{
    Report report;
    VSViewStateController* controller = report.main->getViewStateController();
    ASSERT_NE(controller, nullptr);
    const uint16_t first = controller->getIdCounter();
    DSReportParameters one(report.main);
    DSReportParameters* two = DSReportParameters::makeCopy(one);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one.getId(), first);
    EXPECT_EQ(two->getId(), first + 1);
    EXPECT_TRUE(two->isEqualTo(&one));
    two->setFlags(3);
    EXPECT_FALSE(two->isEqualTo(&one));
    delete two;
    DSReportParameters none;
    EXPECT_EQ(none.getId(), ReportParameterSet::NoId);
}

TEST_F(ReportParameters, SetsReadBackWithTheirDocumentsAndIds)
{
    Report report(2);
    report.parameter(nullptr, u"Amount", 1300);
    // The parameter sits in the second subreport, while the first has none, so a set tied to the
    // wrong document on reading would be noticed.
    report.parameter(report.subs[1], u"Region", 1301);
    DSReportParameters sets(report.main);
    ASSERT_EQ(sets.promptForValues(true, false, nullptr, nullptr), Status::Ok);
    // A value other than 0 is needed here, because 0 is also what a record without the flag word
    // gives.
    sets.setFlags(5);
    const Bytes bytes = written(report.main, [&](CSRecordArchive& archive) { return sets.store(archive); });
    DSReportParameters read;
    ASSERT_EQ(readBack(report.main, bytes, [&](CSRecordArchive& archive) { return read.loadRecord(archive); }),
        Status::Ok);
    EXPECT_EQ(read.getId(), sets.getId());
    EXPECT_EQ(read.getFlags(), 5);
    EXPECT_EQ(read.getReportDocument(), report.main);
    EXPECT_TRUE(read.isEqualTo(&sets));
    EXPECT_TRUE(read.hasAllValues(true));
    ASSERT_NE(read.find(report.subs[1]), nullptr);
    EXPECT_EQ(*read.find(report.subs[1])->getParameterValue(1301), number(7));

    // Through the report document's loader.
    DSReportParameters::installLoaders();
    ReportParameterSet* loaded = nullptr;
    // The static load creates the object through the installed loader and hands it out by base
    // pointer; the caller deletes it.
    ASSERT_EQ(readBack(report.main, bytes,
                  [&](CSRecordArchive& archive) { return ReportParameterSet::load(archive, loaded); }),
        Status::Ok);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(read.isEqual(loaded));
    delete loaded;
    // The loaders are shared by the whole process, so they are taken out again for the tests that
    // follow.
    ReportParameterSet::setLoaders(nullptr, nullptr);
}

// Record 59 written by hand with `id`, no sets and, when `withFlags`, the
// flag word; then record 60.
Bytes handSets(RDReportDocument* document, uint16_t id, bool withFlags)
{
    return written(document, [&](CSRecordArchive& archive) {
        // The version is 0x0701 with and without the flag word, so a reader can tell the two apart
        // only by whether the record still has bytes left.
        handRecord(archive, DSReportParameters::RecordTag, 0x0701, 1, [&](CSRecordArchive& out) {
            EXPECT_EQ(out.writeWord(id), Status::Ok);
            EXPECT_EQ(out.writeWord(1), Status::Ok);
            EXPECT_EQ(out.writeWord(0), Status::Ok);
            if (withFlags) {
                EXPECT_EQ(out.writeWord(9), Status::Ok);
            }
        });
        // The closing record follows with an empty body, so loading finds the pair it expects.
        handRecord(archive, DSReportParameters::EndRecordTag, 0x0701, 0, [](CSRecordArchive&) {});
        return Status::Ok;
    });
}

// A stored id moves the counter to the one after it: 40 gives 41, and 65529 gives 65530. An id of
// 65530 is refused, the load fails and the counter restarts at 0.
TEST_F(ReportParameters, AStoredIdIsKeptOnlyWhileTheCounterStaysInLimit)
{
    struct Case {
        const char* what;
        uint16_t id;
        uint32_t status;
        uint16_t counterAfter;
    } cases[] = {
        {"a low id raises the counter", 40, Status::Ok, 41},
        {"the last id accepted", 65529, Status::Ok, 65530},
        {"the first id refused renumbers", 65530, DSReportParameters::ReportParametersFailed, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The counter belongs to the report's view state controller, so each row needs a new
        // report to start from the same place.
        Report report;
        const Bytes bytes = handSets(report.main, test.id, true);
        // Made without a document, this object takes no id from the counter, so any change seen
        // below comes from loading.
        DSReportParameters read;
        EXPECT_EQ(readBack(report.main, bytes, [&](CSRecordArchive& archive) { return read.loadRecord(archive); }),
            test.status);
        ClearCurrentError();
        EXPECT_EQ(report.main->getViewStateController()->getIdCounter(), test.counterAfter);
    }
}

// The system log's file destination on (1) or off (0).
void switchSystemLog(DWORD destinations)
{
    HKEY key = nullptr;
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                  u"SOFTWARE\\Orvanta\\10.5\\Lumora Reports\\Logging\\Diagnostics.Lumrun", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, u"Destinations", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&destinations),
                  sizeof destinations),
        ERROR_SUCCESS);
    RegCloseKey(key);
    // The log does not follow the registry by itself, so the settings are read again after the
    // value is written. The path given is the parent of the key written above.
    static_cast<CSLog&>(GetSystemDiagnosticLog()).readSettings(u"SOFTWARE\\Orvanta\\10.5\\Lumora Reports\\Logging");
}

TEST_F(ReportParameters, AnIdOutOfLimitIsLogged)
{
    // Declared first and alive to the end of the test, so both switches of the log happen while it
    // exists.
    ScratchRegistry registry;
    TemporaryFolder logs;
    switchSystemLog(1);
    GetSystemDiagnosticLog().setFile(CString::FromUtf8(logs.path().string()), TRUE);
    Report report;
    const Bytes bytes = handSets(report.main, 65530, true);
    DSReportParameters read;
    EXPECT_EQ(readBack(report.main, bytes, [&](CSRecordArchive& archive) { return read.loadRecord(archive); }),
        DSReportParameters::ReportParametersFailed);
    ClearCurrentError();
    // Switched off before the files are read, so nothing is added meanwhile and later tests do not
    // log to a folder that has been removed.
    switchSystemLog(0);
    std::string logged;
    std::error_code ignored;
    // Every file in the folder is read, so the test does not depend on the log file's name. With
    // the error code a missing folder gives an empty loop instead of an exception, and the checks
    // below then fail with the text collected.
    for (const auto& entry : std::filesystem::directory_iterator(logs.path(), ignored)) {
        std::ifstream in(entry.path(), std::ios::binary);
        logged.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The three fragments are looked for separately, which leaves the order and layout of the log
    // entry open.
    EXPECT_NE(logged.find("Load report parameters"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Discard saved data"), std::string::npos) << logged;
    EXPECT_NE(logged.find("The report parameters id is out of limit"), std::string::npos) << logged;
}

TEST_F(ReportParameters, ARecordWithoutTheFlagWordReadsItAsZero)
{
    Report report;
    // Both rounds load id 3 into the same report, so an id the counter has already passed is
    // accepted again. The round with the word shows that 0 is not simply what is always returned.
    for (const bool withFlags : {false, true}) {
        SCOPED_TRACE(withFlags);
        const Bytes bytes = handSets(report.main, 3, withFlags);
        DSReportParameters read;
        ASSERT_EQ(readBack(report.main, bytes, [&](CSRecordArchive& archive) { return read.loadRecord(archive); }),
            Status::Ok);
        EXPECT_EQ(read.getFlags(), withFlags ? 9 : 0);
    }
}

// The headless dialog's one rule.
class HeadlessPrompting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        // Exchanged and put back in the same way as the scripted dialog, so the real headless
        // dialog answers only within these tests.
        m_previousDialog = SetParameterPromptDialog(&m_headless);
    }
    void TearDown() override { SetParameterPromptDialog(m_previousDialog); }

    TestModule m_module;
    HeadlessParameterPromptDialog m_headless;
    IDSParameterPromptDialog* m_previousDialog = nullptr;
};

// Each source has its own number, 1 supplied, 2 remembered and 3 default, so the value alone shows
// which one won. The first row offers all three, and each later row takes away the strongest one
// left.
TEST_F(HeadlessPrompting, SuppliedValuesWinThenRememberedThenDefaultsElseCancel)
{
    using Source = HeadlessParameterPromptDialog::Source;
    struct Case {
        const char* what;
        bool supplied;
        bool remembered;
        bool withDefault;
        uint32_t status;
        Source source;
        double expected;
    } cases[] = {
        {"supplied over everything", true, true, true, Status::Ok, Source::Supplied, 1},
        {"remembered over the default", false, true, true, Status::Ok, Source::Previous, 2},
        {"the default", false, false, true, Status::Ok, Source::Default, 3},
        {"none of them", false, false, false, Status::UserCancelled, Source::None, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Report report;
        Field* amount = report.parameter(nullptr, u"Amount", 1300);
        if (test.withDefault) {
            EXPECT_EQ(amount->addDefaultValue(number(3), CString()), Status::Ok);
        }
        // The dialog is shared by all rows. Without clearing, the value supplied in the first row
        // would win in the others too, and the list of questions would grow past one.
        m_headless.clearSupplied();
        m_headless.clearAsked();
        if (test.supplied)
            m_headless.supply(u"amount", {{number(1)}, false});
        DSReportParameters previous(report.main);
        // Builds what an earlier run would have left: a value of 2 in a set for the main document.
        // In the other rows the previous parameters are still passed, but empty, which must count
        // as nothing remembered.
        if (test.remembered) {
            DSDataSourceParameters earlier(report.main, nullptr);
            auto* value = new DSPromptingVarValue(amount);
            const Value two = number(2);
            ASSERT_EQ(value->setValue(&two), Status::Ok);
            ASSERT_TRUE(earlier.addParameter(value));
            ASSERT_EQ(previous.replaceDataSourceParameters(earlier), Status::Ok);
        }
        DSReportParameters sets(report.main);
        EXPECT_EQ(sets.promptForValues(true, false, &previous, nullptr), test.status);
        ClearCurrentError();
        // The outer list has one entry per prompt, the inner one an entry per parameter. Both
        // sizes are asserted before they are indexed. The entry is there even when the prompt ends
        // in a cancel.
        ASSERT_EQ(m_headless.asked().size(), 1u);
        ASSERT_EQ(m_headless.asked()[0].size(), 1u);
        // The name reported is the field's own, not the spelling used when supplying.
        EXPECT_EQ(m_headless.asked()[0][0].name, CString(u"Amount"));
        EXPECT_EQ(m_headless.asked()[0][0].source, test.source);
        const DSPromptingVarValue* value = sets.find(report.main)->findParameter(1300);
        ASSERT_NE(value, nullptr);
        if (test.status == Status::Ok) {
            ASSERT_NE(value->getNthDiscreteValue(0), nullptr);
            EXPECT_EQ(value->getNthDiscreteValue(0)->number, test.expected);
            // Whatever the source, the value ends up bound to this report's field.
            EXPECT_TRUE(value->getFieldDefinition() == amount);
        } else {
            EXPECT_FALSE(value->hasValue());
        }
    }
}

// With the second member true, the supplied numbers are taken in pairs as start and end: 1 and 9
// give one range from 1 to 9, not two separate values.
TEST_F(HeadlessPrompting, SuppliedRangesAreTakenAsRangesBothEndsIncluded)
{
    Report report;
    report.parameter(nullptr, u"Amount", 1300, 6, Field::RangeKind);
    m_headless.supply(u"Amount", {{number(1), number(9)}, true});
    DSReportParameters sets(report.main);
    ASSERT_EQ(sets.promptForValues(true, false, nullptr, nullptr), Status::Ok);
    const Value* start = nullptr;
    const Value* end = nullptr;
    uint8_t flags = 0;
    ASSERT_TRUE(sets.find(report.main)->findParameter(1300)->getNthRange(0, start, end, flags));
    EXPECT_EQ(start->number, 1);
    EXPECT_EQ(end->number, 9);
    EXPECT_EQ(flags, 3);
}

} // namespace
