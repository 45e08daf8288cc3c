#pragma once
// The names of the engine's two drivers without a suffix: what a
// connection's driver file is called before ".dll" or ".so", and the source
// that the engine's failures name.
inline constexpr const char16_t* SqliteDriverBaseName = u"lmdb_sqlite";
inline constexpr const char16_t* OdbcDriverBaseName = u"lmdb_odbc";
