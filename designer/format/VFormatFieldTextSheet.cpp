/*
 * Runs the format editor over a mixed selection of text and field objects, with the merged formats
 * as the baseline. The constructor keeps that baseline, createSample builds one sample object from
 * it, and addPages hands the sample and the baseline to the pages. createFormatCommand then
 * compares what the sample and the font and paragraph pages hold with the baseline, and returns a
 * command only if something differs. The sample has to be made before the pages are added, because
 * they receive its pointer.
 */
#include "designer/format/VFormatFieldTextSheet.h"

#include "commands/formats/RDFormatMultipleFieldTextObjectCommand.h"
#include "commands/formats/RDFormatTextObjectCommand.h"
#include "designer/format/ReportObjectSample.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/SystemColors.h"
#include "report/objects/RDReportObject.h"

#include <new>

IMPLEMENT_DYNAMIC(VFormatFieldTextSheet, VObjectPropertySheet)

namespace {

// The sample text kind of a selection of text and field objects.
constexpr int32_t TextAndFieldsKind = 14;
// A plain RGB colour has a zero high byte, so this value cannot be mistaken for one.
constexpr uint32_t NotSetColour = 0xFF000000;
constexpr int32_t NotSetSpacing = static_cast<int32_t>(0x80000000);

// Different set masks settle it at once; otherwise each of the 32 option bits is asked about. The
// loop ends when the shift pushes the top bit out and leaves 0.
bool fieldTextOptionsDiffer(const RDFormatOptionsBase& a, const RDFormatOptionsBase& b)
{
    if (a.getSetMask() != b.getSetMask())
        return true;
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if (a.isOptionDifferent(bit, b))
            return true;
    }
    return false;
}

// Alignments 2 to 4 (centred, right, justified) pass as they are; any
// other becomes left.
int32_t paragraphAlignmentOf(int32_t alignment)
{
    return alignment >= 2 && alignment <= 4 ? alignment : 1;
}

} // namespace

VFormatFieldTextSheet::VFormatFieldTextSheet(CWnd* parent, const std::vector<RDReportObject*>& objects,
    int32_t valueType, uint16_t canGrow, const RDReportObjectFormat& objectFormat, const RDAdornmentType& border,
    const FormatAttributeSet& paragraph, const CSFontDescription& font, uint32_t colour)
    : VObjectPropertySheet(CaptionId, parent, objects, canGrow, objectFormat, border, 255, true),
      m_valueType(valueType), m_paragraph(paragraph), m_font(font), m_colour(colour),
      m_fontPage(MakeFieldFontPage()), m_paragraphPage(MakeFieldParagraphPage())
{
    // Only field objects that have a definition count. Types 11 and 13 set just the first flag, so
    // the result is true; 11 and 7 set both, so it is false. A selection without such fields sets
    // neither and is false as well.
    bool strings = false;
    bool others = false;
    for (const RDReportObject* object : objects) {
        const auto* field = dynamic_cast<const RDFieldObject*>(object);
        if (!field || !field->getField())
            continue;
        const int32_t type = field->getField()->getValueType();
        (type >= 11 && type <= 13 ? strings : others) = true;
    }
    m_allFieldsStrings = strings && !others;
}

bool VFormatFieldTextSheet::createSample()
{
    LogicalFont* font = getDefaultFont();
    // Mixed colours have no one colour to draw, so the sample uses the system's button text
    // colour. m_colour itself keeps the not-set value, which the command comparison needs.
    const uint32_t colour = m_colour == NotSetColour ? GetSysColor(COLOR_BTNTEXT) : m_colour;
    m_fontColour = RDFontColour(font, colour, false);
    m_sample.reset(ReportObjectSample::createForTextField({0, 0}, m_objectFormat, m_borderFormat, m_fontColour,
        m_canGrow, TextAndFieldsKind));
    return m_sample != nullptr;
}

bool VFormatFieldTextSheet::addPages()
{
    if (!addFormatPage(m_commonPage, CommonStartPage) || !addFormatPage(m_borderPage, BorderStartPage))
        return false;
    for (CSPropertyPage* page : {m_fontPage.get(), m_paragraphPage.get()}) {
        // A page already in the sheet is skipped, so calling this again does not add it twice.
        if (!page || GetPageIndex(page) >= 0)
            continue;
        if (auto* format = dynamic_cast<VObjectFormatPage*>(page)) {
            format->setTargetObject(firstObject());
            // The sample is set before the page is added; if the page refuses it, the build stops
            // here and the later pages are not added.
            if (!format->setSample(m_sample.get(), m_fieldManager))
                return false;
        }
        AddPage(page);
    }
    if (auto* access = dynamic_cast<FieldFontPageAccess*>(m_fontPage.get())) {
        FieldFontValues values;
        values.font = m_font;
        values.colour = m_colour;
        access->setFieldFontValues(nullptr, firstObject(), values);
    }
    if (auto* access = dynamic_cast<FieldParagraphPageAccess*>(m_paragraphPage.get())) {
        FieldParagraphValues values;
        values.attributes = m_paragraph;
        getTextBoxSize(values.maxWidth, values.maxHeight);
        access->setFieldParagraphValues(m_fieldManager, firstObject(), values, m_sample.get());
    }
    // A Hyperlink page already present counts as success and is not prepared a second time.
    if (GetPageIndex(&m_hyperlinkPage) >= 0)
        return true;
    return prepareHyperlinkPage() && addFormatPage(m_hyperlinkPage, HyperlinkStartPage);
}

CSCommand* VFormatFieldTextSheet::createFormatCommand(RDReportDocument* document, RDReportObject*)
{
    // Cleared on entry so that an earlier failure does not linger. Null with Ok means there is no
    // command to run; null with MemoryFull means the allocation failed.
    m_commandStatus = Status::Ok;
    if (!m_sample)
        return nullptr;
    bool changed = false;
    FormatAttributeSet paragraph = m_paragraph;
    if (const auto* access = dynamic_cast<const FieldParagraphPageAccess*>(m_paragraphPage.get())) {
        const FieldParagraphValues values = access->readFieldParagraphValues();
        changed = values.attributes.anyDifferent(m_paragraph);
        // Merged into a copy of the baseline, so the alignment test below compares with the
        // combined attributes and not with the baseline alone.
        paragraph.merge(values.attributes);
    }
    const RDReportObjectFormat* format = m_sample->getObjectFormat();
    // The sample's object format carries a horizontal alignment too. It is turned into an
    // attribute set whose mask names only the alignment group, and merged after the page's
    // attributes. Alignment 3 stays 3, while 0 becomes 1.
    if (format && format->carries(RDReportObjectFormat::HorAlignmentBit)) {
        FormatAttributeSet alignment;
        alignment.words[FormatAttributeSet::MaskWord] = FormatAttributeSet::AlignmentGroup;
        alignment.words[FormatAttributeSet::AlignmentWord] = paragraphAlignmentOf(format->getHorAlignment());
        changed = changed || alignment.anyDifferent(paragraph);
        paragraph.merge(alignment);
    }
    CSFontDescription font = m_font;
    uint32_t colour = NotSetColour;
    int32_t spacing = NotSetSpacing;
    if (const auto* access = dynamic_cast<const FieldFontPageAccess*>(m_fontPage.get())) {
        const FieldFontValues values = access->readFieldFontValues();
        if (!CSFontDescription::equals(values.font, m_font)) {
            font = values.font;
            changed = true;
        }
        // A colour is passed on only if it is a real one and differs from the baseline; otherwise
        // the command receives the not-set value.
        if (values.colour != NotSetColour && values.colour != m_colour) {
            colour = values.colour;
            changed = true;
        }
        spacing = values.characterSpacing;
    }
    // An unchanged font leaves each object's own.
    if (CSFontDescription::equals(font, m_font))
        font.mask = 0;
    changed = changed || (format && fieldTextOptionsDiffer(*format, m_objectFormat));
    const RDAdornmentType* border = m_sample->getBorderFormat();
    changed = changed || (border && fieldTextOptionsDiffer(*border, m_borderFormat));
    RDTextOptionChanges textOptions;
    // Two 32-bit words carry four 16-bit values, low half first: a first word of 0x00050002 gives
    // mask 2 and maxLines 5. Only a nonzero mask counts as a change.
    if (const std::array<uint32_t, 2>* options = m_sample->getTextOptions()) {
        textOptions.mask = static_cast<uint16_t>((*options)[0] & 0xFFFF);
        textOptions.maxLines = static_cast<uint16_t>((*options)[0] >> 16);
        textOptions.suppressIfDuplicated = static_cast<uint16_t>((*options)[1] & 0xFFFF);
        textOptions.thirdOption = static_cast<uint16_t>((*options)[1] >> 16);
        changed = changed || textOptions.mask != 0;
    }
    // A changed bookmark is enough by itself to build the command, even when no format differs.
    const RDReportPartBookmark* bookmark = m_sample->isBookmarkChanged() ? m_sample->getBookmark() : nullptr;
    if (!changed && !bookmark)
        return nullptr;
    // Where the sample has no format or border, the baseline goes in instead. The nothrow form
    // yields null when memory runs out, which the status then reports.
    auto* command = new (std::nothrow) RDFormatMultipleFieldTextObjectCommand(document, m_selection,
        format ? *format : m_objectFormat, textOptions, border ? *border : m_borderFormat, paragraph, font, colour,
        spacing, bookmark);
    if (!command)
        m_commandStatus = Status::MemoryFull;
    return command;
}
