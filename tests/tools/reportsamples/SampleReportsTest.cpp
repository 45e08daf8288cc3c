// The sample reports: each is written and reopens, and the one with every
// kind reads back with what it was built with.
#include "fields/objects/RDFieldObject.h"
#include "foundation/drawing/CSPort.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDXmlTag.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test gets its own module and folder. Documents are locals of the tests, so they are gone
// before the folder and then the module are destroyed.
class SampleReportsTest : public ::testing::Test {
protected:
    static CString text(const fs::path& path) { return CString::FromUtf8(path.string()); }

    // A failed open is recorded but the document is still returned, since ASSERT cannot leave a
    // function that returns a value. Callers find out by checking the definition.
    std::unique_ptr<RDReportDocument> open(const fs::path& path)
    {
        auto document = std::make_unique<RDReportDocument>();
        EXPECT_TRUE(document->OnOpenDocument(text(path)));
        return document;
    }

    TestModule module;
    TemporaryFolder folder;
};

TEST_F(SampleReportsTest, EverySampleIsWrittenAndReopens)
{
    // Without this check an empty list would let the loop pass without testing anything.
    ASSERT_FALSE(GetSampleReports().empty());
    for (const SampleReport& sample : GetSampleReports()) {
        SCOPED_TRACE(sample.fileName);
        const fs::path path = folder.path() / sample.fileName;
        ASSERT_EQ(WriteSampleReport(sample, text(path)), 0u);
        // The document is a temporary that lives to the end of the whole statement, so its
        // definition is compared while it still exists.
        EXPECT_NE(open(path)->getReportDefinition(), nullptr);
    }
    // An unknown name gives null, which is what the other tests rely on when they check the sample
    // they looked up.
    EXPECT_EQ(FindSampleReport("no-such.rpt"), nullptr);
}

TEST_F(SampleReportsTest, TheSampleOfEveryKindReadsBackWithWhatItWasBuiltWith)
{
    const SampleReport* sample = FindSampleReport("every-kind.rpt");
    ASSERT_NE(sample, nullptr);
    const fs::path path = folder.path() / sample->fileName;
    ASSERT_EQ(WriteSampleReport(*sample, text(path)), 0u);
    std::unique_ptr<RDReportDocument> document = open(path);
    const RDReportDefinition* definition = document->getReportDefinition();
    ASSERT_NE(definition, nullptr);

    // Two sections in every area of the seven kinds (the detail pair has
    // no footer sections).
    const RDSectionList& sections = definition->getSections();
    // The areas are header and footer for report, page and group, which makes six, and the detail
    // area as the seventh: 7 x 2 = 14 sections.
    ASSERT_EQ(sections.getSize(), 14);
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        RDSection* section = sections.section(i);
        SCOPED_TRACE(section->getName().ToUtf8());
        const RDXmlTag* tag = section->getXmlTag();
        EXPECT_TRUE(tag->isDefined());
        // The name's length is checked but not its text, so the sections may have different names
        // of five characters.
        EXPECT_EQ(tag->getName().GetLength(), 5);
        ASSERT_EQ(tag->getAttributeCount(), 1);
        EXPECT_EQ(tag->getAttribute(0)->name, CString(u"position"));
    }

    // The third argument is the section's index within its area. The title is the first section of
    // the report header, while the other three are the second of theirs.
    const RDSection* title = definition->getSection(RDSectionOptions::ReportKind, 0, 0, true);
    const RDSection* pageTop = definition->getSection(RDSectionOptions::PageKind, 0, 1, true);
    const RDSection* detail = definition->getSection(RDSectionOptions::DetailKind, 0, 1, true);
    const RDSection* summary = definition->getSection(RDSectionOptions::ReportKind, 0, 1, false);
    ASSERT_TRUE(title && pageTop && detail && summary);
    EXPECT_EQ(title->getSectionOptions().backColour, 0x00F0E0D0u);
    EXPECT_EQ(title->getSectionOptions().cssClass, CString(u"title"));
    EXPECT_EQ(detail->getSectionOptions().freeFormPlacement, 0);
    EXPECT_EQ(detail->getSectionOptions().underlaySection, 1);
    EXPECT_EQ(detail->getSectionOptions().relativePositions, 1);
    EXPECT_EQ(summary->getSectionOptions().numericOption, 2);
    const RDFieldDefinitionInterface* suppress =
        pageTop->getSectionOptions().getConditionFormula(RDSectionOptions::PrintedFormula);
    // The page header's formula is checked by its text, the detail's background formula merely by
    // being there.
    ASSERT_NE(suppress, nullptr);
    EXPECT_EQ(suppress->getFormulaText(), CString(u"PageNumber = 1"));
    ASSERT_NE(detail->getSectionOptions().getConditionFormula(RDSectionOptions::BackColourFormula), nullptr);

    const RDArea* pageFooter = nullptr;
    const RDArea* groupHeader = nullptr;
    // The areas are found by walking the pairs and comparing kinds, so the test does not depend on
    // the order of the pairs. With several groups, the header of the last one would be kept.
    for (int32_t i = 0; i < definition->getAreaPairCount(); ++i) {
        const RDAreaPair* pair = definition->getAreaPair(i);
        if (pair->getKind() == RDSectionOptions::PageKind)
            pageFooter = pair->getArea(false);
        if (pair->getKind() == RDSectionOptions::GroupKind)
            groupHeader = pair->getArea(true);
    }
    ASSERT_TRUE(pageFooter && groupHeader);
    EXPECT_EQ(pageFooter->getAreaOptions().reserveMinimumPageFooter, 1);
    // The fixed option and the formula for the same property are held side by side, and both must
    // survive.
    EXPECT_EQ(groupHeader->getAreaOptions().newPageBefore, 1);
    EXPECT_NE(groupHeader->getAreaOptions().getConditionFormula(RDSectionOptions::NewPageBeforeFormula), nullptr);
}

} // namespace

namespace {

// Both objects are drawn from the reopened file, so the test covers the stored picture data as
// well as the object types.
TEST_F(SampleReportsTest, TheSampleOfEveryKindHoldsAStaticPictureAndAnEmbeddedObjectThatDraw)
{
    const SampleReport* sample = FindSampleReport("every-kind.rpt");
    ASSERT_NE(sample, nullptr);
    const fs::path path = folder.path() / sample->fileName;
    ASSERT_EQ(WriteSampleReport(*sample, text(path)), 0u);
    std::unique_ptr<RDReportDocument> document = open(path);
    RDSection* detail = document->getReportDefinition()->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
    ASSERT_NE(detail, nullptr);
    // The section holds other kinds of the sample too.
    std::vector<RDOleObject*> oleObjects;
    for (int32_t i = 0; i < detail->getObjectCount(); ++i) {
        if (auto* object = dynamic_cast<RDOleObject*>(detail->getObject(i)))
            oleObjects.push_back(object);
    }
    // The count makes the two indexes below valid. The picture is expected before the embedded
    // object in the section's order.
    ASSERT_EQ(oleObjects.size(), 2u);
    RDOleObject* picture = oleObjects[0];
    RDOleObject* embedded = oleObjects[1];
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(embedded, nullptr);
    ASSERT_NE(picture->getItem(), nullptr);
    ASSERT_NE(embedded->getItem(), nullptr);
    // In OLE terms a static item holds just a picture, while an embedded one carries the data of
    // the program that made it.
    EXPECT_EQ(picture->getItem()->GetType(), OT_STATIC);
    EXPECT_EQ(embedded->getItem()->GetType(), OT_EMBEDDED);
    // Both fill their 720 x 360 twips with their bands: 48 x 24 pixels.
    porttest::Canvas canvas(130, 30);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    // Both calls pass the same offset, so the objects keep their distance from each other. The
    // offset of 4320 twips is 288 pixels, more than the whole canvas is wide.
    picture->drawContent(port, -4320, 0, 0);
    embedded->drawContent(port, -4320, 0, 0);
    // Row 10 lies well inside the 24 rows. Columns 4 and 44 sample two bands of the picture, and
    // 76, 96 and 112 sample three bands of the embedded object.
    EXPECT_EQ(canvas.pixel(4, 10), RGB(0xC0, 0x40, 0x20));
    EXPECT_EQ(canvas.pixel(44, 10), RGB(0x20, 0x80, 0xC0));
    EXPECT_EQ(canvas.pixel(76, 10), RGB(0x30, 0x30, 0x30));
    EXPECT_EQ(canvas.pixel(96, 10), RGB(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(canvas.pixel(112, 10), RGB(0xF0, 0x30, 0x30));
    // White here shows that neither object paints beyond its own width.
    EXPECT_EQ(canvas.pixel(60, 10), RGB(255, 255, 255)) << "between the objects";
}

TEST_F(SampleReportsTest, TheSampleOfEveryKindHoldsAFieldObjectOfEveryFieldKind)
{
    const SampleReport* sample = FindSampleReport("every-kind.rpt");
    ASSERT_NE(sample, nullptr);
    const fs::path path = folder.path() / sample->fileName;
    ASSERT_EQ(WriteSampleReport(*sample, text(path)), 0u);
    std::unique_ptr<RDReportDocument> document = open(path);
    const RDReportDefinition* definition = document->getReportDefinition();
    ASSERT_NE(definition, nullptr);
    // The kinds are gathered over all sections, because the field objects are spread among the
    // sample's other objects.
    std::vector<int32_t> kinds;
    int32_t highlighted = 0;
    const RDSectionList& sections = definition->getSections();
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        const RDSection* section = sections.section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j) {
            const auto* object = dynamic_cast<const RDFieldObject*>(section->getObject(j));
            if (!object)
                continue;
            // The definition must be there before the next line asks for its kind.
            ASSERT_NE(object->getFieldDefinition(), nullptr);
            kinds.push_back(object->getFieldDefinition()->getFieldKind());
            // The items are added up over all field objects, so the final count does not depend on
            // which object holds the highlighting.
            highlighted += object->getHighlightingItemList().getSize();
            EXPECT_NE(object->getDesignFontColour(), nullptr);
            EXPECT_NE(object->getDesignFieldFormat(), nullptr);
        }
    }
    // Sorting makes the result independent of where the fields stand. The expected list must then
    // name the kinds in ascending order of their values, and a missing, extra or repeated kind
    // fails the comparison.
    std::sort(kinds.begin(), kinds.end());
    using Field = RDFieldDefinitionInterface;
    EXPECT_EQ(kinds, (std::vector<int32_t>{Field::FormulaKind, Field::SummaryKind, Field::SpecialVarKind,
                         Field::GroupNameKind, Field::ParameterKind, Field::RunningTotalKind}));
    EXPECT_EQ(highlighted, 1);
}

} // namespace
