/*
 * Builds the sample report orders-by-country.rpt into the caller's document, then changes it in
 * place: the record selection gets new text, three formula fields are added, and each is placed in
 * a section. The formula texts are tied together by variable name, so the details and the footer
 * share one readAmount. Steps run in order and the first nonzero status is returned at once, which
 * leaves the document partly changed.
 */
#pragma once
// Orders by country for the tests of data saved with the report: one year
// and the first countries, without the Year parameter (data read with
// parameter values is not saved with the report), and two formula
// variables: a running amount summed while printing in the details, and a
// global amount summed while reading that the report footer shows.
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

namespace savedstate {

// Countries compare as text: "Brazil" sorts before "C" and stays, "Canada" sorts after it and is
// left out.
inline const char16_t* const selection = u"Year({orders.order_date}) = 2021 and {customers.country} < \"C\"";
// No scope is written here, yet SavedFormulaVariablesTest looks runningAmount up by this name with
// Global scope; a rename must be made in both places.
inline const char16_t* const runningAmountText
    = u"WhilePrintingRecords; CurrencyVar runningAmount := runningAmount + {@Amount}; runningAmount";
// {@Amount} is not among the formulas added below, so the base sample has to supply it.
inline const char16_t* const readAmountText
    = u"WhileReadingRecords; Global CurrencyVar readAmount := readAmount + {@Amount}; readAmount";
// Declares the same global again without adding to it, so printing the footer shows the total and
// leaves it unchanged.
inline const char16_t* const footerAmountText = u"WhilePrintingRecords; Global CurrencyVar readAmount; readAmount";
inline constexpr int32_t formulaColumn = 9000;

inline uint32_t addFormula(RDFieldManager& fields, const char16_t* name, const char16_t* text,
    RDFormulaFieldDefinition*& formula)
{
    if (const uint32_t status
        = fields.createFormulaField(CString(name), formula, RDFieldDefinitionInterface::ReportFormula))
        return status;
    formula->setFormulaText(CString(text), 0);
    return Status::Ok;
}

inline uint32_t buildOrders(RDReportDocument& document)
{
    const SampleReport* orders = FindSampleReport("orders-by-country.rpt");
    RDReportDefinition* definition = document.getReportDefinition();
    if (!orders || !definition)
        return ReportError(Status::NotSupported);
    // Must come before the steps below, which need the sample's fields, selection formula and
    // sections. The definition pointer was taken earlier, so the build has to fill that
    // definition, not replace it.
    if (const uint32_t status = orders->build(document))
        return status;
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    RDFieldDefinitionInterface* recordSelection
        = definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    if (!fields || !recordSelection)
        return ReportError(Status::NotSupported);
    recordSelection->setFormulaText(CString(selection), 0);
    RDFormulaFieldDefinition* running = nullptr;
    RDFormulaFieldDefinition* read = nullptr;
    RDFormulaFieldDefinition* footer = nullptr;
    if (const uint32_t status = addFormula(*fields, u"Running amount", runningAmountText, running))
        return status;
    if (const uint32_t status = addFormula(*fields, u"Read amount", readAmountText, read))
        return status;
    if (const uint32_t status = addFormula(*fields, u"Footer amount", footerAmountText, footer))
        return status;
    RDSection* details = SampleFirstSection(SamplePairOfKind(*definition, RDAreaPairCode::DetailKind), true);
    RDSection* reportFooter = SampleFirstSection(SamplePairOfKind(*definition, RDAreaPairCode::ReportKind), false);
    RDFieldObject* object = nullptr;
    if (const uint32_t status = PlaceSampleField(*definition, details, running, formulaColumn, 0x000000, object))
        return status;
    // Sits at 9000 + 1600 = 10600, to the right of the running amount in the same section.
    if (const uint32_t status = PlaceSampleField(*definition, details, read, formulaColumn + 1600, 0x000000, object))
        return status;
    return PlaceSampleField(*definition, reportFooter, footer, formulaColumn, 0x000000, object);
}

} // namespace savedstate
