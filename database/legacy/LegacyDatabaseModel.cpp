/*
 * Holds the behaviour of the data model for older databases: text from driver records, option
 * words in a byte array, and logons with their connection blocks. A logon is known by its position
 * in the database's list, which tables store as their key, so adding only appends and existing
 * keys stay valid.
 */
#include "database/legacy/LegacyDatabaseModel.h"

#include "foundation/propsets/PropertyStreamIo.h"

CString LegacyTable::sqlText() const
{
    // Only record kinds 4 to 7 carry text; for others, or without a record, the result is empty.
    if (!driverRecord || driverRecord->kind < 4 || driverRecord->kind > 7)
        return CString();
    return PropertyStreamIo::wideFromAnsi(reinterpret_cast<const char*>(driverRecord->data.data()),
        static_cast<uint32_t>(driverRecord->data.size()));
}

PreQEDatabaseOptions::PreQEDatabaseOptions()
{
    const std::pair<uint32_t, uint16_t> defaults[] = {{0, 1}, {12, 1}, {24, 1}, {88, 1}, {110, 1}};
    for (const auto& [offset, value] : defaults) {
        // Stored low byte first, as word() reads it: the pair {88, 1} sets byte 88 to 1 and byte
        // 89 to 0.
        bytes[offset] = static_cast<uint8_t>(value);
        bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    }
}

uint16_t PreQEDatabaseOptions::word(uint32_t offset) const
{
    // Bytes 2 and 1 read as 2 | 1 << 8 = 258. Size - 2 is the last offset that yields stored
    // bytes; Size - 1 gives 0.
    return offset + 2 <= Size ? static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8) : 0;
}

void LegacyTable::getDriverText(CString& text) const
{
    // Unlike sqlText, this leaves the caller's text unchanged when the record has none.
    if (driverRecord && driverRecord->kind >= 4 && driverRecord->kind <= 7)
        text = sqlText();
}

bool LegacyParameter::hasDefaultOptions() const
{
    // Options 1 and 5 may hold any value but zero; the other six must be zero.
    return options[0] == 0 && options[1] != 0 && options[2] == 0 && options[3] == 0 && options[4] == 0
        && options[5] != 0 && options[6] == 0 && options[7] == 0;
}

namespace {

// "NULL" and "LMWNull" in any case stand for an empty text.
CString serverText(const CString& text)
{
    if (text.CompareNoCase(u"NULL") == 0 || text.CompareNoCase(u"LMWNull") == 0)
        return CString();
    return text;
}

} // namespace

void LegacyLogon::setServerInfo(const CString& serverType, const CString& serverName,
    const CString& databaseName, const CString& userId)
{
    server.serverType = serverText(serverType);
    server.serverName = serverText(serverName);
    server.databaseName = serverText(databaseName);
    server.userId = serverText(userId);
}

void LegacyLogon::setConnectionText(const CString& text, bool wide)
{
    PreQEConnectionBlock replaced;
    const int length = text.GetLength();
    if (wide) {
        // Two bytes per character, low byte first, and a two-byte end mark: "AB" is stored as 41
        // 00 42 00 00 00 in hex.
        replaced.data.reserve(static_cast<size_t>(length) * 2 + 2);
        for (int index = 0; index < length; ++index) {
            replaced.data.push_back(static_cast<uint8_t>(text[index]));
            replaced.data.push_back(static_cast<uint8_t>(text[index] >> 8));
        }
        replaced.data.insert(replaced.data.end(), {0, 0});
    } else {
        const std::string ansi = PropertyStreamIo::ansiFromWide(text);
        replaced.data.assign(ansi.begin(), ansi.end());
        // A zero is added only when the text does not end in one, so an empty text becomes a
        // single zero byte.
        if (replaced.data.empty() || replaced.data.back() != 0)
            replaced.data.push_back(0);
    }
    block = std::move(replaced);
    textIsWide = wide ? 1 : 0;
}

void LegacyLogon::setConnectionBlock(const PreQEConnectionBlock* given)
{
    if (!given) {
        block.reset();
        return;
    }
    // The caller may pass this logon's own block, which then needs no copy.
    if (block && &*block == given)
        return;
    block = *given;
}

int32_t FindOrAddPreQELogon(PreQEDatabase& database, const LegacyServerInfo& server,
    const PreQEConnectionBlock* block, const CString& libraryName)
{
    std::vector<LegacyLogon>& logons = database.logons;
    for (size_t key = 0; key < logons.size(); ++key) {
        const LegacyLogon& logon = logons[key];
        if (!(logon.server == server))
            continue;
        // Blocks tell two logons apart only when both exist, the given one has the value 1 and the
        // data differ. A logon without a block therefore matches any block for the same server.
        if (block && logon.block && block->value == 1 && logon.block->data != block->data)
            continue;
        // The first match is returned unchanged: the given block and library name are not stored
        // in it.
        return static_cast<int32_t>(key);
    }
    LegacyLogon added;
    added.server = server;
    if (block)
        added.block = *block;
    added.libraryName = libraryName;
    logons.push_back(std::move(added));
    return static_cast<int32_t>(logons.size() - 1);
}

int32_t AddPreQELogon(PreQEDatabase& database, const CString& serverType, const CString& serverName,
    const CString& databaseName, const CString& userId, const PreQEConnectionBlock* block,
    const CString& libraryName)
{
    const LegacyServerInfo server{serverType, serverName, databaseName, userId};
    return FindOrAddPreQELogon(database, server, block, libraryName);
}
