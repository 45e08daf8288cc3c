#pragma once
// Helpers for archive tests: building legacy archive bytes by hand, and
// storing to or loading from memory.
#include "platform/mfc/files/CArchive.h"
#include "platform/mfc/files/CFile.h"

#include <cstring>
#include <vector>

// Little-endian bytes, built field by field.
class ArchiveBytes {
public:
    ArchiveBytes& byte(BYTE value)
    {
        m_bytes.push_back(value);
        return *this;
    }
    ArchiveBytes& word(WORD value) { return byte(static_cast<BYTE>(value)).byte(static_cast<BYTE>(value >> 8)); }
    ArchiveBytes& dword(DWORD value) { return word(static_cast<WORD>(value)).word(static_cast<WORD>(value >> 16)); }
    ArchiveBytes& qword(ULONGLONG value)
    {
        return dword(static_cast<DWORD>(value)).dword(static_cast<DWORD>(value >> 32));
    }
    ArchiveBytes& text(const char* bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes, bytes + std::strlen(bytes));
        return *this;
    }
    // A new-class record: tag, schema, name length, name.
    ArchiveBytes& newClass(WORD schema, const char* name)
    {
        return word(CArchive::wNewClassTag).word(schema).word(static_cast<WORD>(std::strlen(name))).text(name);
    }
    ArchiveBytes& append(const std::vector<BYTE>& more)
    {
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
        return *this;
    }

    const std::vector<BYTE>& bytes() const { return m_bytes; }
    operator const std::vector<BYTE>&() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

// A memory file over a copy of `bytes` that cannot grow.
class FixedMemFile : public CMemFile {
public:
    explicit FixedMemFile(const std::vector<BYTE>& bytes) : m_copy(bytes)
    {
        Attach(m_copy.data(), static_cast<UINT>(m_copy.size()));
    }

private:
    std::vector<BYTE> m_copy;
};

inline std::vector<BYTE> contentsOf(const CMemFile& file)
{
    return std::vector<BYTE>(file.data(), file.data() + file.GetLength());
}
