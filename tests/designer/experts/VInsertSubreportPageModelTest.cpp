// Where the insert-subreport page takes its subreport from: the names it
// gives, the project's reports as it lists them, the page sections a
// subreport cannot keep, the source it remembers, and a designer's report
// written only into a private folder.
#include "designer/experts/VInsertSubreportPageModel.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/sections/RDArea.h"
#include "tests/designer/experts/SubreportTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class VInsertSubreportPageModelTest : public subreporttest::SubreportTest {
protected:
    // Adds up the objects of all sections in an area. A null area counts as 0, because the loop
    // condition tests the pointer before using it.
    static int32_t objectsIn(const RDArea* area)
    {
        int32_t count = 0;
        for (int32_t s = 0; area && s < area->getSectionCount(); ++s)
            count += area->getSection(s)->getObjectCount();
        return count;
    }
};

TEST_F(VInsertSubreportPageModelTest, ASecondInsertOfOneFileIsNumberedAndTheNumbersGoOnPast99)
{
    // The first insert takes the plain file name, so the next name for the same file has to be
    // numbered.
    ASSERT_NE(insertOrders(), nullptr);
    EXPECT_EQ(SubreportNameForPath(*main, ordersFile(), nullptr).ToUtf8(), "orders.rpt - 01");
    VInsertSubreportPageModel page(*main);
    page.setChoice(VInsertSubreportPageModel::ExistingFile);
    page.setFileName(ordersFile());
    ASSERT_EQ(page.openReportFile(ordersFile()), 0u);
    // The opened document already holds number 01, which is why the loop below starts at 2.
    EXPECT_EQ(page.getOpenedDocument()->getSubreportName().ToUtf8(), "orders.rpt - 01");
    // Every name up to 99 taken: the next is 100, never one taken.
    for (int32_t number = 2; number <= 99; ++number) {
        auto* taken = static_cast<RDReportDocument*>(main->newSubDocument());
        ASSERT_NE(taken, nullptr);
        // Numbers below ten are padded as the page pads them: 2 becomes "02". Without the zero
        // these names would not occupy the numbers being tried.
        taken->setSubreportName(CString::FromUtf8("orders.rpt - " + std::string(number < 10 ? "0" : "")
            + std::to_string(number)));
    }
    EXPECT_EQ(SubreportNameForPath(*main, ordersFile(), nullptr).ToUtf8(), "orders.rpt - 100");
    page.releaseAll();
}

TEST_F(VInsertSubreportPageModelTest, ProjectReportsAreListedWithoutTheFolderTheyShare)
{
    struct Case {
        std::vector<CString> paths;
        std::vector<std::string> shown;
    };
    // Only the folder common to all paths is cut: /p/a/ goes and b/ stays, with the separator each
    // path came with. A single path shares its whole folder with itself and is left with the file
    // name.
    const Case cases[] = {
        {{u"/p/a/b/r1.rpt", u"/p/a/r2.rpt"}, {"b/r1.rpt", "r2.rpt"}},
        {{u"D:\\a\\b\\r1.rpt", u"D:\\a\\r2.rpt"}, {"b\\r1.rpt", "r2.rpt"}},
        {{u"/reports/one.rpt"}, {"one.rpt"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        for (const CString& name : ProjectReportDisplayNames(c.paths))
            shown.push_back(name.ToUtf8());
        EXPECT_EQ(shown, c.shown) << c.paths.front().ToUtf8();
    }
    VInsertSubreportPageModel page(*main);
    page.setProjectReports({});
    EXPECT_EQ(page.getChoice(), VInsertSubreportPageModel::WizardReport) << "no entries: the wizard's choice";
    // Asking for a project report while none is listed leaves the choice where it was, so the page
    // cannot end up on an empty list.
    page.setChoice(VInsertSubreportPageModel::ProjectReport);
    EXPECT_EQ(page.getChoice(), VInsertSubreportPageModel::WizardReport);
}

TEST_F(VInsertSubreportPageModelTest, ANewNameAnotherSubreportHasIsRefused)
{
    VInsertSubreportPageModel page(*main);
    page.setDesigners({});
    page.setNewName(u"Orders");
    // A refusal carries the message id, the text to put into the message and the control to return
    // to, so the caller need not work out what went wrong.
    const VInsertSubreportPageModel::Refusal taken = page.validate(false);
    EXPECT_EQ(taken.messageId, VInsertSubreportPageModel::NameTakenId);
    EXPECT_EQ(taken.argument.ToUtf8(), "Orders");
    EXPECT_EQ(taken.focus, VInsertSubreportPageModel::Focus::NameEdit);
    // Blanks alone count as no name, which gives a different message from a name already in use.
    page.setNewName(u"   ");
    EXPECT_EQ(page.validate(false).messageId, VInsertSubreportPageModel::NoReportNameId);
    page.setNewName(u"Fresh");
    EXPECT_FALSE(page.validate(false).refused());
    // The same page passes with false and is refused with true: the flag adds the demand for a
    // report from the wizard, and none has been made.
    EXPECT_EQ(page.validate(true).messageId, VInsertSubreportPageModel::NoWizardReportId);
    page.setChoice(VInsertSubreportPageModel::ExistingFile);
    EXPECT_EQ(page.validate(false).messageId, VInsertSubreportPageModel::NoReportFileId);
    // A file name that is given but cannot be opened is refused with another message than a
    // missing one.
    page.setFileName(CString::FromUtf8((folder.path() / "missing.rpt").string()));
    EXPECT_EQ(page.validate(false).messageId, VInsertSubreportPageModel::CannotOpenFileId);
}

TEST_F(VInsertSubreportPageModelTest, TheSubreportTakesItsPageSectionsIntoItsReportAreaAndRemembersItsSource)
{
    std::unique_ptr<RDReportDocument> source = openCopy("orders-by-country.rpt");
    ASSERT_NE(source, nullptr);
    const RDReportDefinition* original = source->getReportDefinition();
    ASSERT_NE(original->getPageAreaPair(), nullptr);
    // Expected counts add the page area to the report area on each side, since a subreport loses
    // its page areas and their objects must turn up in the report header and footer.
    const int32_t header = objectsIn(original->getPageAreaPair()->getArea(true))
        + objectsIn(original->getReportAreaPair()->getArea(true));
    const int32_t footer = objectsIn(original->getPageAreaPair()->getArea(false))
        + objectsIn(original->getReportAreaPair()->getArea(false));
    // Without at least one object in the page header the sums would agree even if nothing had been
    // moved.
    ASSERT_GT(objectsIn(original->getPageAreaPair()->getArea(true)), 0);
    // The counts are copied out before this point because original points into the document and is
    // of no use once it is gone.
    source->OnCloseDocument();
    source.reset();

    VInsertSubreportPageModel page(*main);
    ASSERT_EQ(page.openReportFile(ordersFile()), 0u);
    const RDReportDefinition* subreport = page.getOpenedDocument()->getReportDefinition();
    EXPECT_EQ(subreport->getPageAreaPair(), nullptr);
    EXPECT_EQ(objectsIn(subreport->getReportAreaPair()->getArea(true)), header);
    EXPECT_EQ(objectsIn(subreport->getReportAreaPair()->getArea(false)), footer);
    // The remembered source is the absolute path, so it does not depend on the working directory
    // of a later session.
    const CString absolute = CString::FromUtf8(std::filesystem::absolute(ordersPath).string());
    EXPECT_EQ(page.getOpenedDocument()->getReimportInfo().getSource().ToUtf8(), absolute.ToUtf8());
    page.releaseAll();
    EXPECT_EQ(page.getOpenedDocument(), nullptr);
}

TEST_F(VInsertSubreportPageModelTest, TheReimportRecordIsSavedAndReadBack)
{
    RDSubreportObject* subreport = insertOrders();
    ASSERT_NE(subreport, nullptr);
    const std::filesystem::path saved = folder.path() / "saved.rpt";
    ASSERT_TRUE(main->OnSaveDocument(CString::FromUtf8(saved.string())));
    // The saved file stays the open report's until it closes.
    main->OnCloseDocument();
    // The first document is closed and destroyed, so what is checked next can only have been read
    // from the saved file.
    main.reset();
    auto reopened = std::make_unique<RDReportDocument>();
    // An MFC document deletes itself on close while this flag is set. The unique_ptr owns this
    // one, so leaving the flag on would delete it twice.
    reopened->m_bAutoDelete = FALSE;
    ASSERT_EQ(reopened->OpenDocumentFile(CString::FromUtf8(saved.string()).GetString(),
                  RDReportDocument::AccessModeDiscardSavedData, 0),
        0u);
    // A first insert keeps the plain file name without a number, which is what makes it findable
    // here.
    RDReportDocument* found = reopened->findSubreportDocumentByName(u"orders.rpt");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getReimportInfo().getSource().ToUtf8(), std::filesystem::absolute(ordersPath).string());
    EXPECT_TRUE(found->canReimport(true));
    reopened->OnCloseDocument();
}

TEST_F(VInsertSubreportPageModelTest, ADesignersNameCannotPlaceItsReportOutsideThePrivateFolder)
{
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    // What the name points at outside the private folder, as it was before.
    const bool outsideBefore = std::filesystem::exists(temporary / "x");
    // Filled in by the callback below, so that the test learns which path the page asked the
    // designer to write to.
    std::filesystem::path written;
    // Joined unchanged to a folder inside the temporary directory, "../x" would lead to x in that
    // directory itself, which is the place checked before and after.
    InsertSubreportDesigner designer{u"../x", [&](const CString& path) {
                                         written = std::filesystem::path(path.ToUtf8());
                                         // A real report is copied to the requested path because
                                         // the page goes on to open it; an empty file would not
                                         // do.
                                         std::filesystem::copy_file(ordersPath, written,
                                             std::filesystem::copy_options::overwrite_existing);
                                         return true;
                                     }};
    VInsertSubreportPageModel page(*main);
    page.setDesigners({designer});
    // One open designer is enough for the project choice, even though no project reports were set.
    ASSERT_EQ(page.getChoice(), VInsertSubreportPageModel::ProjectReport);
    // Validation does the whole job: it calls the designer, reads the report and clears the folder
    // away. The checks on the path and the opened document must therefore come after it.
    ASSERT_FALSE(page.validate(false).refused());
    ASSERT_FALSE(written.empty());
    const std::filesystem::path privateFolder = written.parent_path();
    EXPECT_EQ(privateFolder.parent_path(), temporary);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // name begins with this prefix.
    EXPECT_EQ(privateFolder.filename().string().rfind("lumora-subreport-", 0), 0u) << privateFolder;
    EXPECT_EQ(written.filename().string().find('/'), std::string::npos);
    // The part of "../x" that could climb out of the folder is gone from the file name, which
    // begins with "_x-".
    EXPECT_EQ(written.filename().string().rfind("_x-", 0), 0u) << written;
    EXPECT_FALSE(std::filesystem::exists(privateFolder)) << "the file and its folder go once read";
    EXPECT_EQ(std::filesystem::exists(temporary / "x"), outsideBefore) << "nothing written beside the folder";
    ASSERT_NE(page.getOpenedDocument(), nullptr);
    EXPECT_EQ(page.getOpenedDocument()->getSubreportName().ToUtf8(), "x") << "named as the file it names";
    // The file read was temporary and has been removed, so recording it as a source would leave a
    // reimport with nothing to read.
    EXPECT_FALSE(page.getOpenedDocument()->getReimportInfo().hasSource());
    page.releaseAll();
}

} // namespace
