/*
 * Keeps a ruler's guidelines, finds them by position, and moves them to and from record streams
 * and the older archive format. List order need not match position order, so the position searches
 * scan the whole list. The base class does the shared storing and reading; the two derived rulers
 * supply the tags, the kind of guideline and the link up to the report. Guidelines register
 * through placeGuideline as they are made, so whoever creates one gets a pointer to something the
 * ruler already owns.
 */
#include "report/sections/RDRulerDefinition.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDGuideline.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDSection.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDGuidelineList, CSObjectArray)
IMPLEMENT_SERIAL(RDRulerDefinition, CSObject, 0)
IMPLEMENT_SERIAL(RDHorizontalRulerDefinition, RDRulerDefinition, 0)
IMPLEMENT_SERIAL(RDVerticalRulerDefinition, RDRulerDefinition, 0)

RDGuideline* RDGuidelineList::guideline(int32_t index) const
{
    return static_cast<RDGuideline*>(getAt(index));
}

RDRulerDefinition::~RDRulerDefinition()
{
    deleteGuidelines();
}

void RDRulerDefinition::deleteGuidelines()
{
    // Each guideline leaves the list and loses its ruler before the delete, because guidelines
    // call removeGuideline as they are destroyed and must not reach back into a list that is being
    // emptied.
    while (!m_guidelines.isEmpty()) {
        int32_t last = m_guidelines.getSize() - 1;
        RDGuideline* guideline = m_guidelines.guideline(last);
        m_guidelines.removeAt(last);
        if (guideline) {
            guideline->setRuler(nullptr);
            delete guideline;
        }
    }
}

uint32_t RDRulerDefinition::createGuideline(RDGuideline*& guideline)
{
    // The base ruler has no guideline kind of its own. readRuler and loadGuidelinesLegacy stop on
    // this status before they use the null pointer.
    guideline = nullptr;
    return ReportError(Status::NotSupported);
}

RDGuideline* RDRulerDefinition::getGuidelineAt(int32_t index) const
{
    if (index < 0 || index >= m_guidelines.getSize())
        return nullptr;
    return m_guidelines.guideline(index);
}

int32_t RDRulerDefinition::getGuidelineIndex(const RDGuideline* guideline) const
{
    return m_guidelines.find(guideline);
}

void RDRulerDefinition::placeGuideline(RDGuideline* guideline, int32_t index)
{
    // Both -1 and an index at or past the end append. With three guidelines, index 3 appends and
    // index 1 goes before the second.
    if (index < 0 || index >= m_guidelines.getSize())
        m_guidelines.add(guideline);
    else
        m_guidelines.insertAt(guideline, index);
}

void RDRulerDefinition::removeGuideline(RDGuideline* guideline)
{
    // The false leaves the guideline alive: it is already being destroyed when it calls this.
    m_guidelines.remove(guideline, false);
}

RDGuideline* RDRulerDefinition::getMinGuideline() const
{
    RDGuideline* best = nullptr;
    for (int32_t i = 0; i < m_guidelines.getSize(); ++i) {
        RDGuideline* guideline = m_guidelines.guideline(i);
        if (!best || guideline->getPosition() < best->getPosition())
            best = guideline;
    }
    return best;
}

RDGuideline* RDRulerDefinition::getMaxGuideline() const
{
    RDGuideline* best = nullptr;
    for (int32_t i = 0; i < m_guidelines.getSize(); ++i) {
        RDGuideline* guideline = m_guidelines.guideline(i);
        // A ruler whose guidelines lie at 0 or below has no maximum, though getMinGuideline still
        // finds one.
        if (guideline->getPosition() > 0 && (!best || guideline->getPosition() > best->getPosition()))
            best = guideline;
    }
    return best;
}

RDGuideline* RDRulerDefinition::getPreviousGuideline(int32_t position) const
{
    RDGuideline* best = nullptr;
    for (int32_t i = 0; i < m_guidelines.getSize(); ++i) {
        RDGuideline* guideline = m_guidelines.guideline(i);
        int32_t at = guideline->getPosition();
        // Strictly below, so guidelines that share a position count as one step: with 100, 300,
        // 300 and 900, going back from 900 gives the first 300 and then 100.
        if (at < position && at >= 0 && (!best || at > best->getPosition()))
            best = guideline;
    }
    return best;
}

RDGuideline* RDRulerDefinition::getNextGuideline(int32_t position) const
{
    RDGuideline* best = nullptr;
    for (int32_t i = 0; i < m_guidelines.getSize(); ++i) {
        RDGuideline* guideline = m_guidelines.guideline(i);
        int32_t at = guideline->getPosition();
        if (at > position && (!best || at < best->getPosition()))
            best = guideline;
    }
    return best;
}

RDGuideline* RDRulerDefinition::getGuidelineInOrder(int16_t k) const
{
    if (k == 0)
        return getMinGuideline();
    RDGuideline* guideline = getMaxGuideline();
    // With guidelines at 100, 300, 500 and 900, k = 1 gives 4 - 1 - 1 = 2 steps: 900, 500, 300.
    // For k = 3 or more the loop does not run and the greatest is answered.
    auto steps = static_cast<int16_t>(m_guidelines.getSize() - k - 1);
    for (int16_t i = 0; i < steps && guideline; ++i)
        guideline = getPreviousGuideline(guideline->getPosition());
    return guideline;
}

uint32_t RDRulerDefinition::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(CountRecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_guidelines.getSize())))
        return status;
    return archive.endRecord();
}

uint32_t RDRulerDefinition::storeRuler(CSRecordArchive& archive, uint16_t openTag, uint16_t closeTag)
{
    if (uint32_t status = archive.beginRecord(openTag, RecordFormat::Version, 1))
        return status;
    // The qualified call is needed: the derived rulers override store with a call to storeRuler,
    // so an unqualified one would recurse without end. It nests the count record inside the
    // opening record.
    if (uint32_t status = RDRulerDefinition::store(archive))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    for (int32_t i = 0; i < m_guidelines.getSize(); ++i) {
        if (uint32_t status = m_guidelines.guideline(i)->store(archive))
            return status;
    }
    if (uint32_t status = archive.beginRecord(closeTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDRulerDefinition::readRuler(CSRecordArchive& archive, uint16_t openTag, uint16_t closeTag)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(openTag, version, RecordFormat::StopTag, length))
        return status;
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(CountRecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint16_t count = 0;
    if (uint32_t status = archive.readWord(count))
        return status;
    // Two records are open here: the count record ends first, then the opening record around it.
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // The old guidelines go once the count has been read, so an earlier failure leaves the list as
    // it was. A later one leaves it partly filled.
    deleteGuidelines();
    for (uint16_t i = 0; i < count; ++i) {
        RDGuideline* guideline = nullptr;
        // The virtual call yields the ruler's own kind, already in the list, so nothing has to be
        // added here, or freed when the guideline's read fails.
        if (uint32_t status = createGuideline(guideline))
            return status;
        if (uint32_t status = guideline->readRecord(archive))
            return status;
    }
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(closeTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

uint32_t RDRulerDefinition::serialize(CSArchive& archive)
{
    return serializeBase(archive);
}

uint32_t RDRulerDefinition::serializeBase(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return CSObject::serialize(archive); }))
        return status;
    if (uint32_t status = m_guidelines.serialize(archive))
        return status;
    // The archive made these guidelines, not createGuideline, so their link to this ruler is set
    // here. A null entry is passed over.
    for (int32_t i = 0; i < m_guidelines.getSize(); ++i) {
        if (RDGuideline* guideline = m_guidelines.guideline(i))
            guideline->setRuler(this);
    }
    return 0;
}

uint32_t RDRulerDefinition::storeGuidelinesLegacy(CSArchive& archive)
{
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_guidelines.getSize())))
        return status;
    for (int32_t i = 0; i < m_guidelines.getSize(); ++i) {
        if (uint32_t status = m_guidelines.guideline(i)->storeSnapshot(archive))
            return status;
    }
    return 0;
}

uint32_t RDRulerDefinition::loadGuidelinesLegacy(CSArchive& archive)
{
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    // Existing guidelines are not cleared, unlike in readRuler; the loaded ones are appended after
    // them.
    for (uint16_t i = 0; i < count; ++i) {
        RDGuideline* guideline = nullptr;
        if (uint32_t status = createGuideline(guideline))
            return status;
        if (uint32_t status = guideline->loadSnapshot(archive))
            return status;
    }
    return 0;
}

uint32_t RDHorizontalRulerDefinition::createGuideline(RDGuideline*& guideline)
{
    // The index -1 puts the guideline at the end of the list. The ruler owns it from then on, so
    // the pointer handed back is not the caller's to delete.
    guideline = new (std::nothrow) RDVerticalGuideline(this, -1);
    return guideline ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDHorizontalRulerDefinition::store(CSRecordArchive& archive)
{
    return storeRuler(archive, RecordTag, EndTag);
}

uint32_t RDHorizontalRulerDefinition::readHorizontalRulerRecords(CSRecordArchive& archive)
{
    // Set before the guidelines are read, so that getReportDefinition already answers while they
    // are being made.
    m_definition = RecordFormat::reportDefinition(archive);
    return readRuler(archive, RecordTag, EndTag);
}

uint32_t RDHorizontalRulerDefinition::serialize(CSArchive& archive)
{
    if (uint32_t status = serializeBase(archive))
        return status;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    if (uint32_t status = archive.readObjectOfKindSafe(m_definition))
        return status;
    return 0;
}

RDReportDefinition* RDVerticalRulerDefinition::getReportDefinition() const
{
    return m_section ? m_section->getReportDefinition() : nullptr;
}

uint32_t RDVerticalRulerDefinition::createGuideline(RDGuideline*& guideline)
{
    guideline = new (std::nothrow) RDHorizontalGuideline(this, -1);
    return guideline ? 0 : ReportError(Status::MemoryFull);
}

RDHorizontalGuideline* RDVerticalRulerDefinition::addGuidelineAt(int32_t position, bool fit)
{
    auto* guideline = new (std::nothrow) RDHorizontalGuideline(this, -1);
    if (!guideline)
        return nullptr;
    guideline->setPosition(position);
    if (fit)
        guideline->setLineExtents(RDGuidelinePositions::NotSet, RDGuidelinePositions::NotSet, nullptr, 0);
    return guideline;
}

RDHorizontalGuideline* RDVerticalRulerDefinition::insertGuideline(int16_t k)
{
    // The guideline above is looked up before the new one is made, because construction adds to
    // the list and getGuidelineInOrder counts back from its size. A negative k on a ruler with
    // nothing above 0 finds none, and the new guideline is treated as the top one.
    RDGuideline* preceding = nullptr;
    if (k < 0)
        preceding = getMaxGuideline();
    else if (k >= 1)
        preceding = getGuidelineInOrder(static_cast<int16_t>(k - 1));
    auto* guideline = new (std::nothrow) RDHorizontalGuideline(this, k);
    if (!guideline)
        return nullptr;
    // One unit past the guideline above puts the new one directly after it in position order
    // before the spacing is set. With guidelines at 200 and 500 and k = 1 it starts at 201, and
    // the default line height then becomes its distance from the one at 200.
    guideline->setPosition(preceding ? preceding->getPosition() + 1 : 1);
    int32_t spacing = preceding ? GetDefaultLineHeight(getReportDefinition()) : guideline->getAscent();
    guideline->setDistanceFromPrevious(spacing, nullptr, 0);
    return guideline;
}

uint32_t RDVerticalRulerDefinition::store(CSRecordArchive& archive)
{
    return storeRuler(archive, RecordTag, EndTag);
}

uint32_t RDVerticalRulerDefinition::readVerticalRulerRecords(CSRecordArchive& archive, RDSection* section)
{
    // The way to the report definition leads through the section, so it is set before the
    // guidelines are made.
    m_section = section;
    return readRuler(archive, RecordTag, EndTag);
}

uint32_t RDVerticalRulerDefinition::serialize(CSArchive& archive)
{
    if (uint32_t status = serializeBase(archive))
        return status;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    if (uint32_t status = archive.readObjectOfKindSafe(m_section))
        return status;
    return 0;
}

uint32_t createHorizontalRulerFromRecord(CSRecordArchive& archive, RDHorizontalRulerDefinition*& ruler)
{
    ruler = nullptr;
    // The unique_ptr holds the ruler until its records have been read, so a failed read frees it
    // together with its guidelines.
    std::unique_ptr<RDHorizontalRulerDefinition> made(new (std::nothrow) RDHorizontalRulerDefinition);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->readHorizontalRulerRecords(archive))
        return status;
    ruler = made.release();
    return 0;
}

uint32_t LoadVerticalRulerDefinition(CSRecordArchive& archive, RDSection* section, RDVerticalRulerDefinition*& ruler)
{
    ruler = nullptr;
    std::unique_ptr<RDVerticalRulerDefinition> made(new (std::nothrow) RDVerticalRulerDefinition(section));
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->readVerticalRulerRecords(archive, section))
        return status;
    ruler = made.release();
    return 0;
}
