// The text object's content, layout and change handling.
#include "objects/text/RDTextObject.h"
#include "objects/text/RDTextObjectElements.h"

#include "foundation/document/CSDoc.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/printers/Printer.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"
#include "objects/text/RDTextLayout.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/PFFormattingInterfaces.h"
#include "report/sections/RDSection.h"

#include <memory>
#include <utility>
#include <new>

// Keeps a text object's content in a shared text definition and draws it through a cached layout.
// Edits go to the definition; they then drop the layout or make a new one, and getLayout fills the
// cache again when drawing finds it empty. The object is a dependent of its definition, so element
// changes come back through update, which repairs the text, lays it out and tells the document. In
// instance mode a set text is kept apart and the definition stays untouched. The object owns one
// use each of the definition and the layout, and both must be given back.
IMPLEMENT_SERIAL(RDTextObject, RDReportObject, 0)

namespace {

constexpr UINT TextObjectToolTip = 17070;

} // namespace

RDTextObject::RDTextObject() = default;

RDTextObject::RDTextObject(RDSection* section) : RDReportObject(section) {}

// The object leaves the dependents before it gives up its use: other holders may keep the
// definition alive, and it would otherwise go on notifying a destroyed object.
RDTextObject::~RDTextObject()
{
    releaseLayout();
    if (m_textDefinition) {
        m_textDefinition->removeDependent(this);
        m_textDefinition->release();
        m_textDefinition = nullptr;
    }
    assignFont(m_instanceFont, nullptr);
}

bool RDTextObject::hasEmbeddedFields() const
{
    return m_textDefinition && m_textDefinition->hasFieldElements();
}

bool RDTextObject::getPlainText(CString& text) const
{
    getText(text, true);
    return true;
}

bool RDTextObject::getToolTipText(CString& text) const
{
    if (RDReportObject::getToolTipText(text))
        return true;
    return text.LoadString(TextObjectToolTip);
}

// The base takes the section first, then each paragraph is given it in turn; the loop ends at the
// first paragraph that answers other than 0. The cached layout is left as it is.
void RDTextObject::setSection(RDSection* section)
{
    if (section == getSection())
        return;
    RDReportObject::setSection(section);
    for (int32_t p = 0; p < getParagraphCount(); ++p)
        if (getParagraph(p)->setSection(section))
            break;
}

// The width decides where lines break and the height how many are drawn, so a change of either
// lays the text out again. An unchanged size returns early and spares that work.
void RDTextObject::setSize(const SIZE& size)
{
    const SIZE old = getSize();
    if (old.cx == size.cx && old.cy == size.cy)
        return;
    RDReportObject::setSize(size);
    static_cast<void>(updateLayout(true));
}

// An estimate that needs no layout: the whole text on one line in the first run's font. 12
// characters at an average width of 100 give a width of 1200 and the height of one line. Without a
// first run or its font the size stays 0 by 0 and the answer is false.
bool RDTextObject::getNaturalSize(SIZE& size) const
{
    size = SIZE{0, 0};
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return false;
    CString text;
    getText(text, false);
    const RDParagraph* first = getParagraph(0);
    LogicalFont* font = first && first->getElementCount() > 0 ? first->getElement(0)->getFontColour().getFont() : nullptr;
    if (!font)
        return false;
    size.cx = text.GetLength() * font->getAverageCharWidth();
    size.cy = font->getHeight();
    return true;
}

bool RDTextObject::getBaseline(int32_t& offset) const
{
    offset = NoPosition;
    if (!getReportDefinition())
        return false;
    int32_t baseline = 0;
    // Only a layout already cached is asked; none is made here. A baseline of 0 counts as no
    // answer and falls through to the font's ascent.
    if (m_layout && m_layout->getFirstBaseline(baseline) && baseline != 0) {
        offset = baseline;
        return true;
    }
    LogicalFont* font = getFont();
    offset = font ? font->getAscent() : 0;
    return true;
}

// Clearing the flag word is enough to retire the instance text: getText looks at its bit first, so
// the stored string stays behind unread.
void RDTextObject::clearInstanceValues()
{
    m_instanceFlags = 0;
    RDReportObject::clearInstanceValues();
}

void RDTextObject::visitFieldReferences(RDFieldReferenceVisitor& visitor)
{
    RDReportObject::visitFieldReferences(visitor);
    for (int32_t p = 0; p < getParagraphCount(); ++p)
        getParagraph(p)->collectFormulaFields(visitor, false, true, true);
}

void RDTextObject::update(CSObject* sender, int32_t hint, void* data)
{
    // Only notices from the object's own definition that carry change data are handled, and an
    // object outside a section ignores them too.
    if (hint != ElementChangedHint || sender != m_textDefinition || !data || !getSection())
        return;
    const auto* change = static_cast<const RDParagraphElementChangedData*>(data);
    const uint16_t code = change->getCode();
    // A field that is going away is taken out of the text before the new layout is made, so that
    // the layout no longer includes it. The contents change is told even when the element was not
    // found here.
    if (code == DestroyedCode || code == DeleteRequestCode) {
        RDParagraphElement* element = change->getElement();
        if (element->isFieldElement() && removeFieldElement(static_cast<RDFieldElement*>(element)))
            static_cast<void>(updateLayout(true));
        contentsChanged(false);
    } else if (code == DescriptionChangedCode) {
        static_cast<void>(updateLayout(true));
        contentsChanged(false);
    }
}

void RDTextObject::firstRefresh()
{
    static_cast<void>(updateLayout(true));
}

void RDTextObject::secondRefresh()
{
    bool changed = false;
    forEachElement([&](RDParagraph& paragraph, int32_t e) {
        RDParagraphElement* element = paragraph.getElement(e);
        // The call stands before the "or" on purpose: with `changed` first, the short circuit
        // would skip applyDefaultFieldFormat for every field after the first one that changed.
        if (element->isFieldElement())
            changed = static_cast<RDFieldElement*>(element)->applyDefaultFieldFormat() || changed;
        return true;
    });
    if (!changed)
        return;
    static_cast<void>(updateLayout(true));
    contentsChanged(false);
}

void RDTextObject::printerChanged()
{
    static_cast<void>(updateLayout(true));
}

uint32_t RDTextObject::refreshAfterFieldChange()
{
    if (hasEmbeddedFields())
        static_cast<void>(updateLayout(true));
    return 0;
}

// With `modified` the document's modified state is set; without it only the contents hint is
// fired, as for changes that reach the object from outside, such as a field's new description.
void RDTextObject::contentsChanged(bool modified)
{
    CSDoc* document = getDocument();
    if (!document)
        return;
    if (modified)
        document->setModified(TRUE, FALSE);
    else
        document->fireChange(nullptr, ContentsChangedHint, nullptr);
}

// The layout goes first because it was made from the old definition. The object then takes both a
// use, which keeps the definition alive, and a place among its dependents, which brings its
// notices to update; the destructor undoes the pair.
void RDTextObject::setTextDefinition(RDTextDefinition* definition)
{
    releaseLayout();
    if (m_textDefinition) {
        m_textDefinition->removeDependent(this);
        m_textDefinition->release();
    }
    m_textDefinition = definition;
    if (definition) {
        definition->addUse();
        definition->addDependent(this);
    }
    contentsChanged(true);
}

// A new definition is attached through setTextDefinition, so creating one also marks the document
// modified.
bool RDTextObject::ensureTextDefinition()
{
    if (m_textDefinition)
        return true;
    auto* definition = new (std::nothrow) RDTextDefinition;
    if (!definition)
        return false;
    setTextDefinition(definition);
    return true;
}

// An index out of range gives none, so callers may ask for paragraph 0 of an empty text and test
// the result.
RDParagraph* RDTextObject::getParagraph(int32_t index) const
{
    if (!m_textDefinition || index < 0 || index >= m_textDefinition->getParagraphCount())
        return nullptr;
    return m_textDefinition->getParagraph(index);
}

int32_t RDTextObject::getParagraphCount() const
{
    return m_textDefinition ? m_textDefinition->getParagraphCount() : 0;
}

// On success the definition owns the paragraph; on false it still belongs to the caller, who must
// delete it.
bool RDTextObject::insertParagraph(RDParagraph* paragraph, int32_t index)
{
    return ensureTextDefinition() && m_textDefinition->insertParagraph(paragraph, index);
}

void RDTextObject::getText(CString& text, bool separateParagraphs) const
{
    text.Empty();
    if (!getSection())
        return;
    // The instance text counts only while its bit is set and the section is in instance mode. It
    // is returned as it was set, whatever `separateParagraphs` says.
    if ((m_instanceFlags & InstanceText) && isInInstanceMode()) {
        text = m_instanceText;
        return;
    }
    if (m_textDefinition)
        m_textDefinition->getPlainText(text, separateParagraphs);
}

uint32_t RDTextObject::setPlainText(const CString& text)
{
    if (!getSection())
        return ReportError(Status::NotSupported);
    // An instance value leaves the definition, the layout and the document's modified state alone.
    if (isInInstanceMode()) {
        m_instanceText = text;
        m_instanceFlags |= InstanceText;
        return 0;
    }
    if (!ensureTextDefinition())
        return ReportError(Status::MemoryFull);
    if (m_textDefinition->getParagraphCount() == 0) {
        auto* paragraph = new (std::nothrow) RDParagraph(getReportDefinition());
        if (!paragraph || !m_textDefinition->insertParagraph(paragraph, -1)) {
            delete paragraph;
            return ReportError(Status::MemoryFull);
        }
    }
    // Paragraphs are deleted from the last down to index 1, so the indexes still to come stay
    // valid: with three, 2 goes and then 1. Paragraph 0 stays to receive the new text.
    for (int32_t p = m_textDefinition->getParagraphCount() - 1; p > 0; --p)
        m_textDefinition->deleteParagraph(p);
    RDParagraph* first = m_textDefinition->getParagraph(0);
    // Elements also go from the end until one is left. Fields have their own removal call, so the
    // kind is tested before each one.
    while (first->getElementCount() > 1) {
        RDParagraphElement* last = first->getElement(first->getElementCount() - 1);
        if (last->isFieldElement())
            first->removeFieldElement(static_cast<RDFieldElement*>(last), first->getElementCount() - 1);
        else
            first->removeElementAt(first->getElementCount() - 1);
    }
    // The remaining text run is emptied rather than removed, because its font is what the appended
    // text can take over.
    if (first->getElementCount() == 1 && first->getElement(0)->isTextElement())
        static_cast<RDTextElement*>(first->getElement(0))->setText(CString());
    if (uint32_t status = m_textDefinition->appendTextInLastFont(text, true))
        return status;
    releaseLayout();
    contentsChanged(true);
    return updateLayout(true);
}

// The paragraph and its element are owned locally until they are complete, so an early return
// frees them. The paragraph is released from local ownership only after the definition has
// accepted it.
uint32_t RDTextObject::initialiseText(RDSection* section, const CString& text, LogicalFont* font, uint32_t colour)
{
    RDReportDefinition* definition = section ? section->getReportDefinition() : getReportDefinition();
    if (!ensureTextDefinition())
        return ReportError(Status::MemoryFull);
    std::unique_ptr<RDParagraph> paragraph(new (std::nothrow) RDParagraph(definition));
    RDOwnedParagraphElement<RDTextElement> element(new (std::nothrow) RDTextElement(text, font, colour, 0));
    if (!paragraph || !element || !element->hasOwnFontColour())
        return ReportError(Status::MemoryFull);
    if (uint32_t status = paragraph->appendElement(std::move(element)))
        return status;
    if (!m_textDefinition->insertParagraph(paragraph.get(), -1))
        return ReportError(Status::MemoryFull);
    paragraph.release();
    return 0;
}

void RDTextObject::releaseLayout()
{
    if (m_layout) {
        m_layout->release();
        m_layout = nullptr;
    }
}

void RDTextObject::replaceLayout(RDTextLayout* layout)
{
    // takeLayout hands over a use along with the pointer. When the same layout comes back, the
    // member already holds one use, so the extra one is given back; otherwise the old layout is
    // released and the new use is kept.
    if (layout == m_layout) {
        if (layout)
            layout->release();
        return;
    }
    releaseLayout();
    m_layout = layout;
}

uint32_t RDTextObject::updateLayout(bool fitHeight)
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    Printer* printer = definition->getPrinter();
    // Without page formatting's formatter nothing is laid out.
    if (!printer || !printer->isReady() || !m_textDefinition || !TextLayoutMakersInstalled())
        return 0;
    CSPort& port = printer->getPort();
    std::unique_ptr<RDTextFormatter> formatter(
        CreateTextFormatter(m_textDefinition, 0, 0, definition->getComplexScriptSupport()));
    if (!formatter)
        return ReportError(Status::MemoryFull);
    int32_t width = getDesignWidth();
    int32_t extent = getDesignHeight();
    const auto* format = dynamic_cast<const RDReportObjectFormat*>(getObjectFormat());
    // Rotated text runs along the height of the box, so the two measures trade places: a box 3000
    // wide and 500 high breaks its lines at 500 and has 3000 for stacking them.
    if (format && format->getRotation() != 0)
        std::swap(width, extent);
    if (uint32_t status = formatter->format(port, width))
        return status;
    RDTextLayout* layout = formatter->takeLayout();
    if (!layout)
        return ReportError(Status::MemoryFull);
    // The whole text stays laid out; a fitted layout draws only the lines
    // that fit the height.
    if (fitHeight)
        layout->setFittedLines(static_cast<uint16_t>(layout->getLinesInHeight(extent)));
    // The cached layout is replaced as the last step, so every failure above leaves the earlier
    // one in use.
    replaceLayout(layout);
    return 0;
}

// The result can be none even when updateLayout reports 0, as it does without a ready printer, so
// callers must test it. The next call then tries again.
RDTextLayout* RDTextObject::getLayout()
{
    if (!m_layout)
        static_cast<void>(updateLayout(true));
    return m_layout;
}

void RDTextObject::drawContent(CSPort& port, int32_t dx, int32_t dy, uint32_t option)
{
    RDTextLayout* layout = getLayout();
    if (!layout)
        return;
    // The fitted line count serves directly as the line budget, since 0 means "not cut" in the one
    // and "all lines" in the other. A text of five lines with room for three passes 3.
    std::unique_ptr<RDTextRenderer> renderer(CreateTextRenderer(layout, nullptr, layout->getFittedLines(), 0xFFFFFFFF));
    if (!renderer)
        return;
    const RECT bounds = getBounds();
    renderer->draw(port, bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy, option);
}

void RDTextObject::drawDesignContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour)
{
    RDTextLayout* layout = getLayout();
    if (!layout)
        return;
    std::unique_ptr<RDTextRenderer> renderer(CreateTextRenderer(layout, nullptr, layout->getFittedLines(), colour));
    if (!renderer)
        return;
    const RECT bounds = getBounds();
    renderer->draw(port, bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy, 0);
}

// ---- embedded fields ----

int32_t RDTextObject::countFieldElements() const
{
    int32_t count = 0;
    forEachElement([&](RDParagraph& paragraph, int32_t e) {
        count += paragraph.getElement(e)->isFieldElement() ? 1 : 0;
        return true;
    });
    return count;
}

// `n` counts from 0 over field elements only, in reading order: in text, field, text, field, 1
// gives the fourth element. A negative `n` or one past the last field gives none.
RDFieldElement* RDTextObject::getFieldElement(int32_t n) const
{
    RDFieldElement* found = nullptr;
    int32_t seen = 0;
    forEachElement([&](RDParagraph& paragraph, int32_t e) {
        RDParagraphElement* element = paragraph.getElement(e);
        if (element->isFieldElement() && seen++ == n)
            found = static_cast<RDFieldElement*>(element);
        return !found;
    });
    return found;
}

// The element is found by its address. The visit must stop right after the removal, because the
// paragraph's element count and indexes have changed. Neither the layout nor the document is
// touched here; update lays out again after its own call.
bool RDTextObject::removeFieldElement(RDFieldElement* element)
{
    bool removed = false;
    forEachElement([&](RDParagraph& paragraph, int32_t e) {
        if (paragraph.getElement(e) != element)
            return true;
        paragraph.removeFieldElement(element, e);
        removed = true;
        return false;
    });
    return removed;
}

bool RDTextObject::removeFieldElementAt(int32_t n)
{
    RDFieldElement* element = getFieldElement(n);
    return element && removeFieldElement(element);
}

uint32_t RDTextObject::insertFieldElement(RDFieldDefinition* field, LogicalFont* font, uint32_t colour,
    int32_t position)
{
    if (!m_textDefinition)
        return 0;
    auto* element = new (std::nothrow) RDFieldElement(field, font, colour);
    if (!element || !element->hasOwnFontColour()) {
        delete element;
        return ReportError(Status::MemoryFull);
    }
    // The reference is taken before the insertion, so on failure releaseReference gives it up;
    // before this point the element has no reference and is deleted directly.
    element->addReference();
    if (uint32_t status = m_textDefinition->insertFieldElementAt(element, position)) {
        element->releaseReference();
        return status;
    }
    releaseLayout();
    return 0;
}

// Adds up the lengths of the elements before the wanted one: a text counts its characters, a field
// a fixed PositionLength whatever its value. After a text of 7 characters a field starts at 7 and
// ends at 7 + PositionLength. Paragraph boundaries add nothing. When the element is not found,
// `start` and `end` stay unchanged.
bool RDTextObject::getFieldElementRange(const RDFieldElement* element, int32_t& start, int32_t& end) const
{
    int32_t position = 0;
    bool found = false;
    forEachElement([&](RDParagraph& paragraph, int32_t e) {
        const RDParagraphElement* current = paragraph.getElement(e);
        if (current == element) {
            found = true;
            return false;
        }
        position += current->isFieldElement() ? RDFieldElement::PositionLength : current->getText().GetLength();
        return true;
    });
    if (!found)
        return false;
    start = position;
    end = position + RDFieldElement::PositionLength;
    return true;
}

bool RDTextObject::getFieldElementRangeAt(int32_t n, int32_t& start, int32_t& end) const
{
    const RDFieldElement* element = getFieldElement(n);
    return element && getFieldElementRange(element, start, end);
}

// `out` is written only on success; on failure the half-made object is destroyed here and the
// caller's pointer keeps its value.
uint32_t CreateTextObject(RDTextObject*& out, RDSection* section, const CString& text, LogicalFont* font,
    uint32_t colour)
{
    std::unique_ptr<RDTextObject> made(new (std::nothrow) RDTextObject(section));
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->initialiseText(section, text, font, colour))
        return status;
    out = made.release();
    return 0;
}

uint32_t CreateDefaultTextObject(RDTextObject*& out, RDSection* section)
{
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    return CreateTextObject(out, section, CString(), NewObjectFonts::getFont(definition, NewObjectFonts::TextKind),
        NewObjectFonts::getColour(NewObjectFonts::TextKind));
}

uint32_t RDTextObject::createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context)
{
    out = context.makeFormattedTextObject(*this);
    return 0;
}
