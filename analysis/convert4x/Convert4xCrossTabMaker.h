#pragma once
// The cross-tabs of 4.x reports: one row per row group field, one column
// per column group field and a summary of the summarised field (a summary
// field as it is, another field summed).

// Installs the makers for the conversion of 4.x reports.
void installConvert4xCrossTabMaker();
