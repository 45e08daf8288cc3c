#pragma once
// The base of the report's commands. A command is built with everything it
// needs, handed to the document's command history (CSDoc::executeCommand,
// or RDReportDocument::executeCommandWithConfirmation for the designer's
// automation), set up once, performed, and kept for undo and redo when it
// says it is undoable. It keeps indexes and object locations, not pointers
// to model objects, across its operations: undo and redo of other commands
// may delete an object and put an equal one in its place. What undo must
// bring back it keeps inside itself; what is in the report belongs to the
// report.
//
// The base follows CSCommand's defaults: a command that can be undone says
// so (isUndoable true) and defines undo; one that keeps the default is run
// once and empties the history.
#include "foundation/commands/CSCommand.h"

#include <cstdint>

class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSection;
struct RDObjectIdentity;

class RDReportCommand : public CSCommand {
    DECLARE_DYNAMIC(RDReportCommand)
public:
    static constexpr uint16_t NoSectionIndex = 0xFFFF;

    explicit RDReportCommand(RDReportDocument* document, int32_t nameId = -1);

    RDReportDocument* getDocument() const { return m_reportDocument; }
    // The definition the command edits: its own document's (a subreport's
    // for a command built on a subreport's document); none without one.
    RDReportDefinition* getReportDefinition() const;
    // The section's index in the definition's section list; 0xFFFF when it
    // is not in it.
    uint16_t getSectionIndex(const RDSection* section) const;
    // The section at that index of the list; none past its end.
    RDSection* getSectionAt(uint16_t index) const;
    // Fills `location` for the object (RDReportDefinition::getObjectLocation):
    // non-zero when found; 0 with the object index -1 when its section is
    // not in the definition's list.
    int32_t getObjectLocation(const RDReportObject* object, RDObjectIdentity& location) const;
    // The object `location` names now, or none.
    RDReportObject* getObjectAtLocation(const RDObjectIdentity& location) const;

protected:
    // The document is marked modified after a change that no model setter
    // marked (its parents are marked with it).
    void markModified() const;

private:
    RDReportDocument* m_reportDocument;
};
