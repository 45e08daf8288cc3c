#pragma once
// The database's tables, with every field the engine gives, for the group
// sheets and experts `lumora design` opens during one run, as the
// designer's database tree shows them.
#include "designer/experts/GroupSheetTables.h"

class GroupSheetTablesInstalled {
public:
    GroupSheetTablesInstalled();
    ~GroupSheetTablesInstalled();
    GroupSheetTablesInstalled(const GroupSheetTablesInstalled&) = delete;
    GroupSheetTablesInstalled& operator=(const GroupSheetTablesInstalled&) = delete;

private:
    GroupSheetTablesMaker m_previous;
};
