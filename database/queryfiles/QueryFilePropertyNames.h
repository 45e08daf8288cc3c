#pragma once
// Logon properties and driver names of query-file, dictionary and
// repository connections.

namespace QueryFilePropertyNames {
// The path of a query-file connection's query file.
inline constexpr const char16_t* QueryFile = u"Lumora SQL Query";
// The file a query or dictionary connection was read from.
inline constexpr const char16_t* DataFile = u"Data File";
inline constexpr const char16_t* RefreshedFromRepository = u"Refreshed From Repository";
// The connection the query itself runs on (hidden).
inline constexpr const char16_t* RootConnection = u"RootConnection";

inline constexpr int32_t UseSavedPropertiesAttributes = 0x04;
inline constexpr int32_t HiddenAttributes = 0x40;
} // namespace QueryFilePropertyNames

namespace QueryFileDriverNames {
inline constexpr const char16_t* Dictionary = u"lmdb_dictionary.dll";
// The extension of query files.
inline constexpr const char16_t* QueryFileExtension = u".qry";
} // namespace QueryFileDriverNames
