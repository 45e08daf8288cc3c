#pragma once
// Inserting a subreport as one step of the history: its object placed in
// the section, then the caller's follow-up command. While the insertion is
// undone the subreport's document waits in the main document's list of
// detached sub-documents, without the OLE objects inside it, which leave
// before it and come back after it.
#include "commands/objects/RDClearSubreportCommand.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiTypes.h"

#include <memory>

class CSCommand;
class RDInsertSubreportObjectCommand;

class RDInsertSubreportCommand : public RDUndoableSubreportCommand {
    DECLARE_DYNAMIC(RDInsertSubreportCommand)
public:
    // `subreport` is the new subreport's document, attached to `document`;
    // the command owns `followUp` (may be none), which it sets up and
    // performs once the object is in place.
    RDInsertSubreportCommand(RDReportDocument* document, RDSection* section, const RECT& rectangle,
        RDReportDocument* subreport, const LOGFONTW& font, uint16_t onDemand, CSCommand* followUp);
    ~RDInsertSubreportCommand() override;
    RDInsertSubreportCommand(const RDInsertSubreportCommand&) = delete;
    RDInsertSubreportCommand& operator=(const RDInsertSubreportCommand&) = delete;

    // 14594 when the object command cannot be made; 14596 when the
    // subreport has no definition.
    [[nodiscard]] uint32_t setup() override;
    // The object, then the follow-up's setup and perform; the first
    // failure is returned.
    [[nodiscard]] uint32_t perform() override;
    // The OLE objects, the document, the follow-up, then the object.
    [[nodiscard]] uint32_t undo() override;
    // The document, the object, the follow-up, then the OLE objects.
    [[nodiscard]] uint32_t redo() override;

private:
    std::unique_ptr<RDInsertSubreportObjectCommand> m_objectCommand;
    std::unique_ptr<CSCommand> m_followUp;
};
