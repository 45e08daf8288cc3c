/*
 * Gives a report object a second anchor: an end point measured within an end section, which may be
 * a later one than the object's own. The object registers with that section through setEndSection,
 * and update lets go of it when the section announces its end. Records and pasted data hold the
 * end section as an index. After readRecord the index stays unresolved until resolveAfterLoad
 * turns it into a section and puts the anchors in order, while a paste resolves it at once. Width
 * and height follow from the two anchors, and updateExtent must run again when an anchor or a
 * section height changes.
 */
#include "objects/drawing/RDDrawingObject.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/utilities/OptionGroupRegistry.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/definition/RDReportDefinition.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDSection.h"

#include <utility>

IMPLEMENT_DYNAMIC(RDDrawingObject, RDReportObject)

namespace {

// The designer's report-view option that counts hidden sections into a
// drawing object's extent; on unless the user turned it off.
bool designerShowsHiddenSections()
{
    return GetOptionFlag(u"ReportView", u"ShowHiddenSectionInEditWin", 1) != 0;
}

} // namespace

RDDrawingObject::RDDrawingObject() = default;

RDDrawingObject::RDDrawingObject(RDSection* section, int32_t left, int32_t top, RDSection* endSection, int32_t endX,
    int32_t endY, int32_t lineThickness, uint32_t lineColour, bool extendToBottomOfSection)
    : RDReportObject(section), m_endX(endX), m_endY(endY), m_extendToBottom(extendToBottomOfSection ? 1 : 0)
{
    setEndSection(endSection);
    setTopLeft(POINT{left, top});
    if (RDAdornmentType* border = getBorder())
        border->setGapEnabled(0);
    setLineThickness(lineThickness);
    setLineColour(lineColour);
    setWidth(endX - left);
    // The height depends on the sections between the two anchors, so it stays 0 until updateExtent
    // adds them up.
    setHeight(0);
}

RDDrawingObject::~RDDrawingObject()
{
    // Takes the object off the end section's lists, which would otherwise keep pointers to a
    // destroyed object.
    setEndSection(nullptr);
}

bool RDDrawingObject::getToolTipText(CString& text) const
{
    // A text from the base class wins; the general text is loaded only when there is none, so the
    // result is true either way.
    if (!RDReportObject::getToolTipText(text))
        text.LoadString(DrawingObjectTextId);
    return true;
}

// Moves both registrations, as drawing object and as dependent, from the old end section to the
// new one. Null only unregisters. The early return keeps a section that is set twice from listing
// the object twice.
void RDDrawingObject::setEndSection(RDSection* section)
{
    if (section == m_endSection)
        return;
    if (m_endSection) {
        m_endSection->removeDrawingObjectRef(this);
        m_endSection->removeDependent(this);
    }
    if (section) {
        section->addDrawingObjectRef(this);
        section->addDependent(this);
    }
    m_endSection = section;
}

// Hint 2 from the end section makes the object forget it. The pointer is cleared directly, not
// through setEndSection, so nothing is called on the sender, and the destructor later finds
// nothing to unregister.
void RDDrawingObject::update(CSObject* sender, int32_t hint, void* data)
{
    if (hint == 2 && sender && sender == m_endSection)
        m_endSection = nullptr;
    RDReportObject::update(sender, hint, data);
}

void RDDrawingObject::setEndPoint(const POINT& point)
{
    m_endX = point.x;
    m_endY = point.y;
}

// The height is the end point's y less the top, plus the heights of the sections from the start
// section up to, but not including, the end section. With top 100 in a section 500 high, one
// section of 300 between and an end y of 50, that is 50 - 100 + 500 + 300 = 750. Hidden sections
// count only when the designer option is on.
void RDDrawingObject::updateExtent(RDSection* startSection, int32_t left, int32_t top)
{
    int32_t height = m_endY - top;
    RDReportDefinition* definition = startSection ? startSection->getReportDefinition() : nullptr;
    if (definition && m_endSection) {
        const RDSectionList& sections = definition->getSections();
        const int32_t first = definition->getSectionIndex(startSection);
        const int32_t end = definition->getSectionIndex(m_endSection);
        const bool showHidden = designerShowsHiddenSections();
        // A start section that the definition does not know has a negative index, and then no
        // heights are added.
        for (int32_t i = first; first >= 0 && i < end; ++i) {
            const RDSection* between = sections.section(i);
            if (showHidden || between->isShown())
                height += between->getHeight();
        }
    }
    setHeight(height);
    setWidth(m_endX - left);
}

// Completes an object after readRecord, when the sections of the definition can be looked up. An
// end section that is already set is kept. Otherwise the stored index is used, and an index of 0,
// a negative one or one past the last section falls back to the object's own section.
uint32_t RDDrawingObject::resolveAfterLoad()
{
    if (!m_endSection) {
        RDReportDefinition* definition = getReportDefinition();
        RDSection* stored = nullptr;
        if (definition && m_endSectionIndex > 0 && m_endSectionIndex < definition->getSections().getSize())
            stored = definition->getSections().section(m_endSectionIndex);
        setEndSection(stored ? stored : getSection());
    }
    // The end section must be known by now, since the vertical swap and the clamping both compare
    // it with the object's own.
    normaliseAnchors(true);
    // Only a line whose kind flag is set may do without a section of its own; anything else fails
    // to load.
    if (!getSection() && !(isLineObject() && getKindFlag() != 0))
        return ReportError(Status::NotSupported);
    return 0;
}

// Pulls each anchor up to the bottom of its own section: a top of 450 in a section 400 high
// becomes 400. An object that starts at or below the bottom of the section it also ends in is left
// as it is, since clamping both ends would flatten it to no height.
void RDDrawingObject::clampToSectionHeights()
{
    RDSection* own = getSection();
    if (!own || !m_endSection)
        return;
    const int32_t top = getTopLeft().y;
    if (m_endSection == own && top >= own->getHeight())
        return;
    if (top > own->getHeight())
        setTop(own->getHeight());
    if (m_endY > m_endSection->getHeight())
        m_endY = m_endSection->getHeight();
}

// Makes the left anchor the smaller one: left 900 with end 200 becomes left 200 with end 900. Both
// x values share one origin, so the sections do not matter here.
void RDDrawingObject::swapHorizontalAnchors()
{
    const int32_t left = getTopLeft().x;
    if (m_endX >= left)
        return;
    setLeft(m_endX);
    m_endX = left;
}

// The two y values can be compared only when both anchors lie in one section, as each is measured
// from the top of its own. Across sections an end y smaller than the top is normal and must stay.
void RDDrawingObject::swapVerticalAnchorsInOwnSection()
{
    const int32_t top = getTopLeft().y;
    if (m_endSection != getSection() || m_endY >= top)
        return;
    setTop(m_endY);
    m_endY = top;
}

// Null when the design adornment is missing or of another type, so callers must test the result.
RDAdornmentType* RDDrawingObject::getBorder() const
{
    return dynamic_cast<RDAdornmentType*>(getDesignAdornmentType());
}

int32_t RDDrawingObject::getLineThickness() const
{
    const RDAdornmentType* border = getBorder();
    return border ? border->getLineWidth() : 0;
}

void RDDrawingObject::setLineThickness(int32_t width)
{
    if (RDAdornmentType* border = getBorder())
        border->setLineWidth(width);
}

void RDDrawingObject::setLineColour(uint32_t colour)
{
    if (RDAdornmentType* border = getBorder())
        border->setBorderColor(colour);
}

uint16_t RDDrawingObject::getFormatOption() const
{
    const auto* format = dynamic_cast<const RDReportObjectFormat*>(getObjectFormat());
    return format ? format->getSpareFlagC() : 0;
}

int32_t RDDrawingObject::computeEndSectionIndex() const
{
    const RDReportDefinition* definition = getReportDefinition();
    return definition && m_endSection ? definition->getSectionIndex(m_endSection) : NoSectionIndex;
}

// ---- records ----

uint32_t RDDrawingObject::storeRecord(CSRecordArchive& archive)
{
    // The end section is stored by its index in the definition, so an object outside a definition
    // cannot be stored.
    if (!getReportDefinition())
        return ReportError(Status::NotSupported);
    // Record 158 inside can pass 255 bytes, so both records take 4-byte
    // lengths; readers accept any width.
    if (uint32_t status = archive.beginRecord(getRecordTag(), RecordFormat::Version, 4))
        return status;
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = RDReportObject::storeRecord(archive))
        return status;
    // The index is worked out afresh from the pointer, because the one kept from loading may no
    // longer match the section order.
    m_endSectionIndex = static_cast<int16_t>(computeEndSectionIndex());
    if (uint32_t status = archive.writeShort(m_endSectionIndex))
        return status;
    if (uint32_t status = archive.writePackedPair(m_endX, m_endY))
        return status;
    if (uint32_t status = archive.writeShort(m_extendToBottom))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    // The kind flag goes after the end of the inner record but still inside the outer one, where
    // readRecord looks for it.
    if (uint32_t status = archive.writeShort(getKindFlag()))
        return status;
    return archive.endRecord();
}

// Opens only the inner record; the caller must already have opened the outer one, which also holds
// the kind flag read at the end. The end section is left as an index for resolveAfterLoad.
uint32_t RDDrawingObject::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = RDReportObject::readRecord(archive))
        return status;
    if (uint32_t status = archive.readShort(m_endSectionIndex))
        return status;
    if (uint32_t status = archive.readPackedPair(m_endX, m_endY))
        return status;
    if (uint32_t status = archive.readShort(m_extendToBottom))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    int16_t flag = 0;
    if (uint32_t status = archive.readShort(flag))
        return status;
    setKindFlag(flag);
    return 0;
}

// Writes an empty record that only marks the end of the object; loadAfterPlacement reads past it.
uint32_t RDDrawingObject::storeAfterPlacement(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(getClosingTag(), RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDDrawingObject::loadAfterPlacement(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(getClosingTag(), version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

uint32_t RDDrawingObject::writeLayout(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(getLayoutTag(), LayoutVersion, 2))
        return status;
    if (uint32_t status = RDReportObject::writeLayout(archive))
        return status;
    // The flag is reduced to 0 or 1 here, while storeRecord keeps its full 16-bit value.
    if (uint32_t status = archive.writeByte(getKindFlag() != 0 ? 1 : 0))
        return status;
    // Naming an object that has no name yet changes only its name.
    if (uint32_t status = archive.writeString(const_cast<RDDrawingObject*>(this)->getName()))
        return status;
    return archive.endRecord();
}

// Only loads, from a layout in which the end section is an object in the archive and the kind flag
// follows a version of its own. storeLegacy writes a different layout, which loadLegacyForPaste
// reads.
uint32_t RDDrawingObject::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDReportObject::serialize(archive); }))
        return status;
    RDSection* endSection = nullptr;
    if (uint32_t status = archive.readObjectOfKindSafe(endSection))
        return status;
    int32_t endX = 0;
    int32_t endY = 0;
    if (uint32_t status = archive.readLongSafe(endX))
        return status;
    if (uint32_t status = archive.readLongSafe(endY))
        return status;
    if (uint32_t status = archive.readShortSafe(m_extendToBottom))
        return status;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    int16_t flag = 0;
    if (uint32_t status = archive.readShortSafe(flag))
        return status;
    setKindFlag(flag);
    setEndPoint(POINT{endX, endY});
    // The end section is set before the anchors are put in order, because the vertical swap
    // depends on it. Nothing is clamped to the section heights on this path.
    setEndSection(endSection ? endSection : getSection());
    normaliseAnchors(false);
    return 0;
}

// Field order and widths must stay in step with loadLegacyForPaste.
uint32_t RDDrawingObject::storeLegacy(CSArchive& archive)
{
    if (uint32_t status = RDReportObject::storeLegacy(archive))
        return status;
    m_endSectionIndex = static_cast<int16_t>(computeEndSectionIndex());
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_endSectionIndex)))
        return status;
    if (uint32_t status = archive.writeLongSafe(m_endX))
        return status;
    if (uint32_t status = archive.writeLongSafe(m_endY))
        return status;
    if (uint32_t status = archive.writeShortSafe(m_extendToBottom))
        return status;
    return archive.writeShortSafe(getKindFlag());
}

uint32_t RDDrawingObject::loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source, RDSection* section)
{
    if (uint32_t status = RDReportObject::loadLegacyForPaste(archive, source, section))
        return status;
    if (uint32_t status = archive.readShortSafe(m_endSectionIndex))
        return status;
    if (uint32_t status = archive.readLongSafe(m_endX))
        return status;
    if (uint32_t status = archive.readLongSafe(m_endY))
        return status;
    if (uint32_t status = archive.readShortSafe(m_extendToBottom))
        return status;
    int16_t flag = 0;
    if (uint32_t status = archive.readShortSafe(flag))
        return status;
    setKindFlag(flag);
    // The index is looked up in the definition that receives the paste, so the end section is
    // whichever one stands at that place there. Without a match the object ends in the section it
    // is pasted into.
    const RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    RDSection* endSection = nullptr;
    if (definition && m_endSectionIndex >= 0 && m_endSectionIndex < definition->getSections().getSize())
        endSection = definition->getSections().section(m_endSectionIndex);
    setEndSection(endSection ? endSection : section);
    return 0;
}

// ---- drawing ----

void RDDrawingObject::draw(CSPort& port, int32_t dx, int32_t dy, bool selected) const
{
    // Drawing uses the adornment from getAdornmentType, not the design one that the setters
    // change, and draws nothing if it is not an instance.
    const auto* border = dynamic_cast<const RDAdornmentTypeInstance*>(getAdornmentType());
    if (!border)
        return;
    RECT bounds = getBounds();
    bounds.left += dx;
    bounds.right += dx;
    bounds.top += dy;
    bounds.bottom += dy;
    const uint32_t suppressedText = GetOptionColour(u"ReportView", u"SuppressedFieldTextColour", 0x969696);
    const uint32_t suppressedBack = GetOptionColour(u"ReportView", u"SuppressedFieldBackColour", 0xFFFFFF);
    if (selected)
        border->drawBorder(bounds, port, suppressedText, suppressedBack);
    else
        border->drawBorder(bounds, port);
    // Corner marks are for objects with an area, so lines get none; colour 0 is used unless the
    // object is selected.
    if (!isLineObject())
        drawCornerMarks(port, dx, dy, selected ? suppressedText : 0);
}
