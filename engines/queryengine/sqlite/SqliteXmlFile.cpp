/*
 * Writes an XML file through one buffered stream: open creates it and puts the declaration first,
 * write adds markup unescaped, and close tells whether all of it was written.
 */
#include "engines/queryengine/sqlite/SqliteXmlFile.h"

#include "platform/base/Utf.h"

#include <fcntl.h>
#include <unistd.h>

SqliteXmlFile::~SqliteXmlFile()
{
    if (m_file)
        std::fclose(m_file);
}

HRESULT SqliteXmlFile::open(const std::u16string& path)
{
    if (m_file || path.empty())
        return E_INVALIDARG;
    // An existing file is emptied but keeps its permissions, as 0600 applies only to a new one; a
    // symbolic link as the last path component makes the open fail.
    const int descriptor = ::open(ToUtf8(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return E_ACCESSDENIED;
    m_file = fdopen(descriptor, "w");
    if (!m_file) {
        ::close(descriptor);
        return E_OUTOFMEMORY;
    }
    write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    return S_OK;
}

void SqliteXmlFile::write(const std::string& markup)
{
    if (m_file)
        std::fputs(markup.c_str(), m_file);
}

std::string SqliteXmlFile::escaped(const std::string& text)
{
    std::string result;
    // One pass over the input, so the ampersand of an added entity is not escaped again.
    for (char c : text) {
        switch (c) {
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '&':
            result += "&amp;";
            break;
        case '"':
            result += "&quot;";
            break;
        case '\'':
            result += "&apos;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

HRESULT SqliteXmlFile::close()
{
    if (!m_file)
        return E_UNEXPECTED;
    // Read before fclose, which ends the stream; fclose can still fail while flushing.
    const bool failed = std::ferror(m_file) != 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return !failed && closed ? S_OK : E_FAIL;
}
