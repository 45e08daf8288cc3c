// The road every automation put takes, seen from the host: a change empties
// the one history of the main report and its subreports, an orphaned
// object answers E_POINTER before any guard, and a subreport's document
// its report let go ends with its last client.
#include "automation/report/CMReportFace.h"

#include "foundation/commands/CSCommand.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/PEApp.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDPrintingProgress.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/automation/areas/AreasAutomationFixture.h"

#include <gtest/gtest.h>

namespace {

class PutRoadStep final : public CSCommand {
public:
    using CSCommand::CSCommand;
    BOOL isUndoable() const override { return TRUE; }
    uint32_t perform() override { return Status::Ok; }
    uint32_t undo() override { return Status::Ok; }
    uint32_t redo() override { return Status::Ok; }
};

class PutRoadTrackedDocument final : public RDReportDocument {
public:
    PutRoadTrackedDocument(RDReportDocument* parent, bool& destroyed) : RDReportDocument(parent, 0),
        m_destroyed(destroyed)
    {
    }
    ~PutRoadTrackedDocument() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

class ReportPutRoadTest : public ::testing::Test {
protected:
    ReportPutRoadTest()
    {
        main = new RDReportDocument;
        main->m_bAutoDelete = FALSE;
    }
    ~ReportPutRoadTest() override { main->ExternalRelease(); }

    static ComPtr<IReport> reportOf(RDReportDocument* document)
    {
        IReport* face = nullptr;
        EXPECT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        return ComPtr<IReport>::adopt(face);
    }

    // Two steps, the second undone: undo and redo are both possible.
    void giveHistory()
    {
        ASSERT_EQ(main->executeCommand(new PutRoadStep(main)), Status::Ok);
        ASSERT_EQ(main->executeCommand(new PutRoadStep(main)), Status::Ok);
        ASSERT_EQ(main->undoCommand(), Status::Ok);
    }

    static bool canUndo(RDReportDocument* document)
    {
        CString name;
        return document->getUndoCommandName(name);
    }
    static bool canRedo(RDReportDocument* document)
    {
        CString name;
        return document->getRedoCommandName(name);
    }

    PEApp m_module;
    AutomationTestReports m_reports;
    RDReportDocument* main = nullptr;
};

// The history lives in the main report: a change through either report's
// IReport empties it for both.
TEST_F(ReportPutRoadTest, AChangeLeavesNeitherUndoNorRedoOnTheMainReportOrItsSubreport)
{
    ASSERT_TRUE(main->OnNewDocument());
    auto* subreport = new RDReportDocument(main, 0);
    ASSERT_TRUE(subreport->OnNewDocument());
    for (RDReportDocument* changed : {main, subreport}) {
        SCOPED_TRACE(changed == main ? "main report" : "subreport");
        giveHistory();
        for (RDReportDocument* document : {main, subreport}) {
            ASSERT_TRUE(canUndo(document));
            ASSERT_TRUE(canRedo(document));
        }
        const ComPtr<IReport> report = reportOf(changed);
        VARIANT_BOOL verify = 0;
        ASSERT_EQ(report->get_VerifyOnEveryPrint(&verify), S_OK);
        ASSERT_EQ(report->put_VerifyOnEveryPrint(verify ? VARIANT_FALSE : VARIANT_TRUE), S_OK);
        for (RDReportDocument* document : {main, subreport}) {
            EXPECT_FALSE(canUndo(document));
            EXPECT_FALSE(canRedo(document));
        }
    }
}

TEST_F(ReportPutRoadTest, AnUnchangedValueKeepsTheHistoryOfBothReports)
{
    ASSERT_TRUE(main->OnNewDocument());
    auto* subreport = new RDReportDocument(main, 0);
    ASSERT_TRUE(subreport->OnNewDocument());
    giveHistory();
    main->SetModifiedFlag(FALSE);
    const ComPtr<IReport> report = reportOf(subreport);
    VARIANT_BOOL verify = 0;
    ASSERT_EQ(report->get_VerifyOnEveryPrint(&verify), S_OK);
    EXPECT_EQ(report->put_VerifyOnEveryPrint(verify), S_OK);
    const ComPtr<IReport> mainReport = reportOf(main);
    LMFieldMappingType mapping{};
    ASSERT_EQ(mainReport->get_FieldMappingType(&mapping), S_OK);
    EXPECT_EQ(mainReport->put_FieldMappingType(mapping), S_OK);
    EXPECT_TRUE(canUndo(main));
    EXPECT_TRUE(canRedo(main));
    EXPECT_FALSE(main->IsModified());
    EXPECT_FALSE(subreport->IsModified());
}

// A subreport's document that its report let go while a host held it ends
// at the host's last release, not only with the main report.
TEST_F(ReportPutRoadTest, ASubreportLetGoWhileHeldEndsWithItsLastClient)
{
    ASSERT_TRUE(main->OnNewDocument());
    bool destroyed = false;
    auto* subreport = new PutRoadTrackedDocument(main, destroyed);
    ASSERT_TRUE(subreport->OnNewDocument());
    ComPtr<IReport> held = reportOf(subreport);
    ASSERT_TRUE(main->removeSubDocument(subreport));
    ASSERT_FALSE(destroyed) << "the host still holds it";
    held.reset();
    EXPECT_TRUE(destroyed);
}

class ReportPutRoadOrphanTest : public AreasAutomationFixture {};

// The existence check comes before the edit guard: an area that is gone
// answers E_POINTER even while the report prints; a live one E_ACCESSDENIED.
TEST_F(ReportPutRoadOrphanTest, AnOrphanedAreaAnswersEPointerWhileTheReportPrints)
{
    initialise(2);
    const ComPtr<IArea> gone = area(u"GH2");
    const ComPtr<IArea> live = area(u"GH1");
    ASSERT_EQ(definition->deleteGroupAreaPair(definition->getGroupAreaPair(1), false), 0u);
    const RDPrintingInProgress printing(*document);
    VARIANT_BOOL flag = 7;
    EXPECT_EQ(gone->put_KeepTogether(VARIANT_TRUE), E_POINTER);
    EXPECT_EQ(gone->get_KeepTogether(&flag), E_POINTER);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(live->put_KeepTogether(VARIANT_TRUE), E_ACCESSDENIED);
}

} // namespace
