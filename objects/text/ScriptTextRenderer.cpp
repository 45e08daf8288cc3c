/*
 * Paints the lines of a laid-out text onto a port, or writes them to an archive, taking breaks and
 * sizes from the layout as they stand. Both paths cut each line's characters out of its paragraph
 * again through the same helper, since a line holds positions and not text. The renderer holds a
 * reference on the layout from construction to destruction.
 */
#include "objects/text/ScriptTextRenderer.h"

#include "foundation/drawing/CSPort.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/RDFontColour.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/ScriptTextLayout.h"

#include <new>

namespace {

// The paragraph's characters as the formatter measured them.
CString paragraphText(const RDParagraph& paragraph)
{
    CString text;
    for (int32_t i = 0; i < paragraph.getElementCount(); ++i)
        text += paragraph.getElement(i)->getText();
    return text;
}

// Line positions count from the start of the paragraph's joined element texts, so the elements
// must be joined in the same order before the cut. A paragraph index past the definition's end
// gives an empty string.
CString lineText(const RDTextDefinition& definition, const ScriptTextLine& line)
{
    if (line.paragraph >= definition.getParagraphCount())
        return CString();
    return paragraphText(*definition.getParagraph(line.paragraph)).Mid(line.first, line.count);
}

} // namespace

ScriptTextRenderer::ScriptTextRenderer(ScriptTextLayout* layout)
    : RDTextRenderer(layout->getTextDefinition()), m_layout(layout)
{
    m_layout->addReference();
}

ScriptTextRenderer::~ScriptTextRenderer()
{
    m_layout->release();
}

void ScriptTextRenderer::draw(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t)
{
    const RDTextDefinition* definition = m_layout->getTextDefinition();
    if (!definition)
        return;
    const RECT clip{left, top, right, bottom};
    int32_t y = top;
    for (const ScriptTextLine& line : m_layout->getLines()) {
        const RDParagraph& paragraph = *definition->getParagraph(line.paragraph);
        if (paragraph.getElementCount() > 0)
            port.selectFont(paragraph.getElement(0)->getFontColour().getFont(), 0);
        const int32_t indent = paragraph.getLeftIndent() + (line.lineInParagraph == 0 ? paragraph.getFirstLineIndent() : 0);
        const int32_t room = right - left - indent - paragraph.getRightIndent();
        int32_t x = left + indent;
        if (paragraph.getHorAlignment() == RDParagraph::AlignCentre)
            x += (room - line.width) / 2;
        else if (paragraph.getHorAlignment() == RDParagraph::AlignRight)
            x += room - line.width;
        const CString text = lineText(*definition, line);
        if (!text.IsEmpty())
            port.drawText(x, y, 0, &clip, text.GetString(), static_cast<uint32_t>(text.GetLength()), nullptr, 0, nullptr);
        // An empty line draws nothing but still takes its height. A line that starts above the
        // bottom is drawn even when it reaches past it.
        y += line.height;
        if (y >= bottom)
            break;
    }
    port.selectFont(nullptr, 0);
}

uint32_t ScriptTextRenderer::writeForExport(CSRecordArchive& archive)
{
    const RDTextDefinition* definition = m_layout->getTextDefinition();
    const std::vector<ScriptTextLine>& lines = m_layout->getLines();
    if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(lines.size())))
        return status;
    for (const ScriptTextLine& line : lines) {
        // Without a definition each line is written as an empty string, so the number of strings
        // still matches the count written first.
        const CString text = definition ? lineText(*definition, line) : CString();
        if (uint32_t status = archive.writeString(text))
            return status;
    }
    return 0;
}

// Gives null for a null layout, for one of another class and when memory runs short.
RDTextRenderer* CreateTextRenderer(RDTextLayout* layout, int32_t, int32_t, uint32_t)
{
    auto* script = dynamic_cast<ScriptTextLayout*>(layout);
    return script ? new (std::nothrow) ScriptTextRenderer(script) : nullptr;
}
