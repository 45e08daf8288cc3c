/*
 * Keeps an ordered list of text pieces and embedded fields together with their paragraph format,
 * and moves both through three archive forms. Elements enter the list through takeElement and
 * leave it through dropElementAt, so list membership and change listening stay in step; disposal
 * is a separate step left to the caller. The tab stops are kept sorted by position, which the
 * search for the next stop relies on. The record form and the copy form each have a writer and a
 * reader that must agree field by field, while the legacy form is only read. A failed read returns
 * at once or after tidying up, and what was read by then stays in the paragraph.
 */
#include "objects/text/RDParagraph.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDTextElement.h"
#include "objects/text/TextReportAccess.h"
#include "report/objects/RDReportObject.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDSection.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDParagraphElementChangedData, CSChangeData)
IMPLEMENT_SERIAL(RDParagraph, CSObjectWithDependencies, 0)

RDParagraph::~RDParagraph()
{
    // Works from the back. The owner is made before the element leaves the list, so the element is
    // still alive while the paragraph stops listening, and is disposed of at the end of each pass.
    while (!m_elements.isEmpty()) {
        RDOwnedParagraphElement<> element(m_elements.element(m_elements.getSize() - 1));
        dropElementAt(m_elements.getSize() - 1);
    }
    removeAllTabStops();
}

bool RDParagraph::takeElement(RDParagraphElement* element, int32_t index)
{
    // Any index outside the list means the end, so an index equal to the size appends too.
    const bool taken = index < 0 || index >= m_elements.getSize() ? m_elements.add(element)
                                                                   : m_elements.insertAt(element, index);
    // Listening starts only once the list holds the element. After a failure the element is
    // unchanged and still belongs to the caller.
    if (taken)
        element->addDependent(this);
    return taken;
}

// Does not dispose of the element: the caller must hold the pointer beforehand or it is lost. The
// index is not checked here.
void RDParagraph::dropElementAt(int32_t index)
{
    m_elements.element(index)->removeDependent(this);
    m_elements.removeAt(index);
}

uint32_t RDParagraph::appendElement(RDOwnedParagraphElement<> element)
{
    if (!element)
        return ReportError(Status::MemoryFull);
    // Only the last element is asked, so a first element is kept even when its text is empty. When
    // it is absorbed, the parameter still owns the element and disposes of it on return.
    if (!m_elements.isEmpty() && m_elements.element(m_elements.getSize() - 1)->absorb(*element))
        return Status::Ok;
    if (!takeElement(element.get(), -1))
        return ReportError(Status::MemoryFull);
    // The list owns the element from here on; without the release it would be disposed of while
    // still listed.
    element.release();
    return Status::Ok;
}

// Unlike appendElement this never merges with a neighbour, and on false the element stays with the
// caller.
bool RDParagraph::insertElementAt(RDParagraphElement* element, int32_t index)
{
    return takeElement(element, index);
}

void RDParagraph::removeElementAt(int32_t index)
{
    if (index < 0 || index >= m_elements.getSize())
        return;
    // The last remaining element is not taken out, so the paragraph does not become empty this
    // way. A sole field element is left as it is.
    if (m_elements.getSize() < 2) {
        RDParagraphElement* element = m_elements.element(index);
        if (element->isTextElement())
            static_cast<RDTextElement*>(element)->setText(CString());
        return;
    }
    // Owned first, then dropped: the element is disposed of on return, when the list no longer
    // refers to it.
    RDOwnedParagraphElement<> element(m_elements.element(index));
    dropElementAt(index);
}

void RDParagraph::removeFieldElement(RDFieldElement* element, int32_t index)
{
    // The index must really hold this element; a stale index or a different element changes
    // nothing, and no reference is released.
    if (index < 0 || index >= m_elements.getSize() || m_elements.element(index) != element)
        return;
    dropElementAt(index);
    if (m_elements.isEmpty()) {
        // The replacement takes its format from the departing element, so this must come before
        // the release at the end, which may destroy that element. The new run starts with
        // character spacing 0.
        auto* empty = new (std::nothrow) RDTextElement(CString(), element->getFontColour(), 0);
        // A constructor cannot answer a status, so a missing format of its own is the sign that
        // copying the format failed.
        if (empty && !empty->hasOwnFontColour()) {
            delete empty;
            empty = nullptr;
        }
        if (empty && !takeElement(empty, -1)) {
            delete empty;
            empty = nullptr;
        }
        // The failure is reported but not returned: the field element is gone all the same, and
        // the paragraph is left with no elements.
        if (!empty)
            static_cast<void>(ReportError(Status::MemoryFull));
    }
    element->releaseReference();
}

bool RDParagraph::hasFieldElements() const
{
    for (int32_t i = 0; i < m_elements.getSize(); ++i)
        if (m_elements.element(i)->isFieldElement())
            return true;
    return false;
}

int32_t RDParagraph::getLength() const
{
    int32_t length = 0;
    for (int32_t i = 0; i < m_elements.getSize(); ++i)
        length += m_elements.element(i)->getLength();
    return length;
}

// On any answer but 0 the element is not in the list and still belongs to the caller.
uint32_t RDParagraph::insertFieldElementAt(RDParagraphElement* element, int32_t position)
{
    if (!element || !element->isFieldElement())
        return 1;
    // Finds the element that holds the position, with start as the sum of the lengths before it. A
    // position on a boundary belongs to the earlier element: with lengths 5 and 5, position 5
    // stops at index 0 and position 7 at index 1 with start 5.
    int32_t start = 0;
    int32_t index = 0;
    for (; index < m_elements.getSize(); ++index) {
        const int32_t length = m_elements.element(index)->getLength();
        if (position <= start + length)
            break;
        start += length;
    }
    // The position lies beyond the whole text, or the paragraph has no elements, so the field goes
    // to the end.
    if (index >= m_elements.getSize())
        return takeElement(element, -1) ? 0 : ReportError(Status::MemoryFull);
    if (position <= 0)
        return takeElement(element, index) ? 0 : ReportError(Status::MemoryFull);
    RDParagraphElement* holder = m_elements.element(index);
    const int32_t inside = position - start;
    // Only a text element can be divided. For "Hello" and "World" with position 7, inside is 2,
    // and the result is "Hello", "Wo", the field, "rld". The second half keeps the format and
    // character spacing of the first.
    if (holder->isTextElement() && inside > 0 && inside < holder->getLength()) {
        auto* first = static_cast<RDTextElement*>(holder);
        const CString text = first->getText();
        std::unique_ptr<RDTextElement> second(
            new (std::nothrow) RDTextElement(text.Mid(inside), first->getFontColour(), first->getCharacterSpacing()));
        if (!second || !second->hasOwnFontColour())
            return ReportError(Status::MemoryFull);
        if (!takeElement(element, index + 1))
            return ReportError(Status::MemoryFull);
        // The first half is shortened only after both insertions have succeeded. If this one
        // fails, the field is taken out again and the original text is still whole.
        if (!takeElement(second.get(), index + 2)) {
            dropElementAt(index + 1);
            return ReportError(Status::MemoryFull);
        }
        second.release();
        first->setText(text.Left(inside));
        return 0;
    }
    // Reached when the position is at the end of the holder, or when the holder is not text and
    // cannot be divided.
    return takeElement(element, index + 1) ? 0 : ReportError(Status::MemoryFull);
}

// Elements before the failing one have already been given the new section; they are not set back.
uint32_t RDParagraph::setSection(RDSection* section)
{
    for (int32_t i = 0; i < m_elements.getSize(); ++i)
        if (uint32_t status = m_elements.element(i)->setSection(section))
            return status;
    return 0;
}

void RDParagraph::collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
    bool includeFormatFormulas)
{
    for (int32_t i = 0; i < m_elements.getSize(); ++i)
        m_elements.element(i)->collectFormulaFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

uint32_t RDParagraph::copyFormatFrom(const RDParagraph& other)
{
    m_leftIndent = other.m_leftIndent;
    m_rightIndent = other.m_rightIndent;
    m_firstLineIndent = other.m_firstLineIndent;
    m_horAlignment = other.m_horAlignment;
    m_lineSpacing = other.m_lineSpacing;
    m_lineSpacingKind = other.m_lineSpacingKind;
    m_readingOrder = other.m_readingOrder;
    // The copies are merged by position into the stops already here, which are not removed first.
    // If one cannot be made, the format values and the earlier stops remain copied.
    for (int32_t i = 0; i < other.m_tabStops.getSize(); ++i) {
        const RDTabStop* stop = other.m_tabStops.stop(i);
        if (!insertTabStop(stop->getAlignment(), stop->getPosition()))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

// Keeps the list in ascending order, whatever order the stops arrive in. With stops at 720 and
// 1440, a new 1000 goes to index 1; a second 720 goes to index 0, ahead of the existing one.
bool RDParagraph::insertTabStop(int32_t alignment, int32_t position)
{
    auto* stop = new (std::nothrow) RDTabStop(position, alignment);
    if (!stop)
        return false;
    int32_t index = 0;
    while (index < m_tabStops.getSize() && m_tabStops.stop(index)->getPosition() < position)
        ++index;
    const bool inserted = index < m_tabStops.getSize() ? m_tabStops.insertAt(stop, index) : m_tabStops.add(stop);
    if (!inserted)
        delete stop;
    return inserted;
}

void RDParagraph::removeAllTabStops()
{
    m_tabStops.deleteAll();
}

// Both results are left untouched when the answer is false.
bool RDParagraph::getNextTabStop(int32_t position, int32_t limit, int32_t& nextPosition, int32_t& alignment) const
{
    for (int32_t i = 0; i < m_tabStops.getSize(); ++i) {
        const RDTabStop* stop = m_tabStops.stop(i);
        if (stop->getPosition() <= position)
            continue;
        // The list is sorted, so later stops are further away still. The default grid below may
        // yet offer a nearer position: with a stop at 1000, position 400 and limit 900, the answer
        // is 720.
        if (stop->getPosition() > limit)
            break;
        nextPosition = stop->getPosition();
        alignment = stop->getAlignment();
        return true;
    }
    // Integer division finds the grid cell, and adding one moves strictly past the position: 400
    // gives 720, and 360, already on the grid, also gives 720.
    const int32_t next = (position / DefaultTabInterval + 1) * DefaultTabInterval;
    if (next > limit)
        return false;
    nextPosition = next;
    alignment = AlignLeft;
    return true;
}

void RDParagraph::update(CSObject* sender, int32_t hint, void* data)
{
    auto* element = dynamic_cast<RDParagraphElement*>(sender);
    // A notice from anything that is not an element of this paragraph is ignored.
    if (!element || m_elements.find(element) < 0)
        return;
    // The change data lives on the stack, so dependants may use it only during the call and must
    // not keep its address. The hint is narrowed to 16 bits.
    RDParagraphElementChangedData change(element, static_cast<uint16_t>(hint), data);
    notifyDependents(ElementChangedHint, &change);
}

uint32_t RDParagraph::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    // The order left, right, first line is that of loadRecord; the copy form uses another order.
    for (int32_t value : {m_leftIndent, m_rightIndent, m_firstLineIndent})
        if (uint32_t status = archive.writeLong(value))
            return status;
    if (uint32_t status = archive.writePackedWord(m_horAlignment))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_tabStops.getSize())))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_elements.getSize())))
        return status;
    if (uint32_t status = archive.writePackedWord(m_lineSpacingKind))
        return status;
    if (uint32_t status = archive.writeDword(m_lineSpacing))
        return status;
    if (uint32_t status = archive.writePackedWord(m_readingOrder))
        return status;
    // The format record is closed before the tab stops and elements are written, so their records
    // follow it instead of lying inside it.
    if (uint32_t status = archive.endRecord())
        return status;
    for (int32_t i = 0; i < m_tabStops.getSize(); ++i)
        if (uint32_t status = m_tabStops.stop(i)->store(archive))
            return status;
    for (int32_t i = 0; i < m_elements.getSize(); ++i) {
        RDParagraphElement* element = m_elements.element(i);
        // Tag elements live only in the copies page formatting makes.
        if (element->isTagElement())
            continue;
        if (uint32_t status = element->store(archive))
            return status;
    }
    // An empty record closes the paragraph; loadRecord looks for it after the last element.
    if (uint32_t status = archive.beginRecord(EndRecordTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDParagraph::loadRecord(CSRecordArchive& archive)
{
    m_definition = RecordFormat::reportDefinition(archive);
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    for (int32_t* value : {&m_leftIndent, &m_rightIndent, &m_firstLineIndent})
        if (uint32_t status = archive.readLong(*value))
            return status;
    uint16_t alignment = 0;
    uint16_t tabStopCount = 0;
    uint16_t elementCount = 0;
    if (uint32_t status = archive.readPackedWord(alignment))
        return status;
    // A stored alignment of 0 is read as left, which is 1 in memory.
    m_horAlignment = alignment == 0 ? AlignLeft : alignment;
    if (uint32_t status = archive.readWord(tabStopCount))
        return status;
    if (uint32_t status = archive.readWord(elementCount))
        return status;
    // A record may end here or after the spacing. Fields that are absent keep the values the
    // paragraph already has, which for a new one are single spacing and reading order 0.
    if (archive.bytesLeftInRecord() > 0) {
        uint16_t kind = 0;
        if (uint32_t status = archive.readPackedWord(kind))
            return status;
        if (uint32_t status = archive.readDword(m_lineSpacing))
            return status;
        m_lineSpacingKind = kind;
        // A multiple of zero would give lines no height, so it is read as single spacing, 0x10000.
        // Zero with another kind is kept as stored.
        if (kind == 0 && m_lineSpacing == 0)
            m_lineSpacing = SingleSpacing;
    }
    if (archive.bytesLeftInRecord() > 0) {
        uint16_t order = 0;
        if (uint32_t status = archive.readPackedWord(order))
            return status;
        m_readingOrder = order;
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    for (uint16_t i = 0; i < tabStopCount; ++i) {
        RDTabStop stop;
        if (uint32_t status = stop.loadRecord(archive))
            return status;
        // The stop on the stack only carries the values; the list gets an object of its own,
        // placed by position.
        if (!insertTabStop(stop.getAlignment(), stop.getPosition()))
            return ReportError(Status::MemoryFull);
    }
    // The count is that of the stored records. Since appending may merge, the paragraph can end up
    // with fewer elements.
    for (uint16_t i = 0; i < elementCount; ++i)
        if (uint32_t status = readElement(archive))
            return status;
    if (uint32_t status = archive.findRecord(EndRecordTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

// The tag decides which kind of element is made. Until appendElement takes it, the local owner
// disposes of the element on each failing path.
uint32_t RDParagraph::readElement(CSRecordArchive& archive)
{
    uint16_t tag = 0;
    uint32_t length = 0;
    if (uint32_t status = RecordFormat::readKindHeader(archive, tag, length))
        return status;
    if (tag == RDTextElement::RecordTag) {
        RDOwnedParagraphElement<RDTextElement> element(new (std::nothrow) RDTextElement);
        if (!element)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = element->loadRecord(archive))
            return status;
        return appendElement(std::move(element));
    }
    if (tag == RDFieldElement::RecordTag) {
        RDOwnedParagraphElement<RDFieldElement> element(new (std::nothrow) RDFieldElement);
        if (!element)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = element->loadRecord(archive))
            return status;
        return appendElement(std::move(element));
    }
    return ReportError(Status::NotSupported);
}

uint32_t RDParagraph::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return CSObjectWithDependencies::serialize(archive); }))
        return status;
    CObject* owner = nullptr;
    if (uint32_t status = archive.readObjectSafe(nullptr, owner))
        return status;
    // The owner is the text object being read, which the archive already
    // knows; the paragraph only takes its report definition.
    if (auto* object = dynamic_cast<RDReportObject*>(owner))
        m_definition = object->getReportDefinition();
    else
        archive.discardWrongObject(owner);
    // Without an owner that supplies a definition, the one known to the archive is used.
    if (!m_definition)
        m_definition = RecordFormat::reportDefinition(archive);
    CSObArray elements;
    if (uint32_t status = elements.serialize(archive))
        return status;
    uint32_t status = 0;
    // The loop runs to the end even after a failure, because the loaded objects have to be
    // disposed of one by one. The first failure is the one kept for the answer.
    for (int32_t i = 0; i < elements.getSize(); ++i) {
        RDOwnedParagraphElement<> element(dynamic_cast<RDParagraphElement*>(elements.getAt(i)));
        if (!element) {
            delete elements.getAt(i);
            status = status ? status : ReportError(Status::BadVersion);
            continue;
        }
        if (status)
            continue;
        // Elements are listed as stored, without the merging that appendElement does.
        if (!takeElement(element.get(), -1))
            status = ReportError(Status::MemoryFull);
        else
            element.release();
    }
    if (status)
        return status;
    for (int32_t* value : {&m_leftIndent, &m_rightIndent, &m_firstLineIndent})
        if (uint32_t read = archive.readLongSafe(*value))
            return read;
    CSObArray stops;
    if (uint32_t read = stops.serialize(archive))
        return read;
    for (int32_t i = 0; i < stops.getSize(); ++i) {
        auto* stop = dynamic_cast<RDTabStop*>(stops.getAt(i));
        // As with the records, only the values are taken over; the loaded object is deleted below
        // in each pass, whether it was used or not.
        if (stop && !status && !insertTabStop(stop->getAlignment(), stop->getPosition()))
            status = ReportError(Status::MemoryFull);
        if (!stop && !status)
            status = ReportError(Status::BadVersion);
        delete stops.getAt(i);
    }
    if (status)
        return status;
    // The alignment is the last value read. Line spacing, its kind and the reading order are not
    // part of this form and stay as they were.
    if (uint32_t read = archive.readShortAsLongSafe(m_horAlignment))
        return read;
    if (m_horAlignment == 0)
        m_horAlignment = AlignLeft;
    return 0;
}

uint32_t RDParagraph::storeCopy(CSArchive& archive)
{
    // Tag elements are left out of the count because the loop below skips them; loadCopy reads
    // exactly as many elements as the count says.
    int32_t stored = 0;
    for (int32_t i = 0; i < m_elements.getSize(); ++i)
        stored += m_elements.element(i)->isTagElement() ? 0 : 1;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(stored)))
        return status;
    for (int32_t i = 0; i < m_elements.getSize(); ++i) {
        RDParagraphElement* element = m_elements.element(i);
        if (element->isTagElement())
            continue;
        // The class goes ahead of the element's data, so that loadCopy can make the right kind
        // before reading it.
        if (uint32_t status = archive.writeClassSafe(element->GetRuntimeClass()))
            return status;
        if (uint32_t status = element->storeCopy(archive))
            return status;
    }
    // The first line indent comes first here, unlike in the record form; loadCopy reads in this
    // same order.
    for (int32_t value : {m_firstLineIndent, m_leftIndent, m_rightIndent})
        if (uint32_t status = archive.writeLongSafe(value))
            return status;
    if (uint32_t status = archive.writeWordSafe(m_horAlignment))
        return status;
    if (uint32_t status = archive.writeWordSafe(m_lineSpacingKind))
        return status;
    if (uint32_t status = archive.writeDwordSafe(m_lineSpacing))
        return status;
    if (uint32_t status = archive.writeWordSafe(m_readingOrder))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_tabStops.getSize())))
        return status;
    for (int32_t i = 0; i < m_tabStops.getSize(); ++i)
        if (uint32_t status = m_tabStops.stop(i)->storeCopy(archive))
            return status;
    return 0;
}

uint32_t RDParagraph::loadCopy(CSArchive& archive, RDSection* section)
{
    m_definition = TextReportAccess::definitionFor(section, archive);
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    for (uint16_t i = 0; i < count; ++i) {
        const CRuntimeClass* runtimeClass = nullptr;
        UINT schema = 0;
        if (uint32_t status = archive.readClassSafe(runtimeClass, schema))
            return status;
        std::unique_ptr<RDParagraphElement> element;
        // Text and field elements are the only kinds accepted. Another class ends the load, since
        // the length of its data is not known here.
        if (runtimeClass == RUNTIME_CLASS(RDTextElement))
            element.reset(new (std::nothrow) RDTextElement);
        else if (runtimeClass == RUNTIME_CLASS(RDFieldElement))
            element.reset(new (std::nothrow) RDFieldElement);
        else
            return ReportError(Status::NotSupported);
        if (!element)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = element->loadCopy(archive, section)) {
            // A field element is counted only once it is read.
            return status;
        }
        // A field element is held by a reference, which disposal gives back with releaseReference;
        // a text element is simply deleted and needs none.
        if (element->isFieldElement())
            static_cast<RDFieldElement*>(element.get())->addReference();
        if (!takeElement(element.get(), -1))
            return ReportError(Status::MemoryFull);
        element.release();
    }
    for (int32_t* value : {&m_firstLineIndent, &m_leftIndent, &m_rightIndent})
        if (uint32_t status = archive.readLongSafe(*value))
            return status;
    if (uint32_t status = archive.readShortAsLongSafe(m_horAlignment))
        return status;
    if (uint32_t status = archive.readShortAsLongSafe(m_lineSpacingKind))
        return status;
    if (uint32_t status = archive.readDwordSafe(m_lineSpacing))
        return status;
    if (uint32_t status = archive.readShortAsLongSafe(m_readingOrder))
        return status;
    uint16_t stops = 0;
    if (uint32_t status = archive.readWordSafe(stops))
        return status;
    for (uint16_t i = 0; i < stops; ++i) {
        RDTabStop stop;
        if (uint32_t status = stop.loadCopy(archive))
            return status;
        if (!insertTabStop(stop.getAlignment(), stop.getPosition()))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}
