#pragma once
// `lumora design REPORT --dialog set-location [--file DATABASE]`: the set
// datasource location dialog on REPORT. The explorer below offers, under
// "Current Connections", a connection to the SQLite file DATABASE when it
// is given. Update moves the report at once; after Close it prints whether
// the report changed and where each of its tables is, and saves it when it
// changed.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunSetLocationDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
