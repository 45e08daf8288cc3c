#pragma once
// The command run after the report's data moved to another place: every
// OLAP grid whose cube information names the old location (its server and
// database names) takes the new cube information, then the grids the move
// put on an Essbase server or on a version-8 OLE DB for OLAP cube have
// their members and group conditions brought in line with it. It cannot
// be undone; running it through the document's history empties that.
#include "database/lists/RDNotUndoableCommand.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

class RDOlapCubeInfo;
class RDReportDocument;

class RDUpdateAllOLAPGridLocations : public RDNotUndoableCommand {
    DECLARE_DYNAMIC(RDUpdateAllOLAPGridLocations)
public:
    // `newCube` must be listed by the document's report and outlive the
    // command; `owner` owns the message boxes of failures.
    RDUpdateAllOLAPGridLocations(RDReportDocument* document, const CString& oldServer, const CString& oldDatabase,
        RDOlapCubeInfo* newCube, HWND owner = nullptr);

    // A grid that cannot move is told to the user and the walk goes on;
    // each grid moved marks the document modified, loses its kept OLAP
    // values and tells the views (1004). The follow-ups' first failure is
    // returned; 14596 without report or new cube information.
    [[nodiscard]] uint32_t perform() override;

private:
    bool isOnOldLocation(const RDOlapCubeInfo& cube) const;

    RDReportDocument* m_reportDocument;
    CString m_oldServer;
    CString m_oldDatabase;
    RDOlapCubeInfo* m_newCube;
    HWND m_owner;
};
