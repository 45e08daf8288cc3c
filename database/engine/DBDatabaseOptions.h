#pragma once
// The settings of the database layer that the application and the
// designer's database options give it. Each has its default until the
// owner of the setting installs its value.
#include "platform/mfc/core/CString.h"

#include <cstdint>

namespace DBDatabaseOptions {
// Whether connections are matched by their logon information when the
// engine is asked for a shared one (1, the default) or not (0).
int32_t getMatchLogOnInfo();
void setMatchLogOnInfo(int32_t match);
// Whether a table's fields come back sorted by name (default off).
bool getSortFieldNames();
void setSortFieldNames(bool sort);
// Whether the report's tables are listed sorted by alias (default off).
bool getSortTablesByAlias();
void setSortTablesByAlias(bool sort);
// Whether connections that came from the repository are refreshed from it
// when opened (default off); new data interfaces copy it.
bool getUpdateRepositoryObjects();
void setUpdateRepositoryObjects(bool update);
// How a table with a second name is shown: 0 its alias (default), 1 its
// second name, 2 alias [second name].
int32_t getTableDisplayMode();
void setTableDisplayMode(int32_t mode);
// How field lists show a database field that has a description, from the
// designer option "DisplayDBFieldBy" of its option group "DatabaseOptions":
// 0 its name, 1 its description, 2 name [description]. 0 while the group
// is not there.
int32_t getDisplayDBFieldBy();
// The designer installs the option's stored text when its option group is
// loaded: "Name", "Description" and "NameAndDescription" (compared
// exactly) give 0, 1 and 2, any other text 0.
void setDisplayDBFieldByText(const CString& text);
// The option group has gone: back to 0.
void clearDisplayDBFieldBy();
// The database options' change counter: raised on every change of them,
// and compared with the stamps of explorer items to refill them.
uint32_t getOptionsChangeCounter();
void raiseOptionsChangeCounter();
// The mode of a stored text of "DisplayDBFieldBy".
int32_t DisplayDBFieldByOfText(const CString& text);
// The folder the logon dialog starts in: the last folder a database file
// was chosen from.
CString getRememberedDatabaseFolder();
// Keeps the folder part of `path` (up to its last separator).
void rememberDatabaseFolderOf(const CString& path);
// A table replaced by a host's record set: whether its fields map to the
// record set's by position whatever their names
// ("MapFieldsByOrdinalForAttachedRecordset"), and whether the record set
// goes unverified ("DontVerifyAttachedRecordset"); both off by default.
bool getMapFieldsByOrdinalForAttachedRecordset();
void setMapFieldsByOrdinalForAttachedRecordset(bool byOrdinal);
bool getDontVerifyAttachedRecordset();
void setDontVerifyAttachedRecordset(bool dontVerify);
// Whether a table that set location moves to a stored procedure is
// verified like any table ("VerifyStoredProceduresOnSetLocation"; default
// off: the procedure replaces it as it is).
bool getVerifyStoredProceduresOnSetLocation();
void setVerifyStoredProceduresOnSetLocation(bool verify);
} // namespace DBDatabaseOptions
