#pragma once
// The designer host's edit of an existing running total: the running total
// expert opened on what the request holds, its choices written back after
// OK. A condition's formula the expert edits keeps its new text only after
// OK; Cancel gives each its old text back and drops the formulas the
// expert made.
struct RunningTotalDialogRequest;

// IDOK with the request changed, else IDCANCEL.
int RunRunningTotalDialog(RunningTotalDialogRequest& request);
// Makes the run above the designer host's running-total dialog.
void RegisterRunningTotalDialog();
