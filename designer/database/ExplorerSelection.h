#pragma once
// What ">" and ">>" of the database pages take from the explorer: the
// selected tables and commands, or every table under the selected
// connections; several selected items are added in one go.
class DbTreeCtrl;

// Some selected item is of the kinds ">" (`containers` false) or ">>" adds.
bool ExplorerSelectionHolds(const DbTreeCtrl& explorer, bool containers);
// Adds each selected item of those kinds to the report.
void AddExplorerSelection(DbTreeCtrl& explorer, bool containers);
