// The grid object's clipboard form: a paste into the report it was copied
// from takes the copied display options; a paste into another report is
// refused, the source being named by a token and not by a path.
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDSection.h"
#include "tests/analysis/gridobject/GridObjectTestSupport.h"
#include "tests/report/ReportTestSupport.h"

using namespace gridobjecttest;

namespace {

// Two reports are open at once, since a paste is judged by whether its target belongs to the
// report the copy came from. The tests build their grids as locals, which are destroyed before
// these reports.
class GridObjectClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (reporttest::TestReport* report : {&m_source, &m_other}) {
            ASSERT_EQ(report->definition->createDefaultAreaPairs(), Status::Ok);
        }
        m_sourceSection = m_source.definition->getSection(4, 0, 0, true);
        m_otherSection = m_other.definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_sourceSection, nullptr);
        ASSERT_NE(m_otherSection, nullptr);
    }

    // The clipboard form of `copied`, pasted into a new grid of `section`.
    uint32_t paste(TestGridObject& copied, TestGridObject& pasted, RDSection* section)
    {
        CSMemFile file;
        {
            // The inner scope ends the storing archive before the file is read. Close writes out
            // what its buffer still holds, without which the load could meet a cut-off form.
            CSArchive archive(&file, CArchive::store, 4096);
            EXPECT_EQ(copied.storeLegacy(archive), Status::Ok);
            archive.Close();
        }
        EXPECT_EQ(file.seekToBegin(), Status::Ok);
        CSArchive archive(&file, CArchive::load, 4096);
        const CRuntimeClass* kind = nullptr;
        UINT schema = 0;
        // The class record comes first in the stored form and has to be taken off before the paste
        // reads the rest.
        EXPECT_EQ(archive.readClassSafe(kind, schema), Status::Ok);
        const uint32_t status = pasted.loadLegacyForPaste(archive, nullptr, section);
        archive.Abort();
        return status;
    }

    reporttest::TestReport m_source;
    reporttest::TestReport m_other;
    RDSection* m_sourceSection = nullptr;
    RDSection* m_otherSection = nullptr;
};

TEST_F(GridObjectClipboardTest, APasteIntoTheSameReportTakesTheCopiedOptions)
{
    TestGridObject copied(m_sourceSection, true);
    ResizingDefinition* definition = buildGrid(copied, 20);
    RDGridStyle& style = *definition->getStyle();
    // showGridLines and rowLabelIndent differ from a new style's 1 and 720, and showGrid stays 1
    // beside a 0, so a paste that read nothing or swapped the two flags would fail.
    style.showGridLines = 0;
    style.showGrid = 1;
    style.gridValue = 77;
    style.indentRowLabels = 1;
    style.rowLabelIndent = 480;
    // One width of 45 among entries of 20 shows up a paste that puts entries in the wrong place.
    style.formattingOptions.setWidth(13, 45);
    TestGridObject pasted(m_sourceSection, true);
    pasted.setDefinition(new ResizingDefinition);
    ASSERT_EQ(paste(copied, pasted, m_sourceSection), Status::Ok);
    const RDGridStyle& read = *pasted.getStyle();
    EXPECT_EQ(read.showGridLines, 0);
    EXPECT_EQ(read.showGrid, 1);
    EXPECT_EQ(read.gridValue, 77u);
    EXPECT_EQ(read.indentRowLabels, 1);
    EXPECT_EQ(read.rowLabelIndent, 480);
    EXPECT_EQ(read.formattingOptions, style.formattingOptions);
    EXPECT_EQ(pasted.getSection(), m_sourceSection);
    EXPECT_EQ(m_source.definition->findGridByIdentifier(false, static_cast<uint8_t>(pasted.getGridIdentifier())),
        &pasted) << "the paste is numbered among the report's cross-tabs";
    // The report has just returned this local's address, so it must let go of it before the grid
    // is destroyed.
    m_source.definition->removeCrossTabObject(&pasted);
}

TEST_F(GridObjectClipboardTest, APasteIntoAnotherReportIsRefused)
{
    TestGridObject copied(m_sourceSection, true);
    buildGrid(copied, 0);
    TestGridObject pasted(m_otherSection, true);
    pasted.setDefinition(new ResizingDefinition);
    // Grid and section both belong to the other report, so the target agrees with itself and the
    // refusal comes from the copy's source.
    EXPECT_EQ(paste(copied, pasted, m_otherSection), Status::UserCancelled);
    m_other.definition->removeCrossTabObject(&pasted);
}

TEST_F(GridObjectClipboardTest, EachOpenReportHasATokenOfItsOwn)
{
    // A token that changed between two calls would make a paste into its own report look foreign.
    const CString first = RDGridObject::reportToken(m_source.definition);
    EXPECT_EQ(first.GetLength(), 32);
    EXPECT_EQ(RDGridObject::reportToken(m_source.definition), first) << "kept while the report is open";
    EXPECT_NE(RDGridObject::reportToken(m_other.definition), first);
    EXPECT_TRUE(RDGridObject::reportToken(nullptr).IsEmpty());
}

} // namespace
