#pragma once
// The command run after the report's data moved to another place: every
// OLAP grid whose cube information names the old location (its server and
// database names) takes the new cube information, then the grids the move
// put on an Essbase server or on a version-8 OLE DB for OLAP cube have
// their members and group conditions brought in line with it. It cannot
// be undone; running it through the document's history empties that.
//
// Built with the new database connection (the set-location dialog's way),
// the first grid on the old location asks the user: Yes makes the new cube
// information from the connection; No asks again and, on Yes, lets the
// user choose a location in the OLAP set-location dialog. No to both, or
// Cancel in the dialog, ends the command with 14597 before any grid has
// changed. Later grids take the same information without asking.
#include "database/connections/DBDatabaseConnection.h"
#include "database/lists/RDNotUndoableCommand.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <memory>
#include <vector>

class RDOlapCubeInfo;
class RDOlapGridObject;
class RDReportDocument;

class RDUpdateAllOLAPGridLocations : public RDNotUndoableCommand {
    DECLARE_DYNAMIC(RDUpdateAllOLAPGridLocations)
public:
    // "Propagate Set Location" and its two questions.
    static constexpr UINT CaptionString = 17106;
    static constexpr UINT PropagateQuestionString = 31807;
    static constexpr UINT ChooseQuestionString = 18076;
    // The connection properties the new cube information comes from.
    static constexpr const char16_t* ServerTypeProperty = u"PreQEServerType";
    static constexpr const char16_t* ConnectionStringProperty = u"PreQEConnectionString";
    static constexpr const char16_t* ServerNameProperty = u"PreQEServerName";
    static constexpr const char16_t* DatabaseNameProperty = u"PreQEDatabaseName";

    // The location chosen already: `newCube` must be listed by the
    // document's report and outlive the command; nothing is asked.
    RDUpdateAllOLAPGridLocations(RDReportDocument* document, const CString& oldServer, const CString& oldDatabase,
        RDOlapCubeInfo* newCube, HWND owner = nullptr);
    // The new location from a copy of `newConnection`, as the first grid on
    // the old location asks; `owner` owns the questions.
    RDUpdateAllOLAPGridLocations(RDReportDocument* document, const CString& oldServer, const CString& oldDatabase,
        const DBDatabaseConnection& newConnection, HWND owner);
    ~RDUpdateAllOLAPGridLocations() override;

    // A grid that cannot move is told to the user and the walk goes on;
    // each grid moved marks the document modified, loses its kept OLAP
    // values and tells the views (1004). The follow-ups' first failure is
    // returned; 14596 without report, 14597 when the user declines.
    [[nodiscard]] uint32_t perform() override;

    // The first grid's failure to move, told to the user; 0 when each moved.
    uint32_t getFirstGridFailure() const { return m_firstGridFailure; }
    RDOlapCubeInfo* getNewCube() const { return m_newCube; }

    // `text` without its credentials and without the items named in
    // `secretNames` (the connection's properties of the secret attribute),
    // names compared ignoring case; 14596 for text that is no connection
    // text.
    [[nodiscard]] static uint32_t stripSecretItems(const CString& text, const std::vector<CString>& secretNames,
        CString& kept);

private:
    bool isOnOldLocation(const RDOlapCubeInfo& cube) const;
    // The questions and, on their answers, the new cube information.
    [[nodiscard]] uint32_t chooseNewCube(RDOlapGridObject& grid);
    [[nodiscard]] uint32_t makeCubeFromConnection();
    std::vector<CString> secretPropertyNames() const;

    RDReportDocument* m_reportDocument;
    CString m_oldServer;
    CString m_oldDatabase;
    RDOlapCubeInfo* m_newCube = nullptr;
    std::unique_ptr<DBDatabaseConnection> m_newConnection;
    HWND m_owner;
    uint32_t m_firstGridFailure = 0;
};
