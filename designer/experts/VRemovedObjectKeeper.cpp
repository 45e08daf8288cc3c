/*
 * Records report objects as they are removed and can later put them back. After keepFrom the
 * keeper sits on the report's document as a view; a removal notice reaches OnUpdate, which passes
 * the object to keep, and restore works through those records. Two things are held with separate
 * ends: the kept objects, dropped by clear or restore, and the holds on database fields, dropped
 * by release. A failure while keeping is stored and comes out when restore returns.
 */
#include "designer/experts/VRemovedObjectKeeper.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/documents/CDocument.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"

#include <new>
#include <utility>

namespace {

RDFieldManager* fieldManagerOf(RDReportDefinition* definition)
{
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

} // namespace

VRemovedObjectKeeper::~VRemovedObjectKeeper()
{
    leaveDocument();
}

void VRemovedObjectKeeper::leaveDocument()
{
    CDocument* document = GetDocument();
    if (!document)
        return;
    // A document that closes itself with its last view (as one opened
    // without a window does) stays: the keeper was never a view of its own.
    const BOOL autoDelete = document->m_bAutoDelete;
    document->m_bAutoDelete = FALSE;
    document->RemoveView(this);
    document->m_bAutoDelete = autoDelete;
}

void VRemovedObjectKeeper::keepFrom(RDReportDefinition& definition)
{
    // The old holds are released before m_definition changes, because release refreshes the field
    // manager it finds through that pointer.
    clear();
    (void)release();
    leaveDocument();
    m_definition = &definition;
    if (RDReportDocument* document = definition.getDocument())
        document->AddView(this);
    RDFieldManager* manager = fieldManagerOf(m_definition);
    for (int32_t index = 0; manager && index < manager->getNDatabaseFields(); ++index) {
        if (RDFieldDefinition* field = manager->getDatabaseField(index)) {
            // Noted before the hold is taken, so a push_back that throws leaves no hold that
            // release would not know of.
            m_heldFields.push_back(field);
            field->addHold();
        }
    }
}

uint32_t VRemovedObjectKeeper::release()
{
    if (m_heldFields.empty())
        return 0;
    for (RDFieldDefinition* field : std::exchange(m_heldFields, {}))
        field->releaseHold();
    RDFieldManager* manager = fieldManagerOf(m_definition);
    return manager ? manager->refreshDatabaseFields(true) : 0;
}

void VRemovedObjectKeeper::clear()
{
    m_kept.clear();
    m_status = 0;
}

void VRemovedObjectKeeper::OnUpdate(CView*, LPARAM hint, CObject* hintObject)
{
    if (hint != RDEditHints::ObjectRemoved)
        return;
    // Told before the object leaves its section, so its place is still known.
    if (const auto* record = dynamic_cast<const RDClearObjectData*>(hintObject); record && record->getObject())
        keep(*record->getObject(), record->getAttachments());
}

void VRemovedObjectKeeper::keep(RDReportObject& object, const RDGuidelineAttachments& attachments)
{
    RDSection* section = object.getSection();
    if (!m_definition || !section)
        return;
    Kept kept;
    kept.section = m_definition->getSectionIndex(section);
    kept.index = section->getReportObjectIndex(&object);
    kept.bounds = object.getBounds();
    kept.attachments = attachments;
    uint32_t status = kept.section < 0 ? ReportError(Status::NotSupported) : 0;
    if (!status)
        status = RDObjectClipboard::copyToDataSource(object, kept.data, nullptr);
    if (!status) {
        try {
            m_kept.push_back(std::move(kept));
        } catch (const std::bad_alloc&) {
            status = ReportError(Status::MemoryFull);
        }
    }
    // Only the first failure is remembered; later objects are still kept, and restore reports this
    // one after trying to put them back.
    if (status && !m_status)
        m_status = status;
}

uint32_t VRemovedObjectKeeper::restore()
{
    // The held fields of the tables put back read their columns again.
    RDFieldManager* manager = fieldManagerOf(m_definition);
    // Refreshed before any paste, since pasting reads the fields from the manager. A failure here
    // does not stop the loop; it outranks m_status and whatever fails later.
    uint32_t first = manager ? manager->refreshDatabaseFields(false) : 0;
    if (!first)
        first = m_status;
    std::vector<Kept> kept = std::exchange(m_kept, {});
    m_status = 0;
    // The last removed goes first because an index is the place at the moment of removal. With A,
    // B, C, removing A and then B records 0 and 0; putting back B at 0 and then A at 0 gives A, B,
    // C, while the other order would give B, A, C.
    for (auto each = kept.rbegin(); m_definition && each != kept.rend(); ++each) {
        RDSection* section = m_definition->getSections().section(each->section);
        RDReportObject* object = nullptr;
        uint32_t status = section ? RDObjectClipboard::pasteObject(each->data, section, object)
                                  : ReportError(Status::NotSupported);
        if (!status) {
            status = m_definition->insertReportObject(object, section, each->bounds, static_cast<uint32_t>(each->index));
            // Until it is inserted the object belongs to this loop, which deletes it when the
            // insert fails; after that, a failed reattach leaves it in the section.
            if (status)
                delete object;
            else
                status = each->attachments.reattach(*object);
        }
        if (status && !first)
            first = status;
    }
    return first;
}
