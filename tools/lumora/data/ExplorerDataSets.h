#pragma once
// `lumora explorer --dataset NAME`: data sets handed to the explorer as a
// development-environment host hands them over when it starts the report
// expert, each a stand-in object under its name, shown under "Project
// Data" > "ADO.NET DataSets".
#include <string>
#include <vector>

class DbItem;
class DbTreeCtrl;

// Hands the named data sets over for its life (none: nothing is handed
// over); the list is cleared when it goes.
class ExplorerDataSets {
public:
    explicit ExplorerDataSets(const std::vector<std::string>& names);
    ~ExplorerDataSets();
    ExplorerDataSets(const ExplorerDataSets&) = delete;
    ExplorerDataSets& operator=(const ExplorerDataSets&) = delete;
};

// When data sets were handed over: "Project Data" first under `root`, with
// "ADO.NET DataSets", filled from them and open, and ".NET Objects".
void AddHandedOverDataSets(DbTreeCtrl& tree, DbItem& root);
