#pragma once
// Orders by country with a line counter in the details: a print-time
// formula that counts the lines printed so far, for the tests of what a
// section shows once pages are formatted again.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPairCode.h"
#include "tools/reportsamples/FieldObjectSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <cstdint>

// Where the counter stands in the details, in twips from the section's left.
constexpr int32_t CountedOrdersCounterLeft = 9000;

// Builds the sample into `document` with its counter field "Line counter".
[[nodiscard]] inline uint32_t BuildCountedOrders(RDReportDocument& document)
{
    const SampleReport* orders = FindSampleReport("orders-by-country.rpt");
    RDReportDefinition* definition = document.getReportDefinition();
    if (!orders || !definition)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = orders->build(document))
        return status;
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    if (!fields)
        return ReportError(Status::NotSupported);
    RDFormulaFieldDefinition* counter = nullptr;
    if (const uint32_t status
        = fields->createFormulaField(CString(u"Line counter"), counter, RDFieldDefinitionInterface::ReportFormula))
        return status;
    counter->setFormulaText(
        CString(u"WhilePrintingRecords; NumberVar printedLines := printedLines + 1; printedLines"), 0);
    RDSection* details = SampleFirstSection(SamplePairOfKind(*definition, RDAreaPairCode::DetailKind), true);
    RDFieldObject* object = nullptr;
    return PlaceSampleField(*definition, details, counter, CountedOrdersCounterLeft, 0x000000, object);
}
