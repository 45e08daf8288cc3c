// The field object of a grid cell or heading: its records 161 and 162
// around the field object's, its legacy form, and what it leaves to the
// grid object that holds it (its size, its removal, its highlighting).
#include "fields/objects/RDFieldObjectInCrossTab.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/records/RecordFormat.h"

#include <new>

IMPLEMENT_SERIAL(RDFieldObjectInCrossTab, RDFieldObject, 0)

namespace {

// update acts on this hint only when the sender is this object's own field.
constexpr int32_t FieldDestroyedHint = 2;

} // namespace

// The grid object is stored as given and may be null, so the methods here test it before they use
// it.
RDFieldObjectInCrossTab::RDFieldObjectInCrossTab(RDSection* section, RDFieldDefinition* field, LogicalFont* font,
    uint32_t colour, RDReportObject* gridObject)
    : RDFieldObject(section, field, font, colour, false), m_gridObject(gridObject)
{
}

RDFieldObjectInCrossTab::RDFieldObjectInCrossTab(RDSection* section, RDFieldDefinition* field, int32_t left,
    int32_t top, const RDFieldFormatInterface* format, LogicalFont* font, uint32_t colour, RDReportObject* gridObject)
    : RDFieldObject(section, field, left, top, format, font, colour, false), m_gridObject(gridObject)
{
}

// The caller gets an object only after the whole sequence of records has been read; a half-read
// one is deleted and out stays null.
uint32_t RDFieldObjectInCrossTab::createFromRecord(CSRecordArchive& archive, RDReportObject* gridObject,
    RDFieldObjectInCrossTab*& out)
{
    out = nullptr;
    auto* object = new (std::nothrow) RDFieldObjectInCrossTab;
    if (!object)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = object->readCrossTabRecord(archive, gridObject)) {
        delete object;
        return status;
    }
    out = object;
    return 0;
}

// The lock on resizing is looked up in the grid object's format, not in this object's own, because
// a new size changes the grid. Without a grid object only the section and report locks count.
bool RDFieldObjectInCrossTab::canResize() const
{
    if (isSectionLocked() || isReportLocked())
        return false;
    const RDReportObjectFormatInterface* format = m_gridObject ? m_gridObject->getObjectFormat() : nullptr;
    return !(format && format->isResizeLocked());
}

bool RDFieldObjectInCrossTab::getGridGroupValueType(const CString& group, int32_t& valueType)
{
    const RDFieldObjectGridHost* grid = host();
    return grid && grid->getGroupValueTypeByAlias(group, valueType);
}

// With a grid host nothing is set here: the host is asked to resize and may arrange things its own
// way. The top left corner is kept, so an object at (100, 50) given 300 by 200 asks for the
// rectangle (100, 50, 400, 250). The host's answer is ignored.
void RDFieldObjectInCrossTab::setSize(const SIZE& size)
{
    RDFieldObjectGridHost* grid = host();
    if (!grid) {
        RDFieldObject::setSize(size);
        return;
    }
    const POINT at = getTopLeft();
    const RECT rectangle{at.x, at.y, at.x + size.cx, at.y + size.cy};
    static_cast<void>(grid->resizeContainedObject(this, rectangle));
}

void RDFieldObjectInCrossTab::update(CSObject* sender, int32_t hint, void* data)
{
    RDFieldDefinition* field = getField();
    // The sender is cast first because it may be any object. A foreign one gives null, which
    // cannot match since the field is known to be set.
    const bool own = field && dynamic_cast<RDFieldDefinitionInterface*>(sender) == field;
    if (own && hint == FieldDestroyedHint) {
        // The field is let go before the grid object is removed, so the removal does not meet a
        // pointer to a field that is going away.
        static_cast<void>(setFieldDefinition(nullptr));
        RDReportDefinition* definition = getReportDefinition();
        if (definition && m_gridObject) {
            // The grid object goes, and this object with it: nothing may
            // follow.
            static_cast<void>(definition->removeReportObject(m_gridObject, false));
        }
        // The base class is skipped here because this object may no longer exist.
        return;
    }
    // The grid brings its highlighting up to date before the base class handles the same hint.
    if (own && hint == RDFieldDefinitionInterface::ValueTypeChangedHint) {
        if (RDFieldObjectGridHost* grid = host())
            grid->updateGroupTypesInHighlighting();
    }
    RDFieldObject::update(sender, hint, data);
}

// Both design formats must exist before the first byte is written. The field object's record is
// nested in the cross-tab record; the placement and the end record follow after it closes.
// readCrossTabRecord expects this same order, so a change here needs its counterpart there.
uint32_t RDFieldObjectInCrossTab::store(CSRecordArchive& archive)
{
    if (!getDesignFontColour() || !getDesignFieldFormat())
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.beginRecord(CrossTabRecordTag, RecordFormat::Version, 2))
        return status;
    if (uint32_t status = storeRecord(archive))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (uint32_t status = storePlacement(archive))
        return status;
    return storeAfterPlacement(archive);
}

uint32_t RDFieldObjectInCrossTab::storeAfterPlacement(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(CrossTabEndRecordTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDFieldObjectInCrossTab::readCrossTabRecord(CSRecordArchive& archive, RDReportObject* gridObject)
{
    // Set before anything is read, because the placement further down takes its section from the
    // grid object.
    m_gridObject = gridObject;
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(CrossTabRecordTag, version, RecordFormat::StopTag, length))
        return status;
    // The version is set again before each search, so that nothing left in it by the search before
    // is carried over.
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = readRecord(archive))
        return status;
    // Two records are open at this point: the first call ends the inner field object record, the
    // second the cross-tab record around it.
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (uint32_t status = loadPlacement(archive, m_gridObject ? m_gridObject->getSection() : nullptr))
        return status;
    // Growing is turned off whatever the record said, and only after loading, since reading could
    // otherwise turn it on again. serialize does the same for the legacy form.
    if (RDReportObjectFormatInterface* format = getDesignObjectFormat())
        format->setCanGrow(false);
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(CrossTabEndRecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // The name read belongs to the object copied; this one is named anew
    // when a name is asked for.
    static_cast<void>(clearName());
    return 0;
}

// The legacy form has a fixed order: the field object's part, a version, then the reference to the
// grid object.
uint32_t RDFieldObjectInCrossTab::serialize(CSArchive& archive)
{
    if (uint32_t status = RDFieldObject::serialize(archive))
        return status;
    if (RDReportObjectFormatInterface* format = getDesignObjectFormat())
        format->setCanGrow(false);
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    CObject* grid = nullptr;
    if (uint32_t status = archive.readObjectSafe(nullptr, grid))
        return status;
    // An object of another class leaves the grid pointer null and is handed back to the archive to
    // be discarded. Reading still succeeds, so a null grid object is a valid result.
    m_gridObject = dynamic_cast<RDReportObject*>(grid);
    if (!m_gridObject)
        archive.discardWrongObject(grid);
    return 0;
}
