/*
 * Keeps a map's counted links to its field and its style, and writes and reads the whole
 * definition in two forms, tagged records and a plain sequential copy. Field and style are changed
 * through setMapField and setStyle, which keep the use counts and the field's list of dependents
 * in step; update alone clears the field directly. Each reader must take its parts in the order
 * its writer puts them. Both fill the members as they go, so a load that fails part way keeps what
 * was already set.
 */
#include "analysis/map/RDMapDefinition.h"

#include "analysis/map/RDMapStyle.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDMapDefinition, RDAnalysisObjectDefinition)

namespace {

constexpr int32_t FieldDestroyedHint = 2;

} // namespace

RDMapDefinition::RDMapDefinition(RDReportDefinition* reportDefinition) : RDAnalysisObjectDefinition(reportDefinition)
{
}

RDMapDefinition::RDMapDefinition(RDReportDefinition* reportDefinition, RDValueGridDefinitionBase* valueGrid,
    RDFieldDefinition* field, RDMapStyle* style)
    : RDAnalysisObjectDefinition(reportDefinition)
{
    if (valueGrid)
        setValueGridDefinition(valueGrid);
    setMapField(field);
    setStyle(style);
}

RDMapDefinition::~RDMapDefinition()
{
    // Passing null makes the setters the way to give things back. If the field was destroyed
    // earlier, update has already cleared it and this call returns at once.
    setMapField(nullptr);
    setStyle(nullptr);
}

void RDMapDefinition::setMapField(RDFieldDefinition* field)
{
    // Setting the field already held must change nothing, because the steps below would add and
    // then remove this object as a dependent of the same field.
    if (field == m_mapField)
        return;
    if (field) {
        field->addUse();
        field->addDependent(this);
    }
    // The member is switched before the old field is let go, so it never points at a field that
    // the release may have deleted.
    RDFieldDefinition* old = m_mapField;
    m_mapField = field;
    if (old) {
        old->removeDependent(this);
        // The last use may delete the field.
        old->releaseUse();
    }
}

void RDMapDefinition::setStyle(RDMapStyle* style)
{
    if (style == m_style)
        return;
    if (style)
        style->addUse();
    // Same order as for the field: take the new use, switch the member, then release the old. The
    // style is not watched, so there is no dependent to move.
    RDMapStyle* old = m_style;
    m_style = style;
    if (old)
        old->release();
}

void RDMapDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    // setMapField(nullptr) would not do here, since it would also call releaseUse on an object
    // already being destroyed. Other senders and other hints go on to the base class.
    if (m_mapField && sender == m_mapField && hint == FieldDestroyedHint) {
        // The field is going: its uses go with it; it is no longer watched.
        m_mapField->removeDependent(this);
        m_mapField = nullptr;
        return;
    }
    RDAnalysisObjectDefinition::update(sender, hint, data);
}

// ---- records ----

uint32_t RDMapDefinition::store(CSRecordArchive& archive)
{
    // Tested before the first record is begun, so a refusal leaves nothing half written in the
    // archive.
    if (!m_style)
        return ReportError(Status::NotSupported);
    // Each step runs only while status is 0, so the first failure is the one returned and nothing
    // is written after it.
    uint32_t status = archive.beginRecord(OpeningTag, RecordVersion, 4);
    status = status ? status : RDFieldManagerInterface::storeReference(m_mapField, archive);
    status = status ? status : archive.endRecord();
    status = status ? status : RDAnalysisObjectDefinition::store(archive);
    status = status ? status : m_style->store(archive);
    status = status ? status : archive.beginRecord(ClosingTag, RecordVersion, 0);
    return status ? status : archive.endRecord();
}

uint32_t RDMapDefinition::load(CSRecordArchive& archive)
{
    RDFieldDefinitionInterface* field = nullptr;
    uint32_t status = RDFieldManagerInterface::loadReference(archive, field);
    status = status ? status : archive.endRecordRead();
    if (status)
        return status;
    // A reference that yields no field clears the one held before.
    setMapField(field ? field->asFieldDefinition() : nullptr);
    if ((status = RDAnalysisObjectDefinition::loadRecord(archive)))
        return status;
    RDMapStyle* style = nullptr;
    if ((status = RDMapStyle::loadStyle(archive, style)))
        return status;
    setStyle(style);
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    status = archive.findRecord(ClosingTag, version, StopTag, length);
    return status ? status : archive.endRecordRead();
}

// ---- the copy form ----

uint32_t RDMapDefinition::storeCopy(CSArchive& archive)
{
    if (!m_style)
        return ReportError(Status::NotSupported);
    uint32_t status = storeLegacyValueGrid(archive);
    // An OLAP map writes nothing here, not even the 0 word. loadCopy makes the same test once the
    // value grid is loaded, and the two must agree or the style would be read from the wrong
    // position.
    if (!status && !isOlapKind()) {
        status = archive.writeWordSafe(static_cast<uint16_t>(m_mapField ? 1 : 0));
        if (!status && m_mapField)
            status = m_mapField->writeIdentity(archive);
    }
    return status ? status : m_style->storeCopy(archive);
}

uint32_t RDMapDefinition::loadCopy(CSArchive& archive, RDSection* section)
{
    if (uint32_t status = loadLegacyValueGrid(archive))
        return status;
    if (!isOlapKind()) {
        uint16_t present = 0;
        if (uint32_t status = archive.readWordSafe(present))
            return status;
        if (present == 1) {
            RDReportDefinition* report = getReportDefinition();
            // The stored reference can only be read through the report's field manager, so a
            // definition without a report stops here.
            auto* manager = report ? dynamic_cast<RDFieldManager*>(report->getFieldManager()) : nullptr;
            if (!manager)
                return ReportError(Status::NotSupported);
            RDFieldDefinition* field = nullptr;
            if (uint32_t status = manager->loadFieldDefinitionRef(archive, section, field))
                return status;
            setMapField(field);
        }
    }
    // The pointer owns the new style until it has loaded completely; a failed read deletes it and
    // leaves the current style in place.
    std::unique_ptr<RDMapStyle> style(new (std::nothrow) RDMapStyle());
    if (!style)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = style->loadCopy(archive))
        return status;
    setStyle(style.release());
    return 0;
}
