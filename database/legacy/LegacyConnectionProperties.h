#pragma once
// The connection properties that an older report's logon gives the query
// engine, kept as a list of named values, and the connection texts composed
// of them. A composed text quotes and escapes every value, so a ";", "="
// or quotation mark in a server or database name stays inside its value and
// can neither add a property nor override one. The stream never holds a
// password: one given for a logon is used for that logon only, shown masked
// in every list and log, and never written back.
#include "database/legacy/LegacyDatabaseModel.h"

#include <vector>

struct PreQEConnectionProperty {
    CString name;
    // For the designer's property lists.
    CString displayName;
    CString value;
    // A password: its value is never shown.
    bool secret = false;

    // The value as lists and logs show it.
    CString shownValue() const;
};

// Appends the server type, server name and, when not empty, the database
// name, user id and `password` to `properties`, and gives the composed text:
// the connection text of the logon's block (for ODBC, OLE DB, ADO and cube
// server types), ";" and the properties; empty without a connection text.
// A logon of a cube library (olap.dll, velm.dll) keeps its connection
// scrambled: the older scrambled text (of its block, else its server type,
// which then becomes empty) is read, given "#" and the database name when
// it names no database, and stored again in the cube connection's own form
// (OlapConnectionCipher.h, without credentials); a block's text is given as
// PreQEConnectionString="...".
CString BuildPreQEConnectionProperties(const LegacyLogon& logon, std::vector<PreQEConnectionProperty>& properties,
    const CString& password = CString());

// "name=value" pairs joined by ";", every value between quotation marks with
// a quotation mark inside doubled.
CString ComposeQuotedProperties(const std::vector<PreQEConnectionProperty>& properties);
// For an ODBC driver: every value in braces, a closing brace inside doubled.
CString ComposeOdbcConnectionText(const std::vector<PreQEConnectionProperty>& properties);
// The embedded SQLite driver's text for a database file: Database={path}.
CString SqliteConnectionText(const CString& path);
// The properties as a log shows them: name=value lines, passwords masked.
CString DescribeConnectionProperties(const std::vector<PreQEConnectionProperty>& properties);
