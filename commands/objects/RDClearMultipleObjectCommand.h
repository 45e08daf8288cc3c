#pragma once
// Clears a selection as one step. Field headings, charts and maps are
// cleared first: the clear of a field clears its heading and the clear of
// a grid its charts and maps, so clearing them later would clear them
// twice. Each clear is made only when its turn comes, so that it sees what
// the clears before it removed.
#include "commands/framework/RDMultipleCommandCommand.h"

#include <vector>

class RDReportObject;

class RDClearMultipleObjectCommand : public RDMultipleCommandReverseUndoCommand {
    DECLARE_DYNAMIC(RDClearMultipleObjectCommand)
public:
    static constexpr int32_t ClearObjectsNameId = 16856;

    RDClearMultipleObjectCommand(RDReportDocument* document, const std::vector<RDReportObject*>& objects);
    [[nodiscard]] uint32_t setup() override { return 0; }
    // Makes, sets up and performs one clear per object in list order, then
    // forgets the list; 14594 when a clear cannot be made.
    [[nodiscard]] uint32_t perform() override;

    // The objects in the order they will be cleared (empty once performed).
    const std::vector<RDReportObject*>& getObjects() const { return m_objects; }

private:
    std::vector<RDReportObject*> m_objects;
};
