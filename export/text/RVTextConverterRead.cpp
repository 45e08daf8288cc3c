// Rich text to text definition: a control's story read back into
// paragraphs, with the fields whose hidden key still stands in the text.
#include "export/text/RVTextConverter.h"

#include "export/text/RichTextControl.h"
#include "export/text/RichTextDocument.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"
#include "report/definition/RDReportDefinition.h"

#include <new>

namespace {

// The model's alignment of a paragraph (1 to 4), or 0 for one outside the table.
int32_t readAlignment(int32_t alignment)
{
    switch (alignment) {
    case RichText::AlignLeft:
        return RDParagraph::AlignLeft;
    case RichText::AlignCenter:
        return RDParagraph::AlignCentre;
    case RichText::AlignRight:
        return RDParagraph::AlignRight;
    case RichText::AlignJustify:
        return RDParagraph::AlignJustified;
    default:
        return 0;
    }
}

// Reverse of loadTabAlignment. 0 marks an alignment without a counterpart, such as AlignBar, and
// makes the caller stop reading tabs.
int32_t readTabAlignment(int32_t alignment)
{
    switch (alignment) {
    case RichText::AlignLeft:
        return RDParagraph::AlignLeft;
    case RichText::AlignCenter:
        return RDParagraph::AlignCentre;
    case RichText::AlignRight:
        return RDParagraph::AlignRight;
    case RichText::AlignDecimal:
        return 5;
    default:
        return 0;
    }
}

// The paragraph's format as far as it can be read: the first rule,
// alignment or tab alignment outside the tables ends it unreported.
void readParagraphFormat(RDParagraph& paragraph, const RichParaFormat& format)
{
    // Reading order is the one optional attribute: when it is missing, reading goes on. Below, a
    // missing attribute ends the reading, so a later one is taken only if those before it were
    // there; what has been set stays.
    if (format.has(RichParaFormat::ReadingOrder))
        paragraph.setReadingOrder(format.rightToLeft ? 1 : 0);
    if (!format.has(RichParaFormat::Indents))
        return;
    paragraph.setFirstLineIndent(RichText::PointsToTwips(format.firstIndent));
    paragraph.setLeftIndent(RichText::PointsToTwips(format.leftIndent));
    paragraph.setRightIndent(RichText::PointsToTwips(format.rightIndent));
    if (!format.has(RichParaFormat::LineSpacing))
        return;
    switch (format.lineSpacingRule) {
    case RichText::LineSpaceSingle:
        // Multiple spacing is 16.16 fixed point with 0x10000 for one line; the three named rules
        // carry no figure of their own and become 1, 1.5 and 2 lines.
        paragraph.setLineSpacing(0x10000, RDParagraph::MultipleSpacing);
        break;
    case RichText::LineSpace1pt5:
        paragraph.setLineSpacing(0x18000, RDParagraph::MultipleSpacing);
        break;
    case RichText::LineSpaceDouble:
        paragraph.setLineSpacing(0x20000, RDParagraph::MultipleSpacing);
        break;
    // The model side gets one kind for both rules, so an at-least spacing comes back as exact when
    // it is loaded again.
    case RichText::LineSpaceAtLeast:
    case RichText::LineSpaceExactly:
        paragraph.setLineSpacing(static_cast<uint32_t>(RichText::PointsToTwips(format.lineSpacing)),
            RDParagraph::ExactSpacing);
        break;
    case RichText::LineSpaceMultiple:
        // The fraction is truncated: 1.15 lines give 75366.
        paragraph.setLineSpacing(static_cast<uint32_t>(format.lineSpacing * 65536.0), RDParagraph::MultipleSpacing);
        break;
    default:
        return;
    }
    // A missing alignment and an unknown one both become 0, and either leaves the tabs unread.
    const int32_t alignment = format.has(RichParaFormat::Alignment) ? readAlignment(format.alignment) : 0;
    if (alignment == 0)
        return;
    paragraph.setHorAlignment(alignment);
    if (!format.has(RichParaFormat::Tabs))
        return;
    for (const RichTab& tab : format.tabs) {
        const int32_t tabAlignment = readTabAlignment(tab.alignment);
        // A refused stop ends the reading as well; the stops inserted before it remain.
        if (tabAlignment == 0 || !paragraph.insertTabStop(tabAlignment, RichText::PointsToTwips(tab.position)))
            return;
    }
}

uint32_t appendTextElement(RDParagraph& paragraph, const CString& text, LogicalFont* font, uint32_t colour,
    int32_t characterSpacing)
{
    // The wrapper holds the new element until it is moved into the paragraph; lack of memory shows
    // as an empty wrapper, not as an exception.
    RDOwnedParagraphElement<RDTextElement> element(
        new (std::nothrow) RDTextElement(text, font, colour, characterSpacing));
    if (!element)
        return ReportError(Status::MemoryFull);
    element->setCharacterSpacing(characterSpacing);
    return paragraph.appendElement(std::move(element));
}

} // namespace

void RVTextConverter::readRunFormat(RichTextDocument& document, int32_t start, int32_t end, CString& text,
    LogicalFont*& font, uint32_t& colour, int32_t& characterSpacing)
{
    const CString whole = document.getText(start, end);
    // A paragraph mark belongs to the run before it, so "abc" with its mark becomes "abc", and a
    // run that is only the mark becomes an empty text. Whatever follows the first break in the run
    // is dropped.
    const size_t cut = whole.view().find_first_of(u"\r\n\v\f\u2029");
    text = cut == std::u16string_view::npos ? whole : CString(whole.view().substr(0, cut));
    RichCharFormat format;
    document.getCharFormat(start, end, format);
    // A converter without an owner has no font manager, and its runs then come back without a
    // font.
    FontManager* fonts = m_owner ? m_owner->getFontManager() : nullptr;
    font = fonts ? fonts->getFont(format.face, 0, 0, RichText::PointsToTwips(format.size), format.italic ? 1 : 0,
                       format.underline ? 1 : 0, format.strikeOut ? 1 : 0, static_cast<uint16_t>(format.weight))
                 : nullptr;
    // The automatic colour, and a number that does not fit in 24 bits, are read as 0.
    colour = !format.autoColour && format.colour < 0x1000000 ? format.colour : 0;
    characterSpacing = format.style == -1 ? 0 : format.style;
}

// Walks the paragraph by runs of uniform character format. Each pass appends a text element, a
// field element, or the text before a field and then the field, and goes on where that piece
// ended. The first failure returns and leaves the elements appended so far.
uint32_t RVTextConverter::readParagraph(RDParagraph& paragraph, int32_t start, int32_t end, RichTextControl& control)
{
    RichTextDocument* document = control.getTextDocument();
    if (!document)
        return ReportError(Status::NotSupported);
    RichParaFormat format;
    document->getParaFormat(start, start, format);
    readParagraphFormat(paragraph, format);
    int32_t runStart = start;
    while (true) {
        // A run of uniform format can go on into the next paragraph, so it is clipped to this one.
        int32_t runEnd = std::min(document->charFormatRunEnd(runStart), end);
        // Guarantees progress: a run end that does not lie beyond the start would repeat the loop
        // for ever, so the rest of the paragraph is taken as one run.
        if (runEnd <= runStart)
            runEnd = end;
        CString text;
        LogicalFont* font = nullptr;
        uint32_t colour = 0;
        int32_t spacing = 0;
        readRunFormat(*document, runStart, runEnd, text, font, colour, spacing);
        // An embedded field: "{", a hidden run (the key), and a "}" later in the paragraph.
        CString key;
        // The hidden key has a format of its own, so the "{" before it must be the last character
        // of this run. In "ab{K7Name}cd" with "K7" hidden, the run is [0, 3), the key [3, 5), the
        // "}" is found at 9 and the next run starts at 10; the text left is "ab".
        if (runEnd < end && !text.IsEmpty() && text[text.GetLength() - 1] == u'{') {
            const int32_t keyEnd = std::min(document->charFormatRunEnd(runEnd), end);
            RichCharFormat keyFormat;
            document->getCharFormat(runEnd, keyEnd, keyFormat);
            // Without a hidden run and a "}" after it inside the paragraph, the brace is ordinary
            // text and stays in the run.
            const int32_t closing = keyEnd < end && keyFormat.has(RichCharFormat::Hidden) && keyFormat.hidden
                ? document->find(CString(u"}"), keyEnd, end)
                : -1;
            if (closing >= 0) {
                key = document->getText(runEnd, keyEnd);
                text = CString(text.view().substr(0, static_cast<size_t>(text.GetLength() - 1)));
                runEnd = closing + 1;
            }
        }
        uint32_t status = Status::Ok;
        // An empty text is appended here too: an empty paragraph gets one empty run, and so does a
        // mark left alone after a field that closes the paragraph.
        if (key.IsEmpty()) {
            status = appendTextElement(paragraph, text, font, colour, spacing);
        } else {
            // The text before the brace goes in first to keep the order; a run that was only the
            // brace adds no text element.
            if (!text.IsEmpty())
                status = appendTextElement(paragraph, text, font, colour, spacing);
            RDFieldDefinition* field = nullptr;
            const RDFieldFormat* fieldFormat = nullptr;
            const RDFontColour* fontColour = nullptr;
            // The key leads to the field in the control's table, and format and font colour come
            // from that entry, not from the run that was read.
            if (status == Status::Ok && !control.lookupEmbeddedField(key, field, fieldFormat, fontColour))
                status = ReportError(Status::NotSupported);
            if (status == Status::Ok) {
                RDOwnedParagraphElement<RDFieldElement> element(
                    new (std::nothrow) RDFieldElement(field, *fontColour, *fieldFormat));
                if (!element)
                    return ReportError(Status::MemoryFull);
                element->addReference();
                status = paragraph.appendElement(std::move(element));
            }
        }
        if (status != Status::Ok)
            return status;
        if (runEnd >= end)
            return Status::Ok;
        runStart = runEnd;
    }
}

uint32_t RVTextConverter::readTextDefinition(RDTextDefinition& definition, RichTextControl& control)
{
    // Emptied before the document is looked for, so a control without one still leaves the
    // definition without paragraphs.
    while (definition.getParagraphCount() > 0)
        definition.deleteParagraph(0);
    RichTextDocument* document = control.getTextDocument();
    if (!document)
        return ReportError(Status::NotSupported);
    document->freeze();
    int32_t start = 0;
    int32_t end = document->paragraphEnd(0);
    uint32_t status = Status::Ok;
    while (true) {
        auto* paragraph = new (std::nothrow) RDParagraph(m_owner);
        // Inserted before it is read, which is why a paragraph that fails stays in the definition.
        // Until the insertion succeeds the paragraph belongs to this method, which deletes it on
        // failure; deleting null does nothing.
        if (!paragraph || !definition.insertParagraph(paragraph, -1)) {
            delete paragraph;
            status = ReportError(Status::MemoryFull);
            break;
        }
        status = readParagraph(*paragraph, start, end, control);
        if (status != Status::Ok)
            break;
        start = end;
        const int32_t next = document->paragraphEnd(start);
        // After the last paragraph the loop relies on paragraphEnd giving the same end again. Two
        // paragraphs of two characters each are read as [0, 3) and [3, 6); then 6 comes back for 6
        // and the loop ends.
        if (next == end)
            break;
        end = next;
    }
    // Failures inside the loop leave it by break, not by return, so that the freeze is undone
    // here.
    document->unfreeze();
    return status;
}
