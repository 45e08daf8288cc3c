#pragma once
// What the report state's sources share; include only in data/state
// sources.
#include <cstdint>

class RDFieldDefinition;
class RDFieldDefinitionInterface;
class RDGroupAreaPair;
class RDReportDefinition;

namespace ReportStateSupport {

// The number of the report's group area pairs that keep the original order
// (sort direction 2), and the one at `slot` among them (none past the
// last); each has a 4-byte slot in the recurring formula record.
int32_t OriginalOrderGroupCount(const RDReportDefinition* definition);
RDGroupAreaPair* OriginalOrderGroupAt(const RDReportDefinition* definition, int32_t slot);

// A report formula (use kind 0) or group name formula (9): the formulas
// that may be moved to print time.
bool IsReportOrGroupNameFormula(const RDFieldDefinitionInterface* field);
// A formula that gets an item of the formula lists: use kind 0 (report
// formula), 5, 8 or 9.
bool IsListedFormula(const RDFieldDefinitionInterface* field);
// The same, and in use (a use count above 0).
bool IsListedFormulaInUse(const RDFieldDefinitionInterface* field);
// A database field whose value is read once, before the records: the
// constant database record holds it (memos and BLOBs never).
bool IsConstantDatabaseField(const RDFieldDefinition* field);
// The key of the map of placed items: the definition itself.
void* PlacementKey(const RDFieldDefinitionInterface* field);
// ceil(count / 8): the presence bitmap of a formula buffer.
constexpr uint32_t BitmapBytes(uint32_t count)
{
    return (count + 7) / 8;
}

} // namespace ReportStateSupport
