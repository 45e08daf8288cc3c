/*
 * Gathers the formatting of a text editor's selection, shows it on font, paragraph and tab pages,
 * and writes back what changed. The constructor reads the selection into members and loads the
 * pages from them. The isAnythingChanged call then compares the pages with those members, copies
 * differences into them and marks each changed page as taken over; apply works from the members
 * and marks, so it has to come after that call. In field mode, when a single field is selected,
 * copies of its format and font colour are edited as well, along with its conditional formulas.
 */
#include "designer/format/VTextFormatSheet.h"

#include "designer/format/ReportObjectSample.h"
#include "designer/format/VTextEditor.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/printers/Printer.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/NewObjectFonts.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(VTextFormatSheet, CSPropertySheet)

namespace {

// Value types 11 to 13, both ends included, count as text and switch on string mode.
constexpr int32_t textSheetStringType = 11;
constexpr int32_t textSheetPersistentMemoType = 13;

RDFormulaFieldDefinition* textSheetDuplicate(const RDFormulaFieldDefinition* formula)
{
    return formula ? RDFormulaFieldDefinition::DuplicateFieldDefinition(formula) : nullptr;
}

// Takes the pointer by reference and nulls it, so a second call on the same formula does nothing.
void textSheetRelease(RDFormulaFieldDefinition*& formula)
{
    if (formula)
        formula->releaseUse();
    formula = nullptr;
}

// Takes a duplicate of `page`'s formula unless it is the very one held.
bool textSheetTakeFormula(RDFormulaFieldDefinition*& held, RDFormulaFieldDefinition* page)
{
    // Compares pointers, not contents. Two nulls are equal and count as no change, while a null
    // page formula against a held one releases the held one and returns true.
    if (page == held)
        return false;
    textSheetRelease(held);
    held = textSheetDuplicate(page);
    return true;
}

// The values of the descriptions, not their masks.
bool textSheetDescriptionsDiffer(const CSFontDescription& a, const CSFontDescription& b)
{
    return a.faceName != b.faceName || a.pitchAndFamily != b.pitchAndFamily || a.faceValue != b.faceValue
        || a.size != b.size || a.effects != b.effects || a.weight != b.weight;
}

// Some page stop with no stop of the same position and alignment in `held`, or another count.
bool textSheetStopsDiffer(const RDTabStopList& held, const RDTabStopList& page)
{
    // Equal counts let the search run in one direction, from page to held. Order does not matter:
    // the same two stops listed in reverse are no difference. This relies on the page not listing
    // one stop twice.
    if (held.getSize() != page.getSize())
        return true;
    for (int32_t index = 0; index < page.getSize(); ++index) {
        const RDTabStop* stop = page.stop(index);
        bool found = false;
        for (int32_t other = 0; other < held.getSize() && !found; ++other) {
            const RDTabStop* candidate = held.stop(other);
            found = candidate->getPosition() == stop->getPosition()
                && candidate->getAlignment() == stop->getAlignment();
        }
        if (!found)
            return true;
    }
    return false;
}

} // namespace

VTextFormatSheet::VTextFormatSheet(UINT captionId, RDReportObject* textObject, RDReportDocument* document,
    VTextEditor* editor, CWnd* parent, UINT startPage)
    : CSPropertySheet(captionId, parent, startPage), m_editor(editor), m_document(document), m_textObject(textObject)
{
    // Everything is read and the pages are loaded here, so the editor's selection has to be set
    // before the sheet is constructed.
    prepare();
}

// The stops are deleted explicitly, and each formula gives back the use it got when it was
// duplicated.
VTextFormatSheet::~VTextFormatSheet()
{
    m_tabStops.deleteAll();
    m_sample.reset();
    releaseFormulas();
}

void VTextFormatSheet::releaseFormulas()
{
    for (RDFormulaFieldDefinition*& formula : m_fontFormulas)
        textSheetRelease(formula);
    textSheetRelease(m_interpretationFormula);
    textSheetRelease(m_readingOrderFormula);
}

// Null when there is no text object or it has no report definition; createSample and apply both
// check for that.
FontManager* VTextFormatSheet::fontManager() const
{
    RDReportDefinition* definition = m_textObject ? m_textObject->getReportDefinition() : nullptr;
    return definition ? definition->getFontManager() : nullptr;
}

// The DC belongs to the printer's port and must not be deleted here. Any missing link in the chain
// gives a null handle.
HDC VTextFormatSheet::printerDC() const
{
    RDReportDefinition* definition = m_textObject ? m_textObject->getReportDefinition() : nullptr;
    Printer* printer = definition ? definition->getPrinter() : nullptr;
    CDC* dc = printer ? printer->getPort().getDC() : nullptr;
    return dc ? dc->GetSafeHdc() : nullptr;
}

// Without an editor the members keep their initial values. Field mode needs a selected field
// together with its format and font colour; otherwise the selection is treated as plain text.
void VTextFormatSheet::readSelection()
{
    if (!m_editor)
        return;
    RDFieldDefinition* field = nullptr;
    const RDFieldFormat* format = nullptr;
    const RDFontColour* fontColour = nullptr;
    if (m_editor->getSelectedField() && m_editor->getSelectedFieldFormat(field, format, fontColour) && field
        && format && fontColour) {
        // Working copies, so edits do not touch the field until apply. Both allocations may return
        // null, and field mode starts only if both succeed; code in field mode therefore uses the
        // two pointers without checking them.
        m_fieldFormat.reset(new (std::nothrow) RDFieldFormat(*format));
        m_fieldFontColour.reset(new (std::nothrow) RDFontColour(*fontColour, false));
        if (m_fieldFormat && m_fieldFontColour) {
            m_fieldMode = true;
            m_fieldDefinition = field;
            // The rows follow VTextFontPage::Formulas, so an index means the same attribute in
            // both arrays.
            for (size_t row = 0; row < m_fontFormulas.size(); ++row)
                m_fontFormulas[row] =
                    textSheetDuplicate(fontColour->getConditionFormula(VTextFontPage::Formulas[row].attributeId));
            // Text interpretation and the two paragraph formulas come from the string format, so
            // they are read for text value types and otherwise stay unset.
            const int32_t valueType = field->getValueType();
            if (valueType >= textSheetStringType && valueType <= textSheetPersistentMemoType) {
                const RDStringFieldFormat& string = m_fieldFormat->getStringFormat();
                m_stringMode = true;
                m_textInterpretation = string.getTextInterpretation();
                m_interpretationFormula =
                    textSheetDuplicate(string.getConditionFormula(VTextParagraphPage::InterpretationAttributeId));
                m_readingOrderFormula =
                    textSheetDuplicate(string.getConditionFormula(VTextParagraphPage::ReadingOrderAttributeId));
            }
        }
    }
    // Read in both modes: the font page shows these selection values for a field too.
    m_colour = m_editor->getSelectionColour();
    (void)m_editor->getFontDesc(m_fontDescription);
    m_characterSpacing = m_editor->getSelectionCharacterSpacing();
    (void)m_editor->getSelectionParagraph(m_paragraphAttributes);
    (void)m_editor->getSelectionTabStops(m_tabStops);
}

// Builds what the font page previews: the field's own value in field mode, otherwise the text
// object. Returns false if nothing could be made, and prepare then leaves the font page without
// data.
bool VTextFormatSheet::createSample()
{
    ReportObjectSample* made = nullptr;
    if (m_fieldMode) {
        made = ReportObjectSample::createForFieldValue(*m_fieldFontColour, *m_fieldFormat,
            m_fieldDefinition->getValueType(), m_fieldDefinition->getValueLength(), nullptr);
    } else if (FontManager* fonts = fontManager(); fonts && m_textObject) {
        CSFontDescription defaults;
        if (LogicalFont* font = NewObjectFonts::getFont(fonts, NewObjectFonts::TextKind))
            (void)font->getFontDescription(defaults);
        // A temporary that fills the gaps of a mixed selection from the default text font. The
        // description in m_fontDescription keeps its gaps, so the defaults are never written to
        // the text.
        TextFontValues values;
        values.description = m_fontDescription;
        LogicalFont* font = fonts->CreateFontFromDescription(values.sampleDescription(defaults));
        if (font) {
            const RDFontColour fontColour(font, m_colour, false);
            made = ReportObjectSample::createForReportObject(*m_textObject, fontColour);
        }
    }
    m_sample.reset(made);
    return m_sample != nullptr;
}

void VTextFormatSheet::prepare()
{
    // Comes first because the sample, the field manager and the page data below depend on the mode
    // and values it sets.
    readSelection();
    AddPage(&m_fontPage);
    AddPage(&m_paragraphPage);
    AddPage(&m_tabPage);
    RDReportDefinition* definition = m_textObject ? m_textObject->getReportDefinition() : nullptr;
    // Null outside field mode, which hides the font page's formula buttons for plain text.
    RDFieldManager* fields =
        m_fieldMode && definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (createSample()) {
        if (m_fieldMode) {
            // Tells the font page which field and object a formula edited there belongs to; plain
            // text has no such field.
            m_fontPage.setFieldDefinition(m_fieldDefinition);
            m_fontPage.setTargetObject(m_textObject);
        }
        VTextFontPage::FontFormulas formulas;
        formulas.face = m_fontFormulas[VTextFontPage::FaceFormula];
        formulas.style = m_fontFormulas[VTextFontPage::StyleFormula];
        formulas.size = m_fontFormulas[VTextFontPage::SizeFormula];
        formulas.strikeOut = m_fontFormulas[VTextFontPage::StrikeOutFormula];
        formulas.underline = m_fontFormulas[VTextFontPage::UnderlineFormula];
        formulas.colour = m_fontFormulas[VTextFontPage::ColourFormula];
        m_fontPage.setFontData(m_sample.get(), fields, fontManager(), printerDC(), m_colour, m_fontDescription,
                               m_characterSpacing, formulas);
    }
    int32_t width = 0;
    if (m_textObject) {
        const SIZE size = m_textObject->getSize();
        const RDReportObjectFormatInterface* format = m_textObject->getObjectFormat();
        // Rotated text runs along the object's other side, so its height serves as the line width.
        // An object 2000 wide and 300 high gives 2000 unrotated and 300 at 90 degrees.
        width = format && format->getRotationDegrees() != 0 ? size.cy : size.cx;
    }
    m_paragraphPage.setTargetObject(m_textObject);
    VTextParagraphPage::Formulas paragraphFormulas;
    paragraphFormulas.readingOrder = m_readingOrderFormula;
    paragraphFormulas.interpretation = m_interpretationFormula;
    m_paragraphPage.setParagraphData(fields, true, m_paragraphAttributes, {true, m_stringMode, true},
                                     paragraphFormulas, m_stringMode ? m_textInterpretation : 0, width, nullptr);
    m_tabPage.setSourceStops(&m_tabStops);
}

// Each call also copies its page's changes and marks the page, so all three have to run. Joining
// the calls directly with || would stop at the first change and lose those of the later pages.
bool VTextFormatSheet::isAnythingChanged()
{
    const bool font = isFontChanged();
    const bool paragraph = isParagraphChanged();
    const bool tabs = isTabsChanged();
    return font || paragraph || tabs;
}

bool VTextFormatSheet::isFontChanged()
{
    // A page that was never opened has no edits to collect.
    if (!m_fontPage.isInitialised())
        return false;
    uint32_t colour = 0;
    CSFontDescription description;
    int32_t spacing = 0;
    VTextFontPage::FontFormulas formulas;
    m_fontPage.getFontData(colour, description, spacing, formulas);
    bool changed = false;
    if (colour != m_colour) {
        m_colour = colour;
        changed = true;
    }
    if (textSheetDescriptionsDiffer(description, m_fontDescription)) {
        // Merges the page's description into the held one, so the next comparison starts from the
        // accepted values.
        CSFontDescription::merge(m_fontDescription, description);
        changed = true;
    }
    if (spacing != m_characterSpacing) {
        m_characterSpacing = spacing;
        changed = true;
    }
    if (m_fieldMode) {
        RDFormulaFieldDefinition* byRow[] = {formulas.face, formulas.style, formulas.size, formulas.strikeOut,
                                             formulas.underline, formulas.colour};
        // The call stands to the left of ||, so it runs for every row even once a change has been
        // found; reversing the operands would skip the remaining formulas.
        for (size_t row = 0; row < m_fontFormulas.size(); ++row)
            changed = textSheetTakeFormula(m_fontFormulas[row], byRow[row]) || changed;
    }
    // apply looks at this mark, not at the return value, to decide whether the font is written.
    if (changed)
        m_fontPage.setTakenOver(true);
    return changed;
}

bool VTextFormatSheet::isParagraphChanged()
{
    if (!m_paragraphPage.isShown())
        return false;
    FormatAttributeSet set;
    int32_t interpretation = 0;
    VTextParagraphPage::Formulas formulas;
    m_paragraphPage.getResults(set, interpretation, formulas);
    bool changed = false;
    // Interpretation and the two formulas belong to string fields; for any other selection the
    // page's values for them are ignored.
    if (m_stringMode) {
        if (interpretation != m_textInterpretation) {
            m_textInterpretation = interpretation;
            changed = true;
        }
        changed = textSheetTakeFormula(m_readingOrderFormula, formulas.readingOrder) || changed;
        changed = textSheetTakeFormula(m_interpretationFormula, formulas.interpretation) || changed;
    }
    // The merge runs only after a difference was found, and the merged set is what apply hands to
    // the editor.
    if (m_paragraphAttributes.anyDifferent(set)) {
        m_paragraphAttributes.merge(set);
        changed = true;
    }
    if (changed)
        m_paragraphPage.setTakenOver(true);
    return changed;
}

bool VTextFormatSheet::isTabsChanged()
{
    if (!m_tabPage.isShown())
        return false;
    RDTabStopList stops;
    // The list filled by the page is local, so its stops are deleted on each path that does not
    // keep them.
    if (!m_tabPage.getTabStops(stops)) {
        stops.deleteAll();
        return false;
    }
    if (!textSheetStopsDiffer(m_tabStops, stops)) {
        stops.deleteAll();
        return false;
    }
    // The old stops are deleted before the swap, which leaves the local list empty, so nothing
    // remains in it to free on return.
    m_tabStops.deleteAll();
    m_tabStops.swap(stops);
    m_tabPage.setTakenOver(true);
    return true;
}

// Writes the taken-over pages to the editor. It does not read the pages' controls, so edits not
// yet collected by isAnythingChanged are not applied.
void VTextFormatSheet::apply()
{
    if (!m_editor)
        return;
    FontManager* fonts = fontManager();
    LogicalFont* font = fonts ? fonts->CreateFontFromDescription(m_fontDescription) : nullptr;
    // A field whose description is not complete keeps its own font.
    if (!font && m_fieldFontColour)
        font = m_fieldFontColour->getFont();
    // Built even if the font page is unchanged, because formatSelectedField needs a font colour
    // when only the paragraph changed.
    RDFontColour fontColour(font, m_colour, false);
    const bool fontChanged = m_fontPage.isTakenOver();
    const bool paragraphChanged = m_paragraphPage.isTakenOver();
    // For a field the formulas are just put into the local font colour here, and the editor gets
    // it in the last step. Plain text has no formulas and is written at once.
    if (fontChanged) {
        if (m_fieldMode) {
            for (size_t row = 0; row < m_fontFormulas.size(); ++row)
                fontColour.setConditionFormula(m_fontFormulas[row], VTextFontPage::Formulas[row].attributeId);
        } else {
            m_editor->setSelectionFont(m_fontDescription, m_colour, m_characterSpacing);
        }
    }
    // Paragraph attributes and tab stops go to the editor in one call, so a change on either page
    // sends both.
    if (paragraphChanged || m_tabPage.isTakenOver()) {
        // The string settings go into the working copy of the format, which has to be complete
        // before formatSelectedField hands it to the editor below.
        if (m_stringMode && m_fieldFormat) {
            RDStringFieldFormat& string = m_fieldFormat->getStringFormat();
            string.setTextInterpretation(m_textInterpretation);
            string.setConditionFormula(m_interpretationFormula, VTextParagraphPage::InterpretationAttributeId);
            string.setConditionFormula(m_readingOrderFormula, VTextParagraphPage::ReadingOrderAttributeId);
            string.setReadingOrder(m_paragraphAttributes.words[FormatAttributeSet::ReadingOrderWord]);
        }
        m_editor->setSelectionParagraph(m_paragraphAttributes, m_tabStops);
    }
    // A change to the tab stops alone does not reformat the field, since they were already sent
    // with the paragraph.
    if (m_fieldMode && (paragraphChanged || fontChanged))
        m_editor->formatSelectedField(*m_fieldFormat, fontColour);
}
