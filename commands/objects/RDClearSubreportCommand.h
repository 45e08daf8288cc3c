#pragma once
// Clearing a subreport object. The OLE objects inside the subreport leave
// whenever its document leaves the main document and come back when it
// comes back: they are cleared by an embedded composite (their clears
// collected from the last section and object to the first), and the
// subreport's document moves to the main document's list of detached
// sub-documents while the subreport is cleared, staying alive there. The
// base serves the insertion of a subreport too (RDInsertSubreportCommand.h).
#include "commands/framework/RDMultipleCommandCommand.h"
#include "commands/framework/RDReportCommand.h"

#include <memory>

class RDClearObjectCommand;

class RDUndoableSubreportCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDUndoableSubreportCommand)
public:
    RDUndoableSubreportCommand(RDReportDocument* document, int32_t nameId, RDReportDocument* subreportDocument);
    BOOL isUndoable() const override { return TRUE; }

protected:
    // Makes a clear of every OLE object of the subreport and sets the
    // composite up.
    [[nodiscard]] uint32_t collectOleObjects();
    RDMultipleCommandReverseUndoCommand& getOleObjectClears() { return m_oleObjectClears; }
    RDReportDocument* getSubreportDocument() const { return m_subreportDocument; }

private:
    RDMultipleCommandReverseUndoCommand m_oleObjectClears;
    RDReportDocument* m_subreportDocument;
};

class RDClearSubreportCommand : public RDUndoableSubreportCommand {
    DECLARE_DYNAMIC(RDClearSubreportCommand)
public:
    RDClearSubreportCommand(RDReportDocument* document, RDReportObject* subreportObject, uint16_t linesAdjust);
    ~RDClearSubreportCommand() override;
    // 14596 when the object has no document; 14594 when its clear cannot be
    // made.
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    // The document first, then the subreport object, its links bound to the
    // document again, then the OLE objects.
    [[nodiscard]] uint32_t undo() override;

private:
    std::unique_ptr<RDClearObjectCommand> m_objectClear;
};
