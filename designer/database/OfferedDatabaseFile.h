#pragma once
// A database file a host offers the explorer of the pages that add tables
// (the report wizard's Data page, the database expert's): opened under its
// driver of "Create New Connection" as the explorer is made, its
// connection selected with its tables shown.
#include "platform/mfc/core/CString.h"

#include <string>

class DbTreeCtrl;

// The driver an offered file is opened with.
inline constexpr const char16_t* OfferedDatabaseFileDriver = u"lmdb_sqlite";

// Sets the file (empty: none); returns the one before.
CString SetOfferedDatabaseFile(const CString& path);
// Opens the offered file in `explorer`, if there is one.
void OpenOfferedDatabaseFile(DbTreeCtrl& explorer);

// Offers the file (a path in UTF-8, made absolute; empty: none) for the
// life of the object.
class OfferedDatabaseFileScope {
public:
    explicit OfferedDatabaseFileScope(const std::string& file);
    ~OfferedDatabaseFileScope();
    OfferedDatabaseFileScope(const OfferedDatabaseFileScope&) = delete;
    OfferedDatabaseFileScope& operator=(const OfferedDatabaseFileScope&) = delete;

private:
    CString m_previous;
};
