// The report document's members: what a new document starts with, what a
// sub-document reads from its top-level document, the files it removes and
// the fonts its subreports give back when it goes.
#include "report/document/RDReportDocument.h"

#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/definition/RDReportDefinition.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "report/objects/RDSubreportObject.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/TestObjects.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

// testOptions gets no context argument, so the values it hands out have to stand at namespace
// scope. Each case fills them in before it constructs its document.
RDDesignerOptions optionsInForce;

void testOptions(RDDesignerOptions& options)
{
    // Copies the whole structure, so a field that a case leaves alone arrives with the value of a
    // default-constructed RDDesignerOptions.
    options = optionsInForce;
}

class ReportDocumentTest : public ::testing::Test {
protected:
    // The options source outlives a single test. Taking it out here, which also happens after a
    // fatal assertion has left the body early, keeps one test's options from reaching the
    // documents of the next.
    void TearDown() override { SetDesignerOptionsSource(nullptr); }

    // The fixture's members live until the test body has ended, so documents that are locals of a
    // body are destroyed while the module still exists.
    TestModule module;
    TemporaryFolder folder;
};

TEST_F(ReportDocumentTest, NewDocumentStartsFromTheDesignerOptions)
{
    // The expected flags combine two options. Saving data gives 0x02 and the companion adds 0x01,
    // but only while data is saved: 1 and 1 give 0x03, 1 and 0 give 0x02, and 0 and 1 give 0x00
    // instead of 0x01.
    struct Case {
        uint16_t saveData;
        uint16_t companion;
        uint16_t thumbnail;
        uint16_t expectedFlags;
    };
    const Case cases[] = {
        {1, 1, 0, 0x03},
        {1, 0, 1, 0x02},
        {0, 1, 0, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedFlags);
        optionsInForce = RDDesignerOptions{};
        optionsInForce.saveDataWithReport = c.saveData;
        optionsInForce.saveDataCompanion = c.companion;
        optionsInForce.saveThumbnail = c.thumbnail;
        // Has to come before the document is constructed: the expectations below read the new
        // document's state with no further call that could load the options.
        SetDesignerOptionsSource(testOptions);
        RDReportDocument document;
        EXPECT_EQ(document.getSaveDataFlags(), c.expectedFlags);
        EXPECT_EQ(document.getSavePreviewPicture(), c.thumbnail);
        EXPECT_EQ(document.getVersionMajor(), 10);
        EXPECT_EQ(document.getVersionMinor(), 5);
        EXPECT_EQ(document.getVersionLetter(), 0);
        EXPECT_EQ(document.getPrintDate(), -1);
        EXPECT_EQ(document.getPrintTime(), -1);
        EXPECT_EQ(document.getNextMemberId(), RDReportDocument::FirstDynamicMemberId);
        EXPECT_EQ(document.getSectionsMode(), 1u);
        EXPECT_NE(document.getDataSourceManager(), nullptr);
        EXPECT_NE(document.getOlapGridManager(), nullptr);
        // A sub-document takes the top-level document's flags.
        auto* sub = new RDReportDocument(&document, 0);
        EXPECT_EQ(sub->getSaveDataFlags(), c.expectedFlags);
        EXPECT_EQ(sub->getSavePreviewPicture(), c.thumbnail);
    }
}

TEST_F(ReportDocumentTest, SubDocumentReadsTheTopLevelDocumentsState)
{
    RDReportDocument main;
    auto* sub = new RDReportDocument(&main, 0);
    // Two levels of nesting tell the top-level document from the direct parent. A value that went
    // no further than the parent would stop at `sub` and leave `main` unchanged.
    auto* nested = new RDReportDocument(sub, 0);

    nested->setPrintDate(740000, true);
    nested->setPrintTime(3600, true);
    EXPECT_EQ(main.getPrintDate(), 740000);
    EXPECT_EQ(sub->getPrintTime(), 3600);
    EXPECT_TRUE(main.isPrintDateFixed());

    // One counter serves the whole tree: asked in turn, the three documents get 1, 2 and 3. With a
    // counter in each document every call would return 1.
    EXPECT_EQ(main.nextSequenceNumber(), 1);
    EXPECT_EQ(nested->nextSequenceNumber(), 2);
    EXPECT_EQ(sub->nextSequenceNumber(), 3);

    EXPECT_EQ(nested->getViewStateController(), main.getViewStateController());
    EXPECT_NE(main.getViewStateController(), nullptr);

    EXPECT_FALSE(main.isClosing());
    nested->setClosing();
    EXPECT_TRUE(main.isClosing());
    EXPECT_TRUE(sub->isClosing());
}

TEST_F(ReportDocumentTest, TheEditModeWordGoesDownTheTreeAndTellsWhetherAutomationMayChangeTheReport)
{
    RDReportDocument main;
    auto* sub = new RDReportDocument(&main, 0);
    auto* nested = new RDReportDocument(sub, 0);
    EXPECT_EQ(main.getEditModeWord(), 1);
    EXPECT_TRUE(nested->allowsAutomationChanges());

    // The word is stored down the tree at the moment it is set, so both levels below report 4, a
    // value that forbids changes by automation, while 1 and 5 allow them.
    main.setEditModeWord(4);
    const RDReportDocument* tree[] = {&main, sub, nested};
    for (const RDReportDocument* document : tree) {
        EXPECT_EQ(document->getEditModeWord(), 4);
        EXPECT_FALSE(document->allowsAutomationChanges());
    }
    // A subreport's own word goes to its sub-documents only.
    sub->setEditModeWord(5);
    // `main` still holds 4 here while `nested` has taken 5 from `sub`, so two documents of one
    // tree give different answers until the top-level word is set again.
    EXPECT_FALSE(main.allowsAutomationChanges());
    EXPECT_TRUE(nested->allowsAutomationChanges());
    main.setEditModeWord(1);
    EXPECT_TRUE(sub->allowsAutomationChanges());
}

TEST_F(ReportDocumentTest, ClearingTheSaveDataFlagAnywhereClearsTheWholeTree)
{
    RDReportDocument main;
    auto* first = new RDReportDocument(&main, 0);
    auto* second = new RDReportDocument(&main, 0);
    main.setSaveDataWithReport(true);
    // Checked as a precondition: if the flag had not been on, the expectations after the clearing
    // would hold without proving anything.
    ASSERT_TRUE(second->isSaveDataWithReport());

    first->setSaveDataWithReport(false);
    EXPECT_FALSE(main.isSaveDataWithReport());
    EXPECT_FALSE(second->isSaveDataWithReport());
    EXPECT_FALSE(second->isCompanionSavedDataFlag());

    // The companion flag follows only while saving data is on.
    second->setCompanionSavedDataFlag(true);
    // Saving data has been off since the call through `first`, so this request has no effect. The
    // same call succeeds below once saving is on again, and is then read through the other
    // sub-document.
    EXPECT_FALSE(main.isCompanionSavedDataFlag());
    main.setSaveDataWithReport(true);
    second->setCompanionSavedDataFlag(true);
    EXPECT_TRUE(first->isCompanionSavedDataFlag());
}

TEST_F(ReportDocumentTest, TemporaryFileOfAnAttachedReportIsRemovedOnlyWhenItEndsWithTmp)
{
    // Counts the calls a document makes when it goes. releaseApplication frees nothing, which lets
    // the test pass the address of a local object.
    class CountingApplication : public RDReportApplication {
    public:
        void addOpenReport(RDReportDocument*) override {}
        void removeReportDocument(RDReportDocument*) override { ++removed; }
        void releaseApplication() override { ++released; }
        HRESULT queryApplicationInterface(REFIID, void** object) override
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        int removed = 0;
        int released = 0;
    };
    // Both conditions must hold for the file to go: the flag and the ending, whose case does not
    // matter. REPORT.TMP is removed, report.rpt stays although flagged, and report.tmp stays
    // without the flag.
    struct Case {
        const char* name;
        bool flag;
        bool removed;
    };
    const Case cases[] = {
        {"report.tmp", true, true},
        {"REPORT.TMP", true, true},
        {"report.rpt", true, false},
        {"report.tmp", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder.path() / c.name;
        std::ofstream(path) << "x";
        // Made anew for each case so that the counts start at zero, and declared before the
        // document because the document's destructor still calls it.
        CountingApplication application;
        auto* document = new RDReportDocument;
        document->SetPathName(CString::FromUtf8(path.string()), FALSE);
        document->setApplication(&application);
        document->setTemporaryFileFlag(c.flag);
        delete document;
        EXPECT_EQ(application.removed, 1);
        EXPECT_EQ(application.released, 1);
        EXPECT_EQ(!fs::exists(path), c.removed);
        // Clears away the files that were meant to stay, so that the next case starts in an empty
        // folder. For a file already removed, fs::remove just returns false.
        fs::remove(path);
    }
}

TEST_F(ReportDocumentTest, NewDocumentHasADefinitionAndAFormulaInterfaceSharingTheCalendar)
{
    RDReportDocument main;
    ASSERT_TRUE(main.OnNewDocument());
    ASSERT_NE(main.getReportDefinition(), nullptr);
    ASSERT_NE(main.getFormulaInterface(), nullptr);
    EXPECT_GE(main.getReportDefinition()->getAreaPairCount(), 3);
    RDBusinessCalendar calendar;
    // The calendar is set when the formula interface already exists, so the comparison below shows
    // that a later change reaches the interface too.
    ASSERT_TRUE(main.setBusinessCalendar(calendar));
    EXPECT_EQ(main.getFormulaInterface()->getBusinessCalendar(), main.getBusinessCalendar());
}

// A field object of a subreport: it holds a counted use of its font, as
// the font and colour format of a real one does, and gives it back when it
// is deleted.
class FontHoldingFieldObject : public reporttest::TestObject {
public:
    FontHoldingFieldObject(RDSection* section, LogicalFont* font)
        : TestObject(section, RECT{0, 0, 1440, 240}, Kind::field)
    {
        // m_heldFont is already null through its initialiser, so there is no earlier font to give
        // back here.
        assignFont(m_heldFont, font);
    }
    ~FontHoldingFieldObject() override { assignFont(m_heldFont, nullptr); }
    // A copy would hold the same pointer without having taken a use of its own, and the two
    // destructors would give back one use twice.
    FontHoldingFieldObject(const FontHoldingFieldObject&) = delete;
    FontHoldingFieldObject& operator=(const FontHoldingFieldObject&) = delete;

private:
    LogicalFont* m_heldFont = nullptr;
};

// A new subreport of `main` with a field object in its details, in a font
// of the main report's font manager, which subreports share.
void addSubreportWithFieldObject(RDReportDocument& main, int32_t size)
{
    auto* sub = new RDReportDocument(&main, 0);
    // A fatal assertion leaves just this helper. The calling test goes on with its next statement.
    ASSERT_TRUE(sub->OnNewDocument());
    RDReportDefinition* definition = sub->getReportDefinition();
    ASSERT_NE(definition, nullptr);
    // This sharing makes the order of destruction matter: the objects of a subreport hold fonts
    // that the main report's manager owns, so they must let go before that manager does.
    ASSERT_EQ(definition->getFontManager(), main.getReportDefinition()->getFontManager());
    RDSection* detail = definition->getSection(4, 0, 0, true);
    ASSERT_NE(detail, nullptr);
    LogicalFont* font
        = definition->getFontManager()->getFont(CString(u"Liberation Sans"), 0x20, 2, size, 0, 0, 0, 400);
    ASSERT_NE(font, nullptr);
    // The section takes over the new object, whose destructor gives the font back when the
    // section's contents are torn down. A negative result means that it was not added.
    ASSERT_GE(detail->addObject(new FontHoldingFieldObject(detail, font)), 0);
    EXPECT_GT(font->getUseCount(), 0);
}

TEST_F(ReportDocumentTest, SubreportFieldObjectsGiveBackTheirFontsBeforeTheMainReportsFontsGo)
{
    struct Case {
        const char* name;
        // Whether the contents are released before the document is deleted.
        bool releaseContentsFirst;
    };
    const Case cases[] = {{"deleted", false}, {"contents released, then deleted", true}};
    HeadlessMessageSink sink;
    // The sink is a local object, so the previous one has to be put back before the test returns.
    IHostMessageSink* previous = SetHostMessageSink(&sink);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.clear();
        auto main = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(main->OnNewDocument());
        ASSERT_NE(main->getReportDefinition()->getFontManager(), nullptr);
        // The two sizes make the subreports ask for different fonts, so each font depends on one
        // subreport's object to give it back.
        addSubreportWithFieldObject(*main, 200);
        addSubreportWithFieldObject(*main, 260);
        ASSERT_EQ(main->getSubDocumentCount(), 2);
        // In the second case the contents go while the document is still alive, and its destructor
        // then meets contents already released. The fonts must be given back on both paths.
        if (c.releaseContentsFirst)
            main->releaseContents();
        // Destroyed here and not at the end of the scope, because the sink can be checked for
        // complaints only after the destructor has run.
        main.reset();
        // A font deleted while a subreport's object still holds it is
        // reported; the holder's release would then touch freed memory.
        for (const MessageBoxRequest& box : sink.shown())
            ADD_FAILURE() << CString(box.text).ToUtf8();
    }
    SetHostMessageSink(previous);
}

// Detached sub-documents (a subreport object finds only attached ones) are
// torn down when the report closes and give back the fonts of their objects
// before the main report's go.
TEST_F(ReportDocumentTest, DetachedSubDocumentsAreClosedWithTheReport)
{
    HeadlessMessageSink sink;
    IHostMessageSink* previous = SetHostMessageSink(&sink);
    auto main = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(main->OnNewDocument());
    addSubreportWithFieldObject(*main, 200);
    addSubreportWithFieldObject(*main, 260);
    ASSERT_EQ(main->getSubDocumentCount(), 2);
    auto* shown = static_cast<RDReportDocument*>(main->getSubDocument(0));
    auto* unused = static_cast<RDReportDocument*>(main->getSubDocument(1));
    RDSection* detail = main->getReportDefinition()->getSection(4, 0, 0, true);
    ASSERT_NE(detail, nullptr);
    ASSERT_GE(detail->addObject(new RDSubreportObject(detail, shown->getNumber())), 0);
    // Shows that the object finds its sub-document while that is attached. The object stays in the
    // section, so the later false comes from the detaching alone.
    ASSERT_TRUE(main->getReportDefinition()->hasSubreportObject(shown));
    main->detachSubDocument(shown);
    // This one has no subreport object at all, so the teardown covers a sub-document that was
    // placed in the report as well as one that was not.
    main->detachSubDocument(unused);
    EXPECT_FALSE(main->getReportDefinition()->hasSubreportObject(shown));
    EXPECT_EQ(main->getSubDocumentCount(), 0);
    // Detaching moves a sub-document from one count to the other, from 2 and 0 to 0 and 2. The
    // report remains responsible for it and destroys it below.
    EXPECT_EQ(main->getDetachedSubDocumentCount(), 2);
    main.reset();
    for (const MessageBoxRequest& box : sink.shown())
        ADD_FAILURE() << CString(box.text).ToUtf8();
    SetHostMessageSink(previous);
}

} // namespace

#include "foundation/module/PEApp.h"

namespace {

// The map bridge is opaque to the engine; any address stands for one.
char bridgeStandIn;
int bridgesMade = 0;

TEST(ReportDocumentMapTest, TheApplicationsMapInterfaceIsMadeOnceAndSharedByItsDocuments)
{
    MapInterfaceHooks hooks;
    hooks.create = [] {
        ++bridgesMade;
        return reinterpret_cast<DSMapInterfaceBase*>(&bridgeStandIn);
    };
    hooks.initialize = [](DSMapInterfaceBase*) { return uint32_t{0}; };
    // Does nothing because the bridge is the address of a static variable, which must not be
    // freed.
    hooks.destroy = [](DSMapInterfaceBase*) {};
    const MapInterfaceHooks previous = SetMapInterfaceHooks(hooks);
    {
        // The inner scope ends the documents and then the application while the test's hooks are
        // still installed. The previous hooks would otherwise be handed a bridge they did not
        // make.
        PEApp application;
        application.attachThread(nullptr);
        RDReportDocument first;
        RDReportDocument second;
        DSMapInterfaceBase* bridge = first.getApplicationMapInterface();
        ASSERT_NE(bridge, nullptr);
        EXPECT_EQ(second.getApplicationMapInterface(), bridge);
        // Two documents have asked by now, yet the create hook ran once: the second was given the
        // bridge kept by the application.
        EXPECT_EQ(bridgesMade, 1);
        application.releaseMapInterface();
    }
    SetMapInterfaceHooks(previous);
}

} // namespace
