#pragma once
// The diagnostic XML files of the engine (a rowset's records, a session's
// objects): each made new for its owner only (mode 0600), never through a
// symbolic link, and holding nothing secret by what its writers put in.
#include "platform/base/HResult.h"

#include <cstdio>
#include <string>

class SqliteXmlFile {
public:
    SqliteXmlFile() = default;
    ~SqliteXmlFile();
    SqliteXmlFile(const SqliteXmlFile&) = delete;
    SqliteXmlFile& operator=(const SqliteXmlFile&) = delete;

    // Creates or empties the file at `path` (UTF-16) and writes the XML
    // declaration; E_ACCESSDENIED when it cannot, a link at `path` included.
    HRESULT open(const std::u16string& path);
    void write(const std::string& markup);
    // `text` with the five XML specials escaped.
    static std::string escaped(const std::string& text);
    // Closes the file; E_FAIL when anything written was lost.
    HRESULT close();

private:
    FILE* m_file = nullptr;
};
