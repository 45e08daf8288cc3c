#pragma once
// Disconnects a report object from the repository: its repository
// identifier is emptied and it is no longer locked as the repository's.
// Undo gives back the identifier and the lock it had.
#include "commands/framework/RDChangeObjectCommand.h"

class RDDisconnectRepositoryCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDDisconnectRepositoryCommand)
public:
    // "Disconnect from Repository"
    static constexpr int32_t NameId = 59414;
    // `repositoryId` is the object's identifier as the caller read it.
    RDDisconnectRepositoryCommand(RDReportDocument* document, const CString& repositoryId, RDReportObject* object);

    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    CString m_repositoryId;
    bool m_locked = false;
};
