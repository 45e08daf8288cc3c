#pragma once
// Replaces the highlighting items of a field object. Each replacement is
// built whole, as copies of the items, before the object's list is
// swapped for it: an item that cannot be copied leaves the object's items
// as they were.
#include "commands/framework/RDChangeObjectCommand.h"
#include "fields/objects/HighlightingItemList.h"

#include <cstdint>
#include <memory>

class RDFieldObject;

class RDChangeHighlightingCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangeHighlightingCommand)
public:
    static constexpr int32_t NameId = 17369;

    // Takes ownership of `items` and of the items in it.
    RDChangeHighlightingCommand(RDReportDocument* document, RDFieldObject* object, HighlightingItemList* items);
    ~RDChangeHighlightingCommand() override;

    // Copies the object's items; 14594 when one cannot be copied, 14596
    // when the field object is gone.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    // Both mark the document modified and report the object's bounds
    // whatever the outcome: 14594 when the items could not be copied.
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    [[nodiscard]] uint32_t replaceWithCopiesOf(const HighlightingItemList& items);

    std::unique_ptr<HighlightingItemList> m_newItems;
    HighlightingItemList m_savedItems;
};
