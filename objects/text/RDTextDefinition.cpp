/*
 * Keeps the ordered paragraphs of a text, owns them, and builds, searches and archives that text.
 * Paragraphs enter the list through insertParagraph, which also makes the definition their
 * dependant, and leaving the list undoes that link. Appending works on the last paragraph, so a
 * definition needs one before text can be added. Character positions count element text across
 * paragraphs, with nothing counted for the break between them.
 */
#include "objects/text/RDTextDefinition.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/LineBreaks.h"
#include "objects/text/RDTextElement.h"

#include <memory>
#include <new>

IMPLEMENT_SERIAL(RDTextDefinition, CSObjectWithDependencies, 0)

namespace {

constexpr char16_t NoBreakSpace = 0x00A0;

} // namespace

RDTextDefinition::~RDTextDefinition()
{
    for (int32_t i = m_paragraphs.getSize() - 1; i >= 0; --i) {
        RDParagraph* paragraph = getParagraph(i);
        // The link is cut before the delete, so the dying paragraph cannot notify a definition
        // that is itself being destroyed.
        paragraph->removeDependent(this);
        delete paragraph;
    }
    m_paragraphs.setSize(0);
}

// The count starts at 0, so a definition nobody added a use to is deleted by its first release,
// just like one with a count of 1; a count of 3 becomes 2. After an answer of 0 the pointer must
// not be used again.
int32_t RDTextDefinition::release()
{
    if (m_useCount <= 1) {
        delete this;
        return 0;
    }
    return --m_useCount;
}

RDParagraph* RDTextDefinition::getLastParagraph() const
{
    return m_paragraphs.isEmpty() ? nullptr : getParagraph(m_paragraphs.getSize() - 1);
}

// Index -1, or one equal to the count, appends. The dependency is added only once the list holds
// the paragraph; on false the caller still owns it.
bool RDTextDefinition::insertParagraph(RDParagraph* paragraph, int32_t index)
{
    const bool inserted = index >= 0 && index < m_paragraphs.getSize() ? m_paragraphs.insertAt(paragraph, index)
                                                                       : m_paragraphs.add(paragraph);
    if (inserted)
        paragraph->addDependent(this);
    return inserted;
}

bool RDTextDefinition::removeParagraph(int32_t index)
{
    if (index < 0 || index >= m_paragraphs.getSize())
        return false;
    getParagraph(index)->removeDependent(this);
    m_paragraphs.removeAt(index);
    return true;
}

void RDTextDefinition::deleteParagraph(int32_t index)
{
    // Fetched before the removal, since afterwards the same index names the following paragraph or
    // none.
    RDParagraph* paragraph = index >= 0 && index < m_paragraphs.getSize() ? getParagraph(index) : nullptr;
    if (removeParagraph(index))
        delete paragraph;
}

bool RDTextDefinition::hasFieldElements() const
{
    for (int32_t i = 0; i < m_paragraphs.getSize(); ++i)
        if (getParagraph(i)->hasFieldElements())
            return true;
    return false;
}

void RDTextDefinition::getPlainText(CString& text, bool separateParagraphs) const
{
    text.Empty();
    if (m_paragraphs.getSize() == 1 && getParagraph(0)->getElementCount() == 1) {
        text = getParagraph(0)->getElement(0)->getText();
    } else {
        for (int32_t i = 0; i < m_paragraphs.getSize(); ++i) {
            if (i > 0 && separateParagraphs)
                text += u"\r\n";
            const RDParagraph* paragraph = getParagraph(i);
            for (int32_t j = 0; j < paragraph->getElementCount(); ++j)
                text += paragraph->getElement(j)->getText();
        }
    }
    // One character replaces one character, so positions in the result still match those in the
    // elements.
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == NoBreakSpace)
            text.SetAt(i, u' ');
}

// Since paragraphs are joined without a separator, a match may run across a paragraph break. In
// "abcabc", looking for "bc" from position 2 gives 4. On false `position` keeps its value; to find
// the next match, start one past the last.
bool RDTextDefinition::findText(const CString& pattern, int32_t& position, bool matchCase) const
{
    CString text;
    getPlainText(text, false);
    if (position < 0 || pattern.IsEmpty() || pattern.GetLength() > text.GetLength() - position)
        return false;
    CString haystack = text;
    CString needle = pattern;
    if (!matchCase) {
        haystack.MakeLower();
        needle.MakeLower();
    }
    const int found = haystack.Find(needle, position);
    if (found < 0)
        return false;
    position = found;
    return true;
}

// The first piece continues the existing last paragraph and later ones open their own: pieces
// "one" and "two" put "one" at the end of the current paragraph and "two" in a new one below. A
// failure midway leaves the pieces already appended in place.
uint32_t RDTextDefinition::appendText(const CString& text, const RDFontColour& fontColour, int32_t characterSpacing,
    bool ignoreFinalBreak)
{
    RDParagraph* paragraph = getLastParagraph();
    if (!paragraph)
        return ReportError(Status::NotSupported);
    const std::vector<CString> pieces = LineBreaks::split(text, ignoreFinalBreak);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            // The pointer owns the new paragraph until the list has accepted it, so a failed
            // format copy or insertion deletes it. The format comes from the paragraph just
            // filled, which carries it along from piece to piece.
            std::unique_ptr<RDParagraph> next(new (std::nothrow) RDParagraph(paragraph->getReportDefinition()));
            if (!next || next->copyFormatFrom(*paragraph) || !insertParagraph(next.get(), -1))
                return ReportError(Status::MemoryFull);
            paragraph = next.release();
        }
        RDOwnedParagraphElement<RDTextElement> element(
            new (std::nothrow) RDTextElement(pieces[i], fontColour, characterSpacing));
        // The element's constructor cannot report a failed allocation of its format; a missing own
        // format is the sign of it.
        if (!element || !element->hasOwnFontColour())
            return ReportError(Status::MemoryFull);
        if (uint32_t status = paragraph->appendElement(std::move(element)))
            return status;
    }
    return 0;
}

uint32_t RDTextDefinition::appendTextWithFont(const CString& text, LogicalFont* font, uint32_t colour,
    int32_t characterSpacing, bool ignoreFinalBreak)
{
    RDFontColour format(font, colour, false);
    return appendText(text, format, characterSpacing, ignoreFinalBreak);
}

uint32_t RDTextDefinition::appendTextInLastFont(const CString& text, bool ignoreFinalBreak)
{
    RDParagraph* paragraph = getLastParagraph();
    if (!paragraph)
        return ReportError(Status::NotSupported);
    // With no element to take a format from, the text gets a default-built one and spacing 0.
    if (paragraph->getElementCount() == 0) {
        RDFontColour plain;
        return appendText(text, plain, 0, ignoreFinalBreak);
    }
    const RDParagraphElement* last = paragraph->getElement(paragraph->getElementCount() - 1);
    // The last element's format is copied first: the pieces may merge into it.
    RDFontColour format(last->getFontColour(), false);
    return appendText(text, format, last->getCharacterSpacing(), ignoreFinalBreak);
}

// A position on a boundary belongs to the end of the earlier paragraph. With lengths 5 and 3,
// position 5 goes to the first at offset 5, position 6 to the second at offset 1, and position 20
// to the second at offset 15, still beyond its end.
uint32_t RDTextDefinition::insertFieldElementAt(RDParagraphElement* element, int32_t position)
{
    if (m_paragraphs.isEmpty())
        return ReportError(Status::NotSupported);
    int32_t start = 0;
    for (int32_t i = 0; i < m_paragraphs.getSize(); ++i) {
        RDParagraph* paragraph = getParagraph(i);
        const int32_t length = paragraph->getLength();
        if (position <= start + length || i + 1 == m_paragraphs.getSize())
            return paragraph->insertFieldElementAt(element, position - start);
        start += length;
    }
    return ReportError(Status::NotSupported);
}

// Other hints from the paragraphs stop here.
void RDTextDefinition::update(CSObject*, int32_t hint, void* data)
{
    if (hint == RDParagraph::ElementChangedHint)
        notifyDependents(hint, data);
}

// Loads into a temporary array, then moves the paragraphs over. The loop runs on after an error
// because each object read must end up either inserted or deleted; the first error is the one
// returned. For paragraph, foreign object, paragraph, the first is kept, the second deleted with
// BadVersion and the third deleted too.
uint32_t RDTextDefinition::serialize(CSArchive& archive)
{
    CSObArray paragraphs;
    if (uint32_t status = paragraphs.serialize(archive))
        return status;
    uint32_t status = 0;
    for (int32_t i = 0; i < paragraphs.getSize(); ++i) {
        auto* paragraph = dynamic_cast<RDParagraph*>(paragraphs.getAt(i));
        if (!paragraph) {
            delete paragraphs.getAt(i);
            status = status ? status : ReportError(Status::BadVersion);
        } else if (status || !insertParagraph(paragraph, -1)) {
            delete paragraph;
            status = status ? status : ReportError(Status::MemoryFull);
        }
    }
    return status;
}

uint32_t RDTextDefinition::storeLegacy(CSArchive& archive) const
{
    // The count is stored in 16 bits: 65536 paragraphs would be written as 0, so the limit is
    // tested before anything is written.
    if (getParagraphCount() > 0xFFFF)
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(getParagraphCount())))
        return status;
    for (int32_t p = 0; p < getParagraphCount(); ++p)
        if (uint32_t status = getParagraph(p)->storeCopy(archive))
            return status;
    return 0;
}

// A paragraph joins the list only after it has loaded completely, so a failure discards the one
// being read while those before it stay in the definition.
uint32_t RDTextDefinition::loadLegacy(CSArchive& archive, RDSection* section)
{
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<RDParagraph> paragraph(new (std::nothrow) RDParagraph);
        if (!paragraph)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = paragraph->loadCopy(archive, section))
            return status;
        if (!insertParagraph(paragraph.get(), -1))
            return ReportError(Status::MemoryFull);
        paragraph.release();
    }
    return 0;
}
