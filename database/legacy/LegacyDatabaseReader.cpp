/*
 * Decodes the tagged items of an older report's database definition into a PreQEDatabase. The
 * stream is read forward once: version, header, then either a query file reference or the tables
 * with their logons, the links and the options, followed by driver records, trailing texts,
 * connection blocks and qualifiers. The header's revision letter decides how long a record must be
 * and which flags it holds. Mandatory items are searched for by skipping others, optional ones are
 * peeked at first. Driver records and connection blocks find their table by library name, so the
 * tables must be there before them. A failure leaves in the database what was read up to then.
 */
#include "database/legacy/LegacyDatabaseReader.h"

#include "database/engine/DBLegacyDriverNames.h"
#include "database/legacy/LegacyParameterValues.h"
#include "database/legacy/LegacyStatusCodes.h"
#include "database/queryfiles/QueryFileLocations.h"
#include "foundation/codecs/ExplodeItems.h"
#include "foundation/files/CSFile.h"
#include "foundation/files/FileHelpers.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TLVDescriptor.h"
#include "foundation/propsets/PropertyStreamIo.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian: the bytes 34 12 give 0x1234. A word that does not lie wholly within the bytes
// reads as 0, even when its first byte is there, so a short record yields zeros instead of an
// overrun.
uint16_t wordAt(const Bytes& bytes, size_t offset)
{
    return offset + 2 <= bytes.size() ? static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8) : 0;
}

// Low word first. The halves are checked separately, so with only two bytes left the result is the
// low word alone.
uint32_t dwordAt(const Bytes& bytes, size_t offset)
{
    return static_cast<uint32_t>(wordAt(bytes, offset)) | static_cast<uint32_t>(wordAt(bytes, offset + 2)) << 16;
}

// The size is an upper bound and is cut to what is there: 260 bytes asked for at offset 164 of a
// 200-byte record give 36. An offset at or past the end gives an empty text.
CString ansiText(const Bytes& bytes, size_t offset, size_t size)
{
    if (offset >= bytes.size())
        return CString();
    size = std::min(size, bytes.size() - offset);
    return PropertyStreamIo::wideFromAnsi(reinterpret_cast<const char*>(bytes.data() + offset),
        static_cast<uint32_t>(size));
}

// The payload bytes that the options record lays over the defaults when it
// is no longer than the options themselves: the named fields it covers.
struct OptionField {
    uint32_t offset;
    uint32_t size;
};
// Pairs of offset and size. A field counts only when the record covers it wholly: a 10-byte record
// supplies offsets 0, 6 and 8, and the 32 bytes at 28 need a record of at least 60. Offsets not
// listed here, such as 2 to 5, keep their defaults.
constexpr OptionField ShortRecordFields[] = {{0, 2}, {6, 2}, {8, 2}, {12, 2}, {24, 2}, {26, 2}, {28, 32}, {60, 2},
    {88, 2}, {92, 4}, {102, 2}, {108, 2}, {110, 2}};

// The layouts that depend on the definition's revision letter.
struct Layout {
    // Stays 0 until read() accepts a header, and then at() is false for each letter.
    uint8_t letter;
    // Letters compare by code, so a revision has all that earlier letters introduced: for 'I',
    // at('G') holds and at('K') does not.
    bool at(char from) const { return letter >= static_cast<uint8_t>(from); }
    // The least length of the logon record. From 'C' on, each step adds one word at the end, and
    // readLogon uses this length to tell which flags exist.
    uint32_t logonLength() const
    {
        return at('M') ? 12 : at('L') ? 10 : at('K') ? 8 : at('H') ? 6 : at('C') ? 4 : 2;
    }
    uint32_t indexLength() const { return at('I') ? 14 : at('G') ? 10 : at('E') ? 8 : 4; }
    // The 28 bytes of 'N' are three words, ten key slots at 6 to 25 and the key count at 26; 'O'
    // adds the link kind at 28.
    uint32_t linkLength() const { return at('O') ? 30 : at('N') ? 28 : at('J') ? 6 : 4; }
};

// Follows from the link record: the slots start at offset 6, and an eleventh would fall on the key
// count at 26.
constexpr uint32_t LinkKeyCapacity = 10;
// A reference record shorter than this may have its path at the very start instead of at offset
// 164.
constexpr uint32_t QueryReferenceSize = 684;
constexpr int LibraryNameCapacity = 255;
constexpr uint16_t DictionarySectionTag = 0x502d;

// Serves one pass over one stream, as the layout and the item count build up in its members. It
// holds references to the stream, the database and the limits, which must outlive it; the host may
// be null.
class Reader {
public:
    Reader(TLVDescriptor& stream, PreQEDatabase& database, const LegacyDatabaseLimits& limits,
        const LegacyReadHost* host)
        : m_stream(stream), m_database(database), m_limits(limits), m_host(host)
    {
    }

    // The order of the calls is the order of the stream, and a search that passes an item cannot
    // come back to it. Moving a step would make it skip the items of the steps after it.
    uint32_t read()
    {
        Bytes bytes;
        // Only a version item of exactly five bytes is taken, which fits the array it is copied
        // to. One of another length is left for the header search to skip, and the default version
        // stays.
        if (nextIs(LegacyTags::Version, 5, 5)) {
            if (const uint32_t status = take(bytes))
                return status;
            std::copy(bytes.begin(), bytes.end(), m_database.formatVersion.begin());
        }
        // The least length of 7 is what lets the letter be taken as bytes[6] below without a
        // check.
        if (const uint32_t status = search(LegacyTags::Header, 7, bytes))
            return status;
        m_database.queryBased = wordAt(bytes, 0);
        if (m_database.queryBased != 0)
            return readQueryReference();
        const uint16_t major = wordAt(bytes, 2);
        const uint16_t minor = wordAt(bytes, 4);
        const uint8_t letter = bytes[6];
        // Another version or letter is no error here: tables, links and options are passed over,
        // the version fields stay as they were, and the steps after this block still run.
        if (major == 1 && minor == 0 && letter >= 'A' && letter <= 'T') {
            m_layout.letter = letter;
            m_database.majorVersion = 1;
            m_database.minorVersion = 0;
            // The database gets 'T' whatever letter was read. The letter of the stream lives on
            // only in m_layout, so decisions about record layouts have to use that one.
            m_database.letter = 'T';
            uint32_t status = m_layout.at('S') ? readDatabaseTexts() : Status::Ok;
            if (status == Status::Ok)
                status = readTables();
            if (status == Status::Ok)
                status = readLinks();
            if (status == Status::Ok)
                status = readOptions();
            if (status != Status::Ok)
                return status;
        }
        if (const uint32_t status = readDriverRecords())
            return status;
        if (const uint32_t status = readTrailingTexts())
            return status;
        if (const uint32_t status = readConnectionBlocks())
            return status;
        return readQualifiers();
    }

private:
    // The next item whatever its tag; every item read or skipped counts
    // against the item limit.
    uint32_t nextItem(uint16_t& tag, Bytes& value)
    {
        // Counted before the read, so exactly maxItems items can be had. This also bounds the
        // loops that skip items in a long stream.
        if (++m_items > m_limits.maxItems)
            return ReportError(Status::InvalidTlvRecord);
        uint16_t length = 0;
        uint8_t* buffer = nullptr;
        // The end of the stream turns into NotSupported here, since the callers expect an item.
        // readQualifiers relies on that when it tells a missing item from other failures.
        if (const uint32_t status = m_stream.readItemAlloc(tag, length, buffer))
            return status == Status::EndOfFile ? ReportError(Status::NotSupported, status) : status;
        // The buffer gets its owner before the copy, because assign can throw and the buffer would
        // then leak.
        std::unique_ptr<uint8_t[]> owned(buffer);
        try {
            value.assign(buffer, buffer + length);
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        return Status::Ok;
    }

    // The tag is dropped. Where it matters, the caller has checked it with nextIs just before.
    uint32_t take(Bytes& value)
    {
        uint16_t tag = 0;
        return nextItem(tag, value);
    }

    // Whether the next item carries `tag` and a length in the bounds; a
    // header that cannot be read is no such item.
    bool nextIs(uint16_t tag, uint32_t minLength = 0, uint32_t maxLength = TLV_MAX_LENGTH)
    {
        uint16_t nextTag = 0;
        uint16_t length = 0;
        // Peeking leaves the item in the stream for the take or search that follows. The error is
        // cleared because a missing optional item is an ordinary case and must not stay behind as
        // the current error.
        if (m_stream.peek(nextTag, length) != Status::Ok) {
            ClearCurrentError();
            return false;
        }
        return nextTag == tag && length >= minLength && length <= maxLength;
    }

    // Items of other tags, and shorter ones of this tag (unless `shortForm`
    // admits them), are skipped until one with `tag` comes.
    uint32_t search(uint16_t tag, uint32_t minLength, Bytes& value, uint32_t shortForm = UINT32_MAX)
    {
        // Ends with a match, a failed read or the item limit. A missing item therefore uses up the
        // rest of the stream before the search fails.
        for (;;) {
            uint16_t found = 0;
            if (const uint32_t status = nextItem(found, value))
                return status;
            // With the default shortForm the second test can't hold, as item lengths are 16-bit.
            // For a parameter header (38, short form 10) a 16-byte item is returned and an 8-byte
            // one skipped; the caller must check the lengths in between.
            if (found == tag && (value.size() >= minLength || value.size() >= shortForm))
                return Status::Ok;
        }
    }

    // The least length is 0 on purpose of the check in toText: an empty item with the right tag
    // ends the search with an error and is not skipped.
    uint32_t searchText(uint16_t tag, CString& text)
    {
        Bytes bytes;
        if (const uint32_t status = search(tag, 0, bytes))
            return status;
        return toText(bytes, text);
    }

    static uint32_t toText(const Bytes& bytes, CString& text)
    {
        // An item without bytes is malformed, which is not the same as an empty text.
        if (bytes.empty())
            return ReportError(Status::NotSupported);
        text = ansiText(bytes, 0, bytes.size());
        return Status::Ok;
    }

    // An absent item leaves the text as it was and is no error. A null `text` reads the item only
    // to get past it. The text is set only once the whole read has succeeded.
    uint32_t optionalText(uint16_t tag, CString* text)
    {
        if (!nextIs(tag))
            return Status::Ok;
        Bytes bytes;
        if (const uint32_t status = take(bytes))
            return status;
        CString read;
        if (const uint32_t status = toText(bytes, read))
            return status;
        if (text)
            *text = read;
        return Status::Ok;
    }

    // The warning is kept in the database even without a host, so a caller that passes none can
    // still find it there afterwards.
    void warn(uint32_t code, const CString& detail)
    {
        m_database.warnings.emplace_back(code, detail);
        if (m_host && m_host->warn)
            m_host->warn(code, detail);
    }

    static bool endsWithNoCase(const CString& text, const char16_t* ending)
    {
        const CString end(ending);
        // The length is compared first so that Mid is not given a negative start.
        return text.GetLength() >= end.GetLength()
            && text.Mid(text.GetLength() - end.GetLength()).CompareNoCase(end) == 0;
    }

    // The path of a file the report names, when it lies where the report
    // may read and exists; else empty.
    CString existingFile(const CString& named) const
    {
        if (named.IsEmpty())
            return CString();
        CString resolved;
        const uint32_t status =
            QueryFileLocations::resolveReportFilePath(m_host ? m_host->reportFolder : CString(), named, resolved);
        // A path that may not be read is treated like a file that is not there. The error is
        // cleared, since the callers go on with other choices.
        if (status != Status::Ok) {
            ClearCurrentError();
            return CString();
        }
        return fileExists(resolved) ? resolved : CString();
    }

    // Whether the file holds a dictionary section (item 0x502d).
    static uint32_t holdsDictionary(const CString& path, bool& holds)
    {
        TLVDescriptor* file = nullptr;
        if (const uint32_t status = OpenFileDescriptor(path, CFile::modeRead | CFile::shareDenyWrite, file))
            return status;
        // A failed search just means no. Its error is cleared before the close, so that an error
        // from closing remains the current one.
        holds = file->findTag(DictionarySectionTag) == Status::Ok;
        ClearCurrentError();
        return CloseDescriptor(file);
    }

    uint32_t readQueryReference()
    {
        m_database.queryFileFlag = 0;
        // Looking for the query file can search the stream for the embedded copy and so move it.
        // The position is noted here and restored before the definition's items are collected.
        uint32_t start = 0;
        if (const uint32_t status = m_stream.seek(TLVDescriptor::current, 0, start))
            return status;
        Bytes bytes;
        CString path;
        // An unreadable reference is tolerated: the path stays empty, no query file is looked for,
        // and the items are still collected.
        if (take(bytes) != Status::Ok) {
            ClearCurrentError();
        } else {
            path = ansiText(bytes, 164, 260);
            // For example, an 80-byte record has nothing at offset 164, so its path is taken from
            // the first 80 bytes. A record of the full size with an empty path keeps it empty.
            if (path.IsEmpty() && bytes.size() < QueryReferenceSize)
                path = ansiText(bytes, 0, 80);
            // Stored as named first, so that the path is known even when the search below fails;
            // on success the path found replaces it.
            m_database.queryFilePath = path;
            if (const uint32_t status = findQueryFile(path))
                return status;
        }
        m_database.queryFilePath = path;
        uint32_t position = 0;
        if (const uint32_t status = m_stream.seek(TLVDescriptor::begin, static_cast<int32_t>(start), position))
            return status;
        return readDefinitionBytes();
    }

    // Which query file the definition is based on: the one it names, one
    // the host chooses, or the copy saved in the report.
    uint32_t findQueryFile(CString& path)
    {
        // Remembers that the saved copy is already on disk, so that the last step does not write a
        // second temporary file.
        bool extracted = false;
        // The ending tested next is that of the path as named, whether or not the file exists;
        // `found` only decides later whether that path can be used.
        CString found = existingFile(path);
        if (endsWithNoCase(path, u".qry")) {
            m_database.queryFileFlag = 1;
        } else if (endsWithNoCase(path, u".dct") || endsWithNoCase(path, u".dc5") || endsWithNoCase(path, u".civ")) {
            m_database.queryFileFlag = 0;
        } else {
            // An unknown ending says nothing about the kind, so the file's contents have to be
            // examined. Without a file to open, the copy saved in the report is extracted first.
            CString examined = found;
            if (examined.IsEmpty()) {
                if (const uint32_t status = ExtractEmbeddedQueryFile(m_stream, m_database.temporaryPath))
                    return status;
                extracted = true;
                examined = m_database.temporaryPath;
            }
            bool holds = false;
            if (const uint32_t status = holdsDictionary(examined, holds))
                return status;
            m_database.queryFileFlag = holds ? 1 : 0;
        }
        if (!found.IsEmpty()) {
            path = found;
            return Status::Ok;
        }
        // With flag 0 and no file found, the path stays as the report names it, and neither the
        // host nor the saved copy is asked for.
        if (m_database.queryFileFlag != 1)
            return Status::Ok;
        if (m_host && m_host->chooseQuery) {
            CString chosen;
            // True beforehand, so a host that leaves it untouched gets the saved copy. Its own
            // choice counts only when it ends in .qry and passes the same check as a path from the
            // report; otherwise the saved copy is used too.
            bool useSavedCopy = true;
            m_host->chooseQuery(path, chosen, useSavedCopy);
            if (!useSavedCopy && endsWithNoCase(chosen, u".qry")) {
                const CString chosenFile = existingFile(chosen);
                if (!chosenFile.IsEmpty()) {
                    path = chosenFile;
                    return Status::Ok;
                }
            }
        }
        if (!extracted)
            return ExtractEmbeddedQueryFile(m_stream, m_database.temporaryPath);
        return Status::Ok;
    }

    // The items after the reference as stored, up to the first driver
    // record, else the first qualifier, else the end.
    uint32_t readDefinitionBytes()
    {
        Bytes raw;
        // Size of `raw` before the first qualifier; SIZE_MAX while none has been met.
        size_t beforeQualifier = SIZE_MAX;
        for (;;) {
            uint16_t tag = 0;
            uint16_t length = 0;
            if (m_stream.peek(tag, length) != Status::Ok) {
                ClearCurrentError();
                break;
            }
            // A driver record is the real end, so qualifiers met before it belong to the
            // definition and the cut is called off. The driver record itself is only peeked at and
            // not added.
            if (tag == LegacyTags::DriverLibrary) {
                beforeQualifier = SIZE_MAX;
                break;
            }
            if (tag == LegacyTags::Qualifier && beforeQualifier == SIZE_MAX)
                beforeQualifier = raw.size();
            Bytes value;
            // A failed read, including one refused by the item limit, ends the collecting; what
            // was gathered so far is kept and the result is still Ok.
            if (nextItem(tag, value) != Status::Ok) {
                ClearCurrentError();
                break;
            }
            // Rebuilds the stored form of an item, tag and length in little-endian order and then
            // the data: tag 0x2044 with five bytes starts 44 20 05 00.
            const uint8_t head[] = {static_cast<uint8_t>(tag), static_cast<uint8_t>(tag >> 8),
                static_cast<uint8_t>(value.size()), static_cast<uint8_t>(value.size() >> 8)};
            raw.insert(raw.end(), std::begin(head), std::end(head));
            raw.insert(raw.end(), value.begin(), value.end());
        }
        // Reached without a driver record: everything from the first qualifier on is dropped
        // again.
        if (beforeQualifier != SIZE_MAX)
            raw.resize(beforeQualifier);
        m_database.definitionBytes = std::move(raw);
        return Status::Ok;
    }

    // The record holds two groups of three words: a value and a flag for each of two texts. Only
    // flagged texts follow, in that order. Searching for one that is not flagged would run over
    // the items of the tables. The third entry is filled by readTrailingTexts.
    uint32_t readDatabaseTexts()
    {
        Bytes bytes;
        if (const uint32_t status = search(LegacyTags::DatabaseTexts, 12, bytes))
            return status;
        for (int entry = 0; entry < 2; ++entry) {
            const size_t base = static_cast<size_t>(entry) * 6;
            LegacyLogonEntry& into = m_database.entries[static_cast<size_t>(entry)];
            into.value = static_cast<int16_t>(wordAt(bytes, base));
            if (wordAt(bytes, base + 2) != 0)
                if (const uint32_t status = searchText(LegacyTags::Text, into.first))
                    return status;
            if (wordAt(bytes, base + 4) != 0)
                if (const uint32_t status = searchText(LegacyTags::Text, into.second))
                    return status;
        }
        return Status::Ok;
    }

    uint32_t readTables()
    {
        Bytes bytes;
        if (const uint32_t status = search(LegacyTags::TableCount, m_layout.at('D') ? 4 : 2, bytes))
            return status;
        const uint16_t count = wordAt(bytes, 0);
        // The second word exists from 'D' on, and a 0 leaves the database's value alone.
        if (m_layout.at('D') && wordAt(bytes, 2) != 0)
            m_database.tableOptionWord = wordAt(bytes, 2);
        if (count > m_limits.maxTables)
            return ReportError(Status::InvalidTlvRecord);
        for (uint16_t index = 0; index < count; ++index) {
            LegacyTable table;
            if (const uint32_t status = searchText(LegacyTags::TableLibrary, table.libraryName))
                return status;
            // Cube reports of an older method have no counterpart at all;
            // the user is told, and the tables end.
            if (table.libraryName.CompareNoCase(u"QDOESBSE.DLL") == 0) {
                // The warning goes out before the error, so the user learns of it although the
                // read fails.
                warn(Status::LegacyCubeScriptUnsupported, table.libraryName);
                return ReportError(Status::NotSupported, Status::LegacyCubeScriptUnsupported, table.libraryName);
            }
            // Failures inside a table become NotSupported with the original status as detail; only
            // lack of memory keeps its own code.
            if (const uint32_t status = readTable(table))
                return status == Status::MemoryFull ? status : ReportError(Status::NotSupported, status);
            // A table is added only when complete. After a failure its logon may already be in the
            // database without it.
            m_database.tables.push_back(std::move(table));
        }
        return Status::Ok;
    }

    // The logon comes before the parameters because it supplies the kind, which decides whether
    // there are any, and the server name they need.
    uint32_t readTable(LegacyTable& table)
    {
        if (const uint32_t status = searchText(LegacyTags::TableLocation, table.location))
            return status;
        if (const uint32_t status = searchText(LegacyTags::TableStoredText, table.storedText))
            return status;
        if (const uint32_t status = searchText(LegacyTags::TableAlias, table.alias))
            return status;
        if (const uint32_t status = readLogon(table))
            return status;
        if (const uint32_t status = readFields(table))
            return status;
        if (const uint32_t status = readParameters(table))
            return status;
        return readIndexes(table);
    }

    uint32_t readLogon(LegacyTable& table)
    {
        Bytes bytes;
        const uint32_t length = m_layout.logonLength();
        if (const uint32_t status = search(LegacyTags::Logon, length, bytes))
            return status;
        // Before 'C' the record is a single word, the second one; the kind is then taken as 1.
        if (!m_layout.at('C')) {
            table.kind = 1;
            table.secondWord = wordAt(bytes, 0);
        } else {
            table.kind = wordAt(bytes, 0);
            table.secondWord = wordAt(bytes, 2);
        }
        // The flags are judged by the revision's length and not by the item's size, so extra bytes
        // are not taken for flags. With 'H' the length is 6: only the database type can be
        // present, even if the item has 12 bytes.
        const bool hasDatabaseType = length >= 6 && wordAt(bytes, 4) != 0;
        const bool hasServer = length >= 8 && wordAt(bytes, 6) != 0;
        const bool hasTexts = length >= 10 && wordAt(bytes, 8) != 0;
        const bool hasName = length >= 12 && wordAt(bytes, 10) != 0;
        if (m_layout.at('P') && nextIs(LegacyTags::LogonExtra, 2)) {
            Bytes dropped;
            if (const uint32_t status = take(dropped))
                return status;
        }
        if (hasDatabaseType)
            if (const uint32_t status = searchText(LegacyTags::TableDatabaseType, table.databaseType))
                return status;
        if (hasServer) {
            LegacyServerInfo server;
            const std::pair<uint16_t, CString*> texts[] = {{LegacyTags::ServerType, &server.serverType},
                {LegacyTags::ServerName, &server.serverName}, {LegacyTags::DatabaseName, &server.databaseName},
                {LegacyTags::UserId, &server.userId}};
            for (const auto& [tag, text] : texts)
                if (const uint32_t status = searchText(tag, *text))
                    return status;
            // Without a block, tables with the same four server texts share one logon. attachBlock
            // may split them later, when the connection blocks are known.
            table.logonKey = FindOrAddPreQELogon(m_database, server, nullptr, table.libraryName);
        }
        if (hasTexts) {
            if (const uint32_t status = searchText(LegacyTags::TableDirectory, table.directory))
                return status;
            if (const uint32_t status = searchText(LegacyTags::TableFile, table.fileName))
                return status;
        }
        // From 'P' on the dictionary location is there in each table; before that it comes only
        // together with directory and file.
        if (hasTexts || m_layout.at('P'))
            if (const uint32_t status = searchText(LegacyTags::TableDictionary, table.dictionaryLocation))
                return status;
        if (hasName)
            if (const uint32_t status = searchText(LegacyTags::TableName, table.tableName))
                return status;
        return Status::Ok;
    }

    uint32_t readFields(LegacyTable& table)
    {
        Bytes bytes;
        if (const uint32_t status = search(LegacyTags::FieldCount, 2, bytes))
            return status;
        const uint16_t count = wordAt(bytes, 0);
        if (count > m_limits.maxFieldsPerTable)
            return ReportError(Status::InvalidTlvRecord);
        for (uint16_t index = 0; index < count; ++index) {
            LegacyField field;
            if (const uint32_t status = readField(field))
                return status;
            // Inserting at the front gives the reversed order that fieldByNumber counts on: A, B,
            // C are kept as C, B, A, and number 0 finds A at position 2.
            table.fields.insert(table.fields.begin(), std::move(field));
        }
        return Status::Ok;
    }

    uint32_t readField(LegacyField& field)
    {
        if (const uint32_t status = searchText(LegacyTags::FieldName, field.name))
            return status;
        Bytes bytes;
        if (const uint32_t status = search(LegacyTags::Field, 18, bytes))
            return status;
        field.valueType = wordAt(bytes, 0);
        // Held in 32 bits so that the doubling below cannot wrap before it is checked.
        uint32_t length = wordAt(bytes, 2);
        // Offset 10 is left out here because it holds the native type.
        const size_t storedOffsets[] = {4, 6, 8, 12, 14, 16};
        for (size_t word = 0; word < field.storedWords.size(); ++word)
            field.storedWords[word] = wordAt(bytes, storedOffsets[word]);
        field.nativeType = wordAt(bytes, 10);
        // Type 11 has its length doubled, so 20 becomes 40. Type 255 is turned into type 11 with
        // room for one more character: 20 becomes 42.
        if (field.valueType == 11) {
            length *= 2;
        } else if (field.valueType == 255) {
            field.valueType = 11;
            length = (length + 1) * 2;
        }
        // The result must fit 16 bits again: for type 11 a length of 32767 gives 65534 and passes,
        // 32768 gives 65536 and fails.
        if (length > UINT16_MAX)
            return ReportError(Status::NotSupported);
        field.length = static_cast<uint16_t>(length);
        // These items are optional and taken only when they are next, so the calls must stay in
        // stream order or a later one would not see its item.
        if (const uint32_t status = optionalText(LegacyTags::FieldTextA, nullptr))
            return status;
        if (const uint32_t status = optionalText(LegacyTags::FieldTextB, nullptr))
            return status;
        if (const uint32_t status = skipFieldList())
            return status;
        return optionalText(LegacyTags::FieldDescription, &field.description);
    }

    // A list kept by older designers beside a field; nothing of it is used.
    uint32_t skipFieldList()
    {
        if (!nextIs(LegacyTags::FieldList, 18))
            return Status::Ok;
        Bytes bytes;
        if (const uint32_t status = take(bytes))
            return status;
        const uint16_t count = wordAt(bytes, 0);
        // The count is only an upper bound. An entry that does not go on as expected ends the list
        // without an error, and the item that did not fit stays in the stream for the next reader.
        for (uint16_t entry = 0; entry < count; ++entry) {
            if (!nextIs(LegacyTags::FieldListName))
                return Status::Ok;
            if (const uint32_t status = take(bytes))
                return status;
            for (const uint16_t tag : {LegacyTags::FieldListTextA, LegacyTags::FieldListTextB,
                     LegacyTags::FieldListTextC})
                if (const uint32_t status = optionalText(tag, nullptr))
                    return status;
            if (!nextIs(LegacyTags::FieldListWords, 16))
                return Status::Ok;
            if (const uint32_t status = take(bytes))
                return status;
        }
        return Status::Ok;
    }

    // A stored procedure's parameters, after its fields.
    uint32_t readParameters(LegacyTable& table)
    {
        if (table.kind != 2)
            return Status::Ok;
        // A procedure needs a logon, since the server name is used below to decide how an older
        // parameter header is completed.
        if (table.logonKey < 0 || static_cast<size_t>(table.logonKey) >= m_database.logons.size())
            return ReportError(Status::NotSupported);
        const CString dataSource = m_database.logons[static_cast<size_t>(table.logonKey)].server.serverName;
        Bytes bytes;
        if (const uint32_t status = search(LegacyTags::ParameterCount, 2, bytes))
            return status;
        const uint16_t count = wordAt(bytes, 0);
        if (count > m_limits.maxParametersPerTable)
            return ReportError(Status::InvalidTlvRecord);
        for (uint16_t index = 0; index < count; ++index) {
            LegacyParameter parameter;
            if (const uint32_t status = readParameter(parameter, dataSource))
                return status;
            table.parameters.push_back(std::move(parameter));
        }
        return Status::Ok;
    }

    uint32_t readParameter(LegacyParameter& parameter, const CString& dataSource)
    {
        Bytes bytes;
        // Unlike searchText, a least length of 1 makes the search skip empty name items instead of
        // failing on them.
        if (const uint32_t status = search(LegacyTags::ParameterName, 1, bytes))
            return status;
        parameter.name = ansiText(bytes, 0, bytes.size());
        Bytes header;
        // The full header, or one of its older short forms.
        if (const uint32_t status = search(LegacyTags::ParameterHeader, 38, header, 10))
            return status;
        const size_t headerLength = header.size();
        // The search returns anything from 10 bytes up, so odd sizes are refused here: 12 or 30
        // bytes is an error, 38 or more is the full header.
        if (headerLength != 10 && headerLength != 16 && headerLength != 20 && headerLength < 38)
            return ReportError(Status::NotSupported);
        Bytes current;
        if (const uint32_t status = search(LegacyTags::ParameterValue, 1, current))
            return status;
        parameter.sqlType = static_cast<int16_t>(wordAt(header, 0));
        parameter.firstAttribute = dwordAt(header, 2);
        parameter.secondAttribute = wordAt(header, 6);
        const uint16_t valueLength = wordAt(header, 8);
        // The item may be longer than the value and is cut to the stated length; with length 0 the
        // value is empty although the item has at least one byte.
        if (valueLength > current.size())
            return ReportError(Status::NotSupported);
        current.resize(valueLength);
        uint32_t nullFlag = 0;
        if (headerLength >= 38) {
            parameter.valueType = wordAt(header, 10);
            parameter.nullable = dwordAt(header, 12) != 0;
            nullFlag = dwordAt(header, 16);
            // Eight words at offsets 20 to 35; the last attribute follows at 36, which makes the
            // 38 bytes of the full header.
            for (size_t word = 0; word < parameter.options.size(); ++word)
                parameter.options[word] = wordAt(header, 20 + 2 * word);
            parameter.lastAttribute = wordAt(header, 36);
        } else {
            // The 10-byte form has neither value type nor null information, so the type is derived
            // from the SQL type and null is recognised by the value itself. The flag set here
            // belongs to the database and so affects the later parameters as well, in other tables
            // too.
            if (headerLength == 10) {
                parameter.valueType = ValueTypeOfSqlType(parameter.sqlType);
                m_database.oldParameterLayout = 1;
                if (IsNullMarkerValue(current)) {
                    parameter.nullable = 1;
                    nullFlag = 1;
                }
            } else {
                // The 16-byte form says whether the parameter may be null but not whether it is,
                // so the value's marker decides; the 20-byte form has a null flag at 16.
                parameter.valueType = wordAt(header, 10);
                parameter.nullable = dwordAt(header, 12) != 0;
                if (headerLength == 20)
                    nullFlag = dwordAt(header, 16);
                else if (parameter.nullable && IsNullMarkerValue(current))
                    nullFlag = 1;
            }
            // Only the full header stores the last attribute; for the short ones it depends on the
            // data source.
            if (DriverHasOwnPrompt(dataSource))
                parameter.lastAttribute = 1;
        }
        parameter.isNull = parameter.nullable && nullFlag != 0;
        // Default options mean that the value just read is the only one, and a null parameter gets
        // none. Short headers leave the options at their defaults, so they take this way. With
        // other options a list of values follows and the one read here is not used.
        if (parameter.hasDefaultOptions()) {
            if (!parameter.isNull)
                parameter.values.push_back(LegacyParameterValue{0, 0, std::move(current), {}});
        } else if (const uint32_t status = readParameterValues(parameter)) {
            return status;
        }
        // An empty value or a list of several stays unconverted. Parameters read before the flag
        // was set are not gone through again.
        if (m_database.oldParameterLayout && parameter.values.size() == 1 && !parameter.values[0].value.empty()) {
            const Bytes& value = parameter.values[0].value;
            parameter.converted = ConvertOdbcParameterValue(value.data(), value.size(), parameter.sqlType);
        }
        return Status::Ok;
    }

    uint32_t readParameterValues(LegacyParameter& parameter)
    {
        Bytes bytes;
        if (const uint32_t status = search(LegacyTags::ParameterValueCount, 2, bytes))
            return status;
        const uint16_t count = wordAt(bytes, 0);
        if (count > m_limits.maxParameterValues)
            return ReportError(Status::InvalidTlvRecord);
        for (uint16_t index = 0; index < count; ++index) {
            LegacyParameterValue value;
            if (const uint32_t status = search(LegacyTags::ParameterValueKind, 2, bytes))
                return status;
            value.kind = wordAt(bytes, 0);
            if (const uint32_t status = search(LegacyTags::ParameterRangeFlags, 1, bytes))
                return status;
            // The flags item is present for single values too and has to be read, but its content
            // is kept only for a range.
            const uint8_t flags = bytes[0];
            if (const uint32_t status = readParameterBytes(value.value))
                return status;
            // Only a range has a second length and data pair; looking for one after a single value
            // would run into the next value.
            if (value.kind != 0) {
                value.flags = flags;
                if (const uint32_t status = readParameterBytes(value.endValue))
                    return status;
            }
            parameter.values.push_back(std::move(value));
        }
        return Status::Ok;
    }

    // A value's length item and its bytes; the length must lie within them.
    uint32_t readParameterBytes(Bytes& value)
    {
        Bytes bytes;
        if (const uint32_t status = search(LegacyTags::ParameterValueLength, 2, bytes))
            return status;
        const uint16_t length = wordAt(bytes, 0);
        // The data item has at least one byte even for length 0; the resize then empties the
        // value.
        if (const uint32_t status = search(LegacyTags::ParameterValueBytes, 1, value))
            return status;
        if (length > value.size())
            return ReportError(Status::NotSupported);
        value.resize(length);
        return Status::Ok;
    }

    uint32_t readIndexes(LegacyTable& table)
    {
        Bytes bytes;
        if (const uint32_t status = search(LegacyTags::IndexCount, 2, bytes))
            return status;
        const uint16_t count = wordAt(bytes, 0);
        if (count > m_limits.maxIndexesPerTable)
            return ReportError(Status::InvalidTlvRecord);
        for (uint16_t position = 0; position < count; ++position) {
            LegacyIndex index;
            if (const uint32_t status = readIndex(index))
                return status;
            table.indexes.push_back(std::move(index));
        }
        return Status::Ok;
    }

    uint32_t readIndex(LegacyIndex& index)
    {
        Bytes bytes;
        if (const uint32_t status = search(LegacyTags::Index, m_layout.indexLength(), bytes))
            return status;
        index.number = wordAt(bytes, 0);
        const uint16_t keyCount = wordAt(bytes, 2);
        // Before 'E' both flags keep their default of 1, so no texts are looked for. 'E' and 'F'
        // have no stored kind, and it is derived from the first flag; from 'G' on the stored word
        // replaces it.
        if (m_layout.at('E')) {
            index.firstFlag = wordAt(bytes, 4);
            index.secondFlag = wordAt(bytes, 6);
            index.kind = index.firstFlag == 0 ? 2 : 1;
        }
        if (m_layout.at('G'))
            index.kind = wordAt(bytes, 8);
        if (m_layout.at('I')) {
            index.firstWord = wordAt(bytes, 10);
            index.secondWord = wordAt(bytes, 12);
        }
        if (keyCount > 0) {
            // The least length covers all keys, so none reads as a false 0: three keys need 6
            // bytes and sit at offsets 0, 2 and 4.
            if (const uint32_t status = search(LegacyTags::IndexKeys, 2u * keyCount, bytes))
                return status;
            for (uint16_t key = 0; key < keyCount; ++key)
                index.keyFields.push_back(wordAt(bytes, 2u * key));
        } else {
            // No keys means an index over an expression, stored as a text and a word.
            if (const uint32_t status = searchText(LegacyTags::IndexExpression, index.expression))
                return status;
            if (const uint32_t status = search(LegacyTags::IndexExpressionWord, 2, bytes))
                return status;
            index.expressionWord = wordAt(bytes, 0);
        }
        // The flags work the other way round from those of the logon: here 0 means that the text
        // follows.
        if (index.firstFlag == 0)
            if (const uint32_t status = searchText(LegacyTags::IndexFirstText, index.firstText))
                return status;
        if (index.secondFlag == 0)
            if (const uint32_t status = searchText(LegacyTags::IndexSecondText, index.secondText))
                return status;
        return Status::Ok;
    }

    uint32_t readLinks()
    {
        Bytes bytes;
        if (const uint32_t status = search(LegacyTags::LinkCount, 2, bytes))
            return status;
        // Revision 'A' also has the count item, which must be read, but its content is ignored and
        // there are no links.
        const uint16_t count = m_layout.at('B') ? wordAt(bytes, 0) : 0;
        if (count > m_limits.maxLinks)
            return ReportError(Status::InvalidTlvRecord);
        for (uint16_t index = 0; index < count; ++index) {
            PreQETableLink link;
            if (const uint32_t status = readLink(link))
                return status;
            m_database.links.push_back(std::move(link));
        }
        return Status::Ok;
    }

    uint32_t readLink(PreQETableLink& link)
    {
        if (const uint32_t status = searchText(LegacyTags::LinkTable, link.fromTable))
            return status;
        Bytes bytes;
        if (const uint32_t status = search(LegacyTags::LinkFieldCount, 2, bytes))
            return status;
        const uint16_t fieldCount = wordAt(bytes, 0);
        if (fieldCount > m_limits.maxFieldsPerLink)
            return ReportError(Status::InvalidTlvRecord);
        for (uint16_t index = 0; index < fieldCount; ++index) {
            CString name;
            if (const uint32_t status = searchText(LegacyTags::LinkField, name))
                return status;
            link.fromFields.push_back(name);
        }
        // Both tables of a link use the same tag and differ only by position, so this search must
        // come after the from-fields.
        if (const uint32_t status = searchText(LegacyTags::LinkTable, link.toTable))
            return status;
        // Only revision 'N' itself may have the 6-byte record besides its own 28 bytes.
        const bool shortFormAdmitted = m_layout.at('N') && !m_layout.at('O');
        if (const uint32_t status =
                search(LegacyTags::Link, m_layout.linkLength(), bytes, shortFormAdmitted ? 6 : UINT32_MAX))
            return status;
        link.indexNumber = wordAt(bytes, 0);
        link.joinKind = wordAt(bytes, 2);
        if (!m_layout.at('J'))
            return Status::Ok;
        link.word3 = wordAt(bytes, 4);
        // From 'J' to 'M', and in the full record of 'N', the third word is also the link kind;
        // before 'J' the default of 3 stays.
        link.linkKind = link.word3;
        if (!m_layout.at('N'))
            return Status::Ok;
        // The short form of 'N' has no keys, and its third word is not used as link kind: the kind
        // is set to 3.
        if (bytes.size() < 28) {
            link.linkKind = 3;
            return Status::Ok;
        }
        const uint16_t keyCount = wordAt(bytes, 26);
        if (keyCount > LinkKeyCapacity)
            return ReportError(Status::NotSupported);
        for (uint16_t key = 0; key < keyCount; ++key)
            link.keyFields.push_back(wordAt(bytes, 6u + 2u * key));
        if (m_layout.at('O'))
            link.linkKind = wordAt(bytes, 28);
        return Status::Ok;
    }

    uint32_t readOptions()
    {
        if (!nextIs(LegacyTags::Options, 1))
            return Status::Ok;
        Bytes bytes;
        if (const uint32_t status = take(bytes))
            return status;
        std::array<uint8_t, PreQEDatabaseOptions::Size>& options = m_database.options.bytes;
        // A longer record replaces all 112 bytes and the rest of it is dropped. One of exactly 112
        // bytes takes the other way: it covers all the listed fields, but the bytes between them
        // keep their defaults.
        if (bytes.size() > PreQEDatabaseOptions::Size) {
            std::copy_n(bytes.begin(), options.size(), options.begin());
            return Status::Ok;
        }
        for (const OptionField& field : ShortRecordFields)
            if (field.offset + field.size <= bytes.size())
                std::copy_n(bytes.begin() + field.offset, field.size, options.begin() + field.offset);
        return Status::Ok;
    }

    // Items that must follow one another: each must be next with data.
    uint32_t takeFollowing(uint16_t tag, Bytes& bytes, uint32_t minLength = 1)
    {
        // No skipping here, unlike search: a record with a missing part must fail and not be
        // completed with the part of a later one.
        if (!nextIs(tag, minLength))
            return ReportError(Status::NotSupported);
        return take(bytes);
    }

    uint32_t readDriverRecords()
    {
        while (nextIs(LegacyTags::DriverLibrary, 1)) {
            Bytes bytes;
            if (const uint32_t status = take(bytes))
                return status;
            const CString library = ansiText(bytes, 0, bytes.size()).Left(LibraryNameCapacity);
            PreQEDriverRecord record;
            if (const uint32_t status = takeFollowing(LegacyTags::DriverKind, bytes, 4))
                return status;
            record.kind = dwordAt(bytes, 0);
            if (const uint32_t status = takeFollowing(LegacyTags::DriverData, record.data))
                return status;
            // A record whose library matches no table is an error, whereas a connection block in
            // that case is passed over.
            LegacyTable* table = tableOfLibrary(library, true);
            if (library.IsEmpty() || !table)
                return ReportError(Status::NotSupported, 0, library);
            // Data of this kind was only ever meant for the mail driver.
            if (record.kind == 3 && table->libraryName.GetLength() >= 6
                && table->libraryName.Mid(2, 4).CompareNoCase(u"smon") == 0)
                continue;
            table->driverRecord = std::move(record);
        }
        return Status::Ok;
    }

    // The first table of the library, in table order. With `withoutDriver`
    // one that has no driver record yet comes first, so that tables of one
    // library each keep their own SQL text.
    LegacyTable* tableOfLibrary(const CString& library, bool withoutDriver)
    {
        LegacyTable* first = nullptr;
        for (LegacyTable& table : m_database.tables) {
            // The names are compared exactly, including case. The pointer returned goes into the
            // tables vector and holds only while no table is added.
            if (table.libraryName != library)
                continue;
            if (!withoutDriver || !table.driverRecord)
                return &table;
            // The fallback when each table of the library has a record already: with two such
            // tables, a third record replaces that of the first.
            if (!first)
                first = &table;
        }
        return first;
    }

    uint32_t readTrailingTexts()
    {
        LegacyLogonEntry& third = m_database.entries[2];
        // Up to two texts, by position: the first found is `first`, the next `second`. The value
        // becomes 1 as soon as one is there; without any, the entry stays as it was.
        for (CString* text : {&third.first, &third.second}) {
            if (!nextIs(LegacyTags::Text))
                break;
            if (const uint32_t status = optionalText(LegacyTags::Text, text))
                return status;
            third.value = 1;
        }
        return Status::Ok;
    }

    uint32_t readConnectionBlocks()
    {
        // Blocks by number. The stream gives a block's content only where its number first
        // appears; later uses have just number and library, and the block comes from here.
        std::vector<std::pair<uint32_t, PreQEConnectionBlock>> blocks;
        while (nextIs(LegacyTags::BlockNumber, 4)) {
            Bytes bytes;
            if (const uint32_t status = take(bytes))
                return status;
            const uint32_t number = dwordAt(bytes, 0);
            if (const uint32_t status = take(bytes))
                return status;
            const CString library = ansiText(bytes, 0, bytes.size()).Left(LibraryNameCapacity);
            auto known = std::find_if(blocks.begin(), blocks.end(), [&](const auto& kept) {
                return kept.first == number;
            });
            if (known == blocks.end()) {
                PreQEConnectionBlock block;
                // A block that breaks off ends the reading without an error, and the incomplete
                // block is attached to nothing.
                if (!nextIs(LegacyTags::BlockKind, 4))
                    return Status::Ok;
                if (const uint32_t status = take(bytes))
                    return status;
                block.kind = dwordAt(bytes, 0);
                // Kind 3 may come without data; for other kinds the data item must be next.
                if (block.kind != 3 || nextIs(LegacyTags::BlockData, 1)) {
                    if (!nextIs(LegacyTags::BlockData, 1))
                        return Status::Ok;
                    if (const uint32_t status = take(block.data))
                        return status;
                }
                if (!nextIs(LegacyTags::BlockValue, 4))
                    return Status::Ok;
                if (const uint32_t status = take(bytes))
                    return status;
                block.value = dwordAt(bytes, 0);
                if (blocks.size() >= m_limits.maxConnectionBlocks)
                    return ReportError(Status::InvalidTlvRecord);
                blocks.emplace_back(number, std::move(block));
                // Adding to the vector can move its elements, so the iterator is taken anew.
                known = blocks.end() - 1;
            }
            attachBlock(library, known->second, number);
        }
        return Status::Ok;
    }

    void attachBlock(const CString& library, const PreQEConnectionBlock& block, uint32_t number)
    {
        LegacyTable* table = library.IsEmpty() ? nullptr : tableOfLibrary(library, false);
        if (!table || table->logonKey < 0 || static_cast<size_t>(table->logonKey) >= m_database.logons.size())
            return;
        LegacyLogon& logon = m_database.logons[static_cast<size_t>(table->logonKey)];
        // The first block that reaches a logon becomes that logon's block.
        if (!logon.block) {
            logon.block = block;
            return;
        }
        // Nothing to do when the logon already has an equal block, or when the block's number is
        // the key of the table's logon. Otherwise the table is moved to a logon that fits the
        // block.
        if (*logon.block == block || static_cast<uint32_t>(table->logonKey) == number)
            return;
        // A copy, because the call below may add to the logons, and `logon` could then refer to
        // freed memory.
        const LegacyServerInfo server = logon.server;
        table->logonKey = FindOrAddPreQELogon(m_database, server, &block, table->libraryName);
    }

    uint32_t readQualifiers()
    {
        for (LegacyTable& table : m_database.tables) {
            const uint32_t status = searchText(LegacyTags::Qualifier, table.qualifier);
            // Reports may have no qualifiers. The search then runs to the end and fails with
            // NotSupported, which is accepted if nothing is left; the remaining tables keep an
            // empty qualifier. The same status with items still to come is a real failure.
            if (status == Status::NotSupported && atEnd()) {
                ClearCurrentError();
                return Status::Ok;
            }
            if (status != Status::Ok)
                return status;
        }
        return Status::Ok;
    }

    // Whether nothing is left to read.
    bool atEnd()
    {
        uint16_t tag = 0;
        uint16_t length = 0;
        const uint32_t status = m_stream.peek(tag, length);
        ClearCurrentError();
        return status == Status::EndOfFile;
    }

    TLVDescriptor& m_stream;
    PreQEDatabase& m_database;
    const LegacyDatabaseLimits& m_limits;
    const LegacyReadHost* m_host;
    Layout m_layout{0};
    // Counts over the whole pass, not per table or per search.
    uint32_t m_items = 0;
};

} // namespace

// Moves the stream, so a caller that still has to read from it must restore the position itself.
// The path is emptied first and set only at the end, so after a failure it is empty.
uint32_t ExtractEmbeddedQueryFile(TLVDescriptor& stream, CString& temporaryPath)
{
    temporaryPath.Empty();
    if (const uint32_t status = stream.findTag(LegacyTags::EmbeddedQueryFile))
        return status == Status::EndOfFile ? ReportError(Status::NotSupported, status) : status;
    CSFile file;
    if (CSFile::createTempFile(file, nullptr, CFile::modeReadWrite | CFile::shareExclusive, u"qry") != Status::Ok) {
        ClearCurrentError();
        return ReportError(Status::BadVersion);
    }
    const CString path = file.getPath();
    const bool written = ExplodeItemsToFile(stream, LegacyTags::EmbeddedQueryFile, file, nullptr, 0, true);
    // Closed even when the writing failed, so that the file is no longer held open when it is
    // removed below.
    const bool closed = file.close() == Status::Ok;
    if (!written || !closed) {
        ClearCurrentError();
        (void)removeFile(path);
        return ReportError(Status::BadVersion);
    }
    // From here on the file stays on disk; nothing in this reader deletes it after a success.
    temporaryPath = path;
    return Status::Ok;
}

const LegacyDatabaseLimits& LegacyDatabaseLimits::defaults()
{
    // Created on the first call and kept until the program ends, so the reference may be held by a
    // Reader.
    static const LegacyDatabaseLimits limits;
    return limits;
}

uint32_t ReadPreQEDatabase(TLVDescriptor& stream, PreQEDatabase& database, const LegacyDatabaseLimits& limits,
    const LegacyReadHost* host)
{
    // The vectors and texts filled during the read can run out of memory at many points. Catching
    // it here turns each such case into a status, and the database may then be partly filled.
    try {
        return Reader(stream, database, limits, host).read();
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
}
