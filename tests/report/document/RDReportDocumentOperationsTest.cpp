#include "report/document/RDReportDocument.h"

#include "foundation/commands/CSCommand.h"
#include "foundation/calendar/EngineClock.h"
#include "platform/com/ErrorInfo.h"
#include "platform/kernel/Threads.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/document/PFFormatInfo.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDAreaPairCode.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/TestObjects.h"

#include <climits>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

// ---- a data-source manager that answers as told and records calls ----

struct ManagerAnswers {
    bool savedData = false;
    bool lacksRecords = false;
    bool stale = false;
    uint32_t changeCheck = 0;
};

class RecordingManager;
std::vector<const RecordingManager*> g_changeChecks;

class RecordingManager : public DSDataSourceManager {
public:
    using DSDataSourceManager::DSDataSourceManager;

    bool hasSavedData() const override { return answers.savedData; }
    bool lacksSavedRecords() const override { return answers.lacksRecords; }
    bool isSavedDataStale() const override { return answers.stale; }
    uint32_t checkSavedDataForChanges(bool) override
    {
        g_changeChecks.push_back(this);
        return answers.changeCheck;
    }
    void invalidateAllDataSources(bool regenerate) override { invalidations.push_back(regenerate); }

    ManagerAnswers answers;
    std::vector<bool> invalidations;
};

std::unique_ptr<DSDataSourceManager> makeRecordingManager(RDReportDocument* document)
{
    return std::make_unique<RecordingManager>(document);
}

RecordingManager& managerOf(RDReportDocument* document)
{
    return *static_cast<RecordingManager*>(document->getDataSourceManager());
}

// A main report with two subreports, all with recording managers.
class DocumentTreeTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_previousMaker = DSDataSourceManager::setMaker(makeRecordingManager);
        main = new RDReportDocument;
        sub1 = new RDReportDocument(main, 0);
        sub2 = new RDReportDocument(main, 0);
        documents = {main, sub1, sub2};
        g_changeChecks.clear();
    }
    void TearDown() override
    {
        delete main;
        DSDataSourceManager::setMaker(m_previousMaker);
        g_changeChecks.clear();
        ReportTest::TearDown();
    }

    RDReportDocument* main = nullptr;
    RDReportDocument* sub1 = nullptr;
    RDReportDocument* sub2 = nullptr;
    std::vector<RDReportDocument*> documents;

private:
    DSDataSourceManager::Maker m_previousMaker = nullptr;
};

// ---- the recursive operations ----

TEST_F(DocumentTreeTest, SavedRecordQueriesAskEveryManagerOfTheTree)
{
    struct Case {
        const char* what;
        int answering; // -1: none
        bool expected;
    };
    const Case cases[] = {
        {"no manager", -1, false},
        {"main report", 0, true},
        {"first subreport", 1, true},
        {"last subreport", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i) {
            managerOf(documents[i]).answers.lacksRecords = i == c.answering;
            managerOf(documents[i]).answers.stale = i == c.answering;
        }
        EXPECT_EQ(main->lacksSavedRecords(), c.expected);
        EXPECT_EQ(main->isSavedDataStale(), c.expected);
    }
}

TEST_F(DocumentTreeTest, HasSavedDataOverTheWholeTreeNeedsEveryDocument)
{
    struct Case {
        const char* what;
        bool answers[3];
        bool wholeTree;
        bool expected;
    };
    const Case cases[] = {
        {"main alone, main has", {true, false, false}, false, true},
        {"main alone, main lacks", {false, true, true}, false, false},
        {"tree, all have", {true, true, true}, true, true},
        {"tree, one subreport lacks", {true, true, false}, true, false},
        {"tree, main lacks", {false, true, true}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i)
            managerOf(documents[i]).answers.savedData = c.answers[i];
        EXPECT_EQ(main->hasSavedData(c.wholeTree), c.expected);
    }
}

TEST_F(DocumentTreeTest, CheckForChangesStopsAtTheFirstFailure)
{
    struct Case {
        const char* what;
        int failing; // -1: none
        uint32_t expected;
        std::vector<int> asked;
    };
    const Case cases[] = {
        {"all pass", -1, Status::Ok, {0, 1, 2}},
        {"main fails", 0, Status::UserCancelled, {0}},
        {"first subreport fails", 1, Status::UserCancelled, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_changeChecks.clear();
        for (int i = 0; i < 3; ++i)
            managerOf(documents[i]).answers.changeCheck = i == c.failing ? Status::UserCancelled : Status::Ok;
        EXPECT_EQ(main->checkSavedDataForChanges(true), c.expected);
        std::vector<const RecordingManager*> expected;
        for (int index : c.asked)
            expected.push_back(&managerOf(documents[index]));
        EXPECT_EQ(g_changeChecks, expected);
    }
}

TEST_F(DocumentTreeTest, CheckedFlagIsSetOnlyWhenEveryManagerOfTheTreeIsChecked)
{
    struct Case {
        const char* what;
        bool checked[3];
        bool expected;
    };
    const Case cases[] = {
        {"none", {false, false, false}, false},
        {"main only", {true, false, false}, false},
        {"all but the last subreport", {true, true, false}, false},
        {"subreports only", {false, true, true}, false},
        {"all", {true, true, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i)
            managerOf(documents[i]).setChecked(c.checked[i]);
        EXPECT_EQ(main->areDataSourcesChecked(), c.expected);
    }
}

TEST_F(DocumentTreeTest, SettingTheCheckedFlagReachesTheSubreportsOnlyForTheWholeTree)
{
    struct Case {
        const char* what;
        bool wholeTree;
        bool expected[3];
    };
    const Case cases[] = {
        {"document alone", false, {true, false, false}},
        {"whole tree", true, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (RDReportDocument* document : documents)
            managerOf(document).setChecked(false);
        main->setDataSourcesChecked(c.wholeTree);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(managerOf(documents[i]).isChecked(), c.expected[i]) << "document " << i;
        EXPECT_EQ(main->areDataSourcesChecked(), c.wholeTree);
    }
}

TEST_F(DocumentTreeTest, RefreshAllDataRegeneratesTheWholeTreeFromTheTop)
{
    struct Case {
        const char* what;
        bool saveData;
        bool modified;
    };
    const Case cases[] = {
        {"data saved with the report", true, true},
        {"data not saved", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main->setSaveDataWithReport(c.saveData);
        for (RDReportDocument* document : documents) {
            document->setModified(FALSE, TRUE);
            managerOf(document).invalidations.clear();
        }
        sub2->refreshAllData();
        for (RDReportDocument* document : documents)
            EXPECT_EQ(managerOf(document).invalidations, std::vector<bool>{true});
        EXPECT_EQ(main->IsModified() != FALSE, c.modified);
    }
}

TEST_F(DocumentTreeTest, ClearingTheSaveDataFlagOnASubreportClearsTheWholeTree)
{
    struct Case {
        const char* what;
        int caller;
        bool flag;
    };
    const Case cases[] = {
        {"cleared on the main report", 0, false},
        {"cleared on the first subreport", 1, false},
        {"cleared on the last subreport", 2, false},
        {"set on the last subreport", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main->setSaveDataWithReport(!c.flag);
        for (RDReportDocument* document : documents)
            ASSERT_EQ(document->isSaveDataWithReport(), !c.flag);
        documents[static_cast<size_t>(c.caller)]->setSaveDataWithReport(c.flag);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(documents[i]->isSaveDataWithReport(), c.flag) << "document " << i;
            if (!c.flag) {
                EXPECT_FALSE(documents[i]->isCompanionSavedDataFlag()) << "document " << i;
            }
        }
    }
}

TEST_F(DocumentTreeTest, SectionsSwitchIntoInstanceModeAcrossTheTreeAndBackOnlyFromIt)
{
    for (RDReportDocument* document : {main, sub1}) {
        auto* definition = new RDReportDefinition(document);
        document->setReportDefinition(definition);
        ASSERT_EQ(definition->createDefaultAreaPairs(), Status::Ok);
    }
    auto allSections = [&](bool instance) {
        for (RDReportDocument* document : {main, sub1}) {
            const RDSectionList& sections = document->getReportDefinition()->getSections();
            EXPECT_GT(sections.getSize(), 0);
            for (int32_t i = 0; i < sections.getSize(); ++i) {
                if (sections.section(i)->isInInstanceMode() != instance)
                    return false;
            }
        }
        return true;
    };

    main->switchSectionsIntoMode4();
    EXPECT_EQ(main->getSectionsMode(), 4u);
    EXPECT_TRUE(allSections(true));

    main->switchSectionsBack();
    EXPECT_EQ(main->getSectionsMode(), 1u);
    EXPECT_TRUE(allSections(false));

    // Outside mode 4 switching back leaves the sections alone.
    RDSection* section = sub1->getReportDefinition()->getSections().section(0);
    section->enterInstanceMode();
    main->switchSectionsBack();
    EXPECT_TRUE(section->isInInstanceMode());
    EXPECT_EQ(main->getSectionsMode(), 1u);
}

TEST_F(DocumentTreeTest, BackgroundWorkOfAMainReportReachesItsSubreports)
{
    main->setBackgroundWork(false);
    for (RDReportDocument* document : documents)
        EXPECT_EQ(document->getBackgroundWork(), 0);
    sub1->setBackgroundWork(true);
    EXPECT_EQ(sub1->getBackgroundWork(), 1);
    EXPECT_EQ(main->getBackgroundWork(), 0);
    EXPECT_EQ(sub2->getBackgroundWork(), 0);
}

// ---- message pumping ----

class MessagePumpTest : public DocumentTreeTest {
protected:
    static constexpr UINT FirstMessage = 0x0401;

    void SetUp() override
    {
        DocumentTreeTest::SetUp();
        drain();
        m_previousHandler = SetThreadDispatchHandler([this](const MSG& message) {
            dispatched.push_back(message.message);
            return LRESULT{0};
        });
    }
    void TearDown() override
    {
        drain();
        SetThreadDispatchHandler(m_previousHandler);
        DocumentTreeTest::TearDown();
    }

    void post(int count)
    {
        for (int i = 0; i < count; ++i)
            PostThreadMessageW(GetCurrentThreadId(), FirstMessage + static_cast<UINT>(i), 0, 0);
    }
    static void drain()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    std::vector<UINT> firstMessages(int count) const
    {
        std::vector<UINT> messages;
        for (int i = 0; i < count; ++i)
            messages.push_back(FirstMessage + static_cast<UINT>(i));
        return messages;
    }

    std::vector<UINT> dispatched;

private:
    MessageDispatchHandler m_previousHandler;
};

TEST_F(MessagePumpTest, PumpingNeedsBackgroundWorkOfTheDocumentAndEveryDocumentAbove)
{
    struct Case {
        const char* what;
        bool mainFlag;
        bool subFlag;
        bool dispatches;
    };
    const Case cases[] = {
        {"both allow", true, true, true},
        {"main report forbids", false, true, false},
        {"subreport forbids", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dispatched.clear();
        main->setBackgroundWork(c.mainFlag);
        sub1->setBackgroundWork(c.subFlag);
        post(3);
        sub1->pumpMessages();
        EXPECT_EQ(dispatched, c.dispatches ? firstMessages(3) : std::vector<UINT>{});
        drain();
    }
}

TEST_F(MessagePumpTest, PendingMessagesAreDispatchedOneAtATime)
{
    post(2);
    EXPECT_TRUE(main->hasPendingMessages());
    EXPECT_EQ(dispatched, firstMessages(1));
    EXPECT_FALSE(main->hasPendingMessages());
    EXPECT_EQ(dispatched, firstMessages(2));

    main->setBackgroundWork(false);
    post(1);
    EXPECT_FALSE(main->hasPendingMessages());
    EXPECT_EQ(dispatched, firstMessages(2));
}

// ---- format infos ----

class Key : public CSObject {
public:
    explicit Key(int value) : value(value) {}
    BOOL isEqual(const CSObject* other) const override
    {
        const auto* key = dynamic_cast<const Key*>(other);
        return key && key->value == value;
    }
    int value;
};

class FailingFormatInfo : public PFFormatInfo {
public:
    using PFFormatInfo::PFFormatInfo;
    uint32_t initialise() override { return Status::NotImplemented; }
};

std::unique_ptr<PFFormatInfo> makeFailingInfo(RDReportDocument* document, int32_t kind, CSObject* key,
    uintptr_t extra)
{
    return std::make_unique<FailingFormatInfo>(document, kind, key, extra);
}

std::unique_ptr<PFFormatInfo> makeNoInfo(RDReportDocument*, int32_t, CSObject*, uintptr_t)
{
    return nullptr;
}

class FormatInfoTest : public DocumentTreeTest {
protected:
    PFFormatInfo* create(RDReportDocument* document, int32_t kind, CSObject* key)
    {
        PFFormatInfo* info = nullptr;
        EXPECT_EQ(document->createFormatInfo(kind, key, 0, info), Status::Ok);
        EXPECT_NE(info, nullptr);
        return info;
    }
};

TEST_F(FormatInfoTest, FindingComparesTheKindThenTheKeyByIdentityOrEquality)
{
    Key a(1);
    Key sameAsA(1);
    Key b(2);
    Key sameAsB(2);
    Key other(3);
    PFFormatInfo* infos[] = {create(main, 1, &a), create(main, 2, &b), create(main, 1, nullptr)};
    struct Case {
        const char* what;
        int32_t kind;
        CSObject* key;
        int expected; // -1: none
    };
    const Case cases[] = {
        {"same key", 1, &a, 0},
        {"equal key", 1, &sameAsA, 0},
        {"equal key of another kind", 2, &a, -1},
        {"second entry by equal key", 2, &sameAsB, 1},
        {"null key", 1, nullptr, 2},
        {"null key of another kind", 2, nullptr, -1},
        {"unequal key", 1, &other, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(main->findFormatInfo(c.kind, c.key), c.expected < 0 ? nullptr : infos[c.expected]);
    }
}

TEST_F(FormatInfoTest, RemovingTheLastOneResetsOnlyAnUnfixedPrintDate)
{
    struct Case {
        const char* what;
        bool fixed;
        bool removeBoth;
        bool reset;
    };
    const Case cases[] = {
        {"unfixed, list emptied", false, true, true},
        {"unfixed, one left", false, false, false},
        {"fixed, list emptied", true, true, false},
    };
    const int32_t date = 2460000;
    const int32_t time = 3600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main->discardFormatInfos(false);
        main->setPrintDate(date, c.fixed);
        main->setPrintTime(time, c.fixed);
        Key a(1);
        PFFormatInfo* first = create(main, 1, &a);
        PFFormatInfo* second = create(main, 2, &a);
        main->removeFormatInfo(first);
        if (c.removeBoth)
            main->removeFormatInfo(second);
        EXPECT_EQ(main->getFormatInfoCount(), c.removeBoth ? 0 : 1);
        EXPECT_EQ(main->getPrintDate(), c.reset ? -1 : date);
        EXPECT_EQ(main->getPrintTime(), c.reset ? -1 : time);
        EXPECT_EQ(main->isPrintDateFixed(), c.fixed);
    }
}

TEST_F(FormatInfoTest, RemovingTheLastOneOfASubreportResetsTheMainReportsPrintDate)
{
    main->setPrintDate(2460000, false);
    main->setPrintTime(60, false);
    Key a(1);
    sub1->removeFormatInfo(create(sub1, 1, &a));
    EXPECT_EQ(sub1->getFormatInfoCount(), 0);
    EXPECT_EQ(main->getPrintDate(), -1);
    EXPECT_EQ(main->getPrintTime(), -1);
}

TEST_F(FormatInfoTest, DiscardingReachesTheSubreportsOnlyWhenRecursive)
{
    struct Case {
        const char* what;
        bool recursive;
        int32_t left;
    };
    const Case cases[] = {
        {"document alone", false, 1},
        {"recursive", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main->discardFormatInfos(true);
        Key a(1);
        create(main, 1, &a);
        create(sub1, 1, &a);
        main->setPrintDate(2460000, false);
        main->discardFormatInfos(c.recursive);
        EXPECT_EQ(main->getFormatInfoCount(), 0);
        EXPECT_EQ(sub1->getFormatInfoCount(), c.left);
        EXPECT_EQ(main->getPrintDate(), -1);
    }
}

TEST_F(FormatInfoTest, AFailedCreationIsReportedWithItsCauseAndAddsNothing)
{
    struct Case {
        const char* what;
        PFFormatInfo::Maker maker;
        uint32_t cause;
    };
    const Case cases[] = {
        {"initialisation fails", makeFailingInfo, Status::NotImplemented},
        {"nothing made", makeNoInfo, Status::MemoryFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearCurrentError();
        Key a(1);
        PFFormatInfo* info = create(sub1, 1, &a);
        const PFFormatInfo::Maker previous = PFFormatInfo::setMaker(c.maker);
        EXPECT_EQ(main->createFormatInfo(1, &a, 0, info), 29834u);
        PFFormatInfo::setMaker(previous);
        EXPECT_EQ(info, nullptr);
        EXPECT_EQ(main->getFormatInfoCount(), 0);
        EXPECT_EQ(main->findFormatInfo(1, &a), nullptr);
        EXPECT_EQ(GetRootCauseCode(GetCurrentError()), c.cause);
        sub1->discardFormatInfos(false);
    }
}

// ---- designer operations ----

TEST(RepositoryStatusTest, EveryHresultOfTheTableGivesItsStatus)
{
    struct Row {
        uint32_t status;
        std::vector<uint32_t> results;
    };
    const Row rows[] = {
        {0, {0x8004700D}},
        {14593, {0x80004001}},
        {14594, {0x8007000E}},
        {14596, {0x8000FFFF}},
        {31939, {0x80070005}},
        {31940, {0x80004004}},
        {31943, {0x80047000, 0x80047005, 0x80047007, 0x80047008, 0x80047009, 0x8004700C, 0x8004700F, 0x80047011,
                    0x80047015, 0x80047016, 0x80047026, 0x80047029, 0x8004702C, 0x8004702D, 0x80047030, 0x80047033,
                    0x80047034, 0x80047035, 0x80047040, 0x80047041, 0x80047044, 0x80047046, 0x80047048, 0x80047049,
                    0x8004704A}},
        {31944, {0x80047012, 0x80047013, 0x8004704B}},
        {31945, {0x80047001, 0x80047002, 0x80047006, 0x8004700A, 0x80047010, 0x80047014, 0x80047017, 0x80047018,
                    0x8004701C, 0x8004701E, 0x80047020, 0x80047025, 0x80047028, 0x8004702F, 0x80047032, 0x80047036,
                    0x80047038, 0x80047039}},
        {31946, {0x8002702A, 0x8002702B, 0x80047003, 0x80047004, 0x8004700B, 0x8004700E, 0x80047019, 0x8004701A,
                    0x8004701B, 0x8004701D, 0x8004701F, 0x80047021, 0x80047023, 0x80047027, 0x80047031, 0x80047037}},
        {31947, {0x80047022, 0x80047024, 0x8004702E, 0x80047042, 0x80047043, 0x80047045}},
        // Successes, and failures the table does not list.
        {0, {0x00000000, 0x00000001, 0x00047000}},
        {31937, {0x80004005, 0x80047047, 0x8004704C, 0x80027029, 0x8007000D}},
    };
    for (const Row& row : rows) {
        for (uint32_t result : row.results) {
            EXPECT_EQ(RDReportDocument::repositoryStatus(static_cast<HRESULT>(result)), row.status)
                << std::hex << "0x" << result;
        }
    }
}

class RepositoryFailureTest : public ReportTest {};

TEST_F(RepositoryFailureTest, TheMessageIsTheComDescriptionWithItsSource)
{
    struct Case {
        const char* what;
        bool errorInfo;
        const char16_t* description;
        const char16_t* source;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"description and source", true, u"Logon failed", u"Repository", u"Logon failed (Repository)"},
        {"description alone", true, u"Logon failed", nullptr, u"Logon failed"},
        {"source alone", true, nullptr, u"Repository", u""},
        {"no error information", false, nullptr, nullptr, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearCurrentError();
        SetErrorInfo(0, nullptr);
        if (c.errorInfo) {
            ICreateErrorInfo* creator = nullptr;
            ASSERT_EQ(CreateErrorInfo(&creator), S_OK);
            creator->SetDescription(c.description);
            creator->SetSource(c.source);
            IErrorInfo* info = nullptr;
            ASSERT_EQ(creator->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);
            SetErrorInfo(0, info);
            info->Release();
            creator->Release();
        }
        TestReport report;
        report.document->reportRepositoryFailure(31945);
        const CSErrorInfoRef error = GetCurrentError();
        ASSERT_FALSE(error.isEmpty());
        EXPECT_EQ(error.getCode(), 31945u);
        EXPECT_EQ(error->getDetail(), CString(c.expected));
    }
}

TEST(LabelLayoutTest, ItemsThatDoNotFitAreSpreadOverRows)
{
    struct Case {
        const char* what;
        int32_t width, height, count, itemWidth;
        int32_t perRow, rows, spacing;
    };
    const Case cases[] = {
        {"fits in one row", 10000, 5000, 3, 3000, 1, 1, 0},
        {"fits exactly", 9000, 5000, 3, 3000, 1, 1, 0},
        // 3 per row, 2 rows: (5000 + 240) / 2 - 240.
        {"two rows", 10000, 5000, 5, 3000, 3, 2, 2380},
        // 7 items at 3 per row round up to 3 rows: (6000 + 240) / 3 - 240.
        {"rows round up", 10000, 6000, 7, 3000, 3, 3, 1840},
        // Wider than the width still places one per row.
        {"item wider than the width", 1000, 2000, 2, 3000, 1, 2, 880},
        // (100 + 240) / 10 - 240 is below 0.
        {"spacing never below 0", 5000, 100, 10, 3000, 1, 10, 0},
        // One label per row and as many rows as labels; the row pitch stays 1.
        {"extreme sizes", 1000, INT32_MAX, INT32_MAX, 1000, 1, INT32_MAX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t perRow = -1;
        int32_t rows = -1;
        int32_t spacing = -1;
        RDReportDocument::labelLayout(c.width, c.height, c.count, c.itemWidth, perRow, rows, spacing);
        EXPECT_EQ(perRow, c.perRow);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(spacing, c.spacing);
    }
}

class DesignerOperationsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
    }

    RDGroupAreaPair* addGroup(RDFieldDefinition* field)
    {
        auto* pair = new RDGroupAreaPair(static_cast<uint16_t>(m_report.definition->getNGroups()), m_report.definition);
        EXPECT_TRUE(m_report.definition->insertGroupAreaPair(pair));
        pair->setGroupOptions(RDGroupOptions(field, 0, 0));
        return pair;
    }

    TestReport m_report;
};

TEST_F(DesignerOperationsTest, GroupPathFormulaJoinsTheGroupsAboveTheObject)
{
    addGroup(m_report.addDatabaseField(u"Customer", u"Region", RDFieldDefinition::StringType));
    addGroup(m_report.addDatabaseField(u"Orders", u"Quantity", 2));
    addGroup(m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType));
    RDReportDefinition* definition = m_report.definition;
    RDSection* detail = definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
    RDSection* firstGroup = definition->getSection(RDAreaPairCode::GroupKind, 0, 0, true);
    RDSection* secondGroupFooter = definition->getSection(RDAreaPairCode::GroupKind, 1, 0, false);
    RDSection* reportHeader = definition->getSection(RDAreaPairCode::ReportKind, 0, 0, true);
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(firstGroup, nullptr);
    ASSERT_NE(secondGroupFooter, nullptr);
    ASSERT_NE(reportHeader, nullptr);

    struct Case {
        const char* what;
        RDSection* section;
        bool numeric;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"detail, numeric flag", detail, true,
            u"\"/\"+{Customer.Region}+CStr({Orders.Quantity},0)+CStr({Orders.Amount})"},
        {"detail, no flag", detail, false, u"\"/\"+{Customer.Region}+CStr({Orders.Quantity})+CStr({Orders.Amount})"},
        {"second group", secondGroupFooter, true, u"\"/\"+{Customer.Region}+CStr({Orders.Quantity},0)"},
        {"first group", firstGroup, true, u"\"/\"+{Customer.Region}"},
        {"report header", reportHeader, true, u"\"/\"+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestObject* object = place(c.section, RECT{0, 0, 100, 100});
        EXPECT_EQ(m_report.document->groupPathFormula(object, c.numeric), CString(c.expected));
    }
    EXPECT_EQ(m_report.document->groupPathFormula(nullptr, true), CString());
}

TEST_F(DesignerOperationsTest, RightmostEdgeLeavesOutTheExcludedObject)
{
    RDSection* detail = m_report.definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(RDReportDocument::rightmostObjectEdge(*detail, nullptr), 0);
    TestObject* wide = place(detail, RECT{2000, 0, 5000, 200});
    place(detail, RECT{100, 300, 4000, 500}, TestObject::Kind::text);
    EXPECT_EQ(RDReportDocument::rightmostObjectEdge(*detail, nullptr), 5000);
    EXPECT_EQ(RDReportDocument::rightmostObjectEdge(*detail, wide), 4000);
}

TEST_F(DesignerOperationsTest, ModifiedForLongerThanCountsFromTheModificationStamp)
{
    struct Case {
        const char* what;
        EngineClockReading stamp;
        EngineClockReading now;
        int32_t seconds;
        bool expected;
    };
    const EngineClockReading tenOClock{2024, 3, 1, 10, 0, 0};
    const EngineClockReading minuteLater{2024, 3, 1, 10, 1, 0};
    const Case cases[] = {
        {"below the time passed", tenOClock, minuteLater, 59, true},
        {"equal to the time passed", tenOClock, minuteLater, 60, false},
        {"above the time passed", tenOClock, minuteLater, 61, false},
        {"across midnight", {2024, 2, 29, 23, 59, 50}, {2024, 3, 1, 0, 0, 20}, 29, true},
        {"across midnight, longer", {2024, 2, 29, 23, 59, 50}, {2024, 3, 1, 0, 0, 20}, 30, false},
    };
    // A definition in a structure change keeps the document unmodified.
    m_report.definition->setChangingStructure(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineClock::setFixedTime(c.stamp);
        m_report.document->setModified(TRUE, FALSE);
        EngineClock::setFixedTime(c.now);
        EXPECT_EQ(m_report.document->isModifiedForLongerThan(c.seconds), c.expected);
        m_report.document->setModified(FALSE, TRUE);
        EXPECT_FALSE(m_report.document->isModifiedForLongerThan(c.seconds));
    }
    EngineClock::useSystemTime();
}

// ---- commands with confirmation ----

class AnsweringSink : public IHostMessageSink {
public:
    explicit AnsweringSink(int answer) : m_answer(answer) {}
    int showMessageBox(const MessageBoxRequest& request) override
    {
        shown.push_back(request);
        return m_answer;
    }
    std::vector<MessageBoxRequest> shown;

private:
    int m_answer;
};

class TracedCommand : public CSCommand {
public:
    TracedCommand(CSDoc* document, bool undoable, bool& performed, bool& destroyed)
        : CSCommand(document), m_undoable(undoable), m_performed(performed), m_destroyed(destroyed)
    {
    }
    ~TracedCommand() override { m_destroyed = true; }
    BOOL isUndoable() const override { return m_undoable ? TRUE : FALSE; }
    uint32_t perform() override
    {
        m_performed = true;
        return Status::Ok;
    }
    uint32_t undo() override { return Status::Ok; }

private:
    bool m_undoable;
    bool& m_performed;
    bool& m_destroyed;
};

TEST_F(DesignerOperationsTest, ACommandThatCannotBeUndoneIsConfirmedFirst)
{
    struct Case {
        const char* what;
        bool undoable;
        int answer;
        bool asked;
        bool performed;
    };
    const Case cases[] = {
        {"undoable, not asked", true, IDNO, false, true},
        {"not undoable, confirmed", false, IDYES, true, true},
        {"not undoable, declined", false, IDNO, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnsweringSink sink(c.answer);
        IHostMessageSink* previous = SetHostMessageSink(&sink);
        bool performed = false;
        bool destroyed = false;
        auto* command = new TracedCommand(m_report.document, c.undoable, performed, destroyed);
        bool executed = !c.performed;
        EXPECT_EQ(m_report.document->executeCommandWithConfirmation(command, executed), Status::Ok);
        SetHostMessageSink(previous);
        EXPECT_EQ(executed, c.performed);
        EXPECT_EQ(performed, c.performed);
        if (!c.performed) {
            EXPECT_TRUE(destroyed);
        }
        ASSERT_EQ(sink.shown.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(sink.shown[0].caption, u"Confirm Command");
            EXPECT_EQ(sink.shown[0].text,
                u"Warning: It is not possible to undo this command. Would you like to perform the command anyway?");
            EXPECT_EQ(sink.shown[0].style & MB_TYPEMASK, MB_YESNO);
            EXPECT_EQ(sink.shown[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
        }
        m_report.document->clearCommandHistory();
    }
}

} // namespace
