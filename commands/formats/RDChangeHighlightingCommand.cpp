/*
 * Swaps a field object's highlighting items for copies of another set, and puts the earlier ones
 * back on undo. Setup has to succeed first: it refuses a null m_newItems, which perform
 * dereferences, and it fills m_savedItems for undo. Both directions go through
 * replaceWithCopiesOf, which hands over copies, so the two kept lists stay whole for the next
 * round.
 */
#include "commands/formats/RDChangeHighlightingCommand.h"

#include "commands/formats/FormatChangeRecords.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(RDChangeHighlightingCommand, RDChangeObjectCommand)

namespace {

// Fills `copies` (empty) with copies of every item; false at the first that
// cannot be copied, the copies made deleted.
bool copyHighlightingItems(const HighlightingItemList& items, HighlightingItemList& copies)
{
    for (int32_t i = 0; i < items.getSize(); ++i) {
        const HighlightingItem* item = items.item(i);
        HighlightingItem* copy = item ? item->clone() : nullptr;
        // A copy that add refuses is in no list yet, so it is deleted on its own. If the third of
        // three items fails, the two copies already made go too.
        if (!copy || !copies.add(copy)) {
            delete copy;
            copies.deleteAll();
            return false;
        }
    }
    return true;
}

} // namespace

RDChangeHighlightingCommand::RDChangeHighlightingCommand(RDReportDocument* document, RDFieldObject* object,
    HighlightingItemList* items)
    : RDChangeObjectCommand(document, NameId, object), m_newItems(items)
{
}

RDChangeHighlightingCommand::~RDChangeHighlightingCommand()
{
    // The smart pointer frees the list object, but the items in it have to be deleted explicitly.
    if (m_newItems)
        m_newItems->deleteAll();
    m_savedItems.deleteAll();
}

uint32_t RDChangeHighlightingCommand::setup()
{
    auto* object = dynamic_cast<RDFieldObject*>(getTargetObject());
    if (!object || !m_newItems)
        return ReportError(Status::NotSupported);
    m_savedItems.deleteAll();
    return copyHighlightingItems(object->getHighlightingItemList(), m_savedItems) ? Status::Ok
                                                                                : ReportError(Status::MemoryFull);
}

uint32_t RDChangeHighlightingCommand::replaceWithCopiesOf(const HighlightingItemList& items)
{
    auto* object = dynamic_cast<RDFieldObject*>(getTargetObject());
    if (!object)
        return ReportError(Status::NotSupported);
    HighlightingItemList copies;
    uint32_t status = copyHighlightingItems(items, copies) ? object->replaceHighlightingItems(copies)
                                                           : ReportError(Status::MemoryFull);
    // Frees whatever the local list still holds at this point; after a failed copy it is already
    // empty.
    copies.deleteAll();
    fireObjectBoundsChange(getDocument(), object, object->getOuterBounds(), isObjectChangeBlocked(*object));
    return status;
}

uint32_t RDChangeHighlightingCommand::perform()
{
    return replaceWithCopiesOf(*m_newItems);
}

uint32_t RDChangeHighlightingCommand::undo()
{
    return replaceWithCopiesOf(m_savedItems);
}
