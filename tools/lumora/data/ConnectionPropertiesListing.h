#pragma once
// `lumora tables REPORT --properties`: each table's connection properties
// as a host reads them, through the automation objects of the table
// connection's property bag (automation/database), child properties
// indented under their parent. A secret property's value is never read: it
// shows as "(hidden)".
#include "tools/lumora/host/TerminalLogonHost.h"

#include <string>

// How deep child properties are listed; deeper ones are left out, saying so.
inline constexpr int MaxListedPropertyDepth = 8;

// Puts the log-on pairs into every table connection's properties first,
// each structured as one property (a "...Password" one made secret), then
// lists them. The exit code; failures are reported.
int ListConnectionProperties(const std::string& file, const LogonPairs& logon);
