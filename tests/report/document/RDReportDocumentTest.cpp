// The report document's members: what a new document starts with, what a
// sub-document reads from its top-level document, and the files it removes
// when it goes.
#include "report/document/RDReportDocument.h"

#include "report/definition/RDDesignerOptions.h"
#include "report/definition/RDReportDefinition.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

RDDesignerOptions optionsInForce;

void testOptions(RDDesignerOptions& options)
{
    options = optionsInForce;
}

class ReportDocumentTest : public ::testing::Test {
protected:
    void TearDown() override { SetDesignerOptionsSource(nullptr); }

    TestModule module;
    TemporaryFolder folder;
};

TEST_F(ReportDocumentTest, NewDocumentStartsFromTheDesignerOptions)
{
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
    auto* nested = new RDReportDocument(sub, 0);

    nested->setPrintDate(740000, true);
    nested->setPrintTime(3600, true);
    EXPECT_EQ(main.getPrintDate(), 740000);
    EXPECT_EQ(sub->getPrintTime(), 3600);
    EXPECT_TRUE(main.isPrintDateFixed());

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

TEST_F(ReportDocumentTest, ClearingTheSaveDataFlagAnywhereClearsTheWholeTree)
{
    RDReportDocument main;
    auto* first = new RDReportDocument(&main, 0);
    auto* second = new RDReportDocument(&main, 0);
    main.setSaveDataWithReport(true);
    ASSERT_TRUE(second->isSaveDataWithReport());

    first->setSaveDataWithReport(false);
    EXPECT_FALSE(main.isSaveDataWithReport());
    EXPECT_FALSE(second->isSaveDataWithReport());
    EXPECT_FALSE(second->isCompanionSavedDataFlag());

    // The companion flag follows only while saving data is on.
    second->setCompanionSavedDataFlag(true);
    EXPECT_FALSE(main.isCompanionSavedDataFlag());
    main.setSaveDataWithReport(true);
    second->setCompanionSavedDataFlag(true);
    EXPECT_TRUE(first->isCompanionSavedDataFlag());
}

TEST_F(ReportDocumentTest, TemporaryFileOfAnAttachedReportIsRemovedOnlyWhenItEndsWithTmp)
{
    class CountingApplication : public RDReportApplication {
    public:
        void removeReportDocument(RDReportDocument*) override { ++removed; }
        void releaseApplication() override { ++released; }
        int removed = 0;
        int released = 0;
    };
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
        CountingApplication application;
        auto* document = new RDReportDocument;
        document->SetPathName(CString::FromUtf8(path.string()), FALSE);
        document->setApplication(&application);
        document->setTemporaryFileFlag(c.flag);
        delete document;
        EXPECT_EQ(application.removed, 1);
        EXPECT_EQ(application.released, 1);
        EXPECT_EQ(!fs::exists(path), c.removed);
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
    ASSERT_TRUE(main.setBusinessCalendar(calendar));
    EXPECT_EQ(main.getFormulaInterface()->getBusinessCalendar(), main.getBusinessCalendar());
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
    hooks.destroy = [](DSMapInterfaceBase*) {};
    const MapInterfaceHooks previous = SetMapInterfaceHooks(hooks);
    {
        PEApp application;
        application.attachThread(nullptr);
        RDReportDocument first;
        RDReportDocument second;
        DSMapInterfaceBase* bridge = first.getApplicationMapInterface();
        ASSERT_NE(bridge, nullptr);
        EXPECT_EQ(second.getApplicationMapInterface(), bridge);
        EXPECT_EQ(bridgesMade, 1);
        application.releaseMapInterface();
    }
    SetMapInterfaceHooks(previous);
}

} // namespace
