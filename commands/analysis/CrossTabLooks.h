#pragma once
// The looks of a cross-tab's label and cell objects in the saved-look
// stream (VGridLabelLook), in the grid's order: for each column grouping
// its value field object (none for the grand total) and its total label,
// then its summary labels; the same for the row groupings; then every
// object of every cell, row by row and column by column. Objects a
// grouping does not show are passed over both ways, so the stream reads
// back onto a grid rebuilt from the same description.
#include <cstdint>

class CSArchive;
class RDCrossTabObject;
class RDFieldManager;

namespace CrossTabLooks {

[[nodiscard]] uint32_t write(const RDCrossTabObject& crossTab, CSArchive& archive);
// Formulas of the formats read are found or made in `context`; 14596 when
// a cell is missing or the stream does not fit the grid's objects.
[[nodiscard]] uint32_t read(RDCrossTabObject& crossTab, CSArchive& archive, RDFieldManager* context);

} // namespace CrossTabLooks
