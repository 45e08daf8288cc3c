#pragma once
// Sets the first-line, left and right indents of a field object (those of
// its field format's string sub-format) or of every paragraph of a text
// object. The bounds command that resizes the object owns it, and marks and
// reports the change itself: this command does neither. Undo gives back
// the indents setup found: a string or memo field's, or each paragraph's;
// other objects had none to give back.
#include "commands/framework/RDChangeObjectCommand.h"

#include <array>
#include <cstdint>
#include <vector>

class RDChangeIndentsCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangeIndentsCommand)
public:
    RDChangeIndentsCommand(RDReportDocument* document, RDReportObject* object, int16_t firstLineIndent,
        int16_t leftIndent, int16_t rightIndent);

    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    // Nothing: the owner redoes it by calling redo, then perform.
    [[nodiscard]] uint32_t redo() override { return 0; }

private:
    using Indents = std::array<int32_t, 3>;
    // Gives a field object one triple, a text object's paragraphs one each
    // (the last triple for any paragraph beyond them).
    [[nodiscard]] uint32_t apply(const std::vector<Indents>& indents);

    int16_t m_firstLineIndent;
    int16_t m_leftIndent;
    int16_t m_rightIndent;
    // First-line, left and right, per paragraph; empty until setup.
    std::vector<Indents> m_saved;
};
