/*
 * Holds the property and driver names as constants, so that the code that writes a value and the
 * code that reads it back use the same text. The arrays are search lists whose order decides which
 * value wins, while the single names address one property each.
 */
#pragma once
// The logon and capability property names the report reads and writes, in
// the order they are searched.

namespace DBConnectionPropertyNames {
// The server name: the first non-empty one wins, then the server text.
inline constexpr const char16_t* Server[] = {u"Dictionary Location", u"PreQEServerName", u"DSN", u"FILEDSN",
    u"Data Source", u"Server", u"Database Name", u"Repository Object Name"};
// "Database Name" is in the server list too: a connection where it alone is filled, say with
// "Sales", gives "Sales" as both server and database.
inline constexpr const char16_t* Database[] = {u"PreQEDatabaseName", u"DBQ", u"Database", u"Location", u"DB",
    u"Initial Catalog", u"Database Name", u"Repository URI"};
// UserId, the name setLogonInfo writes, comes first, so a user set there wins over the other
// spellings.
inline constexpr const char16_t* User[] = {u"UserId", u"User Id", u"UID", u"User", u"UserName"};

inline constexpr const char16_t* ServerType = u"PreQEServerType";
inline constexpr const char16_t* ServerName = u"PreQEServerName";
inline constexpr const char16_t* DatabaseName = u"PreQEDatabaseName";
inline constexpr const char16_t* UserId = u"UserId";
inline constexpr const char16_t* Password = u"Password";
inline constexpr const char16_t* SessionUserId = u"Session UserID";
inline constexpr const char16_t* SessionPassword = u"Session Password";
inline constexpr const char16_t* ConnectionString = u"PreQEConnectionString";
inline constexpr const char16_t* RepositoryUri = u"Repository URI";
inline constexpr const char16_t* UseSavedProperties = u"Use Saved Properties";
inline constexpr const char16_t* DictionaryLoadSucceeded = u"Dictionary Load Succeeded";

// From here on the names are looked up among the driver's capabilities, not the logon properties.
inline constexpr const char16_t* QuotePrefix = u"Quote Prefix";
inline constexpr const char16_t* ExpressionsSupported = u"Expressions Supported";
inline constexpr const char16_t* ParameterizedCommand = u"Can Handle Parameterized Command";
inline constexpr const char16_t* CanShowSqlQuery = u"Can Show Sql Query";
inline constexpr const char16_t* ApplyInnerJoinsFirst = u"Apply Inner Joins First";
inline constexpr const char16_t* SortLinksByJoinType = u"Sort Links By Join Type";
inline constexpr const char16_t* SortLinksByLevel = u"Sort Links By Level";
} // namespace DBConnectionPropertyNames

// Driver names the logon treats apart.
namespace DBDriverNames {
inline constexpr const char16_t* QueryFile = u"lmdb_query.dll";
// Also the start of QueryFile, so a prefix test with it matches that file name as well.
inline constexpr const char16_t* QueryPrefix = u"lmdb_query";
inline constexpr const char16_t* DictionaryPrefix = u"lmdb_dictionary";
inline constexpr const char16_t* QdsPrefix = u"lmdb_qds";
inline constexpr const char16_t* Q2sPrefix = u"lmdb_q2s";
} // namespace DBDriverNames
