/*
 * Edits whole text objects, one or several at once, through common, border, font, paragraph and
 * hyperlink pages. The values the objects share are kept in members; createSample builds a sample
 * from them, and addPages hands that sample to the font and paragraph pages, so it has to run
 * later. Afterwards the change tests compare the members with the sample and the pages, and also
 * take the new values over. The results then go out in one of two ways: createFormatCommand packs
 * them into a command, while applyToObject writes them straight into the object.
 */
#include "designer/format/VTextPropertySheet.h"

#include "commands/formats/RDFormatMultipleTextObjectCommand.h"
#include "commands/formats/RDFormatTextObjectCommand.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "commands/objects/RDChangeObjectNameCommand.h"
#include "designer/format/ReportObjectSample.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDParagraph.h"
#include "platform/user/SystemColors.h"
#include "report/document/RDCleanUndoStackCommand.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(VTextPropertySheet, VObjectPropertySheet)

namespace {

// Whether the sample's format holds other values than the working one: another set mask (a mixed option
// is not a value), an option or a condition formula by its bit.
bool textSheetFormatChanged(const RDFormatOptionsBase& sample, const RDFormatOptionsBase& working)
{
    if (sample.getSetMask() != working.getSetMask())
        return true;
    // Tries all 32 bits; shifting the highest one out of the unsigned value gives 0, which ends
    // the loop.
    for (uint32_t bit = 1; bit != 0; bit <<= 1)
        if (sample.isOptionDifferent(bit, working))
            return true;
    return false;
}

// The font the sample of text shows: the new-object font of text objects with what the text has in common.
LogicalFont* textSheetSampleFont(FontManager* fonts, const CSFontDescription& description)
{
    if (!fonts)
        return nullptr;
    // If there is no new-object font, the defaults stay as constructed and the sample font rests
    // on the text's own description.
    CSFontDescription defaults;
    if (LogicalFont* font = NewObjectFonts::getFont(fonts, NewObjectFonts::TextKind))
        (void)font->getFontDescription(defaults);
    TextFontValues values;
    values.description = description;
    return fonts->CreateFontFromDescription(values.sampleDescription(defaults));
}

} // namespace

VTextPropertySheet::VTextPropertySheet(CWnd* parent, RDReportObject* object, UINT startPage, bool multiple)
    : VObjectPropertySheet(CaptionId, parent, object, startPage, multiple)
{
    readFromObject();
}

// For a selection the caller has already merged the values, so they are only copied and no single
// object is read.
VTextPropertySheet::VTextPropertySheet(CWnd* parent, const std::vector<RDReportObject*>& objects,
    const RDReportObjectFormat& mergedFormat, const RDAdornmentType& mergedBorder, const SelectionValues& values,
    UINT startPage)
    : VObjectPropertySheet(CaptionId, parent, objects, values.canGrow, mergedFormat, mergedBorder, startPage, true),
      m_colour(values.colour),
      m_fontDescription(values.font),
      m_characterSpacing(values.characterSpacing),
      m_paragraphAttributes(values.paragraphs),
      m_textOptions(values.textOptions)
{
}

// Overwrites every output, so nothing from an earlier object remains. A text without paragraphs
// yields an empty attribute set, in which no group counts as common.
void VTextPropertySheet::readTextValues(const RDTextObject& text, RDTextObject::TextFormatOptions& options,
    CSFontDescription& font, uint32_t& colour, int32_t& spacing, FormatAttributeSet& paragraphs)
{
    text.getTextFormatOptions(options);
    // Preset to the mixed values because the result of getCommonFontAndColour is ignored: whatever
    // it leaves untouched then counts as mixed.
    font = CSFontDescription();
    colour = TextFontValues::MixedColour;
    spacing = TextFontValues::MixedSpacing;
    (void)text.getCommonFontAndColour(font, colour, spacing);
    paragraphs = FormatAttributeSet();
    for (int32_t index = 0; index < text.getParagraphCount(); ++index) {
        const RDParagraph* paragraph = text.getParagraph(index);
        if (!paragraph)
            continue;
        // The first paragraph supplies the starting set, since intersecting with an empty one
        // would leave nothing. Each later paragraph can only remove groups: alignments of left,
        // left and right drop the alignment, while an indent shared by all three stays.
        if (index == 0)
            paragraphs = FormatAttributeSet::of(*paragraph);
        else
            paragraphs.intersect(FormatAttributeSet::of(*paragraph));
    }
}

// An object that is not a text leaves the members as they are.
void VTextPropertySheet::readFromObject()
{
    if (const auto* text = dynamic_cast<const RDTextObject*>(m_targetObject))
        readTextValues(*text, m_textOptions, m_fontDescription, m_colour, m_characterSpacing,
                       m_paragraphAttributes);
}

void VTextPropertySheet::setObject(RDReportObject* object)
{
    // The base has to switch the target first, because readFromObject reads m_targetObject.
    VObjectPropertySheet::setObject(object);
    readFromObject();
}

// Fails only if no font can be found or the sample cannot be made. The shared font is tried first,
// then the sheet's default font.
bool VTextPropertySheet::createSample()
{
    LogicalFont* font = textSheetSampleFont(m_fontManager, m_fontDescription);
    if (!font)
        font = getDefaultFont();
    if (!font)
        return false;
    // The mixed marker is no colour that could be drawn, so the sample uses the window text
    // colour. m_colour keeps the marker, which lets isFontChanged still tell a chosen colour from
    // a mixed one.
    const uint32_t colour =
        m_colour == TextFontValues::MixedColour ? static_cast<uint32_t>(GetSysColor(COLOR_WINDOWTEXT)) : m_colour;
    const RDFontColour fontColour(font, colour, false);
    // Each word packs two values, the first in the low 16 bits and the second in the high 16 bits:
    // a mask of 1 with a maximum of 3 lines gives 0x00030001.
    const std::array<uint32_t, 2> options = {
        static_cast<uint32_t>(m_textOptions.mask) | static_cast<uint32_t>(m_textOptions.maxNumberOfLines) << 16,
        static_cast<uint32_t>(m_textOptions.suppressIfDuplicated)
            | static_cast<uint32_t>(m_textOptions.suppressBlankLines) << 16};
    ReportObjectSample* made = ReportObjectSample::createForTextField(options, m_objectFormat, m_borderFormat,
        fontColour, m_canGrow, TextObjectKind);
    // These three values are what textOptionsChanged later compares, so they must start equal to
    // m_textOptions or an untouched sheet would report a change.
    if (made) {
        made->setMaxNumberOfLines(m_textOptions.maxNumberOfLines);
        made->setSuppressIfDuplicated(m_textOptions.suppressIfDuplicated);
        made->setSuppressEmbeddedFieldBlankLines(m_textOptions.suppressBlankLines);
    }
    // Destroys any earlier sample, so a page that was given the old pointer must not use it after
    // this.
    m_sample.reset(made);
    return m_sample != nullptr;
}

bool VTextPropertySheet::addPages()
{
    if (!addFormatPage(m_commonPage, CommonStartPage) || !addFormatPage(m_borderPage, BorderStartPage))
        return false;
    // A page that already has a window is skipped, so calling this again does not overwrite what
    // the user has entered there.
    if (!m_fontPage.m_hWnd) {
        if (!addFormatPage(m_fontPage, FontStartPage))
            return false;
        m_fontPage.setFontData(m_sample.get(), nullptr, m_fontManager, getPrinterDC(), m_colour, m_fontDescription,
                               m_characterSpacing, {});
    }
    if (!m_paragraphPage.m_hWnd) {
        if (!addFormatPage(m_paragraphPage, ParagraphStartPage))
            return false;
        int32_t width = 0;
        int32_t height = 0;
        getTextBoxSize(width, height);
        // The null field manager hides the formula buttons, and the flags show alignment and
        // reading order but no text interpretation. The width of the text box limits the indents.
        m_paragraphPage.setParagraphData(nullptr, true, m_paragraphAttributes, {true, false, true}, {}, 0, width,
                                         m_sample.get());
    }
    if (m_hyperlinkPage.m_hWnd)
        return true;
    return prepareHyperlinkPage() && addFormatPage(m_hyperlinkPage, HyperlinkStartPage);
}

// Reports a change and takes it over in the same step, so a second call on an unchanged page finds
// the members equal and returns false. Callers must therefore keep the first answer.
bool VTextPropertySheet::isFontChanged()
{
    uint32_t colour = 0;
    CSFontDescription description;
    int32_t spacing = 0;
    m_fontPage.getFontDataNoFormulas(colour, description, spacing);
    bool changed = false;
    // A mixed colour means the user chose none, so it neither counts as a change nor replaces the
    // known colour. The character spacing below follows the same rule.
    if (colour != TextFontValues::MixedColour && colour != m_colour) {
        m_colour = colour;
        changed = true;
    }
    if (CSFontDescription::anyDiffers(m_fontDescription, description)) {
        CSFontDescription::merge(m_fontDescription, description);
        changed = true;
    }
    if (spacing != TextFontValues::MixedSpacing && spacing != m_characterSpacing) {
        m_characterSpacing = spacing;
        changed = true;
    }
    if (changed)
        m_fontPage.setTakenOver(true);
    return changed;
}

bool VTextPropertySheet::isParagraphChanged()
{
    // A page that was never opened cannot have been edited, so its values are not read.
    if (!m_paragraphPage.isShown())
        return false;
    FormatAttributeSet set;
    // Needed only to call getResults; this sheet offers neither the text interpretation nor
    // formulas, so both are dropped.
    int32_t interpretation = 0;
    VTextParagraphPage::Formulas formulas;
    m_paragraphPage.getResults(set, interpretation, formulas);
    if (!m_paragraphAttributes.anyDifferent(set))
        return false;
    m_paragraphAttributes.merge(set);
    m_paragraphPage.setTakenOver(true);
    return true;
}

bool VTextPropertySheet::textOptionsChanged()
{
    const ReportObjectSample* sample = getSample();
    if (!sample)
        return false;
    // The comparison has to come before the three assignments, which would make both sides equal.
    const bool changed = sample->getMaxNumberOfLines() != m_textOptions.maxNumberOfLines
        || sample->getSuppressIfDuplicated() != m_textOptions.suppressIfDuplicated
        || sample->getSuppressEmbeddedFieldBlankLines() != m_textOptions.suppressBlankLines;
    m_textOptions.maxNumberOfLines = sample->getMaxNumberOfLines();
    m_textOptions.suppressIfDuplicated = sample->getSuppressIfDuplicated();
    m_textOptions.suppressBlankLines = sample->getSuppressEmbeddedFieldBlankLines();
    return changed;
}

CSCommand* VTextPropertySheet::applyToObject(RDReportDocument* document)
{
    return applyToTextObject(document, m_targetObject);
}

CSCommand* VTextPropertySheet::applyToTextObject(RDReportDocument* document, RDReportObject* object)
{
    if (object) {
        (void)m_commonPage.applyToObject(document, object);
        (void)m_borderPage.applyToObject(document, object);
    }
    if (auto* text = dynamic_cast<RDTextObject*>(object)) {
        // The test updates the font members, so the call below passes the new values. Values still
        // mixed go along as their markers.
        if (isFontChanged())
            text->setFontColour(m_fontDescription, m_colour, m_characterSpacing, true);
        if (isParagraphChanged())
            (void)text->applyParagraphFormat(m_paragraphAttributes, true);
    }
    // The changes are already in the object at this point and the command carries none of them. It
    // is returned even when nothing changed or the object is null.
    return new (std::nothrow) RDCleanUndoStackCommand(document);
}

// Returns null both when nothing changed and when the command could not be built, so the caller
// cannot tell the two apart.
CSCommand* VTextPropertySheet::createFormatCommand(RDReportDocument* document, RDReportObject* object)
{
    ReportObjectSample* sample = getSample();
    if (!sample)
        return nullptr;
    std::unique_ptr<RDChangeObjectNameCommand> rename;
    if (object) {
        // Reads the values of the given object again, so the tests below measure the changes
        // against that object. A rename is considered only when no object is passed.
        setObject(object);
    } else if (m_targetObject && !sample->getName().IsEmpty()
        && sample->getName() != CString(m_targetObject->getName())) {
        rename.reset(new (std::nothrow) RDChangeObjectNameCommand(document, m_targetObject, sample->getName()));
        if (!rename)
            return nullptr;
    }
    // Stays null unless the bookmark was edited; a new bookmark alone is enough to build a
    // command.
    const RDReportPartBookmark* bookmark = sample->isBookmarkChanged() ? sample->getBookmark() : nullptr;
    bool changed = false;
    if (const RDReportObjectFormat* format = sample->getObjectFormat();
        format && textSheetFormatChanged(*format, m_objectFormat)) {
        m_objectFormat = *format;
        changed = true;
    }
    // The test stands left of the || so that it runs even when a change is already known. In the
    // other order a changed object format would skip it, and the command would carry the old text
    // options. The font and paragraph tests below depend on the same order.
    changed = textOptionsChanged() || changed;
    if (const RDAdornmentType* border = sample->getBorderFormat();
        border && textSheetFormatChanged(*border, m_borderFormat)) {
        m_borderFormat.assign(*border);
        changed = true;
    }
    changed = isFontChanged() || changed;
    changed = isParagraphChanged() || changed;
    if (!changed && !rename && !bookmark)
        return nullptr;
    // All three options are sent with their current values, whether or not they were changed.
    RDTextOptionChanges options;
    options.mask = 7;
    options.maxLines = m_textOptions.maxNumberOfLines;
    options.suppressIfDuplicated = m_textOptions.suppressIfDuplicated;
    options.thirdOption = m_textOptions.suppressBlankLines;
    if (m_multiple) {
        RDReportObjectList list;
        for (RDReportObject* selected : m_selection)
            if (!list.add(selected))
                return nullptr;
        CSCommand* command = new (std::nothrow) RDFormatMultipleTextObjectCommand(document, list, m_objectFormat,
            options, m_borderFormat, m_fontDescription, m_colour, m_characterSpacing, m_paragraphAttributes,
            bookmark);
        list.setSize(0);
        return command;
    }
    auto* text = dynamic_cast<RDTextObject*>(object ? object : m_targetObject);
    if (!text)
        return nullptr;
    // Combines formatting and renaming into one command. When only the name changed, the
    // formatting part is still added, with the values as they were. The smart pointer frees the
    // composite on each early return.
    std::unique_ptr<RDMultipleCommandCommand> composite(
        new (std::nothrow) RDMultipleCommandCommand(document, RDFormatTextObjectCommand::NameId));
    if (!composite)
        return nullptr;
    if (!composite->addCommand(new (std::nothrow) RDFormatTextObjectCommand(document, text, m_objectFormat, options,
            m_borderFormat, m_fontDescription, m_colour, m_characterSpacing, m_paragraphAttributes, bookmark)))
        return nullptr;
    if (rename && !composite->addCommand(rename.release()))
        return nullptr;
    // Ownership passes to the caller here.
    return composite.release();
}
