/*
 * Turns RTF into the paragraphs of a text definition. A wide string is first converted to bytes,
 * which rtf::Read parses into paragraphs and runs; each source paragraph then becomes an
 * RDParagraph with its format set first and one text element per run. Failures travel back as
 * status codes and stop the import at once. What was built up to then stays in the definition, so
 * a caller that must keep its old text should import into a fresh one.
 */
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"
#include "objects/text/RtfReader.h"
#include "objects/text/TextImport.h"
#include "platform/nls/CodePages.h"
#include "report/definition/RDReportDefinition.h"

#include <algorithm>
#include <new>

namespace {

// Lengths go through points, as a rich text holds them, and back to twips
// rounded the way the paragraphs have always been read (half a twip up,
// then truncated toward zero).
int32_t twipsThroughPoints(int32_t twips)
{
    // For example 720 becomes 36 points and 720.5, then 720, while -720 becomes -719.5 and then
    // -719. The clamp keeps the cast within range, since a float near the upper limit can round
    // past it.
    const float points = static_cast<float>(twips) / 20.0f;
    const double value = static_cast<double>(points * 20.0f) + 0.5;
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// The paragraph's format in the order it is read; the first property a
// paragraph cannot hold ends the reading, what came before it kept.
void readParagraphFormat(const rtf::ParagraphFormat& format, RDParagraph& paragraph)
{
    if (format.rightToLeft)
        paragraph.setReadingOrder(1);
    paragraph.setFirstLineIndent(twipsThroughPoints(format.firstLineIndent));
    paragraph.setLeftIndent(twipsThroughPoints(format.leftIndent));
    paragraph.setRightIndent(twipsThroughPoints(format.rightIndent));

    const int32_t spacing = format.lineSpacing;
    if (spacing == 0) {
        paragraph.setLineSpacing(RDParagraph::SingleSpacing, RDParagraph::MultipleSpacing);
    } else if (spacing < 0) {
        // A negative spacing is an exact height: -240 is stored as 240. The smallest integer is
        // raised by one first, because its negation would overflow.
        paragraph.setLineSpacing(static_cast<uint32_t>(twipsThroughPoints(-std::max(spacing, -0x7FFFFFFF))),
            RDParagraph::ExactSpacing);
    } else if (!format.multipleSpacing) {
        paragraph.setLineSpacing(static_cast<uint32_t>(twipsThroughPoints(spacing)), RDParagraph::ExactSpacing);
    } else if (spacing == 240) {
        paragraph.setLineSpacing(0x10000, RDParagraph::MultipleSpacing);
    } else if (spacing == 360) {
        paragraph.setLineSpacing(0x18000, RDParagraph::MultipleSpacing);
    } else if (spacing == 480) {
        paragraph.setLineSpacing(0x20000, RDParagraph::MultipleSpacing);
    } else {
        // 65536 stands for one line and 240 is one line in the source, so 300 gives 1.25 lines and
        // 81920. The cap keeps the cast within 32 bits.
        const float lines = static_cast<float>(spacing) / 240.0f;
        const double multiple = std::min(static_cast<double>(lines) * 65536.0, 4294967295.0);
        paragraph.setLineSpacing(static_cast<uint32_t>(multiple), RDParagraph::MultipleSpacing);
    }

    switch (format.alignment) {
    case rtf::Alignment::Left: paragraph.setHorAlignment(RDParagraph::AlignLeft); break;
    case rtf::Alignment::Centre: paragraph.setHorAlignment(RDParagraph::AlignCentre); break;
    case rtf::Alignment::Right: paragraph.setHorAlignment(RDParagraph::AlignRight); break;
    case rtf::Alignment::Justified: paragraph.setHorAlignment(RDParagraph::AlignJustified); break;
    // Leaves before the tabs are read: such a paragraph keeps its indents and spacing but gets no
    // tab stops.
    case rtf::Alignment::Distributed: return;
    }

    // Sorting decides which tabs survive, since the first one that cannot be held ends the loop.
    // With a left tab at 720, a bar at 1440 and a right tab at 2160, only the one at 720 is kept.
    std::vector<rtf::Tab> tabs = format.tabs;
    std::stable_sort(tabs.begin(), tabs.end(),
        [](const rtf::Tab& a, const rtf::Tab& b) { return a.position < b.position; });
    for (const rtf::Tab& tab : tabs) {
        int32_t alignment = 0;
        switch (tab.kind) {
        case rtf::TabKind::Left: alignment = 1; break;
        case rtf::TabKind::Centre: alignment = 2; break;
        case rtf::TabKind::Right: alignment = 3; break;
        case rtf::TabKind::Decimal: alignment = 5; break;
        case rtf::TabKind::Bar: return;
        }
        if (!paragraph.insertTabStop(alignment, twipsThroughPoints(tab.position)))
            return;
    }
}

// A run's text ends at its first line or paragraph break.
std::u16string runText(const std::u16string& text)
{
    const size_t end = text.find_first_of(u"\r\n\v\f\u2029");
    return end == std::u16string::npos ? text : text.substr(0, end);
}

LogicalFont* fontOf(const rtf::CharacterFormat& format, FontManager* fonts)
{
    if (!fonts || format.face.empty())
        return nullptr;
    // Half points become twips, rounded to the nearest: 21 is 10.5 points and gives 210.
    const int32_t size = static_cast<int32_t>(static_cast<float>(format.halfPoints) / 2.0f * 20.0f + 0.5f);
    // An unknown face gives no font; the run is read without one.
    return fonts->getFont(CString(format.face), 0, 0, size, format.italic ? 1 : 0, format.underline ? 1 : 0,
        format.strikeOut ? 1 : 0, format.bold ? 700 : 400);
}

uint32_t appendText(RDParagraph& paragraph, const std::u16string& text, const rtf::CharacterFormat& format,
    FontManager* fonts)
{
    // An automatic colour, or a value that does not fit in 24 bits, is read as 0.
    const uint32_t colour = format.automaticColour || format.colour >= 0x1000000 ? 0 : format.colour;
    RDOwnedParagraphElement<RDTextElement> element(
        new (std::nothrow) RDTextElement(CString(text), fontOf(format, fonts), colour, 0));
    if (!element)
        return ReportError(Status::MemoryFull);
    element->setCharacterSpacing(format.spacing == -1 ? 0 : format.spacing);
    return paragraph.appendElement(std::move(element));
}

// An embedded field's mark: the run ends with "{", the next run is hidden
// and a "}" comes after it in the paragraph.
bool marksField(const std::vector<rtf::Run>& runs, size_t index)
{
    // The hidden run must follow directly, and the search for "}" starts at the run after it, so a
    // brace inside the hidden run itself does not count.
    if (index + 1 >= runs.size() || runs[index].text.empty() || runs[index].text.back() != u'{'
        || !runs[index + 1].format.hidden)
        return false;
    for (size_t later = index + 2; later < runs.size(); ++later) {
        if (runs[later].text.find(u'}') != std::u16string::npos)
            return true;
    }
    return false;
}

uint32_t readParagraph(const rtf::Paragraph& source, RDParagraph& paragraph, FontManager* fonts)
{
    readParagraphFormat(source.format, paragraph);
    // An empty paragraph still gets one empty element, which carries the font and colour of its
    // paragraph mark.
    if (source.runs.empty())
        return appendText(paragraph, std::u16string(), source.markFormat, fonts);
    for (size_t i = 0; i < source.runs.size(); ++i) {
        const rtf::Run& run = source.runs[i];
        if (marksField(source.runs, i)) {
            // The text ahead of the brace is kept before the import gives up: "Total {" leaves
            // "Total " in the paragraph.
            const std::u16string before = runText(run.text.substr(0, run.text.size() - 1));
            if (!before.empty()) {
                if (uint32_t status = appendText(paragraph, before, run.format, fonts))
                    return status;
            }
            // A text read from RTF holds no fields of its own to name.
            return ReportError(Status::NotSupported);
        }
        if (uint32_t status = appendText(paragraph, runText(run.text), run.format, fonts))
            return status;
    }
    return Status::Ok;
}

} // namespace

uint32_t ImportRtfText(std::string_view rtf, RDTextDefinition& definition, RDReportDefinition* owner)
{
    std::vector<rtf::Paragraph> paragraphs;
    const rtf::ReadResult result = rtf::Read(rtf, paragraphs);
    if (result == rtf::ReadResult::NotRtf)
        return Status::BadVersion;
    // The old paragraphs go only after the input has proved to be RTF; input that is not leaves
    // the definition untouched.
    while (definition.getParagraphCount() > 0)
        definition.deleteParagraph(definition.getParagraphCount() - 1);
    FontManager* fonts = owner ? owner->getFontManager() : nullptr;
    uint32_t status = Status::Ok;
    for (const rtf::Paragraph& source : paragraphs) {
        auto* paragraph = new (std::nothrow) RDParagraph(owner);
        if (!paragraph)
            return ReportError(Status::MemoryFull);
        // The paragraph joins the definition before it is filled. If reading it fails, the
        // definition already owns it and it must not be deleted here.
        if (!definition.insertParagraph(paragraph, -1)) {
            delete paragraph;
            return ReportError(Status::MemoryFull);
        }
        status = readParagraph(source, *paragraph, fonts);
        if (status != Status::Ok)
            return status;
    }
    // When the reader ran out of memory, the paragraphs it did deliver are converted first and the
    // failure is reported afterwards.
    if (result == rtf::ReadResult::MemoryFull)
        return ReportError(Status::MemoryFull);
    return status;
}

uint32_t ImportRtfText(const CString& rtf, RDTextDefinition& definition, RDReportDefinition* owner)
{
    std::string bytes;
    // An empty string skips the conversion, because WideCharToMultiByte fails on a length of 0.
    if (!rtf.IsEmpty()) {
        // The first call only measures. The length is passed explicitly, so no terminating null is
        // counted or written.
        const int needed = WideCharToMultiByte(CP_THREAD_ACP, 0, rtf.GetString(), rtf.GetLength(), nullptr, 0,
            nullptr, nullptr);
        if (needed <= 0)
            return Status::BadVersion;
        try {
            bytes.resize(static_cast<size_t>(needed));
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        const int written = WideCharToMultiByte(CP_THREAD_ACP, 0, rtf.GetString(), rtf.GetLength(), bytes.data(),
            needed, nullptr, nullptr);
        bytes.resize(static_cast<size_t>(std::max(written, 0)));
    }
    return ImportRtfText(std::string_view(bytes), definition, owner);
}
