#pragma once
// What the OLAP cube location dialog edits, apart from its window: the
// server type, server and cube it shows, the stored connection text and the
// driver library of one grid's location, taken from the grid's cube
// information (all empty without one). Select asks the installed OLAP
// connection browser for another cube; its text is stored in the
// scrambler's form without credentials, and its parts fill the three
// fields. After OK, createCubeInfo makes the cube information the location
// update applies.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDOlapCubeInfo;
class RDOlapGridObject;
class RDReportDefinition;

class VOlapGridSetLocationModel {
public:
    // The driver library of a location chosen by Select.
    static constexpr const char16_t* OlapDriverLibrary = u"lmdb_olap.dll";

    explicit VOlapGridSetLocationModel(const RDOlapGridObject& grid);

    const CString& getServerType() const { return m_serverType; }
    const CString& getServer() const { return m_server; }
    const CString& getCube() const { return m_cube; }
    // The stored (scrambled) form.
    const CString& getConnectionText() const { return m_connectionText; }
    const CString& getDriverLibrary() const { return m_driverLibrary; }

    // None and 0 when all five texts are empty; else the report's cube
    // information of the location (found or added), reached under the
    // report's rules as the locations its file names are, or its status.
    [[nodiscard]] uint32_t createCubeInfo(RDOlapCubeInfo*& cubeInfo) const;
    // Asks the browser and splits its text: the data source, the server
    // (the first of SERVER, OCASERVER, ASHOST and DATABASE), the stored text
    // and the cube. The browser's status, the parser's, or 0.
    [[nodiscard]] uint32_t runOlapConnectionBrowser(HWND owner, CString& dataSource, CString& server,
        CString& connectionText, CString& cube) const;
    // "S&elect...": the new location, or the failure shown to the user
    // (nothing shown when the user cancelled) with the texts unchanged.
    // True when the texts changed.
    bool select(HWND owner);

private:
    RDReportDefinition* m_definition;
    CString m_serverType;
    CString m_server;
    CString m_cube;
    CString m_connectionText;
    CString m_driverLibrary;
};
