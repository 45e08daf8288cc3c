#pragma once
// Makes summaries and running totals hand out their own automation objects
// by whatever road a host reaches them (a collection, a field object's
// field, a field named by its formula form). Idempotent.
void InstallSummaryAndRunningTotalAutomation();
