#pragma once
// The tables and links of a wizard state: added to a new report before it
// is built, and read from a report for its printed state. A table is named
// by its database file as the report keeps it, so that the state adds it
// with the same connection text.
#include <string>
#include <vector>

class DBDataInterface;
struct WizardStateLink;
struct WizardStateTable;

// Adds the tables (each on its file, under its alias) and then the links;
// false with the fault in `error`.
bool AddWizardStateTables(const std::vector<WizardStateTable>& tables, const std::vector<WizardStateLink>& links,
    DBDataInterface& data, std::string& error);
// The report's tables and links as a state names them; false, with the
// table in `error`, for a table that is no table of a database file (a
// server's, a command's or a host object's), which a state cannot add.
bool DescribeWizardStateTables(const DBDataInterface& data, std::vector<WizardStateTable>& tables,
    std::vector<WizardStateLink>& links, std::string& error);
