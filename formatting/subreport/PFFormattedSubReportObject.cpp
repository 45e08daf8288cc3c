/*
 * Carries out the steps both kinds of subreport object share and calls the kind for the rest.
 * Formatting computes the effective formats, resolves the caption's font colour, sets the
 * rectangle and, for a visible object, evaluates the tab text before formatSubreportContent lays
 * out the content. Drawing relies on that rectangle and passes it on, moved in by the insets, to
 * drawSubreportContent. The font colour is shared by counted uses, and setFontColour is the one
 * place that changes them.
 */
#include "formatting/subreport/PFFormattedSubReportObject.h"

#include "data/values/DSDataValue.h"
#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFHyperlinks.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "formatting/values/PFDataValueTexts.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDSubreportObject.h"

#include <algorithm>

PFFormattedSubReportObject::PFFormattedSubReportObject(RDSubreportObject* object, PFFormattedSection* section)
    : PFFormattedReportObjectBase(object, section)
{
}

PFFormattedSubReportObject::PFFormattedSubReportObject(const PFFormattedSubReportObject& other)
    : PFFormattedReportObjectBase(other), PFFormattedSubreportObject(other), hasContent(other.hasContent),
      formatsWithoutRecordValues(other.formatsWithoutRecordValues), drillDownTabText(other.drillDownTabText)
{
    // The field starts out null, so this call adds a use for the copy. Copying the pointer alone
    // would let two destructors release a single use.
    setFontColour(other.fontColour);
}

PFFormattedSubReportObject::~PFFormattedSubReportObject()
{
    setFontColour(nullptr);
}

void PFFormattedSubReportObject::setFontColour(RDFontColourInstance* resolved)
{
    if (resolved == fontColour)
        return;
    // The new instance is counted before the old one is released, and the field is switched in
    // between, so it does not point at an instance already given up.
    if (resolved)
        resolved->addUse();
    RDFontColourInstance* old = fontColour;
    fontColour = resolved;
    if (old)
        old->releaseUse();
}

RDSubreportObject* PFFormattedSubReportObject::subreportObject() const
{
    // The cast itself checks nothing, so the object's kind is tested first. Callers have to handle
    // null.
    return reportObject && reportObject->isSubreportObject() ? static_cast<RDSubreportObject*>(reportObject)
                                                             : nullptr;
}

int32_t PFFormattedSubReportObject::remainingDesignHeight() const
{
    // Needs a report object. With a height of 1000 and 1200 already shown the result is 0, not
    // negative.
    return std::max(0, reportObject->getHeight() - heightShownBefore);
}

uint32_t PFFormattedSubReportObject::formulaText(RDFieldDefinitionInterface* formula, CString& text,
    bool& given) const
{
    text.Empty();
    given = false;
    PFFormattingDataContext* walking = formattedSection ? formattedSection->getFormattingDataContext() : nullptr;
    if (!formula || !walking)
        return 0;
    // Set before the fetch, so a formula without a value returns empty text with `given` true, and
    // a caller can tell this from having no formula.
    given = true;
    DSFieldDataValue* value = nullptr;
    if (const uint32_t status = walking->getFormattingContext().fetchFieldValue(formula, value))
        return status;
    const void* bytes = nullptr;
    if (value) {
        if (const uint32_t status = value->getValuePointer(bytes))
            return status;
    }
    if (!bytes)
        return 0;
    // Strings as they are, other values by their type's default text.
    bool made = false;
    PFDataValueTexts texts;
    return texts.formatValueText(formula->getValueType(), bytes, text, made);
}

// Failures in the formats or font colour are reported as SubreportNotFormatted with their cause;
// those from the tab text and the kind's layout pass through unchanged.
uint32_t PFFormattedSubReportObject::format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
    PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
    uint32_t, void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders)
{
    discard = 0;
    formatted = 1;
    RDSubreportObject* subreport = subreportObject();
    if (!subreport)
        return ReportError(SubreportNotFormatted, ReportError(Status::NotSupported));
    if (const uint32_t status = computeEffectiveFormats(context, 0, 0))
        return ReportError(SubreportNotFormatted, status);
    // If the design gives no font colour of this class, the one already held stays in use.
    if (auto* design = dynamic_cast<RDFontColour*>(subreport->getCaptionFontColour())) {
        RDFontColourInstance* resolved = nullptr;
        if (const uint32_t status = design->computeEffectiveFontColour(context, resolved, 0, 0, {}))
            return ReportError(SubreportNotFormatted, status);
        setFontColour(resolved);
    }
    const RECT design = subreport->getBounds();
    x = design.left;
    // A continued object starts at the top of the new page, moved by the top inset, instead of at
    // its design position.
    y = continuedFromPreviousPage ? topInset() : design.top;
    width = subreport->getWidth();
    height = remainingDesignHeight();
    // A placeholder takes the full design place and height, even on a continued page, and returns
    // before the tab text and content are worked out. The font colour is already resolved by then.
    if (allowPlaceholders && canBePlaceholder()) {
        placeholder = 1;
        y = design.top;
        height = subreport->getHeight();
        return 0;
    }
    placeholder = 0;
    // A hidden object skips the formula, so drillDownTabText keeps what it held before.
    if (isVisible()) {
        bool given = false;
        if (const uint32_t status = formulaText(subreport->getPreviewCaptionFormula(), drillDownTabText, given))
            return status;
        return formatSubreportContent(rightEdge, bottomLimit, thisPage, nextPage, context, measuringPort, fontColour,
            processingContext, topOfPage, allowPlaceholders);
    }
    // Hidden: the design size, less what earlier pages showed.
    return 0;
}

uint32_t PFFormattedSubReportObject::draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
    uint16_t, uint16_t)
{
    if (!isVisible())
        return 0;
    // Only negative insets move the edges inwards; the top inset serves the left and top, the
    // bottom inset the right and bottom. With an origin of 500, x 100 and a top inset of -30 the
    // left edge is 630; with +30 it stays 600.
    const int32_t left = xOrigin + x + std::max(0, -topInset());
    const int32_t top = yOrigin + y + std::max(0, -topInset());
    const int32_t right = xOrigin + x + width - std::max(0, -bottomInset());
    const int32_t bottom = yOrigin + y + height - std::max(0, -bottomInset());
    return drawSubreportContent(port, band, left, top, right, bottom);
}

uint32_t PFFormattedSubReportObject::createViewState(RDReportDocument& document, VSViewState*& state)
{
    // Cleared first, so the early error return leaves the caller with null and not an old pointer.
    state = nullptr;
    RDSubreportObject* subreport = subreportObject();
    if (!subreport || !formattedSection)
        return ReportError(Status::NotSupported);
    return formattedSection->createSubreportViewState(*subreport, document, state);
}

void PFFormattedSubReportObject::registerSharedInstances(PFEncapsulatedPageLists& lists,
    const PFSectionWriteSettings&)
{
    if (fontColour)
        lists.addFontColour(fontColour);
}

uint32_t PFFormattedSubReportObject::getHyperlinkText(uint32_t, uint32_t, uint32_t, PFHyperlinkInfo& info)
{
    return FillSubreportHotSpot(*this, info);
}
