// The every-kind sample's lines, box and subreport read back as they were
// built: the margin line runs from the group header into its footer, and
// the subreport finds its sub-document and its linked parameter.
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The section's objects of one kind, in order: the sample's other kinds
// share its sections.
std::vector<RDReportObject*> objectsOf(const RDSection& section, bool (RDReportObject::*isKind)() const)
{
    // The kind test comes in as a pointer to member, so one walk serves both drawing objects and
    // subreports. The vector holds plain pointers and owns nothing.
    std::vector<RDReportObject*> objects;
    for (int32_t i = 0; i < section.getObjectCount(); ++i) {
        if ((section.getObject(i)->*isKind)())
            objects.push_back(section.getObject(i));
    }
    return objects;
}

// The checks run on a document read back from disk. ASSERT stops the test where later lines would
// follow a null pointer or index too short a vector; EXPECT lets it go on to the next check.
TEST(DrawingAndSubreportSamplesTest, TheEveryKindSampleHoldsItsLinesBoxAndLinkedSubreport)
{
    // Locals are destroyed in reverse order, so the document goes before the folder that holds its
    // file, and the module goes last.
    TestModule module;
    TemporaryFolder folder;
    const SampleReport* sample = FindSampleReport("every-kind.rpt");
    ASSERT_NE(sample, nullptr);
    const fs::path path = folder.path() / sample->fileName;
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
    auto document = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(document->OnOpenDocument(CString::FromUtf8(path.string())));
    RDReportDefinition* definition = document->getReportDefinition();
    ASSERT_NE(definition, nullptr);

    // The last argument picks the side of the pair: true gives the group's header section, false
    // its footer.
    RDSection* groupHeader = definition->getSection(RDSectionOptions::GroupKind, 0, 0, true);
    RDSection* groupFooter = definition->getSection(RDSectionOptions::GroupKind, 0, 0, false);
    ASSERT_TRUE(groupHeader && groupFooter);
    const std::vector<RDReportObject*> margins = objectsOf(*groupHeader, &RDReportObject::isDrawingObject);
    ASSERT_EQ(margins.size(), 1u);
    auto* margin = dynamic_cast<RDLineObject*>(margins[0]);
    ASSERT_NE(margin, nullptr);
    EXPECT_FALSE(margin->isHorizontal());
    // The end is compared by address, so the reopened line must point at the very section object
    // the definition returns, not at an equal copy.
    EXPECT_EQ(margin->getEndSection(), groupFooter);
    // The line is listed among the header's objects, while the footer where it ends knows it
    // through this separate list of references.
    EXPECT_EQ(groupFooter->getDrawingObjectRefs().getSize(), 1);

    RDSection* detail = definition->getSection(RDSectionOptions::DetailKind, 0, 0, true);
    const std::vector<RDReportObject*> drawings = objectsOf(*detail, &RDReportObject::isDrawingObject);
    // The order matters below: the line is expected first and the box second. Their line styles
    // differ, 3 and 2, so a mix-up between the two would show.
    ASSERT_EQ(drawings.size(), 2u);
    auto* rule = dynamic_cast<RDLineObject*>(drawings[0]);
    ASSERT_NE(rule, nullptr);
    EXPECT_TRUE(rule->isHorizontal());
    EXPECT_EQ(rule->getLineStyle(), 3);
    auto* shade = dynamic_cast<RDBoxObject*>(drawings[1]);
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getLineStyle(), 2);

    RDSection* summary = definition->getSection(RDSectionOptions::ReportKind, 0, 0, false);
    const std::vector<RDReportObject*> subreports = objectsOf(*summary, &RDReportObject::isSubreportObject);
    ASSERT_EQ(subreports.size(), 1u);
    auto* subreport = dynamic_cast<RDSubreportObject*>(subreports[0]);
    ASSERT_NE(subreport, nullptr);
    EXPECT_EQ(subreport->getSubreportName(), CString(u"Orders"));
    ASSERT_EQ(subreport->getLinkCount(), 1);
    // Item 0 may be read because the link count was just asserted to be 1.
    const RDPromptingVarLinkItem* link = subreport->getLinkObject()->getLinks().item(0);
    ASSERT_NE(link->getMainField(), nullptr);
    EXPECT_EQ(link->getMainField()->getFormulaName(), CString(u"@Region"));
    ASSERT_NE(link->getParameterField(), nullptr);
    EXPECT_TRUE(link->getParameterField()->isCreatedForLink());
}

} // namespace
