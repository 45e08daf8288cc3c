/*
 * Holds an editable copy of one subreport's options until they are written back. load fills the
 * state from the object and the page changes it; then isChanged and getResults supply a command,
 * or applyToSubreport writes the object directly. The two captions are held by use count: load
 * takes them, and releaseCaptions gives them back from load, applyToSubreport and the destructor.
 * Comparing captions or handing them out therefore has to come before they are released. The two
 * helpers for the sample's look and font are static and touch none of this state.
 */
#include "designer/format/VSubreportFormatPageModel.h"

#include "commands/formats/RDFormatSubreportObjectCommand.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "designer/format/TextFontValues.h"
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/text/NewObjectFonts.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeNameData.h"
#include "report/objects/RDSubreportObject.h"

namespace {

// A held duplicate of the caption. A report formula is shared by name and
// comes back as itself without a use of the caller's: one is taken, so that
// letting go of the duplicate leaves the object's own use alone.
RDFormulaFieldDefinition* subreportCaptionDuplicate(RDFieldDefinitionInterface* caption)
{
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinition*>(caption);
    RDFormulaFieldDefinition* copy = formula ? RDFormulaFieldDefinition::DuplicateFieldDefinition(formula) : nullptr;
    if (copy && copy == formula)
        copy->addUse();
    return copy;
}

// A caption that is absent or is no formula reads as empty text, and its value kind as 0, so
// isChanged can compare a missing caption with a present one without null checks.
CString subreportCaptionText(const RDFieldDefinitionInterface* caption)
{
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinition*>(caption);
    return formula ? formula->getFormulaText() : CString();
}

int32_t subreportCaptionValueKind(const RDFieldDefinitionInterface* caption)
{
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinition*>(caption);
    return formula ? formula->getValueType() : 0;
}

// Takes the pointer by reference and clears it, so a second release of the same member does
// nothing.
void releaseSubreportCaption(RDFormulaFieldDefinition*& caption)
{
    if (caption)
        caption->releaseUse();
    caption = nullptr;
}

} // namespace

VSubreportFormatPageModel::~VSubreportFormatPageModel()
{
    releaseCaptions();
}

void VSubreportFormatPageModel::load(const RDSubreportObject& object)
{
    // load may run on a model that already holds captions; without this their uses would be lost
    // when the pointers are overwritten.
    releaseCaptions();
    onDemand = object.isOnDemand();
    suppressBlank = object.suppressesBlankSubreport();
    reloadReimport(object);
    m_onDemandCaption = subreportCaptionDuplicate(object.getOnDemandCaptionFormula());
    m_onDemandCaptionText = subreportCaptionText(m_onDemandCaption);
    m_onDemandCaptionValueKind = subreportCaptionValueKind(m_onDemandCaption);
    m_previewCaption = subreportCaptionDuplicate(object.getPreviewCaptionFormula());
    m_previewCaptionText = subreportCaptionText(m_previewCaption);
    m_previewCaptionValueKind = subreportCaptionValueKind(m_previewCaption);
    // Assigned directly and not through setName, which would mark a freshly loaded name as edited.
    m_name = object.getSubreportName();
    m_nameEdited = false;
}

// The document stores the opposite sense: manual 0 gives reimport true, any other value false.
// Without a subreport document both flags become false. Whatever reimport held before is
// overwritten.
void VSubreportFormatPageModel::reloadReimport(const RDSubreportObject& object)
{
    RDReportDocument* document = object.getSubreportDocument();
    reimport = document && document->getReimportInfo().getManual() == 0;
    reimportAvailable = document && document->getReimportInfo().hasSource();
}

void VSubreportFormatPageModel::setName(const CString& name)
{
    m_name = name;
    m_nameEdited = true;
}

// A typed name counts as a change even when it equals the old one. The held duplicates are
// compared with the object's present captions, so once they are released an object whose caption
// has text is reported as changed.
bool VSubreportFormatPageModel::isChanged(const RDSubreportObject& object) const
{
    if (m_nameEdited || onDemand != object.isOnDemand() || suppressBlank != object.suppressesBlankSubreport())
        return true;
    RDReportDocument* document = object.getSubreportDocument();
    // Without a subreport document there is nothing to compare reimport with, so it is left out.
    if (document && reimport != (document->getReimportInfo().getManual() == 0))
        return true;
    const RDFieldDefinitionInterface* onDemandNow = object.getOnDemandCaptionFormula();
    const RDFieldDefinitionInterface* previewNow = object.getPreviewCaptionFormula();
    return subreportCaptionValueKind(m_onDemandCaption) != subreportCaptionValueKind(onDemandNow)
        || subreportCaptionText(m_onDemandCaption) != subreportCaptionText(onDemandNow)
        || subreportCaptionValueKind(m_previewCaption) != subreportCaptionValueKind(previewNow)
        || subreportCaptionText(m_previewCaption) != subreportCaptionText(previewNow);
}

// The flags leave as 0 or 1, with re-import inverted: reimport true gives doNotReimport 0. The
// caption pointers come without a use for the receiver, so the model must not release them before
// the receiver is done or has taken its own.
void VSubreportFormatPageModel::getResults(CString& name, uint16_t& onDemandResult, uint32_t& doNotReimport,
    RDFormulaFieldDefinition*& onDemandCaptionResult, RDFormulaFieldDefinition*& previewCaptionResult,
    uint16_t& suppressBlankResult) const
{
    name = m_name;
    onDemandResult = onDemand ? 1 : 0;
    doNotReimport = reimport ? 0 : 1;
    onDemandCaptionResult = m_onDemandCaption;
    previewCaptionResult = m_previewCaption;
    suppressBlankResult = suppressBlank ? 1 : 0;
}

// An object that is no subreport is left alone, but the captions are released all the same. A
// second call without a new load would pass null captions to the setters.
void VSubreportFormatPageModel::applyToSubreport(RDReportDocument* document, RDReportObject* object)
{
    if (auto* subreport = dynamic_cast<RDSubreportObject*>(object)) {
        subreport->setOnDemand(onDemand);
        subreport->setSuppressBlankSubreport(suppressBlank);
        // The direct path writes what the command would: the captions and
        // the name as well.
        subreport->setOnDemandCaptionFormula(m_onDemandCaption);
        subreport->setPreviewCaptionFormula(m_previewCaption);
        if (RDReportDocument* sub = subreport->getSubreportDocument()) {
            sub->getReimportInfo().setManual(reimport ? 0 : 1);
            // An empty name does not replace the old one, and an edited name equal to the present
            // one causes no notice.
            if (m_nameEdited && !m_name.IsEmpty() && sub->getSubreportName() != m_name) {
                // Built before the rename because it is given the old name, which the document no
                // longer has afterwards.
                RDChangeNameData record(subreport, sub->getSubreportName());
                sub->setSubreportName(m_name);
                if (document)
                    document->fireChange(nullptr, RDFormatSubreportObjectCommand::SubreportNameHint, &record);
            }
        }
    }
    releaseCaptions();
}

void VSubreportFormatPageModel::releaseCaptions()
{
    releaseSubreportCaption(m_onDemandCaption);
    releaseSubreportCaption(m_previewCaption);
}

void VSubreportFormatPageModel::showOnDemandLook(bool onDemand, RDAdornmentType& border, CSFontDescription& font,
    uint32_t& colour)
{
    const int32_t style = onDemand ? RDAdornmentTypeInstance::NoLine : RDAdornmentTypeInstance::SingleLine;
    border.setLeftLineStyle(style);
    border.setRightLineStyle(style);
    border.setTopLineStyle(style);
    border.setBottomLineStyle(style);
    // The mask bit is set in both cases: it marks underline as a known attribute, so a cleared
    // effect reads as "not underlined" and not as "undecided".
    font.mask |= CSFontDescription::Underline;
    if (onDemand)
        font.effects |= CSFontDescription::EffectUnderline;
    else
        font.effects &= ~CSFontDescription::EffectUnderline;
    colour = onDemand ? OnDemandColour : InPlaceColour;
}

LogicalFont* VSubreportFormatPageModel::makeSampleFont(FontManager* fonts, const CSFontDescription& font)
{
    if (!fonts)
        return nullptr;
    // Stays as constructed when there is no new-object font to describe.
    CSFontDescription defaults;
    if (LogicalFont* base = NewObjectFonts::getFont(fonts, NewObjectFonts::FieldKind))
        (void)base->getFontDescription(defaults);
    TextFontValues values;
    values.description = font;
    return fonts->CreateFontFromDescription(values.sampleDescription(defaults));
}
