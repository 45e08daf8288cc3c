#pragma once
// The rules under which the cube information reaches what a report names.
// A report file is outside input: the cube file and database file its
// connection text names ("DATASOURCE", "DATABASE") must be files the report
// may reach (the database layer's data-folder rule), and a server it names
// ("SERVER", "OCASERVER", "ASHOST") is reached only when the user's
// allow-list names it or the host confirms it. Headless hosts answer No, so
// there only the allow-list counts.
//
// Settings of the current user, under
// "Software\Orvanta\10.5\Lumora Reports\DatabaseOptions\":
// "AlwaysAttemptOlapLogon" (REG_SZ; "no" in any case skips the first
// attempt to open a connection) and "OlapAllowedServers" (REG_SZ, server
// names separated by ";", compared without case; none by default).
#include "platform/mfc/core/CString.h"

#include <cstdint>

// The first of "SERVER", "OCASERVER", "ASHOST" the plain text holds; empty
// when it names none.
CString OlapServerNamed(const CString& plain);
// False only when the value exists as a text of at most 127 characters that
// reads "no" without case.
bool ReadAlwaysAttemptOlapLogon();
// Whether the allow-list names `server`.
bool IsOlapServerAllowListed(const CString& server);
// The text with its files resolved for the report at `reportPath`; 31880
// for a file outside its data folders. `allowed` false (status 0) when a
// server it names is neither allow-listed nor confirmed by the host.
[[nodiscard]] uint32_t MakeOlapTextReachable(const CString& plain, const CString& reportPath, CString& reachable,
    bool& allowed);
