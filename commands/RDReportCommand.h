#pragma once
// The base of the report's undoable commands: each wraps one editing
// operation of the report definition (RDReportDefinition's editing
// operations) and undoes it with the inverse operation, so that undo and
// redo give back the definition exactly as it was. A command that takes
// something out of the report (an object, a section, a group) keeps it
// while it is out and deletes it only when the command goes with it still
// out; what is in the report belongs to the report.
#include "foundation/commands/CSCommand.h"

class RDReportDefinition;
class RDReportDocument;

class RDReportCommand : public CSCommand {
    DECLARE_DYNAMIC(RDReportCommand)
public:
    explicit RDReportCommand(RDReportDocument* document, int32_t nameId = -1);

    // Report commands are undoable unless they say otherwise.
    BOOL isUndoable() const override;
    // The report the command edits: its own document's definition.
    RDReportDefinition* getDefinition() const;
    RDReportDocument* getReportDocument() const { return m_reportDocument; }

private:
    RDReportDocument* m_reportDocument;
};
