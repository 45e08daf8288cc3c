#pragma once
// One horizontal text alignment for a selection of field and text objects
// as one step: a field object takes it in its object format, a text object
// on every paragraph. A selection holding any other object is refused and
// changes nothing.
#include "commands/framework/RDMultipleCommandCommand.h"
#include "report/objects/RDReportObject.h"

class RDMultipleObjectAlignmentCommand : public RDMultipleCommandSetupPerformTogetherCommand {
    DECLARE_DYNAMIC(RDMultipleObjectAlignmentCommand)
public:
    // "Alignment".
    static constexpr int32_t NameId = 25898;
    // The alignments (LMAlignment).
    static constexpr int32_t DefaultAlignment = 0;
    static constexpr int32_t LeftAlignment = 1;
    static constexpr int32_t CentreAlignment = 2;
    static constexpr int32_t RightAlignment = 3;
    static constexpr int32_t JustifiedAlignment = 4;

    // Copies the list; the objects must stay until setup.
    RDMultipleObjectAlignmentCommand(RDReportDocument* document, const RDReportObjectList& objects,
        int32_t alignment);

    // One child per object, in order: 14596 for an object that is neither
    // a field nor a text object, 14594 when the list or a child cannot be
    // made (no child is kept then). The list is emptied.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }

private:
    [[nodiscard]] uint32_t makeChild(RDReportObject* object, std::unique_ptr<CSCommand>& child) const;

    int32_t m_alignment;
    RDReportObjectList m_objects;
    bool m_copied;
};

// Builds the alignment command for the selection and runs it through the
// document's history; the command's status. What the designer's report
// interface calls for its multiple-object alignment.
[[nodiscard]] uint32_t changeMultipleObjectAlignment(RDReportDocument* document, const RDReportObjectList& objects,
    int32_t alignment);
