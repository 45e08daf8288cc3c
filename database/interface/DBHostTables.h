#pragma once
// Tables a host adds through the automation model: a file table, named by
// its data file, or a table of a server, a stored procedure or a host's
// connection object. The description is built first (makeFileTable,
// makeServerTable), then the table joins the report on a new connection of
// its driver. Log-on values reach the connection as properties of their
// own, never inside the connection text, so that no password is ever part
// of a text the report shows or saves.
#include "database/tables/DBTableProperties.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class DBDataInterface;
class DBParamValueInfoList;

struct DBHostTableRequest {
    // The driver library, checked by CheckHostDriverName; empty: the
    // engine's default driver.
    CString dllName;
    // The connection text: public pairs only.
    CString connectBuffer;
    // The log-on of a server table.
    CString serverName;
    CString databaseName;
    CString userId;
    CString password;
    DBTableProperties properties;
    // Whether the engine may ask the user (for a duplicate alias or for
    // parameter values).
    bool prompting = false;
    // The host's values for a stored procedure's input parameters, matched
    // by name; not owned. Null or empty: each parameter's default.
    const DBParamValueInfoList* parameterValues = nullptr;
};

// A file table: the connect buffer "Data File=" and the location; the
// alias and the table name are the sub-location, or, when it is empty and
// the location has no folder and no extension, the location; kind 1.
void MakeFileTableRequest(const CString& location, const CString& subLocation, DBHostTableRequest& request);
// A table of a server: the connect buffer is the connection-information
// text followed by ";" (when given), then "PreQEServerType=",
// "PreQEServerName=", "PreQEDatabaseName=" and "UserId=" pairs for the
// values given; the password is kept apart. The kind is 7 with a connection
// object, 5 for table type 2, else 1; the table name is the location.
void MakeServerTableRequest(const CString& serverType, const CString& serverName, const CString& databaseName,
    const CString& userId, const CString& password, const CString& location, int32_t tableType,
    IUnknown* connectionObject, const CString& connectionInfo, DBHostTableRequest& request);

// Adds the table of `request` to the report of `data`: 14596 for an
// incomplete description, the engine's failure, or the failure of the
// report's add (the table is not kept then).
[[nodiscard]] uint32_t AddHostTable(DBDataInterface& data, const DBHostTableRequest& request);
