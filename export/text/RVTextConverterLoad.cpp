// Text definition to rich text: paragraphs, runs, embedded fields and
// paragraph formats written into a control's story.
#include "export/text/RVTextConverter.h"

#include "export/text/RichTextControl.h"
#include "export/text/RichTextDocument.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"

#include <new>

namespace {

// Kept apart from the paragraph table because the control's number 3 means decimal for a tab but
// justified for a paragraph. The model's decimal tab is 5, and readTabAlignment maps it back.
int32_t loadTabAlignment(int32_t alignment)
{
    switch (alignment) {
    case RDParagraph::AlignCentre:
        return RichText::AlignCenter;
    case RDParagraph::AlignRight:
        return RichText::AlignRight;
    case 5:
        return RichText::AlignDecimal;
    default:
        return RichText::AlignLeft;
    }
}

// A value outside the table loads as left, so reading the story back gives AlignLeft in its place.
int32_t loadParagraphAlignment(int32_t alignment)
{
    switch (alignment) {
    case RDParagraph::AlignCentre:
        return RichText::AlignCenter;
    case RDParagraph::AlignRight:
        return RichText::AlignRight;
    case RDParagraph::AlignJustified:
        return RichText::AlignJustify;
    default:
        return RichText::AlignLeft;
    }
}

} // namespace

RichCharFormat RVTextConverter::charFormatOf(const RDFontColour& fontColour, int32_t characterSpacing)
{
    RichCharFormat format;
    // Without a font the face, size, weight and the other font attributes stay out of the mask,
    // and the text keeps those of the format where it is inserted. Colour and style are set in
    // either case.
    if (const LogicalFont* font = fontColour.getFont()) {
        format.mask |= RichCharFormat::Face | RichCharFormat::Size | RichCharFormat::Weight | RichCharFormat::Italic
            | RichCharFormat::Underline | RichCharFormat::StrikeOut;
        format.face = font->getFace() ? font->getFace()->getName() : CString();
        // Twips to points: a font size of 240 becomes 12.0.
        format.size = font->getSize() / 20.0;
        format.weight = font->getWeight();
        format.italic = font->getItalic() != 0;
        format.underline = font->getUnderline() != 0;
        format.strikeOut = font->getStrikeOut() != 0;
    }
    format.mask |= RichCharFormat::Colour | RichCharFormat::Style;
    format.autoColour = false;
    // Only the low 24 bits go across, which is also the range readRunFormat accepts as a colour.
    format.colour = fontColour.getColour() & 0xFFFFFF;
    format.style = static_cast<int16_t>(characterSpacing);
    return format;
}

uint32_t RVTextConverter::appendRun(RichTextDocument& document, const CString& text, const RDFontColour* fontColour,
    int32_t characterSpacing)
{
    // The story length counts the final paragraph mark, which cannot be deleted, so new text goes
    // just before it: an empty story has length 1 and takes its text at 0.
    const int32_t end = document.getStoryLength() - 1;
    if (!fontColour)
        return document.replaceText(end, end, text, nullptr) ? Status::Ok : ReportError(Status::NotImplemented);
    const RichCharFormat format = charFormatOf(*fontColour, characterSpacing);
    return document.replaceText(end, end, text, &format) ? Status::Ok : ReportError(Status::NotImplemented);
}

uint32_t RVTextConverter::applyParagraphFormat(const RDParagraph& paragraph, RichTextDocument& document)
{
    // The empty range at the final mark touches the last paragraph alone, so this must run before
    // the next paragraph's break is appended.
    const int32_t end = document.getStoryLength() - 1;
    RichParaFormat format;
    // Every attribute is marked as set, so a paragraph without tab stops hands over an empty tab
    // list instead of leaving the tabs out.
    format.mask = RichParaFormat::All;
    format.rightToLeft = paragraph.getReadingOrder() != 0;
    format.hyphenation = false;
    format.firstIndent = paragraph.getFirstLineIndent() / 20.0;
    format.leftIndent = paragraph.getLeftIndent() / 20.0;
    format.rightIndent = paragraph.getRightIndent() / 20.0;
    format.alignment = loadParagraphAlignment(paragraph.getHorAlignment());
    if (paragraph.getLineSpacingKind() == RDParagraph::ExactSpacing) {
        format.lineSpacingRule = RichText::LineSpaceExactly;
        // Exact spacing is held in twips: 360 becomes 18 points.
        format.lineSpacing = static_cast<int32_t>(paragraph.getLineSpacing()) / 20.0;
    } else {
        format.lineSpacingRule = RichText::LineSpaceMultiple;
        // Multiple spacing is 16.16 fixed point: 0x18000 / 65536.0 gives 1.5 lines.
        format.lineSpacing = paragraph.getLineSpacing() / 65536.0;
    }
    // Stops beyond the control's limit of 32 are left out without an error.
    for (int32_t i = 0; i < paragraph.getTabStopCount() && i < RichText::MaxTabStops; ++i) {
        const RDTabStop* stop = paragraph.getTabStop(i);
        format.tabs.push_back(RichTab{stop->getPosition() / 20.0, loadTabAlignment(stop->getAlignment()),
            RichText::LeaderSpaces});
    }
    document.setParaFormat(end, end, format);
    return Status::Ok;
}

// Works only at the story's end, so paragraphs must be loaded in order. A failure returns at once:
// what was already appended stays in the story, and the paragraph's format is not applied.
uint32_t RVTextConverter::loadParagraph(const RDParagraph& paragraph, RichTextControl& control, bool first)
{
    RichTextDocument* document = control.getTextDocument();
    if (!document)
        return ReportError(Status::NotSupported);
    if (!first) {
        // The break goes in before the elements, not after them, so that the story's own final
        // mark closes the newest paragraph and no empty one is left at the end.
        if (const uint32_t status = appendRun(*document, CString(u"\r"), nullptr, 0))
            return status;
    }
    for (int32_t i = 0; i < paragraph.getElementCount(); ++i) {
        const RDParagraphElement* element = paragraph.getElement(i);
        if (element->isTextElement()) {
            const auto* text = static_cast<const RDTextElement*>(element);
            if (const uint32_t status
                = appendRun(*document, text->getText(), &text->getFontColour(), text->getCharacterSpacing()))
                return status;
            continue;
        }
        if (!element->isFieldElement() || !static_cast<const RDFieldElement*>(element)->getFieldDefinition())
            return ReportError(Status::NotSupported);
        const auto* field = static_cast<const RDFieldElement*>(element);
        // The field is registered first because its key becomes part of the text; an empty key
        // means that no entry could be made.
        const CString key = control.addEmbeddedField(field->getFieldDefinition(), field->getFieldFormat(),
            field->getFontColour());
        if (key.IsEmpty())
            return ReportError(Status::NotSupported);
        // Taken before the append, which moves the story's end; the key's position is counted from
        // here.
        const int32_t brace = document->getStoryLength() - 1;
        const CString text = CString(u"{") + key + field->getFieldDefinition()->getFormulaName() + u"}";
        if (const uint32_t status = appendRun(*document, text, &field->getFontColour(), field->getCharacterSpacing()))
            return status;
        RichCharFormat hidden;
        // With Hidden alone in the mask, the font and colour just given to the text stay as they
        // are.
        hidden.mask = RichCharFormat::Hidden;
        hidden.hidden = true;
        // Hides the key but not the brace before it or the name after it: with the brace at 10 and
        // a key of 3 characters, [11, 14) is hidden. readParagraph recognises a field by this
        // change of format right after the brace.
        document->setCharFormat(brace + 1, brace + 1 + key.GetLength(), hidden);
        if (!control.setEmbeddedFieldRange(key, brace, document->getStoryLength() - 1))
            return ReportError(Status::NotSupported);
    }
    return applyParagraphFormat(paragraph, *document);
}

uint32_t RVTextConverter::loadTextDefinition(const RDTextDefinition& definition, RichTextControl& control)
{
    RichTextDocument* document = control.getTextDocument();
    if (!document)
        return ReportError(Status::NotSupported);
    document->freeze();
    uint32_t status = Status::Ok;
    // A failure ends the loop through its condition rather than by a return, so the counted freeze
    // is always matched by the unfreeze below.
    for (int32_t i = 0; i < definition.getParagraphCount() && status == Status::Ok; ++i)
        status = loadParagraph(*definition.getParagraph(i), control, i == 0);
    document->unfreeze();
    RichCharFormat charSet;
    charSet.mask = RichCharFormat::CharSet;
    charSet.charSet = RichText::DefaultCharSet;
    // Covers the whole story, text that stood there before the load included, and runs after a
    // failed load too.
    document->setCharFormat(0, document->getStoryLength(), charSet);
    return status;
}
