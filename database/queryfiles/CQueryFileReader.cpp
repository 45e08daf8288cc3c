/*
 * Reads a query file held in memory as a run of tagged items and builds from it a catalog of
 * tables, one or two queries, result columns and prompt values. Opening only loads the bytes; a
 * separate read walks them once through a shared cursor, in the file's fixed order. The catalog
 * comes first, because queries, columns and links look up their ids in it and keep plain pointers
 * to what it owns. Many items are parsed only to move the cursor past them. The first failure's
 * reason is kept, and it ends the read except for a result-column section found out of its place.
 */
#include "database/queryfiles/CQueryFileReader.h"

#include "database/queryfiles/QueryFileReader.h"
#include "database/queryfiles/QueryFileTags.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/propsets/PropertyStreamIo.h"
#include "platform/kernel/Threads.h"

#include <algorithm>
#include <new>

namespace {

// The payload of one item; reads beyond it give 0.
struct Payload {
    // Borrowed from the file's bytes, so a payload must not be used after these are replaced.
    const uint8_t* data = nullptr;
    uint16_t size = 0;

    bool has(size_t offset, size_t count) const { return offset + count <= size; }
    uint16_t word(size_t offset) const
    {
        // Low byte first: the bytes 34 12 (hex) give 0x1234. A word with only one byte left in the
        // payload gives 0, not half a value.
        return has(offset, 2) ? static_cast<uint16_t>(data[offset] | data[offset + 1] << 8) : 0;
    }
    uint32_t dword(size_t offset) const
    {
        // Each half is checked by itself, so a payload that ends after the first two bytes still
        // gives the low word.
        return static_cast<uint32_t>(word(offset)) | static_cast<uint32_t>(word(offset + 2)) << 16;
    }
    int32_t key(size_t offset) const { return static_cast<int32_t>(dword(offset)); }
    // The ANSI text of `count` bytes at `offset`, up to its first zero byte
    // and within the payload.
    CString text(size_t offset, size_t count) const
    {
        // This test must come before the subtraction below, which would wrap for an offset past
        // the end.
        if (offset >= size)
            return CString();
        count = std::min(count, size - offset);
        return PropertyStreamIo::wideFromAnsi(reinterpret_cast<const char*>(data + offset),
            static_cast<uint32_t>(count));
    }
};

bool isBoardSection(const CString& name)
{
    return name.CompareNoCase(u"VISTABOARD") == 0 || name.CompareNoCase(u"VISTADICT") == 0;
}

// The length of a result column cannot pass what its value type holds.
uint16_t limitedLength(uint16_t type, uint16_t length)
{
    constexpr uint16_t limits[] = {1, 1, 2, 2, 4, 4, 8, 8};
    // Type 2 with a stored length of 10 is cut to 2. A type of 8 or more has no entry in the table
    // and keeps its length.
    return type < 8 ? std::min(length, limits[type]) : length;
}

} // namespace

// The items of the file from a position. An item whose header is damaged
// (tag 0, a length of 65521 or more, a payload past the end) is not there
// for peek; a read of it fails.
class CQueryFileReader::Items {
public:
    // Keeps a reference only; the vector must outlive the cursor and keep its contents while items
    // are read.
    explicit Items(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    bool peek(uint16_t& tag, size_t at) const
    {
        // An item is a two-byte tag, a two-byte payload length and the payload, so fewer than four
        // bytes left means the end.
        if (at + 4 > m_bytes.size())
            return false;
        tag = static_cast<uint16_t>(m_bytes[at] | m_bytes[at + 1] << 8);
        const size_t length = static_cast<size_t>(m_bytes[at + 2] | m_bytes[at + 3] << 8);
        // `tag` is already written when this gives false, so callers must go by the result and not
        // by the tag.
        return tag != 0 && length <= QueryFileSizes::MaximumPayload && at + 4 + length <= m_bytes.size();
    }
    bool peek(uint16_t& tag) const { return peek(tag, m_position); }
    bool next(uint16_t tag) const
    {
        uint16_t found = 0;
        return peek(found) && found == tag;
    }
    // The position moves only on success, past the header and payload together. A refused item
    // therefore stays next, and the readers that follow meet it again.
    bool read(uint16_t& tag, Payload& payload)
    {
        if (!peek(tag))
            return false;
        payload.size = static_cast<uint16_t>(m_bytes[m_position + 2] | m_bytes[m_position + 3] << 8);
        payload.data = m_bytes.data() + m_position + 4;
        m_position += 4 + payload.size;
        return true;
    }
    // Reads the next item, which must carry `tag`.
    bool expect(uint16_t tag, Payload& payload)
    {
        // On another tag nothing is consumed, so the caller may still try the item as something
        // else.
        return next(tag) && read(tag, payload);
    }
    bool skip()
    {
        uint16_t tag = 0;
        Payload payload;
        return read(tag, payload);
    }
    bool skip(uint32_t count)
    {
        // Stops at the first item that cannot be read, with the ones before it already consumed.
        for (uint32_t index = 0; index < count; ++index)
            if (!skip())
                return false;
        return true;
    }
    // The text item `tag` when it stands next; else an empty text, and
    // nothing is read.
    CString text(uint16_t tag)
    {
        Payload payload;
        if (!next(tag) || !read(tag, payload))
            return CString();
        return payload.text(0, payload.size);
    }
    // Moves to the next item `tag` from here on; stays when there is none.
    bool find(uint16_t tag)
    {
        // Steps from header to header, so payload bytes that look like the tag do not match. A
        // damaged header ends the search, even if the tag stands behind it.
        for (size_t at = m_position; at + 4 <= m_bytes.size();) {
            uint16_t found = 0;
            if (!peek(found, at))
                return false;
            if (found == tag) {
                m_position = at;
                return true;
            }
            at += 4 + static_cast<size_t>(m_bytes[at + 2] | m_bytes[at + 3] << 8);
        }
        return false;
    }
    // With seek, this lets a reader look ahead for an item out of its place and then go on from
    // where it was.
    size_t position() const { return m_position; }
    void seek(size_t position) { m_position = position; }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_position = 0;
};

// The catalog keeps ownership; the pointer is valid until the table is replaced or the catalog
// destroyed. Null means that the id is unknown.
const PreQETable* PreQECatalog::findTable(int32_t id) const
{
    const auto found = tables.find(id);
    return found == tables.end() ? nullptr : found->second.get();
}

const PreQEField* PreQECatalog::findField(int32_t id) const
{
    // Field ids are looked up over all tables, without regard to the table a link or column
    // belongs to. When two tables share an id, the one met first wins.
    for (const auto& [tableId, table] : tables) {
        const auto found = table->fields.find(id);
        if (found != table->fields.end())
            return found->second.get();
    }
    return nullptr;
}

const PreQEIndex* PreQECatalog::findIndex(int32_t id) const
{
    for (const auto& [tableId, table] : tables) {
        const auto found = table->indexes.find(id);
        if (found != table->indexes.end())
            return found->second.get();
    }
    return nullptr;
}

const PreQEDictField* PreQEQuery::findColumn(int32_t key) const
{
    // A key present in both maps gives the query's own table column, not the dictionary's.
    for (const auto* map : {&queryTables, &dictionaryTables})
        for (const auto& [tableKey, table] : *map) {
            const auto found = table->columns.find(key);
            if (found != table->columns.end())
                return found->second.get();
        }
    return nullptr;
}

CQueryFileReader::CQueryFileReader() = default;
CQueryFileReader::~CQueryFileReader() = default;

uint32_t CQueryFileReader::open(const CString& path)
{
    // The last four characters, dot included. A path shorter than that leaves the extension empty
    // and is refused like an unknown one.
    const CString extension = path.GetLength() >= 4 ? path.Right(4) : CString();
    if (extension.CompareNoCase(u".qry") != 0 && extension.CompareNoCase(u".tmp") != 0)
        return ReportError(Status::NotImplemented, 0, path);
    std::vector<uint8_t> bytes;
    if (const uint32_t status = OpenQueryFileBytes(path, bytes))
        return status;
    setBytes(std::move(bytes), path);
    return Status::Ok;
}

// Stores the bytes without parsing them; read must be called afterwards to fill the results.
void CQueryFileReader::setBytes(std::vector<uint8_t> bytes, const CString& path)
{
    m_bytes = std::move(bytes);
    m_path = path;
}

bool CQueryFileReader::countPlaceholder()
{
    // Every real entry is an item of at least four bytes; entries that
    // stand for no item are held to what the largest file could give.
    return ++m_placeholders <= MaximumQueryFileBytes / 4;
}

// The first reason is the one nearest to the cause, so later ones do not replace it. The constant
// false lets callers fail and return in one statement.
bool CQueryFileReader::fail(const char* why)
{
    if (m_failure.empty())
        m_failure = why;
    return false;
}

const PreQEResultColumn* CQueryFileReader::findResultColumnByName(const CString& name) const
{
    for (const PreQEResultColumn& column : m_resultColumns)
        if (column.name == name)
            return &column;
    return nullptr;
}

const PreQEDictField* CQueryFileReader::findColumn(int32_t key) const
{
    // The second query is asked only when the main one has no such key, so equal keys resolve to
    // the main query.
    const PreQEDictField* column = m_mainQuery ? m_mainQuery->findColumn(key) : nullptr;
    if (!column && m_secondQuery)
        column = m_secondQuery->findColumn(key);
    return column;
}

bool CQueryFileReader::read()
{
    // Both are per read: a reason left over would hide a new one, and the placeholder allowance
    // would start partly used.
    m_failure.clear();
    m_placeholders = 0;
    Items items(m_bytes);
    try {
        // The many small allocations below are not checked one by one; running out of memory in
        // any of them ends here as an ordinary failure.
        return readFile(items);
    } catch (const std::bad_alloc&) {
        return fail("Memory full.");
    }
}

bool CQueryFileReader::readFile(Items& items)
{
    using namespace QueryFileTags;
    Payload payload;
    uint16_t tag = 0;
    // The marker item is optional, but one that is present must hold the word 0.
    if (items.next(Marker)) {
        if (!items.read(tag, payload) || payload.size < 2 || payload.word(0) != 0)
            return fail("The file's marker is not of a query file.");
    }
    if (!items.expect(Header, payload) || payload.size < QueryFileSizes::Header)
        return fail("The file has no query file header.");
    const uint16_t major = payload.word(0);
    const uint16_t minor = payload.word(2);
    const uint8_t letter = payload.data[4];
    const uint16_t trailing = payload.word(9);
    // The newest version accepted is 1.1 with the letter B: 1.1 C and 1.2 are refused, while 0.9
    // passes with any letter.
    if (major > 1 || (major == 1 && minor > 1) || (major == 1 && minor == 1 && letter > 'B'))
        return fail("The query file is of a newer version.");
    // Goes by the minor number alone and admits the optional skipped runs inside queries and query
    // tables.
    m_extended = minor >= 1;
    (void)items.text(HeaderTextA);
    (void)items.text(HeaderTextB);
    // Ends because each pass consumes at least the group text that was seen; the other three are
    // optional.
    while (items.next(GroupText))
        for (const uint16_t text : {GroupText, GroupTextB, ColumnName, ColumnText})
            (void)items.text(text);

    m_catalog = std::make_unique<PreQECatalog>();
    // Table records of both sorts may be mixed; the first item of another kind ends the catalog.
    for (;;) {
        if (items.next(Table)) {
            if (!readTable(items))
                return false;
        } else if (items.next(TableA) || items.next(TableB) || items.next(TableC)) {
            (void)items.peek(tag);
            if (!readOtherTable(items, tag))
                return false;
        } else {
            break;
        }
    }

    m_mainQuery = std::make_unique<PreQEQuery>();
    m_mainQuery->catalog = m_catalog.get();
    if (!items.next(Query))
        return fail("The file has no query record.");
    if (!readQueryRecord(items, *m_mainQuery, &m_mainQuery->queryTables))
        return false;
    // A section that is neither kind consumes nothing, so a count larger than the sections present
    // does no harm to the position. Of several further queries the last is kept.
    for (uint16_t section = 0; section < trailing; ++section) {
        if (items.next(Dictionary)) {
            if (!readDictionary(items))
                return false;
        } else if (items.next(Query)) {
            auto second = std::make_unique<PreQEQuery>();
            second->catalog = m_catalog.get();
            if (!readQueryRecord(items, *second, &second->queryTables))
                return false;
            m_secondQuery = std::move(second);
        }
    }

    if (items.next(SkippedPairs)) {
        // The word counts pairs, so a value of 3 skips six items.
        if (!items.read(tag, payload) || !items.skip(2u * payload.word(0)))
            return fail("A run of skipped items is cut short.");
    }
    if (items.next(TrailingSkipped)) {
        if (!items.read(tag, payload))
            return fail("A run of skipped items is cut short.");
        // Only a dictionary section named as a board raises the flag; other files may carry these
        // items, which are then skipped.
        if (payload.word(0) != 0 && m_dictionaryFlag)
            return fail("The board query carries items it cannot have.");
        if (!items.skip(payload.word(0)))
            return fail("A run of skipped items is cut short.");
    }
    if (items.next(Unreadable))
        return fail("The query file carries an item of a kind that cannot be read.");
    // Result columns must be tried first, since the prompt search may move the cursor on past
    // other items.
    return readResultColumns(items) && readPromptValues(items);
}

namespace {

bool readFieldRecord(Payload payload, PreQEField& field)
{
    // The size is checked before any value is taken, because a short payload would otherwise read
    // as zeros. The caller reports the failure.
    if (payload.size < QueryFileSizes::Field)
        return false;
    field.id = payload.key(0);
    field.valueType = payload.word(4);
    field.length = payload.word(6);
    field.nativeType = payload.word(14);
    // These words are kept as stored: storedWords[0] comes from offset 8 and storedWords[5] from
    // offset 20.
    constexpr size_t stored[] = {8, 10, 12, 16, 18, 20};
    for (size_t index = 0; index < std::size(stored); ++index)
        field.storedWords[index] = payload.word(stored[index]);
    return true;
}

bool readIndexRecord(Payload payload, PreQEIndex& index)
{
    if (payload.size < QueryFileSizes::Index)
        return false;
    const uint16_t count = payload.word(78);
    // Checked before the loop, so that a damaged count cannot read key slots out of the words that
    // follow them.
    if (count > QueryFileSizes::IndexKeys)
        return false;
    index.id = payload.key(0);
    // Key slots are four bytes apart and only the low word of each is taken; key 2 comes from
    // offset 12.
    for (uint16_t key = 0; key < count; ++key)
        index.keyFieldIds.push_back(payload.word(4 + 4u * key));
    constexpr size_t stored[] = {68, 70, 72, 74, 76, 80, 82};
    for (size_t word = 0; word < std::size(stored); ++word)
        index.storedWords[word] = payload.word(stored[word]);
    return true;
}

} // namespace

// The record gives the counts; its texts, logon, fields, indexes and table items follow as
// separate items in that order. The table enters the catalog only after all of them were read, so
// a failure leaves no half-read table there.
bool CQueryFileReader::readTable(Items& items)
{
    using namespace QueryFileTags;
    Payload payload;
    if (!items.expect(Table, payload) || payload.size < QueryFileSizes::Table)
        return fail("A table record is cut short.");
    auto table = std::make_unique<PreQETable>();
    table->id = payload.key(0);
    table->kind = payload.word(4);
    const uint16_t fieldCount = payload.word(8);
    const uint16_t indexCount = payload.word(10);
    const uint16_t itemCount = payload.word(12);
    // Each text is optional and consumed only when it stands next, so these calls must keep the
    // file's order.
    table->serverLibrary = items.text(ServerLibrary);
    table->alias = items.text(Alias);
    table->name = items.text(TableName);
    (void)items.text(TableTextA);
    table->storedText = items.text(TableTextB);
    table->qualifier = items.text(Qualifier);
    // Must precede the field loop, which copies the alias into each field.
    if (table->alias.IsEmpty())
        table->alias = table->name;

    CString logon[4];
    if (items.next(Logon)) {
        uint16_t tag = 0;
        if (!items.read(tag, payload))
            return fail("A logon item is damaged.");
        // Four texts, each ended by a zero byte; missing ones are empty.
        size_t at = 0;
        // The bytes "A", 0, "B", 0, 0, "D" give A, B, an empty text and D. Limiting `at` to the
        // size makes the texts after the end empty.
        for (CString& text : logon) {
            size_t end = at;
            while (end < payload.size && payload.data[end] != 0)
                ++end;
            text = payload.text(at, end - at);
            at = std::min<size_t>(end + 1, payload.size);
        }
    }
    // Only the first table to get here without a logon set creates it, with empty texts if it has
    // no logon item. Later tables leave it alone; a dictionary's logon item replaces it.
    if (!m_logon)
        m_logon.reset(new PreQELogon{
            SQLServerInfo(logon[0], logon[1], logon[2], logon[3], GetCurrentThreadId()), table->serverLibrary});

    for (uint16_t index = 0; index < fieldCount; ++index) {
        auto field = std::make_unique<PreQEField>();
        if (!items.expect(Field, payload) || !readFieldRecord(payload, *field))
            return fail("A field record is missing or cut short.");
        field->name = items.text(FieldName);
        field->tableText = items.text(FieldTable);
        field->description = items.text(FieldDescription);
        field->tableAlias = table->alias;
        const int32_t id = field->id;
        // A repeated id replaces the earlier field, so a table can end with fewer fields than its
        // record counts.
        table->fields[id] = std::move(field);
    }
    for (uint16_t index = 0; index < indexCount; ++index) {
        auto made = std::make_unique<PreQEIndex>();
        if (!items.expect(Index, payload) || !readIndexRecord(payload, *made))
            return fail("An index record is missing, cut short or has too many keys.");
        for (const uint16_t text : {IndexTextA, IndexTextB, IndexTextC})
            (void)items.text(text);
        const int32_t id = made->id;
        table->indexes[id] = std::move(made);
    }
    for (uint16_t index = 0; index < itemCount; ++index) {
        if (!items.expect(TableItem, payload) || payload.size < QueryFileSizes::TableItem)
            return fail("A table item record is missing or cut short.");
        PreQETableItem item{payload.key(0), payload.word(4), static_cast<int16_t>(payload.word(12))};
        table->items[item.id] = item;
    }
    const int32_t id = table->id;
    // Replacing a table of the same id frees the old one. That is possible here because queries,
    // which point into tables, are read only after the catalog is complete.
    m_catalog->tables[id] = std::move(table);
    return true;
}

// Consumes a table of another kind without storing it, so that the cursor reaches the next record.
// Its ids never enter the catalog, and a query table naming one gets no table unless a stored one
// has the same id.
bool CQueryFileReader::readOtherTable(Items& items, uint16_t tag)
{
    using namespace QueryFileTags;
    Payload payload;
    if (!items.expect(tag, payload) || payload.size < QueryFileSizes::TableOther)
        return fail("A table record is cut short.");
    const uint16_t fieldCount = payload.word(8);
    const uint16_t indexCount = payload.word(10);
    // Unlike in readTable, each of these texts must be present, even if empty.
    std::vector<uint16_t> required = {ServerLibrary, Alias, TableName, TableTextA, TableTextB, Qualifier};
    // This kind carries four more texts, two of them with tags already used above; the order in
    // the list is the order in the file.
    if (tag == TableC)
        required.insert(required.end(), {TableCText, TableCTextA, TableTextA, TableTextB});
    for (const uint16_t text : required)
        if (!items.expect(text, payload))
            return fail("A table record lacks one of its texts.");
    for (uint16_t index = 0; index < fieldCount; ++index) {
        PreQEField field;
        if (!items.expect(Field, payload) || !readFieldRecord(payload, field))
            return fail("A field record is missing or cut short.");
        for (const uint16_t text : {FieldName, FieldTable, FieldDescription})
            (void)items.text(text);
    }
    for (uint16_t index = 0; index < indexCount; ++index) {
        PreQEIndex dropped;
        if (!items.expect(Index, payload) || !readIndexRecord(payload, dropped))
            return fail("An index record is missing, cut short or has too many keys.");
        for (const uint16_t text : {IndexTextA, IndexTextB, IndexTextC})
            (void)items.text(text);
    }
    return true;
}

// Reads one query with its tables into the map the caller gives. A table whose key repeats takes
// the place of the one before it.
bool CQueryFileReader::readQueryRecord(Items& items, PreQEQuery& query,
    std::map<int32_t, std::unique_ptr<PreQEQueryTable>>* into)
{
    using namespace QueryFileTags;
    Payload payload;
    if (!items.expect(Query, payload) || payload.size < QueryFileSizes::Query)
        return fail("A query record is cut short.");
    const uint16_t tableCount = payload.word(4);
    const uint16_t linkCount = payload.word(12);
    (void)items.text(QueryName);
    (void)items.text(QueryTextB);
    for (uint16_t index = 0; index < tableCount; ++index) {
        std::unique_ptr<PreQEQueryTable> table;
        int32_t key = 0;
        if (!readQueryTable(items, query, &table, key))
            return false;
        (*into)[key] = std::move(table);
    }
    for (uint16_t index = 0; index < linkCount; ++index) {
        // Links here are read for position and then dropped, yet a damaged one still fails the
        // file. The links that are kept come from the dictionary section.
        PreQELink dropped;
        int32_t key = 0;
        if (!readLink(items, dropped, key))
            return false;
    }
    if (m_extended && items.next(QuerySkippedPairs)) {
        uint16_t tag = 0;
        if (!items.read(tag, payload) || !items.skip(2u * payload.word(0)))
            return fail("A run of skipped items is cut short.");
    }
    return true;
}

// Reads a query table and its columns. `kept` is set only on success, while `key` may already be
// written on failure. The table points back to `query`, which must outlive it.
bool CQueryFileReader::readQueryTable(Items& items, PreQEQuery& query, std::unique_ptr<PreQEQueryTable>* kept,
    int32_t& key)
{
    using namespace QueryFileTags;
    Payload payload;
    if (!items.expect(QueryTable, payload) || payload.size < QueryFileSizes::QueryTable)
        return fail("A query table record is missing or cut short.");
    auto table = std::make_unique<PreQEQueryTable>();
    key = payload.key(0);
    // Null when the catalog has no such table; this is not a failure.
    table->table = m_catalog->findTable(payload.key(4));
    table->columnCount = payload.word(8);
    table->owner = &query;
    table->textA = items.text(QueryTableTextA);
    table->textB = items.text(QueryTableTextB);
    bool formulaSeen = false;
    uint16_t tag = 0;
    // The count covers ignored columns and entries without any item too, so `columns` may hold
    // fewer than `columnCount`.
    for (uint16_t entry = 0; entry < table->columnCount; ++entry) {
        if (items.next(FieldColumn)) {
            (void)items.read(tag, payload);
            if (payload.size < QueryFileSizes::FieldColumn)
                return fail("A column record is cut short.");
            auto column = std::make_unique<PreQEDictField>();
            const int32_t columnKey = payload.key(0);
            // May be null for an id that no catalog table holds; users of a column must test it.
            column->field = m_catalog->findField(payload.key(4));
            column->summaryOperation = payload.word(8);
            column->summaryModifier = payload.word(10);
            column->name = items.text(ColumnName);
            column->text = items.text(ColumnText);
            column->owner = table.get();
            table->columns[columnKey] = std::move(column);
        } else if (items.next(FormulaColumn)) {
            (void)items.read(tag, payload);
            if (payload.size < QueryFileSizes::FormulaColumn)
                return fail("A formula column record is cut short.");
            auto column = std::make_unique<PreQEDictSQLFormulaField>();
            // Three formula columns at entries 0, 1 and 2, all stored with key 1, get the keys 1,
            // -1 and -2, so that none replaces another in the map.
            int32_t columnKey = payload.key(0);
            // Formula columns were all written with key 1; each later one
            // takes its own place.
            if (formulaSeen && columnKey == 1)
                columnKey = -static_cast<int32_t>(entry);
            formulaSeen = true;
            column->name = items.text(ColumnName);
            column->text = items.text(ColumnText);
            column->formula = items.text(FormulaText);
            column->owner = table.get();
            table->columns[columnKey] = std::move(column);
        } else if (items.next(IgnoredColumn)) {
            (void)items.read(tag, payload);
            for (const uint16_t text : {ColumnName, GroupText, ColumnText})
                (void)items.text(text);
        } else if (items.next(IgnoredColumnB)) {
            (void)items.read(tag, payload);
            (void)items.text(ColumnName);
        } else if (!countPlaceholder()) {
            return fail("A query table counts more columns than the file holds.");
        }
        // Such a run may follow any entry, placeholders included, and must be passed before the
        // next entry's tag is looked at.
        if (m_extended && items.next(ColumnSkipped)) {
            if (!items.read(tag, payload) || !items.skip(payload.word(0)))
                return fail("A run of skipped items is cut short.");
        }
    }
    if (m_extended && items.next(ColumnsSkipped)) {
        if (!items.read(tag, payload) || !items.skip(payload.word(0)))
            return fail("A run of skipped items is cut short.");
    }
    *kept = std::move(table);
    return true;
}

// Reads a link and resolves its fields and indexes to pointers into the catalog, which must
// outlive it. `key` is handed back unchanged; making repeated keys distinct is left to the caller.
bool CQueryFileReader::readLink(Items& items, PreQELink& link, int32_t& key)
{
    using namespace QueryFileTags;
    Payload payload;
    if (!items.expect(Link, payload) || payload.size < QueryFileSizes::Link)
        return fail("A link record is missing or cut short.");
    key = payload.key(0);
    link.fromTable = m_catalog->findTable(payload.key(4));
    link.toTable = m_catalog->findTable(payload.key(8));
    // With either table unknown, the ids are not looked up and the link keeps a null end, without
    // failing.
    if (link.fromTable && link.toTable) {
        link.fromFieldCount = payload.word(92);
        link.toIndexCount = payload.word(94);
        // The field ids start at 12, the index ids at 52 and the counts at 92, which leaves ten
        // four-byte slots for each list. A larger count would read into the next part.
        if (link.fromFieldCount > QueryFileSizes::LinkEntries || link.toIndexCount > QueryFileSizes::LinkEntries)
            return fail("A link record counts more fields than it holds.");
        link.words[0] = payload.word(96);
        link.words[1] = payload.word(98);
        link.joinCode = payload.word(100);
        for (uint16_t index = 0; index < link.fromFieldCount; ++index) {
            const int32_t id = payload.key(12 + 4u * index);
            // An id of 0 is an empty slot. `fromFieldCount` still includes it, so loops over the
            // fields must use the size of `fromFields`.
            if (id == 0)
                continue;
            const PreQEField* field = m_catalog->findField(id);
            if (!field)
                return fail("A link names a field that no table holds.");
            link.fromFields.push_back(field);
        }
        for (uint16_t index = 0; index < link.toIndexCount; ++index) {
            const PreQEIndex* found = m_catalog->findIndex(payload.key(52 + 4u * index));
            if (!found)
                return fail("A link names an index that no table holds.");
            link.toIndexes.push_back(found);
        }
    }
    // Read even when the tables were not resolved, or the text would stand in the way of the next
    // record.
    link.text = items.text(LinkText);
    return true;
}

// Adds the dictionary's tables, links, sorts and selections to the main query, then takes the SQL
// text, logon and result column names. The counts at the head say how many records of each kind
// follow, and the groups must be read in this order.
bool CQueryFileReader::readDictionary(Items& items)
{
    using namespace QueryFileTags;
    Payload payload;
    uint16_t tag = 0;
    if (!items.expect(Dictionary, payload) || payload.size < QueryFileSizes::Dictionary)
        return fail("A dictionary section is cut short.");
    const uint16_t tableCount = payload.word(4);
    const uint16_t linkCount = payload.word(12);
    const uint16_t sortCount = payload.word(14);
    const uint16_t selectionCount = payload.word(16);
    const uint16_t formulaCount = payload.word(18);
    m_queryOption = payload.word(20);
    m_queryName = items.text(QueryName);
    (void)items.text(QueryTextB);
    // Needed later on: it admits the board pair below and forbids a filled trailing run at the end
    // of the file.
    m_dictionaryFlag = isBoardSection(items.text(SectionName));

    PreQEQuery& query = *m_mainQuery;
    for (uint16_t index = 0; index < tableCount; ++index) {
        std::unique_ptr<PreQEQueryTable> table;
        int32_t key = 0;
        if (!readQueryTable(items, query, &table, key))
            return false;
        query.dictionaryTables[key] = std::move(table);
    }
    for (uint16_t index = 0; index < linkCount; ++index) {
        PreQELink link;
        int32_t key = 0;
        if (!readLink(items, link, key))
            return false;
        // Link 3 with the stored key 1 is filed under -3; the first link keeps its key as it is.
        if (index > 0 && key == 1)
            key = -static_cast<int32_t>(index);
        query.links[key] = std::move(link);
    }
    for (uint16_t index = 0; index < sortCount; ++index) {
        if (!items.expect(Sort, payload) || payload.size < QueryFileSizes::Sort)
            return fail("A sort record is missing or cut short.");
        PreQESortField sort;
        // Works only after this section's tables are in the query. It also finds columns of a
        // second query, if one was read before this section.
        sort.column = findColumn(payload.key(4));
        if (!sort.column)
            return fail("A sort record names no column of the query.");
        sort.order = payload.key(8);
        sort.word = payload.word(12);
        query.sorts[payload.key(0)] = sort;
    }
    for (uint16_t index = 0; index < selectionCount; ++index) {
        if (!items.expect(Selection, payload) || payload.size < QueryFileSizes::Selection)
            return fail("A selection record is missing or cut short.");
        PreQESelection selection;
        const int32_t key = payload.key(0);
        // Unlike a sort, a selection may name no known column; its pointer is then null.
        selection.column = findColumn(payload.key(4));
        selection.op = payload.word(8);
        selection.words[0] = payload.word(10);
        selection.words[1] = payload.word(12);
        const uint16_t valueCount = payload.word(14);
        for (uint16_t value = 0; value < valueCount; ++value) {
            // A counted value without an item becomes an empty text, which keeps the later ones in
            // their places. Only such values use up the placeholder allowance.
            if (!items.next(SelectionValue) && !countPlaceholder())
                return fail("A selection counts more values than the file holds.");
            selection.values.push_back(items.text(SelectionValue));
        }
        query.selections[key] = std::move(selection);
    }
    for (uint16_t index = 0; index < formulaCount; ++index) {
        // No size is checked because nothing is taken from these records; they are passed over
        // with their texts.
        if (!items.expect(FormulaColumn, payload))
            return fail("A formula column record is missing.");
        for (const uint16_t text : {ColumnName, ColumnText, FormulaText})
            (void)items.text(text);
    }

    if (items.next(DataMarker)) {
        m_dataMarker = true;
        while (items.next(DataMarker) || items.next(DataMarkerB) || items.next(DataMarkerC))
            (void)items.skip();
    } else {
        // The marker may stand further on. Only its presence is noted, and the cursor goes back so
        // that the items in between are still read.
        const size_t position = items.position();
        m_dataMarker = items.find(DataMarker);
        items.seek(position);
    }
    m_sqlText = items.text(SqlText);
    // An empty SQL item and a missing one are treated alike.
    m_hasSqlText = !m_sqlText.IsEmpty();
    if (items.next(Logon)) {
        if (!items.read(tag, payload))
            return fail("A logon item is damaged.");
        CString logon[4];
        size_t at = 0;
        for (CString& text : logon) {
            size_t end = at;
            while (end < payload.size && payload.data[end] != 0)
                ++end;
            text = payload.text(at, end - at);
            at = std::min<size_t>(end + 1, payload.size);
        }
        // Takes precedence over a logon from the tables and, unlike that one, has no server
        // library.
        m_logon.reset(new PreQELogon{
            SQLServerInfo(logon[0], logon[1], logon[2], logon[3], GetCurrentThreadId()), CString()});
    }
    (void)items.text(DictionaryTextA);
    (void)items.text(DictionaryTextB);
    if (items.next(DictionarySkipped))
        (void)items.skip();
    // The pair is known by its first item; the second is skipped whatever its tag.
    if (m_dictionaryFlag && items.next(BoardPair)) {
        (void)items.skip();
        (void)items.skip();
    }
    // Parsed and dropped instead of skipped as one item, because its texts and columns are items
    // of their own.
    if (items.next(QueryTable)) {
        std::unique_ptr<PreQEQueryTable> dropped;
        int32_t key = 0;
        if (!readQueryTable(items, query, &dropped, key))
            return false;
    }
    if (m_extended && items.next(QuerySkippedPairs)) {
        if (!items.read(tag, payload) || !items.skip(2u * payload.word(0)))
            return fail("A run of skipped items is cut short.");
    }
    m_resultColumnNames = items.text(ResultColumnNames);
    return true;
}

bool CQueryFileReader::readResultColumns(Items& items)
{
    if (items.next(QueryFileTags::ResultColumns))
        return readResultColumnRecords(items);
    // The section is optional, so a missing one is a success. The cursor is put back in either
    // case, and the prompt search starts from the same place.
    const size_t position = items.position();
    if (items.find(QueryFileTags::ResultColumns)) {
        // Found out of its place: what it holds is taken as far as it reads.
        (void)readResultColumnRecords(items);
        // No failure can be pending when this point is reached, so only the reason set by the
        // attempt above is removed.
        m_failure.clear();
    }
    items.seek(position);
    return true;
}

bool CQueryFileReader::readResultColumnRecords(Items& items)
{
    using namespace QueryFileTags;
    Payload payload;
    if (!items.expect(ResultColumns, payload) || payload.size < QueryFileSizes::ResultColumns)
        return fail("The result-column section is cut short.");
    // This is the count the file states. After a section found out of its place was cut short,
    // `m_resultColumns` can hold fewer, so loops must use its own size.
    m_resultColumnCount = payload.word(0);
    m_resultColumnWord = payload.word(2);
    m_resultColumns.clear();
    for (uint16_t index = 0; index < m_resultColumnCount; ++index) {
        if (!items.expect(ResultColumn, payload) || payload.size < QueryFileSizes::ResultColumn)
            return fail("A result column record is missing or cut short.");
        PreQEResultColumn column;
        column.valueType = payload.word(0);
        column.storedWords[0] = payload.word(2);
        column.storedWords[1] = payload.word(4);
        column.length = limitedLength(column.valueType, payload.word(6));
        column.storedWords[2] = payload.word(8);
        column.storedWords[3] = payload.word(10);
        column.name = items.text(ResultColumnName);
        m_resultColumns.push_back(std::move(column));
    }
    return true;
}

bool CQueryFileReader::readPromptValues(Items& items)
{
    const size_t position = items.position();
    // Prompt values need not follow directly. The search moves to the first one, and without one
    // the list stays as it is and the read succeeds.
    if (!items.next(QueryFileTags::PromptValue) && !items.find(QueryFileTags::PromptValue))
        items.seek(position);
    // Only an unbroken run is read; the first item of another kind ends the list.
    while (items.next(QueryFileTags::PromptValue)) {
        uint16_t tag = 0;
        Payload payload;
        (void)items.read(tag, payload);
        // Only a record that is too long fails. A shorter one is accepted, its missing words
        // reading as 0 and its missing texts as empty.
        if (payload.size > QueryFileSizes::PromptValue)
            return fail("A prompt value record is too long.");
        QueryFilePromptValue value;
        value.hasDefault = payload.word(0) != 0;
        value.hasCurrent = payload.word(2) != 0;
        // Tested explicitly so that a record without the word keeps the type's initial value and
        // does not get 0.
        if (payload.has(4, 2))
            value.valueType = payload.word(4);
        // The name, the prompt text and the value start at 6, 262 and 518, which is 256 bytes
        // apart.
        value.name = payload.text(6, QueryFileSizes::PromptText);
        value.promptText = payload.text(262, QueryFileSizes::PromptText);
        // One value stands in the record; it is the default and the
        // current value alike.
        if (value.valueType == 11) {
            value.defaultText = payload.text(518, QueryFileSizes::PromptText);
        } else {
            value.defaultValue.assign(QueryFileSizes::PromptText, 0);
            // Without this test the subtraction would go below zero for a record that ends before
            // its value.
            if (payload.size > 518)
                std::copy_n(payload.data + 518, std::min<size_t>(payload.size - 518, QueryFileSizes::PromptText),
                    value.defaultValue.begin());
        }
        value.currentText = value.defaultText;
        value.currentValue = value.defaultValue;
        m_prompts.push_back(std::move(value));
    }
    return true;
}
