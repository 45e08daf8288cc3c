#pragma once
// The base of the running-total commands: they keep the running total by
// its name and find it again on every perform, undo and redo, so that a
// command survives the field being deleted and made again by the undo and
// redo of other commands. A deleted running total is kept as its field
// image, from which the field manager makes it again.
#include "commands/formulas/RDNamedFieldCommand.h"
#include "commands/framework/FieldDefinitionImage.h"

class RDRunningTotalFieldDefinition;

class RDRunningTotalCommand : public RDNamedFieldCommand {
    DECLARE_DYNAMIC(RDRunningTotalCommand)
public:
    // What the designer hosts hear when a running total is made or given
    // back, when one goes, and when one changes.
    static constexpr int32_t RemovedHint = 1056;
    static constexpr int32_t AddedHint = 1057;
    static constexpr int32_t ChangedHint = 1058;

    BOOL isUndoable() const override { return TRUE; }

protected:
    RDRunningTotalCommand(RDReportDocument* document, int32_t nameId);

    // The running total of that name, compared ignoring case; none.
    RDRunningTotalFieldDefinition* findRunningTotal(const CString& name) const;
    // Keeps the running total named `name` in `image`, then deletes it (its
    // dependants hear that it goes) with hint 1056: 14596 when there is
    // none, 14594 when the image cannot be kept.
    [[nodiscard]] uint32_t takeOutRunningTotal(const CString& name, RDStoredImage& image);
    // Makes the running total of `image` again, with hint 1057: the field
    // manager's status.
    [[nodiscard]] uint32_t bringBackRunningTotal(const RDStoredImage& image);
};
