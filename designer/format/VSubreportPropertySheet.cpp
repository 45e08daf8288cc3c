/*
 * Runs the subreport Format Editor around one shared sample: createSample builds it from the
 * working formats and font, addPages hands it to the Font and Subreport pages, and the finishing
 * methods read the outcome back from it. createFormatCommand compares the sample and the pages
 * with the working copies and returns a command or null. applyToObject instead writes into the
 * target at once. The sample must exist before the pages are added, and the working copies must
 * keep their starting values, or changes can't be told apart.
 */
#include "designer/format/VSubreportPropertySheet.h"

#include "commands/formats/RDFormatMultiObjWithFontCommand.h"
#include "commands/formats/RDFormatSubreportObjectCommand.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "designer/format/ReportObjectSample.h"
#include "foundation/fonts/LogicalFont.h"
#include "report/document/RDCleanUndoStackCommand.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDSubreportObject.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(VSubreportPropertySheet, VObjectPropertySheet)

namespace {

// Whether the formats hold other values: another set mask (a mixed option
// is not a value), or an option or condition formula by its bit.
bool subreportSheetFormatChanged(const RDFormatOptionsBase& sample, const RDFormatOptionsBase& working)
{
    if (sample.getSetMask() != working.getSetMask())
        return true;
    // Tries each of the 32 single bits; shifting the highest one out of the unsigned value gives
    // 0, which ends the loop.
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if (sample.isOptionDifferent(bit, working))
            return true;
    }
    return false;
}

// Fonts are compared by pointer, so two fonts that look alike but are separate objects count as
// different.
bool subreportFontColoursDiffer(const RDFontColour& a, const RDFontColour& b)
{
    return a.getFont() != b.getFont() || a.getColour() != b.getColour() || a.getSetMask() != b.getSetMask();
}

} // namespace

VSubreportPropertySheet::VSubreportPropertySheet(CWnd* parent, RDReportObject* object, UINT startPage)
    : VObjectPropertySheet(CaptionId, parent, object, startPage, false)
{
    readFontColour(object);
}

VSubreportPropertySheet::VSubreportPropertySheet(CWnd* parent, const std::vector<RDReportObject*>& objects,
    uint16_t canGrow, const RDReportObjectFormat& mergedFormat, const RDAdornmentType& mergedBorder,
    const CSFontDescription& mergedFont, uint32_t mergedColour, const RDFontColour* fontColour, UINT startPage)
    : VObjectPropertySheet(CaptionId, parent, objects, canGrow, mergedFormat, mergedBorder, startPage, true),
      m_fontDescription(mergedFont),
      m_colour(mergedColour)
{
    // Without a font colour m_hasFontColour stays 0, and addPages then has the Font page hide its
    // colour formula button. The description and the colour come from the merged values either
    // way.
    if (fontColour) {
        m_fontColour = *fontColour;
        m_hasFontColour = 1;
    }
}

// An object that is no subreport, or has no caption font colour, leaves the working values as they
// were.
void VSubreportPropertySheet::readFontColour(const RDReportObject* object)
{
    const auto* subreport = dynamic_cast<const RDSubreportObject*>(object);
    const auto* caption = subreport ? dynamic_cast<const RDFontColour*>(subreport->getCaptionFontColour()) : nullptr;
    if (!caption)
        return;
    m_fontColour = *caption;
    // Cleared first, so that nothing of an earlier object's font remains when this caption has no
    // font.
    m_fontDescription = CSFontDescription();
    if (const LogicalFont* font = caption->getFont())
        (void)font->getFontDescription(m_fontDescription);
    m_colour = caption->getColour();
    m_hasFontColour = 1;
}

void VSubreportPropertySheet::setObject(RDReportObject* object)
{
    VObjectPropertySheet::setObject(object);
    readFontColour(object);
}

// A field sets the kind and later subreports do not set it back, while an object that is neither
// ends the search. Two subreports give 4, a subreport and a field 3, and adding an object of
// another type 13.
int32_t VSubreportPropertySheet::sampleKind() const
{
    if (!m_multiple)
        return ReportObjectSample::SubreportKind;
    int32_t kind = SubreportSelectionKind;
    for (const RDReportObject* object : m_selection) {
        if (object->isFieldObject())
            kind = FieldSelectionKind;
        else if (!object->isSubreportObject())
            return MixedSelectionKind;
    }
    return kind;
}

bool VSubreportPropertySheet::createSample()
{
    // Makes the printer and font manager when the report gave none.
    LogicalFont* fallback = getDefaultFont();
    // Comes back null without a font manager, among other cases; the default font fetched above
    // then stands in, and only when that is missing too does the sample fail.
    LogicalFont* font = VSubreportFormatPageModel::makeSampleFont(m_fontManager, m_fontDescription);
    if (!font)
        font = fallback;
    if (!font)
        return false;
    // The working font colour itself gets the sample's font and colour, so a later comparison with
    // an untouched sample starts from the same values.
    m_fontColour.setFont(font);
    // The mixed value is a marker and not a colour to draw. The sample gets 0, while m_colour
    // keeps the marker for the Font page and for the comparison after OK.
    m_fontColour.setColour(m_colour == TextFontValues::MixedColour ? 0 : m_colour);
    m_sample.reset(ReportObjectSample::createForSelection(m_objectFormat, m_borderFormat, m_fontColour,
        sampleKind(), m_canGrow));
    return m_sample != nullptr;
}

bool VSubreportPropertySheet::addPages()
{
    if (!addFormatPage(m_commonPage, CommonStartPage) || !addFormatPage(m_borderPage, BorderStartPage))
        return false;
    // A Font page that already has its window is neither added nor filled again, so a repeated
    // call does not reset what was edited there.
    if (!m_fontPage.m_hWnd) {
        if (!addFormatPage(m_fontPage, FontStartPage))
            return false;
        m_fontPage.setSubreportFontData(m_sample.get(), m_fieldManager, m_fontManager, getPrinterDC(), m_colour,
            m_hasFontColour != 0, m_fontDescription);
    }
    // The Subreport page edits the options of a single object, so a selection goes without it; a
    // page already shown is left as it is.
    if (m_multiple || m_subreportPage.m_hWnd)
        return true;
    if (!addFormatPage(m_subreportPage, SubreportStartPage))
        return false;
    m_subreportPage.setSubreportSample(m_sample.get(), m_fieldManager,
        dynamic_cast<RDSubreportObject*>(m_targetObject), m_fontManager);
    m_subreportPage.setFontPage(&m_fontPage);
    return true;
}

CSCommand* VSubreportPropertySheet::applyToObject(RDReportDocument* document)
{
    if (m_targetObject) {
        (void)m_commonPage.applyToObject(document, m_targetObject);
        // A page without a window was not opened, so it is not asked to write anything.
        if (m_borderPage.m_hWnd)
            (void)m_borderPage.applyToObject(document, m_targetObject);
        if (m_subreportPage.m_hWnd)
            m_subreportPage.applyToSubreport(document, m_targetObject);
        auto* subreport = dynamic_cast<RDSubreportObject*>(m_targetObject);
        const RDFontColour* shown = m_sample ? m_sample->getFontColour() : nullptr;
        if (subreport && shown && !subreport->isRepositoryLocked()) {
            // The sample keeps its own font colour, so the object is given a separate copy. If the
            // allocation fails, the caption's old font colour stays.
            if (auto* copy = new (std::nothrow) RDFontColour(*shown, false))
                subreport->setCaptionFontColour(copy);
        }
    }
    return new (std::nothrow) RDCleanUndoStackCommand(document);
}

// With an object given, the working state is first read again from it; without one, the name
// commands are collected for the sheet's own target. Null means that nothing changed, that there
// is no sample to read, or that a step failed.
CSCommand* VSubreportPropertySheet::createFormatCommand(RDReportDocument* document, RDReportObject* object)
{
    ReportObjectSample* sample = getSample();
    if (!sample || !sample->getFontColour())
        return nullptr;
    std::vector<std::unique_ptr<CSCommand>> renames;
    if (object)
        setObject(object);
    else if (!makeNameCommands(document, renames))
        return nullptr;
    bool changed = false;
    RDReportObjectFormat objectFormat = m_objectFormat;
    // The sample carries the edited format. The working copy is replaced only on a difference;
    // otherwise the command gets the starting values.
    if (const RDReportObjectFormat* format = sample->getObjectFormat();
        format && subreportSheetFormatChanged(*format, objectFormat)) {
        objectFormat = *format;
        changed = true;
    }
    RDAdornmentType borderFormat;
    borderFormat.assign(m_borderFormat);
    if (const RDAdornmentType* border = sample->getBorderFormat();
        border && subreportSheetFormatChanged(*border, borderFormat)) {
        borderFormat.assign(*border);
        changed = true;
    }

    // The given object takes precedence over the sheet's target. For a selection this stays null,
    // so the Subreport page is not consulted.
    auto* subreport = m_multiple ? nullptr : dynamic_cast<RDSubreportObject*>(object ? object : m_targetObject);
    CString name;
    uint16_t onDemand = 0;
    uint32_t doNotReimport = 0;
    RDFormulaFieldDefinition* onDemandCaption = nullptr;
    RDFormulaFieldDefinition* previewCaption = nullptr;
    uint16_t suppressBlank = 0;
    if (subreport) {
        changed = m_subreportPage.isChanged(*subreport) || changed;
        m_subreportPage.getResults(name, onDemand, doNotReimport, onDemandCaption, previewCaption, suppressBlank);
        // For a given object the command carries that object's own name and not the one on the
        // page.
        if (object)
            name = subreport->getSubreportName();
    }

    uint32_t colour = 0;
    CSFontDescription description;
    int32_t spacing = 0;
    m_fontPage.getFontDataNoFormulas(colour, description, spacing);
    // A mixed colour from the Font page means none was chosen and is no change by itself. With
    // m_colour 0, a returned 0xFF0000 counts as a change, while 0 or the mixed marker does not.
    if (CSFontDescription::anyDiffers(m_fontDescription, description)
        || (colour != TextFontValues::MixedColour && colour != m_colour)
        || subreportFontColoursDiffer(*sample->getFontColour(), m_fontColour))
        changed = true;
    if (!changed && renames.empty())
        return nullptr;

    if (m_multiple)
        return new (std::nothrow) RDFormatMultiObjWithFontCommand(document, m_selection, objectFormat, borderFormat,
            description, colour, *sample->getFontColour());
    if (!subreport)
        return nullptr;
    // Groups the format command and the renames into one. The unique_ptr deletes the group on
    // every early return below.
    std::unique_ptr<RDMultipleCommandCommand> composite(
        new (std::nothrow) RDMultipleCommandCommand(document, RDFormatSubreportObjectCommand::NameId));
    if (!composite)
        return nullptr;
    if (!composite->addCommand(new (std::nothrow) RDFormatSubreportObjectCommand(document, subreport, objectFormat,
            borderFormat, onDemand, doNotReimport, onDemandCaption, previewCaption, suppressBlank, description,
            colour, *sample->getFontColour(), name)))
        return nullptr;
    // release hands each rename over to the composite, which is why the vector no longer deletes
    // it.
    for (std::unique_ptr<CSCommand>& rename : renames) {
        if (!composite->addCommand(rename.release()))
            return nullptr;
    }
    return composite.release();
}
