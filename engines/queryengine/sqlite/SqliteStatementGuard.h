#pragma once
// What makes a SQLite connection safe to run a report's text on: the
// report names the database file and holds the text of its own commands,
// and both are outside input. Every connection the engine opens for a
// report goes through GuardSqliteStatements before any such text is
// prepared on it; the in-memory home of a data object goes through it once
// the engine has written the object's rows there.
#include "platform/base/HResult.h"

#include <string>

struct sqlite3;

// Turns SQLite's defensive mode on and turns off the FTS3 tokenizer
// setting, trust in the functions the schema uses and the loading of
// extensions; then installs the authorizer under which statements only
// read: selects, reads, recursive queries, functions but those that hand
// out addresses or load files, and the pragmas the engine's schema reads
// use. E_FAIL, with `failure` naming the setting, when one does not apply:
// the caller closes the connection rather than use it weaker.
HRESULT GuardSqliteStatements(sqlite3* handle, std::u16string& failure);

// How many actions the guard has refused on this thread. SQLite fails a
// statement whose function is refused as it fails one it cannot read, so
// a caller that must tell the two apart compares the count around its
// prepare; SQLite asks the authorizer on the preparing thread.
unsigned SqliteGuardRefusals();
