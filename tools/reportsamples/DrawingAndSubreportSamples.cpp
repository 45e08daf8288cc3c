/*
 * Adds drawing objects and a linked subreport to a report definition that already has a group, a
 * detail section and a formula field Region. The drawing step runs first and the subreport step
 * follows only if it returned 0. Both look up the sections they need before creating anything, and
 * both hand finished objects to one helper that adds them to a section. A nonzero status ends the
 * work at once, and objects placed earlier stay in the definition.
 */
#include "tools/reportsamples/DrawingAndSubreportSamples.h"

#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <memory>
#include <new>

namespace {

constexpr uint32_t Navy = 0x00800000;
constexpr uint32_t LightGrey = 0x00E0E0E0;
constexpr int32_t StringType = 11;

// Takes the result of a nothrow new directly, so a null object becomes the MemoryFull status here
// and callers need no check of their own.
template <typename Object> uint32_t place(RDSection* section, Object* object)
{
    if (!object)
        return ReportError(Status::MemoryFull);
    section->addObject(object);
    return 0;
}

uint32_t addDrawingObjects(RDReportDefinition& definition)
{
    RDSection* groupHeader = definition.getSection(RDSectionOptions::GroupKind, 0, 0, true);
    RDSection* groupFooter = definition.getSection(RDSectionOptions::GroupKind, 0, 0, false);
    RDSection* detail = definition.getSection(RDSectionOptions::DetailKind, 0, 0, true);
    if (!groupHeader || !groupFooter || !detail)
        return ReportError(Status::NotSupported);
    // The line starts in the group header and ends in the group footer, both at x 120, so it runs
    // down beside all that prints between them.
    auto* margin = new (std::nothrow)
        RDLineObject(groupHeader, 120, 40, groupFooter, 120, 160, 1, 20, Navy, false);
    if (margin)
        margin->updateExtent(groupHeader, 120, 40);
    if (uint32_t status = place(groupHeader, margin))
        return status;
    auto* rule = new (std::nothrow) RDLineObject(detail, 240, 200, detail, 9000, 200, 3, 10, Navy, false);
    if (uint32_t status = place(detail, rule))
        return status;
    auto* shade = new (std::nothrow)
        RDBoxObject(detail, 240, 20, detail, 2880, 180, 2, 20, Navy, true, LightGrey, true, false);
    if (shade)
        shade->updateExtent(detail, 240, 20);
    return place(detail, shade);
}

uint32_t addSubreport(RDReportDefinition& definition)
{
    RDReportDocument* main = definition.getDocument();
    RDSection* summary = definition.getSection(RDSectionOptions::ReportKind, 0, 0, false);
    // The subreport is linked on this formula, so it must exist before the call.
    RDFieldDefinitionInterface* region = definition.getFieldManager()->findFormulaField(u"Region");
    if (!main || !summary || !region)
        return ReportError(Status::NotSupported);
    auto* child = new (std::nothrow) RDReportDocument(main, 0);
    if (!child)
        return ReportError(Status::MemoryFull);
    if (!child->OnNewDocument())
        return ReportError(Status::NotSupported);
    child->setSubreportName(u"Orders");
    auto* childFields = static_cast<RDFieldManager*>(child->getReportDefinition()->getFieldManager());
    auto* parameter = new (std::nothrow) RDPromptingVarFieldDefinition(childFields, u"Pm-@Region", 1, StringType);
    if (!parameter)
        return ReportError(Status::MemoryFull);
    parameter->setLinkCreated(1);
    // The parameter is deleted here only when the field manager refuses it.
    if (!childFields->addField(parameter)) {
        delete parameter;
        return ReportError(Status::MemoryFull);
    }
    // The unique_ptr frees the links on an early return; release() gives them up once the
    // subreport object exists to take them.
    auto links = std::unique_ptr<RDSubreportPromptingVarLinkObject>(new (std::nothrow) RDSubreportPromptingVarLinkObject);
    if (!links || !links->addLink(parameter, region, nullptr, -1))
        return ReportError(Status::MemoryFull);
    auto* subreport = new (std::nothrow) RDSubreportObject(summary, child->getNumber(), nullptr, Navy);
    if (!subreport)
        return ReportError(Status::MemoryFull);
    // Left, top, right, bottom: 4800 wide and 280 high.
    subreport->setBounds(RECT{240, 20, 5040, 300});
    subreport->setLinks(links.release());
    return place(summary, subreport);
}

} // namespace

uint32_t addLinesBoxAndSubreport(RDReportDefinition& definition)
{
    if (uint32_t status = addDrawingObjects(definition))
        return status;
    return addSubreport(definition);
}
