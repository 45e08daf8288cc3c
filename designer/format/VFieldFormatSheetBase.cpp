/*
 * Supplies what the field format sheets share: the page that suits the value type, the font page,
 * and the paragraph state passed between the string format and the Paragraph page. The
 * constructors make the value type page at once, while the Paragraph page is made when first
 * needed. Pages are bound to the sample before they are added, so the sample has to exist by then.
 * A display string formula suppresses the value type page, and the remove and insert methods
 * switch it while the sheet is in use.
 */
#include "designer/format/VFieldFormatSheetBase.h"

#include "designer/format/ReportObjectSample.h"
#include "designer/format/ValueTypePages.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "report/objects/RDReportObject.h"

IMPLEMENT_DYNAMIC(VFieldFormatSheetBase, VObjectPropertySheet)

namespace {

// The set bits of the string part's text-interpretation and reading-order formulas.
constexpr uint32_t TextInterpretationFormulaBit = 0x10000;
constexpr uint32_t ReadingOrderFormulaBit = 0x20000;

// Decides who gets the Paragraph page. Type 12 is not included, although
// fieldFormatMaskForValueType gives it the string part as well.
bool isStringValueType(int32_t valueType)
{
    return valueType == 11 || valueType == 13;
}

} // namespace

VFieldFormatSheetBase::VFieldFormatSheetBase(CWnd* parent, RDReportObject* object, int32_t valueType,
    UINT startPage)
    : VObjectPropertySheet(CaptionId, parent, object, startPage, false), m_valueType(valueType),
      m_valueTypePage(MakeValueTypePage(valueType)), m_fontPage(MakeFieldFontPage())
{
}

VFieldFormatSheetBase::VFieldFormatSheetBase(CWnd* parent, const std::vector<RDReportObject*>& objects,
    uint16_t canGrow, const RDReportObjectFormat& mergedFormat, const RDAdornmentType& mergedBorder,
    int32_t valueType, UINT startPage)
    : VObjectPropertySheet(CaptionId, parent, objects, canGrow, mergedFormat, mergedBorder, startPage, true),
      m_valueType(valueType), m_valueTypePage(MakeValueTypePage(valueType)), m_fontPage(MakeFieldFontPage())
{
}

// For a sheet without a report object. No font page is made, so readFontPage reports the sheet's
// own font, colour and spacing.
VFieldFormatSheetBase::VFieldFormatSheetBase(CWnd* parent, int32_t valueType, UINT startPage)
    : VObjectPropertySheet(CaptionId, parent, nullptr, startPage, false), m_valueType(valueType),
      m_valueTypePage(MakeValueTypePage(valueType))
{
}

VFieldFormatSheetBase::~VFieldFormatSheetBase() = default;

// Returns the parts of a field format that matter for a value type, always with the common part.
// Types 0 to 7 get both the numeric and the currency part, 15 gets date, time and their
// combination, and a type not listed, such as 14, gets the common part alone.
uint32_t VFieldFormatSheetBase::fieldFormatMaskForValueType(int32_t valueType)
{
    if (valueType >= 0 && valueType <= 7)
        return RDFieldFormat::CommonBit | RDFieldFormat::NumericBit | RDFieldFormat::CurrencyBit;
    switch (valueType) {
    case 8:
        return RDFieldFormat::CommonBit | RDFieldFormat::BooleanBit;
    case 9:
        return RDFieldFormat::CommonBit | RDFieldFormat::DateBit;
    case 10:
        return RDFieldFormat::CommonBit | RDFieldFormat::TimeBit;
    case 11:
    case 12:
    case 13:
        return RDFieldFormat::CommonBit | RDFieldFormat::StringBit;
    case 15:
        return RDFieldFormat::CommonBit | RDFieldFormat::TimeBit | RDFieldFormat::DateBit
            | RDFieldFormat::DateTimeBit;
    default:
        return RDFieldFormat::CommonBit;
    }
}

void VFieldFormatSheetBase::readFontPage(uint32_t& colour, CSFontDescription& font, int32_t& characterSpacing)
{
    // The sheet's own values serve as the answer unless a font page can supply newer ones.
    colour = m_colour;
    font = m_font;
    characterSpacing = m_characterSpacing;
    if (const auto* access = dynamic_cast<const FieldFontPageAccess*>(m_fontPage.get())) {
        const FieldFontValues values = access->readFieldFontValues();
        colour = values.colour;
        font = values.font;
        characterSpacing = values.characterSpacing;
    }
}

bool VFieldFormatSheetBase::allowsParagraphPage() const
{
    return false;
}

// True only when the sample's object format has a display string formula with text in it; a
// formula with empty text does not count.
bool VFieldFormatSheetBase::hasDisplayString() const
{
    const RDReportObjectFormat* format = m_sample ? m_sample->getObjectFormat() : nullptr;
    const RDFormulaFieldDefinition* formula =
        format ? format->getSlotFormula(RDReportObjectFormat::DisplayStringSlot) : nullptr;
    return formula && !formula->getFormulaText().IsEmpty();
}

RDFieldDefinition* VFieldFormatSheetBase::editedField() const
{
    // Looks at the first object only, also for a selection. With no object, or one that is not a
    // field object, the result is null.
    const auto* field = dynamic_cast<const RDFieldObject*>(firstObject());
    return field ? field->getField() : nullptr;
}

// Gives the page its object and field before the sample. The page's answer to setSample is the
// result, and callers stop adding pages when it is false.
bool VFieldFormatSheetBase::bindFormatPage(VObjectFormatPage& page)
{
    page.setTargetObject(firstObject());
    page.setFieldDefinition(editedField());
    return page.setSample(m_sample.get(), m_fieldManager);
}

void VFieldFormatSheetBase::addOwnPage(CSPropertyPage& page, UINT startNumber)
{
    // A page already in the sheet is neither added twice nor opened again.
    if (GetPageIndex(&page) >= 0)
        return;
    AddPage(&page);
    if (m_startPage == startNumber)
        openOn(page);
}

bool VFieldFormatSheetBase::addValueTypePage()
{
    // Recorded afresh on each call, from the formula the sample holds at that moment.
    m_valueTypePageSuppressed = hasDisplayString();
    if (m_valueTypePage) {
        // The page is bound even when it is suppressed, because insertValueTypePage later adds it
        // without binding it.
        if (!bindFormatPage(*m_valueTypePage))
            return false;
        if (!m_valueTypePageSuppressed)
            addOwnPage(*m_valueTypePage, ValueTypeStartPage);
        return true;
    }
    if (isStringValueType(m_valueType) && allowsParagraphPage() && !m_valueTypePageSuppressed)
        return addParagraphPage();
    // Having no page for the value type is not an error. A string type ends here too when the
    // sheet does not allow the Paragraph page or a display string suppresses it.
    return true;
}

bool VFieldFormatSheetBase::addParagraphPage()
{
    // Made once and then kept, so removing the page from the sheet does not discard it.
    if (!m_paragraphPage)
        m_paragraphPage = MakeFieldParagraphPage();
    if (!m_paragraphPage)
        return false;
    if (auto* page = dynamic_cast<VObjectFormatPage*>(m_paragraphPage.get()); page && !bindFormatPage(*page))
        return false;
    addOwnPage(*m_paragraphPage, ParagraphStartPage);
    if (auto* access = dynamic_cast<FieldParagraphPageAccess*>(m_paragraphPage.get())) {
        FieldParagraphValues values;
        values.attributes = m_paragraph;
        values.hasTextInterpretation = m_hasTextInterpretation;
        values.textInterpretation = m_textInterpretation;
        const RDFieldFormat* format = m_sample ? m_sample->getFieldFormat() : nullptr;
        if (format) {
            const RDStringFieldFormat& string = format->getStringFormat();
            // A reading order that is not set is passed as -1, and buildFieldCommand turns -1 back
            // into a cleared bit.
            values.readingOrder =
                string.carries(RDStringFieldFormat::ReadingOrderBit) ? string.getReadingOrder() : -1;
            values.readingOrderFormula = string.getFormula(RDStringFieldFormat::ReadingOrderFormula);
            values.textInterpretationFormula = string.getFormula(RDStringFieldFormat::TextInterpretationFormula);
            // A formula whose bit is missing from the set mask is shown as mixed, whatever
            // getFormula returns.
            values.readingOrderFormulaMixed = !string.carries(ReadingOrderFormulaBit);
            values.textInterpretationFormulaMixed =
                !string.carries(TextInterpretationFormulaBit);
        }
        // The size comes from an object, so a sheet without one keeps the default width and
        // height.
        if (firstObject())
            getTextBoxSize(values.maxWidth, values.maxHeight);
        access->setFieldParagraphValues(m_fieldManager, firstObject(), values, m_sample.get());
    }
    return true;
}

void VFieldFormatSheetBase::initFontState() {}

// Names the page that belongs to the value type, whether or not it is in the sheet at the moment.
// Callers check GetPageIndex themselves, and null means there is no such page or it has not been
// made yet.
CSPropertyPage* VFieldFormatSheetBase::shownValueTypePage() const
{
    if (m_valueTypePage)
        return m_valueTypePage.get();
    return isStringValueType(m_valueType) && allowsParagraphPage() ? m_paragraphPage.get() : nullptr;
}

bool VFieldFormatSheetBase::removeValueTypePage()
{
    // Set before looking for the page, so the suppression is recorded even when there is nothing
    // to remove.
    m_valueTypePageSuppressed = true;
    CSPropertyPage* page = shownValueTypePage();
    if (!page || GetPageIndex(page) < 0)
        return false;
    // Only takes the page out of the sheet. The object stays with its member and can be inserted
    // again.
    RemovePage(page);
    return true;
}

bool VFieldFormatSheetBase::insertValueTypePage()
{
    m_valueTypePageSuppressed = false;
    if (!m_valueTypePage && isStringValueType(m_valueType) && allowsParagraphPage() && !m_paragraphPage
        && !addParagraphPage())
        return false;
    CSPropertyPage* page = shownValueTypePage();
    if (!page || GetPageIndex(page) >= 0)
        return false;
    // AddPage appends at the end, so the hyperlink page is taken out and added again to stay last.
    // Common, Border, Font, Hyperlink becomes Common, Border, Font, value type page, Hyperlink.
    const bool hyperlinkShown = GetPageIndex(&m_hyperlinkPage) >= 0;
    if (hyperlinkShown)
        RemovePage(&m_hyperlinkPage);
    AddPage(page);
    if (hyperlinkShown)
        AddPage(&m_hyperlinkPage);
    return true;
}

// Loads the paragraph state from a string format. A group whose bit is not set is cleared, so
// values left from a previous object are not taken for this one's.
void VFieldFormatSheetBase::readParagraphState(const RDStringFieldFormat& format)
{
    if (format.carries(RDStringFieldFormat::IndentsBit)) {
        m_paragraph.words[FormatAttributeSet::MaskWord] |= FormatAttributeSet::IndentsGroup;
        m_paragraph.words[FormatAttributeSet::FirstLineIndentWord] = format.getFirstLineIndent();
        m_paragraph.words[FormatAttributeSet::LeftIndentWord] = format.getLeftIndent();
        m_paragraph.words[FormatAttributeSet::RightIndentWord] = format.getRightIndent();
    } else {
        m_paragraph.clearGroup(FormatAttributeSet::IndentsGroup);
    }
    m_hasTextInterpretation = format.carries(RDStringFieldFormat::TextInterpretationBit);
    // Zero when not set, so two unset states compare as equal in buildFieldCommand.
    m_textInterpretation = m_hasTextInterpretation ? format.getTextInterpretation() : 0;
    if (format.carries(RDStringFieldFormat::LineSpacingBit)) {
        m_paragraph.words[FormatAttributeSet::MaskWord] |= FormatAttributeSet::LineSpacingGroup;
        m_paragraph.words[FormatAttributeSet::LineSpacingWord] = static_cast<int32_t>(format.getLineSpacing());
        m_paragraph.words[FormatAttributeSet::LineSpacingKindWord] = format.getLineSpacingType();
    } else {
        m_paragraph.clearGroup(FormatAttributeSet::LineSpacingGroup);
    }
    m_characterSpacing =
        format.carries(RDStringFieldFormat::CharacterSpacingBit) ? format.getCharacterSpacing() : NotSetSpacing;
}

// The reverse of readParagraphState, except that character spacing is not written here;
// buildFieldCommand sets that itself.
void VFieldFormatSheetBase::writeParagraphState(RDStringFieldFormat& format) const
{
    // Starts from the existing mask, so bits for options not handled here, such as reading order,
    // survive. The finished mask is stored once at the end.
    uint32_t mask = format.getSetMask();
    if (m_paragraph.has(FormatAttributeSet::IndentsGroup)) {
        mask |= RDStringFieldFormat::IndentsBit;
        format.setFirstLineIndent(m_paragraph.words[FormatAttributeSet::FirstLineIndentWord]);
        format.setLeftIndent(m_paragraph.words[FormatAttributeSet::LeftIndentWord]);
        format.setRightIndent(m_paragraph.words[FormatAttributeSet::RightIndentWord]);
    } else {
        // Only the bit is cleared. The old indent values stay in the format but no longer count as
        // set.
        mask &= ~RDStringFieldFormat::IndentsBit;
    }
    if (m_hasTextInterpretation) {
        mask |= RDStringFieldFormat::TextInterpretationBit;
        format.setTextInterpretation(m_textInterpretation);
    } else {
        mask &= ~RDStringFieldFormat::TextInterpretationBit;
    }
    if (m_paragraph.has(FormatAttributeSet::LineSpacingGroup)) {
        mask |= RDStringFieldFormat::LineSpacingBit;
        // The spacing is kept in a signed word, and the cast restores the unsigned value that
        // readParagraphState converted.
        format.setLineSpacing(static_cast<uint32_t>(m_paragraph.words[FormatAttributeSet::LineSpacingWord]),
            m_paragraph.words[FormatAttributeSet::LineSpacingKindWord]);
    } else {
        mask &= ~RDStringFieldFormat::LineSpacingBit;
    }
    format.setSetMask(mask);
}
