/*
 * Prints the count of a report's OLAP cubes and one line for each, with its server kind and
 * connection text.
 */
#include "tools/lumora/listings/CubeListing.h"

#include "report/definition/RDReportDefinition.h"
#include "report/olap/OlapConnectionCredentials.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdint>
#include <cstdio>
#include <string>

void PrintCubes(RDReportDefinition& definition)
{
    const RDOLAPCubeManager* manager = definition.getOlapCubeManager();
    // Without a manager the count is 0, so the loop below never dereferences the null pointer.
    const int32_t count = manager ? manager->getCubes().getSize() : 0;
    std::printf("  OLAP cubes: %d\n", count);
    for (int32_t i = 0; i < count; ++i) {
        const RDOlapCubeInfo* info = manager->getCubes().getInfo(i);
        // Credentials are stripped from the plain text before TerminalSafe escapes it, so the
        // stripping sees the connection string unaltered.
        const CString serverType(info->getText(RDOlapCubeInfo::ServerType));
        // Stored texts hold no credentials; a file from elsewhere might.
        const CString connection = StripOlapConnectionCredentials(info->getPlainConnectionString());
        const std::string kind = serverType.IsEmpty() ? "(no server kind)" : TerminalSafe(serverType.view());
        std::printf("    %s: %s\n", kind.c_str(), TerminalSafe(connection.view()).c_str());
    }
}
