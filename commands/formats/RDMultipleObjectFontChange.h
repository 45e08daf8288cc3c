#pragma once
// The base of the commands that change one part of the font (its face, its
// size or one style) of several objects at once: every field and text
// object of the list takes it through the report definition, every other
// object is passed over. They cannot be undone and run without asking:
// once performed they empty the command history.
#include "commands/framework/RDReportCommand.h"
#include "report/editing/RDFontChange.h"

#include <cstdint>
#include <vector>

class RDReportObject;

class RDMultipleObjectFontChange : public RDReportCommand {
    DECLARE_DYNAMIC(RDMultipleObjectFontChange)
public:
    // The hint after the change, with no record.
    static constexpr int32_t FontsChangedHint = 1037;

    RDMultipleObjectFontChange(RDReportDocument* document, std::vector<RDReportObject*> objects,
        const RDFontChange& change);

    BOOL isUndoable() const override { return FALSE; }
    BOOL isNotUndoable() const override { return FALSE; }
    // The definition's status; the list is emptied.
    [[nodiscard]] uint32_t perform() override;

private:
    std::vector<RDReportObject*> m_objects;
    RDFontChange m_change;
};
