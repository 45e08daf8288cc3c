/*
 * Adds three text objects to a report definition, stopping at the first step that fails. Each step
 * finds its section, has the engine make an object and hands it to place, which sets its bounds
 * and gives it to the section. Until the section accepts the object a unique_ptr holds it, so an
 * early return deletes it. Results are status codes, with 0 for success.
 */
#include "tools/reportsamples/TextObjectSamples.h"

#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "objects/text/RDFieldHeadingObject.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"

#include <memory>

namespace {

// Sizes are in twips, 20 to the point, so 320 is 16 points and 200 is 10. The result is null when
// the definition has no font manager.
LogicalFont* sampleFont(RDReportDefinition& definition, int32_t twips, uint16_t weight)
{
    FontManager* fonts = definition.getFontManager();
    return fonts ? fonts->getFont(CString(u"Liberation Sans"), 0x20, 2, twips, 0, 0, 0, weight) : nullptr;
}

// Places the object in its section at `bounds`.
uint32_t place(RDSection& section, std::unique_ptr<RDTextObject> object, const RECT& bounds)
{
    object->setBounds(bounds);
    if (section.addObject(object.get()) < 0)
        return ReportError(Status::MemoryFull);
    // Ownership is given up only once addObject has succeeded; after a negative result the
    // unique_ptr still deletes the object.
    object.release();
    return 0;
}

uint32_t addTitle(RDReportDefinition& definition)
{
    RDSection* header = definition.getSection(RDAreaPairCode::ReportKind, 0, 0, true);
    if (!header)
        return ReportError(Status::NotSupported);
    RDTextObject* title = nullptr;
    if (uint32_t status = CreateTextObject(title, header, CString(), sampleFont(definition, 320, 700), 0x00800000))
        return status;
    std::unique_ptr<RDTextObject> owned(title);
    if (uint32_t status = owned->setPlainText(CString(u"Every kind of report object\r\nand a second paragraph")))
        return status;
    owned->setHorAlignment(RDParagraph::AlignCentre);
    return place(*header, std::move(owned), RECT{0, 0, 7200, 720});
}

uint32_t addLineWithField(RDReportDefinition& definition)
{
    RDSection* detail = definition.getSection(RDAreaPairCode::DetailKind, 0, 0, true);
    auto* fields = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
    if (!detail || !fields)
        return ReportError(Status::NotSupported);
    RDFormulaFieldDefinition* greeting = nullptr;
    if (uint32_t status = fields->createFormulaField(u"Greeting", greeting, RDFieldDefinitionInterface::ReportFormula))
        return status;
    // The inner quotes belong to the formula, which is a string constant and so reads no data.
    greeting->setFormulaText(u"\"Hello\"", 0);
    RDTextObject* line = nullptr;
    if (uint32_t status = CreateTextObject(line, detail, CString(u"Greeting:  from the details"),
            sampleFont(definition, 200, 400), 0))
        return status;
    std::unique_ptr<RDTextObject> owned(line);
    // Position 10 lies between the two spaces after the colon: "Greeting:" takes 0 to 8 and the
    // spaces are 9 and 10, so the line reads "Greeting: Hello from the details".
    if (uint32_t status = owned->insertFieldElement(greeting, sampleFont(definition, 200, 700), 0x000000FF, 10))
        return status;
    return place(*detail, std::move(owned), RECT{0, 0, 5760, 240});
}

uint32_t addHeading(RDReportDefinition& definition)
{
    RDSection* pageHeader = definition.getSection(RDAreaPairCode::PageKind, 0, 0, true);
    if (!pageHeader)
        return ReportError(Status::NotSupported);
    RDFieldHeadingObject* heading = nullptr;
    if (uint32_t status = CreateFieldHeadingObject(heading, CString(u"Greeting1"), pageHeader, CString(u"Greeting")))
        return status;
    return place(*pageHeader, std::unique_ptr<RDTextObject>(heading), RECT{0, 0, 1440, 240});
}

} // namespace

uint32_t AddTextObjectSamples(RDReportDefinition& definition)
{
    // Objects added before a failing step stay in the definition.
    for (uint32_t (*step)(RDReportDefinition&) : {addTitle, addLineWithField, addHeading}) {
        if (uint32_t status = step(definition))
            return status;
    }
    return 0;
}
