#include "tools/lumora/data/GroupsCommand.h"

#include "data/sources/DSDataSource.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/CString.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "totals/spilled/DSSpilledDataSourceTotaller.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/spilled/DSSpilledTotallerNode.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/DSSummaryUnion.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerNode.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string SummaryValueText(int32_t type, const void* bytes)
{
    if (!bytes)
        return "null";
    char buffer[64];
    switch (type) {
    case DSValueType::Number:
    case DSValueType::Currency: {
        double hundredths = 0;
        std::memcpy(&hundredths, bytes, 8);
        std::snprintf(buffer, sizeof buffer, "%.2f", hundredths / 100);
        return buffer;
    }
    case DSValueType::Int8:
    case DSValueType::Int16:
    case DSValueType::Int32:
    case DSValueType::Date:
    case DSValueType::Time: {
        int64_t value = 0;
        if (type == DSValueType::Int8)
            value = *static_cast<const int8_t*>(bytes);
        else if (type == DSValueType::Int16)
            value = *static_cast<const int16_t*>(bytes);
        else {
            int32_t wide = 0;
            std::memcpy(&wide, bytes, 4);
            value = wide;
        }
        std::snprintf(buffer, sizeof buffer, "%" PRId64, value);
        return buffer;
    }
    case DSValueType::UInt8:
    case DSValueType::UInt16:
    case DSValueType::UInt32:
    case DSValueType::Boolean: {
        uint64_t value = 0;
        if (type == DSValueType::UInt8)
            value = *static_cast<const uint8_t*>(bytes);
        else if (type == DSValueType::UInt16 || type == DSValueType::Boolean)
            value = *static_cast<const uint16_t*>(bytes);
        else {
            uint32_t wide = 0;
            std::memcpy(&wide, bytes, 4);
            value = wide;
        }
        std::snprintf(buffer, sizeof buffer, "%" PRIu64, value);
        return buffer;
    }
    case DSValueType::DateTime: {
        int32_t date = 0;
        int32_t time = 0;
        std::memcpy(&date, bytes, 4);
        std::memcpy(&time, static_cast<const uint8_t*>(bytes) + 4, 4);
        std::snprintf(buffer, sizeof buffer, "%" PRId32 " %" PRId32, date, time);
        return buffer;
    }
    case DSValueType::String:
        return TerminalSafe(std::u16string_view(static_cast<const char16_t*>(bytes)));
    default:
        return "?";
    }
}

namespace {

// A group and, down to `depth`, its children, from a tree node or a spilled
// one.
uint32_t writeGroup(const DSTotallerInfo* info, const DSTotallerNodeBase& node, int32_t depth, std::string& out)
{
    const uint16_t level = node.getLevel();
    std::u16string name;
    if (level > 0) {
        if (const uint32_t status = node.getGroupName(name))
            return status;
    }
    out += std::to_string(level);
    out += '\t';
    AppendTerminalSafe(out, CString(std::u16string_view(name)).ToUtf8(), Backslash::Doubled);
    out += '\t';
    out += std::to_string(node.getRecordCount());
    const DSSubtotalInfo* subtotal = info ? info->getSubtotalInfo(level) : nullptr;
    const DSSummaryInfoList* summaries = subtotal ? subtotal->getSummaryInfos() : nullptr;
    std::unique_ptr<DSSummaryUnion> values;
    if (summaries && summaries->getSize() > 0) {
        if (const uint32_t status = node.copySummaryUnion(values))
            return status;
    }
    for (uint16_t i = 0; values && i < summaries->getSize(); ++i) {
        const DSSummaryInfo* summary = summaries->getAt(i);
        RDFieldDefinition* field = summary ? summary->getSummaryFieldDefinition() : nullptr;
        if (!field)
            continue;
        const void* value = nullptr;
        (void)values->getResultPointer(field, value);
        out += '\t';
        AppendTerminalSafe(out, field->getFormulaName().ToUtf8(), Backslash::Doubled);
        out += '=';
        out += SummaryValueText(summary->getResultType(), value);
    }
    out += '\n';
    if (depth >= 0 && level >= depth)
        return Status::Ok;
    for (uint32_t i = 0; i < node.getChildCount(); ++i) {
        std::unique_ptr<DSTotallerNodeBase> child;
        if (const uint32_t failed = node.getChildNode(i, child))
            return failed;
        if (!child)
            break;
        if (const uint32_t failed = writeGroup(info, *child, depth, out))
            return failed;
    }
    return Status::Ok;
}

int runGroups(const CommandArguments& arguments)
{
    int32_t depth = -1;
    if (arguments.has("--depth")) {
        const std::string text = arguments.value("--depth");
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || end == text.c_str() || *end != '\0' || value < 0 || value > GroupPath::MaxCount)
            return ReportUsageError("--depth needs a whole number from 0 to 25, not '" + text + "'");
        depth = static_cast<int32_t>(value);
    }
    ReportRunOptions options;
    options.parameters = arguments.values("--param");
    const bool saved = arguments.has("--saved");
    if (saved && !options.parameters.empty())
        return ReportUsageError("--saved answers from the saved data, which takes no --param");
    ReportRun report;
    if (const int code = saved ? report.openSaved(arguments.operand(0)) : report.run(arguments.operand(0), options))
        return code;
    DSDataSource* dataSource = report.dataSource();
    std::string out;
    const uint32_t status = dataSource ? WriteGroupTree(*dataSource, depth, out) : ReportError(Status::NotSupported);
    if (status) {
        ReportHostFailure(arguments.operand(0), status);
        return 1;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

} // namespace

const std::vector<HostCommand>& GroupsCommands()
{
    static const std::vector<HostCommand> commands = {
        { "groups", "REPORT", { { "--param", "NAME=VALUE", true }, { "--depth", "N" }, { "--saved" } },
            "Runs the first pass of REPORT (its parameters answered as by params, each --param giving one) and "
            "prints the groups its totaller made, depth first in print order, one line a group: the level (0 the "
            "report), the group's name, its record count and its summary values as NAME=VALUE, separated by tabs. "
            "With --depth N only the groups down to level N. With --saved nothing is read: the groups come from the "
            "data the report was saved with (lumora run --save), without its database.",
            runGroups },
    };
    return commands;
}

uint32_t WriteGroupTree(DSDataSource& dataSource, int32_t depth, std::string& out)
{
    // Totals saved with the report are read on their first use.
    if (const uint32_t status = dataSource.loadTotallerFromStream(nullptr))
        return status;
    if (!dataSource.isTotallerValid())
        return ReportError(Status::NotSupported);
    DSDataSourceTotaller* made = dataSource.getDataSourceTotaller();
    try {
        if (auto* adapter = dynamic_cast<DSDataSourceTotallerAdapter*>(made); adapter && adapter->getTotaller()) {
            const DSTotaller& totaller = *adapter->getTotaller();
            std::unique_ptr<DSTotallerNode> root;
            if (const uint32_t status = totaller.getNodeForPath(DSGroupPath(), root))
                return status;
            return root ? writeGroup(totaller.getTotallerInfo(), *root, depth, out) : ReportError(Status::NotSupported);
        }
        auto* spilledTotaller = dynamic_cast<DSSpilledDataSourceTotaller*>(made);
        DSSpilledTotaller* spilled = spilledTotaller ? spilledTotaller->getSpilledTotaller() : nullptr;
        if (!spilled)
            return ReportError(Status::NotSupported);
        std::unique_ptr<DSSpilledTotallerNode> root;
        if (const uint32_t status = spilled->getNodeForPath(DSGroupPath(), root))
            return status;
        return root ? writeGroup(spilled->getTotallerInfo(), *root, depth, out) : ReportError(Status::NotSupported);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
}
