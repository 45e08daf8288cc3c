#pragma once
// What the cube information needs of the database layer, installed by it:
// the older enciphered form of connection texts, the query view built as a
// connection test, the rule for the files a report names, and the
// preparation of SAP connections. Until one is installed every operation
// answers 14596 "Not supported.".
#include "platform/com/IUnknown.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDOlapConnectionServices {
public:
    virtual ~RDOlapConnectionServices() = default;
    // The plain text of a text in the enciphered form of version-10 reports.
    [[nodiscard]] virtual uint32_t decipherVersion10(const CString& stored, CString& plain) = 0;
    // Builds the grid's query view over the connection's cube as a test.
    [[nodiscard]] virtual uint32_t createViewpoint(IUnknown* connection, IUnknown* factory) = 0;
    // `named` as a file of the report in `reportFolder` may reach, or 31880.
    [[nodiscard]] virtual uint32_t resolveReportFile(const CString& reportFolder, const CString& named,
        CString& resolved) = 0;
    [[nodiscard]] virtual uint32_t prepareSapConnection(IUnknown* connection) = 0;

    // The installed services (a default that refuses everything when none
    // is); `services` must outlive its use, null puts the default back.
    static RDOlapConnectionServices& current();
    static void install(RDOlapConnectionServices* services);
};
