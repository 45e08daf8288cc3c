#pragma once
// The appearance of a cross-tab as a description change rebuilds it: every
// column's and row's heading and total label (the objects, with their
// formats, places and sizes) and every cell's field objects with their
// formats, written to a plain archive and read back into the groups and
// cells of a grid rebuilt from the same description.
#include <cstdint>

class CSArchive;
class RDCrossTabObject;

namespace CrossTabAppearance {

// The counts of columns and rows, the columns' objects, the rows', then the
// cells row by row; 14596 when a cell is missing.
[[nodiscard]] uint32_t write(RDCrossTabObject& crossTab, CSArchive& archive);
// The groups take the read headings and total labels, the cells' objects
// the read formats; the grid is laid out again. 14596 when the grid has
// other counts than the image.
[[nodiscard]] uint32_t read(RDCrossTabObject& crossTab, CSArchive& archive);

} // namespace CrossTabAppearance
