#pragma once
// `lumora explorer --connect DLL --file DATABASE --add TABLE... --report
// REPORT`: the explorer of the database expert on the report connects to
// the database file through the driver, as "Find Database File" under the
// driver does, adds each table as a double-click on it would, links it as
// `lumora add-table` does, and saves the report.
#include <string>
#include <vector>

int RunExplorerConnect(const std::string& dll, const std::string& database, const std::vector<std::string>& tables,
    const std::string& report);
