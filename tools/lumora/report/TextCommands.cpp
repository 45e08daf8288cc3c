/*
 * Lays a text out in lines on a 1440 dpi measuring context, prints the measures of each line and
 * can draw the same layout into a PNG. Measuring and drawing use separate ports, the picture's
 * port having the measuring port as its parent while it draws. The order matters: the font is made
 * before the paragraphs that use it, formatting comes before the lines are read, and printing them
 * yields the bottom edge that sets the picture's height.
 */
#include "tools/lumora/report/TextCommands.h"

#include "formatting/textlayout/RDUniscribeFormatter.h"
#include "formatting/textlayout/RDUniscribeRenderer.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/gdi/CDC.h"
#include "tools/lumora/host/TerminalText.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Text is measured at 1440 dots per inch: one device unit per twip, as on
// a fine printer.
constexpr int32_t MeasuringResolution = 1440;
// The picture is drawn at the screen's 96 dots per inch.
constexpr int32_t PictureResolution = 96;
// In pixels, on each of the four sides; layOutText turns it into twips for drawing.
constexpr int32_t PictureMargin = 8;
// Without --width: a letter page less inch margins, 6.5 inches.
constexpr int32_t DefaultWidth = 9360;

// Accepts only a plain decimal number that fills the whole text: "12x", " 5", "+5", "0", an empty
// text and a number too large for 32 bits all fail. `value` may already be changed on failure, as
// "12x" stores 12, so the caller must not use it then.
bool positiveNumber(const std::string& text, int32_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

// "FACE,SIZE" with the size in points.
bool fontArgument(const std::string& text, std::string& face, int32_t& points)
{
    // Splits at the last comma, so a face name may contain commas itself: "A,B,12" gives the face
    // "A,B" and 12 points. A text that begins with its only comma has no face and is refused.
    const size_t comma = text.rfind(',');
    if (comma == std::string::npos || comma == 0)
        return false;
    face = text.substr(0, comma);
    return positiveNumber(text.substr(comma + 1), points) && points <= 1638;
}

// A memory picture white all over, its pixels for the PNG.
class Picture {
public:
    // Failure is not thrown but shows in ready(), which turns true only after the last step;
    // callers must ask before drawing.
    Picture(int32_t width, int32_t height)
    {
        if (!m_dc.CreateCompatibleDC(nullptr))
            return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes a top-down bitmap, whose first row in memory is the top row of
        // the picture.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc.m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!m_bitmap)
            return;
        // The bitmap the context came with is kept so that the destructor can put it back.
        m_original = SelectObject(m_dc.m_hDC, m_bitmap);
        RECT all{0, 0, width, height};
        // FillRect leaves out the right and bottom edges of its rectangle, so 0, 0, width, height
        // covers exactly the whole bitmap.
        FillRect(m_dc.m_hDC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        m_ready = true;
    }
    ~Picture()
    {
        // A bitmap cannot be deleted while it is selected into a context, so the original goes
        // back in first. m_dc itself is destroyed after this body has run.
        if (m_original)
            SelectObject(m_dc.m_hDC, m_original);
        if (m_bitmap)
            DeleteObject(m_bitmap);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ready() const { return m_ready; }
    CDC& dc() { return m_dc; }

private:
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_original = nullptr;
    bool m_ready = false;
};

// Returns 0 on success and 1 when the layout or the picture fails; wrong options return what
// ReportUsageError gives.
int layOutText(const CommandArguments& arguments)
{
    int32_t width = DefaultWidth;
    if (arguments.has("--width") && !positiveNumber(arguments.value("--width"), width))
        return ReportUsageError("--width needs a number of twips above 0");
    std::string face = "DejaVu Sans";
    int32_t points = 10;
    if (arguments.has("--font") && !fontArgument(arguments.value("--font"), face, points))
        return ReportUsageError("--font needs FACE,SIZE with the size in points (1 to 1638)");

    // The display is given the fine resolution only while the measuring context is created. It is
    // set back before the result is looked at, so success and failure both leave it at 96 dots per
    // inch.
    SetDisplayGeometry(1920, 1080, MeasuringResolution);
    CDC measuring;
    const bool made = measuring.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr);
    SetDisplayGeometry(1920, 1080, PictureResolution);
    if (!made) {
        ReportCommandError("no device to measure text on");
        return 1;
    }
    CSPort port(&measuring);
    FontManager fonts;
    // The size goes in as twips, 20 to the point: 10 points are 200, and the largest size allowed,
    // 1638, is 32760.
    LogicalFont* font = fonts.getFont(CString::FromUtf8(face), 0x20, 2, points * 20, 0, 0, 0, 400);
    // A font without a height yet is realized on the measuring port first; only if that fails too
    // is it given up.
    if (!font || (font->getHeight() == 0 && !font->realize(port))) {
        ReportCommandError("the font %s cannot be made", TerminalSafe(face).c_str());
        return 1;
    }
    // Each line of the argument is a paragraph.
    RDTextDefinition* definition = new RDTextDefinition;
    // This use is given back by release() on every way out from here on.
    definition->addUse();
    const CString text = CString::FromUtf8(arguments.operand(0));
    int32_t start = 0;
    // Runs one step past the last character so that the final paragraph is closed without a
    // newline. An empty text therefore gives one empty paragraph, and a text ending in a newline
    // gets an empty last one.
    for (int32_t i = 0; i <= text.GetLength(); ++i) {
        if (i < text.GetLength() && text[i] != u'\n')
            continue;
        // Drops the carriage return of a CR LF pair: in "ab\r\ncd" the newline is at 3, so the end
        // is 2 and the paragraph "ab". Testing i > start first keeps text[i - 1] inside the
        // current paragraph.
        int32_t end = i > start && text[i - 1] == u'\r' ? i - 1 : i;
        std::unique_ptr<RDParagraph> paragraph(new RDParagraph);
        uint32_t status = paragraph->appendElement(
            RDOwnedParagraphElement<>(new RDTextElement(text.Mid(start, end - start), font, 0, 0)));
        if (!status && !definition->insertParagraph(paragraph.get(), definition->getParagraphCount()))
            status = Status::MemoryFull;
        if (status) {
            definition->release();
            ReportCommandError("the text cannot be laid out (%u)", status);
            return 1;
        }
        // The definition has the paragraph now, so the unique_ptr must let go; until this point it
        // frees the paragraph on failure.
        paragraph.release();
        start = i + 1;
    }
    RDUniscribeFormatter formatter(definition, 0, 0, 1);
    if (uint32_t status = formatter.format(port, width)) {
        definition->release();
        ReportCommandError("the text cannot be laid out (%u)", status);
        return 1;
    }
    RDUniscribeTextLayout& layout = *formatter.getLayout();
    int32_t number = 0;
    int32_t bottom = 0;
    for (size_t p = 0; p < layout.paragraphs.size(); ++p) {
        const RDUniscribeParagraphLayout& paragraph = *layout.paragraphs[p];
        for (size_t l = 0; l < paragraph.lines.size(); ++l) {
            const RDUniscribeLineInfo& line = *paragraph.lines[l];
            // -1 means that no run has been seen; a line without runs prints its characters as
            // 0-0.
            int32_t first = -1;
            int32_t last = 0;
            // lastRun is inclusive, and the second bound keeps the index within the paragraph's
            // runs.
            for (size_t r = line.firstRun; r <= line.lastRun && r < paragraph.runs.size(); ++r) {
                if (first < 0)
                    first = paragraph.runs[r]->offset;
                // One past the last character: a run at offset 4 with length 3 ends at 7.
                last = paragraph.runs[r]->offset + paragraph.runs[r]->length;
            }
            std::printf("line %d: paragraph %zu line %zu characters %d-%d width %d height %d top %d\n", number++, p, l,
                        first < 0 ? 0 : first, last, line.width, line.height, line.top);
            // After the loops this is the lower edge of the last line, or 0 when there were no
            // lines.
            bottom = line.top + line.height;
        }
    }
    int status = 0;
    if (arguments.has("--png")) {
        const int32_t twipsPerPixel = 1440 / PictureResolution;
        // At 15 twips a pixel the default width of 9360 becomes 624 pixels, and the two margins
        // make it 640.
        Picture picture(width / twipsPerPixel + 2 * PictureMargin, bottom / twipsPerPixel + 2 * PictureMargin);
        CSPort screen(&picture.dc());
        screen.setParentPort(&port);
        RDUniscribeRenderer renderer(&layout, nullptr, 0, 0xFFFFFFFF);
        const int32_t margin = PictureMargin * twipsPerPixel;
        // Drawing is skipped when the bitmap could not be made. Coordinates are in twips, so the
        // margin of 8 pixels is passed as 120.
        const bool drawn =
            picture.ready() && renderer.drawRotated(screen, margin, margin, margin + width, margin + bottom, 0) == 0;
        if (!drawn)
            ReportCommandError("the picture %s cannot be written", TerminalSafe(arguments.value("--png")).c_str());
        // Written beside OUT, which takes the picture only when it is whole.
        if (!drawn || !WriteBeside(arguments.value("--png"), true, [&](const std::string& path) {
                // Writes to the path WriteBeside supplies, not to OUT. When drawing failed
                // WriteBeside is not called at all, so an existing OUT stays untouched.
                return WriteDCToPng(picture.dc().m_hDC, path.c_str());
            }))
            status = 1;
        // Unhooks the measuring port before the picture's port and bitmap go at the end of this
        // block.
        screen.setParentPort(nullptr);
    }
    // Done while the font manager still exists: it is declared after the port and so destroyed
    // before it.
    port.selectFont(nullptr, 0);
    definition->release();
    return status;
}

} // namespace

const std::vector<HostCommand>& TextCommands()
{
    // Built once, on the first call, so the returned reference stays valid. The option names must
    // match those layOutText asks for.
    static const std::vector<HostCommand> commands = {
        {"text layout", "TEXT", {{"--width", "TWIPS"}, {"--font", "FACE,SIZE"}, {"--png", "OUT"}},
            "Lays TEXT out in lines of TWIPS (1440 an inch, 9360 without --width) as a text object does, each line of TEXT a paragraph, "
            "in the font FACE of SIZE points (DejaVu Sans 10 without --font), and prints each line: its paragraph, "
            "the characters it holds, its width, height and top in twips. With --png the lines are drawn into a "
            "PNG picture at 96 dots per inch.",
            &layOutText, CommandOutput{.option = "--png"}},
    };
    return commands;
}
