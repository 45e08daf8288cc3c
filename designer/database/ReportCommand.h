#pragma once
// A command added to a report as the explorer's "Add Command" adds it: a
// command table of the user's SQL text on a connection, named "Command"
// (made unique among the report's aliases), its "{?name}" parameters bound
// by the engine and described as the user described them, then joined to
// the report's tables.
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class DBDataInterface;
class PromptParameterValueList;
struct IQEConnection;
struct IQETable;

// The command table; the report is not changed yet.
[[nodiscard]] uint32_t MakeReportCommand(DBDataInterface& data, IQEConnection& connection, const CString& sql,
    const PromptParameterValueList& parameters, ComPtr<IQETable>& command);
// The command joins the report's tables, not copied and without asking.
[[nodiscard]] uint32_t AddReportCommand(DBDataInterface& data, IQETable& command);
