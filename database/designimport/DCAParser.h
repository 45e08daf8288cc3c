#pragma once
// The binary cache file (".DCA") that a data environment designer keeps
// beside its text file, with its connections and commands. The import
// reads it to find the command a data report is bound to and the
// connection that command uses. Integers are little-endian; a count is one
// byte, or FF and a 16-bit count; a string is a 32-bit byte length and
// that many bytes of UTF-16LE. Every read is of exactly the bytes asked
// for, every length and count is checked against what remains of the file
// (and against DesignImportLimits), and any short read or mismatch of a
// fixed value ends the reading with false.
#include "platform/mfc/core/CString.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct DCAConnection {
    CString name;
    CString connectionString;
};

struct DCACommand {
    CString name;
    CString commandText;
    CString connectionName;
};

// The command a report asks for, with what the connection needs.
struct DCACommandConnection {
    // The designer name, "_" and the command name.
    CString tableAlias;
    CString connectionString;
    // Without its leading white space.
    CString commandText;
};

class DCAParser {
public:
    // The text that names a data environment designer in the header.
    static constexpr const char16_t* DesignerText = u"DEDesigner.DataEnvironment";
    static constexpr size_t HeaderAt = 24;

    explicit DCAParser(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    // The header (from offset 24), the signature and both lists; false
    // unless the designer name equals `designerName` (compared in the
    // user's locale, case counts).
    bool read(const CString& designerName);
    // Steps of read, each at the current position.
    bool readHeader(const CString& designerName);
    bool skipTypedValue();
    bool checkSignature();
    bool readLists();
    bool readCount(uint32_t& count);

    const std::vector<DCAConnection>& connections() const { return m_connections; }
    const std::vector<DCACommand>& commands() const { return m_commands; }

    // The first command named `commandName` and the first connection of
    // the name it gives (both compared exactly); false when either is
    // missing.
    bool findCommandConnection(const CString& designerName, const CString& commandName,
        DCACommandConnection& found) const;

private:
    bool seek(size_t position);
    bool skip(size_t count);
    bool readBytes(size_t count, const uint8_t*& bytes);
    bool readU8(uint8_t& value);
    bool readU16(uint16_t& value);
    bool readU32(uint32_t& value);
    bool readString(CString& text);
    bool skipStrings(int count);
    // A 32-bit record count, each record at least `leastBytes` long.
    bool readRecordCount(uint32_t leastBytes, uint32_t& count);
    bool readConnection();
    bool readCommandRecord();
    bool readField();
    bool skipRecordP();
    bool skipRecordQ();
    bool skipRecordR();
    size_t remaining() const { return m_bytes.size() - m_position; }

    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
    std::vector<DCAConnection> m_connections;
    std::vector<DCACommand> m_commands;
};
