#pragma once
// What the tests of the pages that add tables share: the report's table
// aliases in report order, and the keys that move the explorer, opened on
// the offered sample database's connection, to its table at `place`
// (1 customers, 2 employees, 3 order_lines, 4 orders, 5 products).
#include "database/interface/DBDataInterface.h"

#include <string>
#include <vector>

namespace reporttablestest {

inline std::vector<std::string> TableAliases(const DBDataInterface& data)
{
    std::vector<std::string> names;
    for (int32_t index = 0; index < data.getNumberOfTables(); ++index)
        names.push_back(data.getTableAlias(index).ToUtf8());
    return names;
}

inline std::string ExplorerTableSteps(int place)
{
    std::string steps;
    for (int step = 0; step < place; ++step)
        steps += "key Down\n";
    return steps;
}

} // namespace reporttablestest
