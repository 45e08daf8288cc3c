/*
 * Keeps the value grids of a report's cross-tab and OLAP objects under a grid number and a key
 * text, and turns them into one little-endian image and back. Saving puts the grid records behind
 * a header and closes with a key table; loading checks the header and the table, and a grid's
 * record is decoded when getInstanceGrid first asks for it. The base manager handles groups,
 * records and the image, while the cross-tab and OLAP managers supply the grid object and the cell
 * bytes. The first-pass manager reuses the record code but finds its grids by level, number and
 * record position.
 */
#include "totals/crosstab/DSSpilledValueGridManager.h"

#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "database/olap/OlapLevelNames.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSFileBase.h"
#include "foundation/strings/TextCopies.h"
#include "totals/spilled/DSSpilledImageStore.h"
#include "totals/spilled/DSSpilledStructCollection.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/spilled/DSSpilledTreeCopy.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSGridObjectView.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

// Stands in for the stream format when loadGrids is given 0. Being above 0x0800, it makes
// loadImage read keys and string values as UTF-16.
constexpr uint16_t DefaultSaveFormat = 0x0900;

// Low byte first whatever the machine's own order, so 0x0806 goes out as 06 08, which is what
// Reader::u16 puts together again.
void putU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Overwrites four bytes that must already exist. writeImage uses it for header places whose values
// are known only once the grids and the table have been written.
void setU32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Reads little-endian numbers and byte runs from [position, end); every
// read past the end fails and leaves the reader failed.
class Reader {
public:
    Reader(const uint8_t* bytes, uint32_t position, uint32_t end) : m_bytes(bytes), m_position(position), m_end(end) {}
    // take() moves the position first, so the bytes just taken lie behind it. This is why the
    // reads here index backwards from m_position.
    bool u16(uint16_t& value)
    {
        if (!take(2))
            return false;
        value = static_cast<uint16_t>(m_bytes[m_position - 2] | m_bytes[m_position - 1] << 8);
        return true;
    }
    bool u32(uint32_t& value)
    {
        if (!take(4))
            return false;
        value = 0;
        // Goes from the highest byte down: 78 56 34 12 gives 0x12345678.
        for (int i = 3; i >= 0; --i)
            value = value << 8 | m_bytes[m_position - 4 + static_cast<uint32_t>(i)];
        return true;
    }
    bool u8(uint8_t& value)
    {
        if (!take(1))
            return false;
        value = m_bytes[m_position - 1];
        return true;
    }
    // Gives a pointer into the image itself, not a copy, so it is good only while the image lives
    // and is not resized. It has no alignment either, which is why readValue copies the bytes
    // before making a value.
    const uint8_t* run(uint32_t count) { return take(count) ? m_bytes + m_position - count : nullptr; }
    uint32_t left() const { return m_end - m_position; }
    uint32_t position() const { return m_position; }
    const uint8_t* here() const { return m_bytes + m_position; }
    bool skip(uint32_t count) { return take(count); }

private:
    bool take(uint32_t count)
    {
        // Comparing with what is left, instead of adding count to the position, cannot wrap around
        // for a huge count. It relies on m_position never passing m_end. A refused take leaves the
        // position where it was.
        if (count > m_end - m_position)
            return false;
        m_position += count;
        return true;
    }
    const uint8_t* m_bytes;
    uint32_t m_position;
    uint32_t m_end;
};

// Returns 0 for whatever cannot be written as bytes: no value, a failed or null value pointer, or
// a value without a field definition. writeGroup treats that 0 as an absent value, not as an
// error.
uint32_t valueSize(DSDataValue* value, const void*& bytes)
{
    bytes = nullptr;
    if (!value || value->getValuePointer(bytes) != Status::Ok || !bytes || !value->getFieldDefinition())
        return 0;
    return FieldValueBufferSize(value->getFieldDefinition(), bytes);
}

} // namespace

// Joins values and numbers into one key, each part closed by a semicolon. The values a;b and c
// with the number 12 give a\;b;c;12; as the key.
CString MakeInstanceKeyText(const std::vector<CString>& values, const std::vector<uint32_t>& numbers)
{
    std::u16string key;
    for (const CString& value : values) {
        for (char16_t unit : value.view()) {
            // Escaping the separator and the escape sign keeps different lists apart: without it
            // the single value a;b and the two values a and b would both give a;b; as their key.
            if (unit == u';' || unit == u'\\')
                key += u'\\';
            key += unit;
        }
        key += u';';
    }
    for (uint32_t number : numbers) {
        const std::string digits = std::to_string(number);
        key.append(digits.begin(), digits.end());
        key += u';';
    }
    // With no values and no numbers the key is a lone separator, so it is not an empty text.
    if (key.empty())
        key = u";";
    return CString(std::u16string_view(key));
}

DSSpilledValueGridManager::DSSpilledValueGridManager(const DSGridStreamContext& context) : m_context(context) {}

DSSpilledValueGridManager::~DSSpilledValueGridManager()
{
    dropEntries();
}

// Gives back the one reference that an entry with a grid in memory holds. Entries still waiting to
// be read hold none.
void DSSpilledValueGridManager::dropEntries()
{
    for (auto& [key, entry] : m_entries)
        if (entry.grid)
            entry.grid->release();
    m_entries.clear();
}

// Puts a grid under its number and key, replacing what stood there. The manager takes a reference
// of its own, so the caller keeps and must still release the one it came with.
uint32_t DSSpilledValueGridManager::storeInstanceGrid(uint16_t gridNumber, const CString& key, DSValueGrid* grid)
{
    if (!grid)
        return ReportError(Status::NotSupported);
    try {
        Entry& entry = m_entries[EntryKey(gridNumber, std::u16string(key.view()))];
        // The new reference is taken before the old one is given back. Storing the grid that is
        // already there would otherwise drop its last reference and then keep a dead pointer.
        grid->addRef();
        if (entry.grid)
            entry.grid->release();
        entry.grid = grid;
        // The grid in memory now replaces any record of the loaded image, so the entry no longer
        // points at one.
        entry.offset = NoOffset;
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

std::vector<std::pair<uint16_t, CString>> DSSpilledValueGridManager::listEntries() const
{
    std::vector<std::pair<uint16_t, CString>> entries;
    for (const auto& [key, entry] : m_entries)
        entries.emplace_back(key.first, CString(std::u16string_view(key.second)));
    return entries;
}

// Tells whether the grid is already in memory and does not read it. An entry that is known but
// still waiting in the image gives false.
bool DSSpilledValueGridManager::isLoaded(uint16_t gridNumber, const CString& key) const
{
    auto found = m_entries.find(EntryKey(gridNumber, std::u16string(key.view())));
    return found != m_entries.end() && found->second.grid;
}

// Finds a grid, decoding its record on the first request and keeping it in the entry for later
// ones. An unknown key is not an error: the status is Ok and grid is null, so callers must test
// both. The grid still belongs to the entry, and no reference is added for the caller.
uint32_t DSSpilledValueGridManager::getInstanceGrid(uint16_t gridNumber, const CString& key, DSValueGrid*& grid)
{
    grid = nullptr;
    auto found = m_entries.find(EntryKey(gridNumber, std::u16string(key.view())));
    if (found == m_entries.end())
        return Status::Ok;
    Entry& entry = found->second;
    if (!entry.grid) {
        if (entry.offset == NoOffset || m_gridDataPosition == NoOffset)
            return Status::Ok;
        // Entry offsets count from the start of the grid data, not of the image. The sums are made
        // in 64 bits so that they cannot wrap before they are compared with the image size.
        const uint64_t at = uint64_t{m_gridDataPosition} + entry.offset;
        const uint64_t end = uint64_t{m_gridDataPosition} + m_gridDataLength;
        if (at >= end || end > m_image.size())
            return ReportError(FindGridFailed, ReportError(GridReadFailed));
        DSValueGrid* read = nullptr;
        // The key table holds no record lengths, so the end of the whole grid data is the limit.
        // readGrid stops by itself once the record's counts are used up.
        if (const uint32_t status = readGrid(m_image, static_cast<uint32_t>(at), static_cast<uint32_t>(end), read))
            return ReportError(FindGridFailed, status);
        entry.grid = read;
    }
    grid = entry.grid;
    return Status::Ok;
}

// Drops the entries of one grid number whatever their keys, both those in memory and those not yet
// read.
void DSSpilledValueGridManager::removeObjectGrids(uint16_t gridNumber)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->first.first == gridNumber) {
            if (it->second.grid)
                it->second.grid->release();
            // erase() returns the next entry. Incrementing the erased iterator instead would be
            // undefined.
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

// Goes back to an empty manager without an image. The format and text width are reset too, because
// readGrid takes them from the members and must not decode by the settings of an earlier stream.
void DSSpilledValueGridManager::clearGrids()
{
    dropEntries();
    m_image.clear();
    m_gridDataPosition = NoOffset;
    m_gridDataLength = 0;
    m_tablePosition = NoOffset;
    m_tableLength = 0;
    m_format = CurrentFormat;
    m_wideTexts = true;
}

// ---- grid records ----

uint32_t DSSpilledValueGridManager::writeGroup(const DSGridGroup& group, std::vector<uint8_t>& out) const
{
    // A group is its level, two values, its flags and, for OLAP, three texts. With both values
    // absent and no texts that makes 2 + 2 + 2 + 2 = 8 bytes, the least size readGrid counts on.
    putU16(out, group.getLevel());
    for (int32_t which = 1; which <= 2; ++which) {
        DSDataValue* value = group.getValue(which);
        const void* bytes = nullptr;
        uint32_t size = valueSize(value, bytes);
        uint16_t kind = 0;
        uint16_t index = 0;
        // A value that is too long, or whose field the context cannot refer to, is written as size
        // 0. Saving goes on, and the group comes back without that value.
        if (size && (size > m_limits.maxValueBytes || !m_context.referenceOf(value->getFieldDefinition(), kind, index)))
            size = 0;
        putU16(out, static_cast<uint16_t>(size));
        if (size) {
            const auto* at = static_cast<const uint8_t*>(bytes);
            out.insert(out.end(), at, at + size);
            // This byte says that a field reference follows. An 8-byte value thus takes 2 + 8 + 1
            // + 2 + 2 = 15 bytes in the record.
            out.push_back(1);
            putU16(out, kind);
            putU16(out, index);
        }
    }
    putU16(out, group.getFlags());
    if (isOlap())
        for (int32_t which = 1; which <= 3; ++which) {
            const std::u16string_view text = group.getText(which).view();
            // The length counts bytes and includes the terminator: ab is written as 6 followed by
            // three units. A 16-bit length allows at most 32766 units of text, since one more
            // would need 65536 bytes.
            const size_t bytes = (text.size() + 1) * 2;
            if (bytes > 0xFFFF)
                return ReportError(GridWriteFailed, ReportError(Status::NotSupported));
            putU16(out, static_cast<uint16_t>(bytes));
            for (char16_t unit : text)
                putU16(out, unit);
            putU16(out, 0);
        }
    return Status::Ok;
}

// Appends one grid record: number, row count, column count, the column groups, then each row group
// with its cells, then the trailing runs. readGrid walks the same order and the record holds no
// tags, so a change here needs the same change there.
uint32_t DSSpilledValueGridManager::writeGrid(const DSValueGrid& grid, uint16_t gridKey, std::vector<uint8_t>& out) const
{
    try {
        const int32_t rows = grid.getRowCount();
        const int32_t columns = grid.getColumnCount();
        // Both counts are stored in 16 bits. A larger grid is refused, as a cut count would make
        // the rest of the record unreadable.
        if (rows > 0xFFFF || columns > 0xFFFF)
            return ReportError(GridWriteFailed, ReportError(Status::NotSupported));
        putU16(out, gridKey);
        putU16(out, static_cast<uint16_t>(rows));
        putU16(out, static_cast<uint16_t>(columns));
        for (int32_t c = 0; c < columns; ++c)
            if (const uint32_t status = writeGroup(*grid.getColumns().columnAt(c), out))
                return status;
        for (int32_t r = 0; r < rows; ++r) {
            const DSGridRow* row = grid.getRows().rowAt(r);
            if (const uint32_t status = writeGroup(*row, out))
                return status;
            // The number of cells is known only after the slots have been walked, so two bytes are
            // reserved and filled in below. An index is kept, not a pointer, because out may move
            // while it grows.
            const size_t countAt = out.size();
            putU16(out, 0);
            uint16_t count = 0;
            for (int32_t slot = 0; slot < row->getSlotCount(); ++slot) {
                DSGridCell* cell = row->getSlot(slot);
                // Empty slots are left out. Each cell carries its column index, so the reader can
                // put it back without them.
                if (!cell)
                    continue;
                putU16(out, cell->getColumnIndex());
                if (const uint32_t status = writeCellValues(*cell, out))
                    return ReportError(GridWriteFailed, status);
                ++count;
            }
            out[countAt] = static_cast<uint8_t>(count);
            out[countAt + 1] = static_cast<uint8_t>(count >> 8);
        }
        // One word per group. Together with the second run, 2 rows and 3 columns take 10 + 10 = 20
        // bytes here. readGrid skips this run and reads the second one as values of size 0.
        for (int32_t i = 0; i < rows + columns; ++i)
            putU16(out, 0);
        // No group keeps an extra value of its own once the grid is made.
        for (int32_t i = 0; i < rows + columns; ++i)
            putU16(out, 0);
        if (isOlap())
            putU16(out, 0);
    } catch (const std::bad_alloc&) {
        return ReportError(GridWriteFailed, ReportError(Status::MemoryFull));
    }
    return Status::Ok;
}

namespace {

// A group's value: size, bytes, field reference; none for size 0.
// The UTF-16 bytes, terminator included, of an 8-bit text of the ANSI code
// page that ends at its first NUL within `size` bytes; empty when there is
// no NUL.
std::vector<uint8_t> wideFromNarrowBytes(const uint8_t* bytes, uint16_t size)
{
    // The search stops at size, so a text without a terminator cannot lead past the value's bytes.
    const auto* end = static_cast<const uint8_t*>(std::memchr(bytes, 0, size));
    if (!end)
        return {};
    const std::string narrow(reinterpret_cast<const char*>(bytes), static_cast<size_t>(end - bytes));
    const std::unique_ptr<char16_t[]> wide = AnsiToWideAlloc(narrow.c_str());
    if (!wide)
        return {};
    // The terminator is converted as well, as a string value must end in a zero unit. The narrow
    // text AB becomes the six bytes 41 00 42 00 00 00.
    const size_t units = std::char_traits<char16_t>::length(wide.get()) + 1;
    std::vector<uint8_t> out(units * 2);
    for (size_t i = 0; i < units; ++i) {
        out[2 * i] = static_cast<uint8_t>(wide[i] & 0xFF);
        out[2 * i + 1] = static_cast<uint8_t>(wide[i] >> 8);
    }
    return out;
}

// A group's value: its bytes, then the reference of its field. A string
// value of a stream with 8-bit texts (`wide` clear) is an 8-bit text.
uint32_t readValue(Reader& reader, const DSGridStreamContext& context, uint32_t limit, bool wide,
    DSCachedDataValue*& made)
{
    // Reads what writeGroup wrote for one value. Ok with made null means there is no value, either
    // because the size was 0 or because the field could not be found. In both cases the reader
    // stands behind the value, so the record can be read further.
    made = nullptr;
    uint16_t size = 0;
    if (!reader.u16(size))
        return ReportError(Status::NotSupported);
    if (size == 0)
        return Status::Ok;
    // A size above the limit leaves bytes null and is refused with the short reads below.
    const uint8_t* bytes = size <= limit ? reader.run(size) : nullptr;
    uint8_t present = 0;
    uint16_t kind = 0;
    uint16_t index = 0;
    if (!bytes || !reader.u8(present) || !reader.u16(kind) || !reader.u16(index))
        return ReportError(Status::NotSupported);
    // All parts have been read before this decision, so a value of an unknown field is passed over
    // without losing the place in the record.
    RDFieldDefinition* field = present ? context.fieldOf(kind, index) : nullptr;
    if (!field)
        return Status::Ok;
    // The bytes must be a whole value of the field's type.
    std::vector<uint8_t> copy;
    if (IsStringValueType(field->getValueType()) && !wide) {
        copy = wideFromNarrowBytes(bytes, size);
        if (copy.empty())
            return ReportError(Status::NotSupported);
    } else if (IsStringValueType(field->getValueType())) {
        // Wide text needs whole units and a zero unit at its end. Code that later looks for the
        // terminator would otherwise run past the copy.
        if (size < 2 || size % 2 != 0 || bytes[size - 1] != 0 || bytes[size - 2] != 0)
            return ReportError(Status::NotSupported);
    } else if (FieldValueBufferSize(field, bytes) != size) {
        return ReportError(Status::NotSupported);
    }
    // An aligned copy: the stream's bytes stand anywhere.
    if (copy.empty())
        copy.assign(bytes, bytes + size);
    const uint32_t status = DSCachedDataValue::make(field, copy.data(), made);
    if (status || !made)
        return status ? status : ReportError(Status::MemoryFull);
    // This reference belongs to the caller. The destructor of ReadGroup releases it for group
    // values, and readGrid does so itself for the extra values.
    made->addRef();
    return Status::Ok;
}

// Holds one decoded group until it is handed to the grid. Its destructor releases the values, also
// when readGrid returns early. It must not be copied, since two copies would release the same
// values twice.
struct ReadGroup {
    uint16_t level = 0;
    DSCachedDataValue* values[2] = {};
    uint16_t flags = 0;
    CString texts[3];
    ~ReadGroup()
    {
        for (DSCachedDataValue* value : values)
            if (value)
                value->release();
    }
};

// Mirrors writeGroup. On failure the group may be partly filled, and its destructor then releases
// the values already made.
uint32_t readGroup(Reader& reader, const DSGridStreamContext& context, uint32_t limit, bool olap, bool wide,
    ReadGroup& group)
{
    if (!reader.u16(group.level))
        return ReportError(DSSpilledValueGridManager::GroupReadFailed, ReportError(Status::NotSupported));
    for (DSCachedDataValue*& value : group.values)
        if (const uint32_t status = readValue(reader, context, limit, wide, value))
            return ReportError(DSSpilledValueGridManager::GroupValueFailed, status);
    if (!reader.u16(group.flags))
        return ReportError(DSSpilledValueGridManager::GroupReadFailed, ReportError(Status::NotSupported));
    if (olap)
        for (CString& text : group.texts) {
            uint16_t bytes = 0;
            // The length must cover at least the terminator and fit in what is left. With that
            // settled here, the unit reads in the loop below cannot fail and their result is
            // ignored.
            if (!reader.u16(bytes) || bytes < 2 || bytes % 2 != 0 || bytes > reader.left())
                return ReportError(DSSpilledValueGridManager::GroupReadFailed, ReportError(Status::NotSupported));
            // The terminator is not part of the text: a length of 6 gives 6 / 2 - 1 = 2 units, and
            // the third unit is checked on its own.
            std::u16string units(bytes / 2 - 1, u'\0');
            for (char16_t& unit : units) {
                uint16_t read = 0;
                (void)reader.u16(read);
                unit = read;
            }
            uint16_t end = 0;
            if (!reader.u16(end) || end != 0)
                return ReportError(DSSpilledValueGridManager::GroupReadFailed, ReportError(Status::NotSupported));
            text = CString(std::u16string_view(units));
        }
    return Status::Ok;
}

} // namespace

// Decodes one record that starts at offset and may not reach past end. The result is handed over
// with a reference the caller must release, and grid stays null on any failure. It depends on
// m_format, m_wideTexts and isOlap(), so these must fit the image before the call.
uint32_t DSSpilledValueGridManager::readGrid(const std::vector<uint8_t>& image, uint32_t offset, uint32_t end,
    DSValueGrid*& grid) const
{
    grid = nullptr;
    if (end > image.size() || offset > end)
        return ReportError(GridReadFailed, ReportError(Status::NotSupported));
    Reader reader(image.data(), offset, end);
    uint16_t gridKey = 0;
    uint16_t rows = 0;
    uint16_t columns = 0;
    if (!reader.u16(gridKey) || !reader.u16(rows) || !reader.u16(columns))
        return ReportError(GridReadFailed, ReportError(Status::NotSupported));
    // Every group takes at least 8 bytes: no count can ask for more than
    // the record holds.
    if (uint32_t{rows} + columns > reader.left() / 8)
        return ReportError(GridReadFailed, ReportError(Status::NotSupported));
    DSValueGrid* made = nullptr;
    if (const uint32_t status = createGrid(gridKey, made))
        return ReportError(GridReadFailed, status);
    // Gives up the half-built grid on the many early returns below. Grids are counted, so the
    // holder calls release() and not delete.
    std::unique_ptr<DSValueGrid, void (*)(DSValueGrid*)> held(made, [](DSValueGrid* g) { g->release(); });
    if (held->setSize(rows, columns))
        return ReportError(GridReadFailed, ReportError(Status::MemoryFull));
    const bool olap = isOlap();
    try {
        for (uint16_t c = 0; c < columns; ++c) {
            ReadGroup group;
            if (const uint32_t status = readGroup(reader, m_context, m_limits.maxValueBytes, olap, m_wideTexts, group))
                return ReportError(GridReadFailed, status);
            if (held->setColumnAt(group.level, group.values[0], group.values[1], nullptr, c,
                    (group.flags & DSGridGroup::HiddenFlag) != 0, group.texts[0], group.texts[1], group.texts[2]))
                return ReportError(GridReadFailed, ReportError(Status::MemoryFull));
            // The hidden flag goes in through setColumnAt, but the others flag has its own setter
            // and needs the column to be in place first.
            held->getColumns().columnAt(c)->setOthers((group.flags & DSGridGroup::OthersFlag) != 0);
        }
        // Counts the cells of the whole grid, in 64 bits. Up to 65535 rows of 65535 cells each
        // would pass the check of a single row, so the total has a limit of its own.
        uint64_t cells = 0;
        for (uint16_t r = 0; r < rows; ++r) {
            ReadGroup group;
            if (const uint32_t status = readGroup(reader, m_context, m_limits.maxValueBytes, olap, m_wideTexts, group))
                return ReportError(GridReadFailed, status);
            if (held->setRowAt(group.level, group.values[0], group.values[1], nullptr, r,
                    (group.flags & DSGridGroup::HiddenFlag) != 0, group.texts[0], group.texts[1], group.texts[2]))
                return ReportError(GridReadFailed, ReportError(Status::MemoryFull));
            held->getRows().rowAt(r)->setOthers((group.flags & DSGridGroup::OthersFlag) != 0);
            uint16_t count = 0;
            if (!reader.u16(count) || count > columns || (cells += count) > m_limits.maxCells)
                return ReportError(GridReadFailed, ReportError(Status::NotSupported));
            for (uint16_t i = 0; i < count; ++i) {
                uint16_t column = 0;
                if (!reader.u16(column) || column >= columns)
                    return ReportError(GridReadFailed, ReportError(Status::NotSupported));
                // Cells carry no common length in front. The manager's readCell is told how many
                // bytes are left and reports how many it took, and the next cell starts there.
                uint32_t used = 0;
                if (const uint32_t status = readCell(reader.here(), reader.left(), used, *held, r, column))
                    return ReportError(GridReadFailed, status);
                (void)reader.skip(used);
            }
        }
    } catch (const std::bad_alloc&) {
        return ReportError(GridReadFailed, ReportError(Status::MemoryFull));
    }
    // The end of a record grew with the format. From 0x0700 on there is a word for each group,
    // from 0x0800 on also an extra value for each group, and from 0x0806 on an OLAP grid has one
    // more word. A stream with the word 0x0700 therefore ends after this skip.
    if (m_format >= 0x0700 && !reader.skip(2u * (uint32_t{rows} + columns)))
        return ReportError(GridReadFailed, ReportError(Status::NotSupported));
    if (m_format >= 0x0800)
        for (uint32_t i = 0; i < uint32_t{rows} + columns; ++i) {
            DSCachedDataValue* extra = nullptr;
            if (const uint32_t status = readValue(reader, m_context, m_limits.maxValueBytes, m_wideTexts, extra))
                return ReportError(GridReadFailed, ReportError(GroupValueFailed, status));
            // The extra value is decoded only to find where it ends, as its size varies. The grid
            // does not keep it.
            if (extra)
                extra->release();
        }
    uint16_t trailing = 0;
    if (olap && m_format >= 0x0806 && !reader.u16(trailing))
        return ReportError(GridReadFailed, ReportError(Status::NotSupported));
    // Ownership passes to the caller only here, when nothing can fail any more.
    grid = held.release();
    return Status::Ok;
}

// ---- the stream ----

uint32_t DSSpilledValueGridManager::writeImage(std::vector<uint8_t>& image)
{
    // Builds the whole image in memory: header, grid records, key table. Grids not yet read are
    // decoded on the way and stay in memory afterwards, so saving a loaded manager costs the
    // memory of all its grids.
    image.clear();
    // The header is reserved as zeros and filled last, because the positions and lengths it names
    // are not known yet.
    image.resize(HeaderLength, 0);
    const auto gridData = static_cast<uint32_t>(image.size());
    uint32_t grids = 0;
    // New offsets are gathered apart from the entries. Until the loop ends, getInstanceGrid still
    // needs the old offsets and the old grid data position to read the remaining grids from
    // m_image.
    std::map<EntryKey, uint32_t> offsets;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        DSValueGrid* grid = nullptr;
        // A grid not in memory comes from the stream it was loaded from.
        if (const uint32_t status = getInstanceGrid(it->first.first, CString(std::u16string_view(it->first.second)), grid))
            return status;
        if (!grid) {
            // An entry with neither a grid nor a record has nothing to write and is removed from
            // the manager as well, so the table and the entries stay equal.
            it = m_entries.erase(it);
            continue;
        }
        offsets[it->first] = static_cast<uint32_t>(image.size()) - gridData;
        if (const uint32_t status = writeGrid(*grid, it->first.first, image))
            return status;
        ++grids;
        ++it;
    }
    const auto gridLength = static_cast<uint32_t>(image.size()) - gridData;
    const auto table = static_cast<uint32_t>(image.size());
    for (const auto& [key, offset] : offsets) {
        // A table entry is the number, the offset, the key's length in bytes and its units without
        // a terminator. A key of two units takes 2 + 4 + 2 + 4 = 12 bytes, and 8 is the least an
        // entry can take.
        const size_t bytes = key.second.size() * 2;
        if (bytes > 0xFFFF)
            return ReportError(Status::NotSupported);
        putU16(image, key.first);
        putU32(image, offset);
        putU16(image, static_cast<uint16_t>(bytes));
        for (char16_t unit : key.second)
            putU16(image, unit);
    }
    const auto tableLength = static_cast<uint32_t>(image.size()) - table;
    // Header places: word at 0, header length at 2, grid count at 4, second word at 8, table
    // position and length at 10 and 14, grid data position and length at 18 and 22, format word at
    // 26. loadImage reads them in this order.
    image[0] = 0x00;
    image[1] = 0x06;
    image[2] = HeaderLength;
    setU32(image, 4, grids);
    image[8] = 0x00;
    image[9] = 0x06;
    setU32(image, 10, table);
    setU32(image, 14, tableLength);
    setU32(image, 18, gridData);
    setU32(image, 22, gridLength);
    // What is written now is the current form whatever word the record
    // says; the word only tells the readers of the record.
    image[26] = static_cast<uint8_t>(CurrentFormat);
    image[27] = static_cast<uint8_t>(CurrentFormat >> 8);
    m_gridDataPosition = gridData;
    m_gridDataLength = gridLength;
    m_tablePosition = table;
    m_tableLength = tableLength;
    // The old image has no more readers at this point, so the entries can be switched to the new
    // offsets.
    for (auto& [key, entry] : m_entries)
        entry.offset = offsets[key];
    return Status::Ok;
}

// Builds the image first and touches the target only when that has worked, so a grid that cannot
// be written leaves the target as it was.
uint32_t DSSpilledValueGridManager::saveGrids(CSFileBase& target, uint16_t, const DSSpilledImageCipher& cipher)
{
    // Every record word is written in the current form.
    std::vector<uint8_t> image;
    try {
        if (const uint32_t status = writeImage(image))
            return ReportError(SaveFailed, status);
    } catch (const std::bad_alloc&) {
        return ReportError(SaveFailed, ReportError(Status::MemoryFull));
    }
    CSMemFile stream;
    if (const uint32_t status = stream.write(image.data(), static_cast<uint32_t>(image.size())))
        return ReportError(SaveFailed, status);
    uint32_t start = 0;
    uint32_t stored = 0;
    if (const uint32_t status = target.seekToBegin())
        return ReportError(SaveFailed, status);
    if (const uint32_t status = DSSpilledImageStore::store(stream, 0, static_cast<uint32_t>(image.size()), target,
            cipher, start, stored))
        return ReportError(SaveFailed, status);
    m_image = std::move(image);
    m_format = CurrentFormat;
    return Status::Ok;
}

// Unpacks the stored stream and gives the plain image to loadImage. What the manager held is
// dropped at once, so a failed load does not bring the earlier grids back.
uint32_t DSSpilledValueGridManager::loadGrids(CSFileBase& source, uint16_t format, const DSSpilledImageCipher& cipher)
{
    clearGrids();
    if (format == 0)
        format = DefaultSaveFormat;
    if (const uint32_t status = source.seekToBegin())
        return ReportError(LoadFailed, status);
    CSMemFile spill;
    uint32_t base = 0;
    uint32_t length = 0;
    // Imploded streams have their own expander, which takes no cipher. Both ways honour the same
    // size limit and report where the plain bytes start and how many there are.
    const uint32_t status = format == ImplodedFormat
        ? DSSpilledImageStore::expandImploded(source, spill, m_limits.maxStreamBytes, base, length)
        : DSSpilledImageStore::expand(source, 0, source.getLength(), spill, cipher, m_limits.maxStreamBytes, base,
              length);
    if (status)
        return ReportError(LoadFailed, status);
    std::vector<uint8_t> image;
    try {
        image.resize(length);
    } catch (const std::bad_alloc&) {
        return ReportError(LoadFailed, ReportError(Status::MemoryFull));
    }
    uint32_t position = 0;
    uint32_t read = 0;
    if (const uint32_t failed = spill.seek(static_cast<int32_t>(base), 0, position))
        return ReportError(LoadFailed, failed);
    if (const uint32_t failed = spill.read(image.data(), length, read); failed || read != length)
        return ReportError(LoadFailed, failed);
    return loadImage(std::move(image), format);
}

namespace {

// Older streams keyed an OLAP grid with a column dimension by its members'
// stored paths: each ";"-ended part becomes the member name of the grid's
// cube, as the keys of its printings are made now.
std::u16string memberNameKey(const DSGridObjectView* view, const std::u16string& key)
{
    // Keys of other grids, and those of OLAP grids without a column dimension, stay as they are.
    // So does the key of a number for which the context has no object.
    if (!view || !view->isOlapGridObject() || !view->hasColumnDimension())
        return key;
    std::u16string converted;
    size_t from = 0;
    while (from < key.size()) {
        const size_t end = key.find(u';', from);
        // The last part may lack its separator, and then none is added. With p;;q the parts p and
        // q are converted, the empty middle part stays, and the result has two separators as
        // before.
        const size_t stop = end == std::u16string::npos ? key.size() : end;
        // A part without a member stays empty.
        if (stop > from) {
            CString name;
            ToOlapMemberPath(CString(std::u16string_view(key).substr(from, stop - from)), name,
                view->namesMembersInBrackets());
            converted += name.view();
        }
        if (end == std::u16string::npos)
            break;
        converted += u';';
        from = end + 1;
    }
    return converted;
}

} // namespace

// Takes over a plain image: checks the header, then files the key table as entries that know only
// their offsets. No grid is decoded here, so a damaged record shows up when getInstanceGrid asks
// for it.
uint32_t DSSpilledValueGridManager::loadImage(std::vector<uint8_t> image, uint16_t format)
{
    clearGrids();
    if (image.size() > m_limits.maxStreamBytes)
        return ReportError(LoadFailed, ReportError(Status::NotSupported));
    const auto size = static_cast<uint32_t>(image.size());
    Reader header(image.data(), 0, size);
    uint16_t first = 0;
    uint16_t headerLength = 0;
    uint32_t grids = 0;
    uint16_t fourth = 0;
    uint32_t table = 0;
    uint32_t tableLength = 0;
    uint32_t gridData = 0;
    uint32_t gridLength = 0;
    if (!header.u16(first) || !header.u16(headerLength))
        return ReportError(HeaderReadFailed, ReportError(Status::NotSupported));
    if (first != HeaderWord)
        return ReportError(HeaderRefused);
    if (!header.u32(grids) || !header.u16(fourth))
        return ReportError(HeaderReadFailed, ReportError(Status::NotSupported));
    if (fourth != HeaderWord)
        return ReportError(HeaderRefused);
    if (!header.u32(table) || !header.u32(tableLength) || !header.u32(gridData) || !header.u32(gridLength))
        return ReportError(HeaderReadFailed, ReportError(Status::NotSupported));
    // A shorter header ends at byte 26 and has no format word. It then counts as the format of
    // HeaderWord.
    uint16_t word = HeaderWord;
    if (headerLength >= HeaderLength && !header.u16(word))
        return ReportError(HeaderReadFailed, ReportError(Status::NotSupported));
    // The sums are made in 64 bits, as two large 32-bit numbers could wrap to a small one and
    // pass. After this check the table and the grid data lie inside the image.
    if (headerLength < 26 || headerLength > size || uint64_t{table} + tableLength > size ||
        uint64_t{gridData} + gridLength > size || gridData < headerLength || grids > m_limits.maxGrids)
        return ReportError(HeaderReadFailed, ReportError(Status::NotSupported));
    m_format = word;
    // Either number can announce wide texts. The format 0x0800 with the word 0x0600 means 8-bit
    // texts, while the format 0x0700 with the word 0x0900 means UTF-16. The choice holds for the
    // keys here and, through m_wideTexts, for string values read later.
    const bool unicode = format > 0x0800 || word > 0x0800;
    m_wideTexts = unicode;
    // Each entry takes 8 bytes at least.
    if (grids > tableLength / 8)
        return ReportError(KeyTableReadFailed, ReportError(Status::NotSupported));
    Reader reader(image.data(), table, table + tableLength);
    try {
        for (uint32_t i = 0; i < grids; ++i) {
            uint16_t number = 0;
            uint32_t offset = 0;
            uint16_t bytes = 0;
            if (!reader.u16(number) || !reader.u32(offset) || !reader.u16(bytes) || bytes > m_limits.maxKeyBytes ||
                offset >= gridLength)
                return ReportError(KeyTableReadFailed, ReportError(Status::NotSupported));
            std::u16string key;
            if (unicode) {
                // With an even length that fits in the rest of the table, the unit reads below
                // cannot fail.
                if (bytes % 2 != 0 || bytes > reader.left())
                    return ReportError(KeyTableReadFailed, ReportError(Status::NotSupported));
                for (uint16_t k = 0; k < bytes / 2; ++k) {
                    uint16_t unit = 0;
                    (void)reader.u16(unit);
                    key += static_cast<char16_t>(unit);
                }
            } else {
                const uint8_t* text = reader.run(bytes);
                if (!text)
                    return ReportError(KeyTableReadFailed, ReportError(Status::NotSupported));
                // Older streams wrote their keys in the ANSI code page.
                const std::string narrow(reinterpret_cast<const char*>(text), bytes);
                const std::unique_ptr<char16_t[]> wide = AnsiToWideAlloc(narrow.c_str());
                if (!wide)
                    return ReportError(KeyTableReadFailed, ReportError(Status::MemoryFull));
                key = wide.get();
            }
            // This must come before the entry is made, because lookups use the key in its present
            // form and would miss one filed under the stored path.
            if (isOlap() && word < CurrentFormat)
                key = memberNameKey(m_context.gridObjectOf(number), key);
            // If a key comes twice, both land in the same entry and the later offset wins.
            Entry& entry = m_entries[EntryKey(number, key)];
            entry.offset = offset;
        }
    } catch (const std::bad_alloc&) {
        dropEntries();
        return ReportError(KeyTableReadFailed, ReportError(Status::MemoryFull));
    }
    // The positions are set last. Until then m_gridDataPosition is NoOffset, so getInstanceGrid
    // does not try to read a record for entries of a table that failed halfway.
    m_image = std::move(image);
    m_gridDataPosition = gridData;
    m_gridDataLength = gridLength;
    m_tablePosition = table;
    m_tableLength = tableLength;
    return Status::Ok;
}

// ---- cross-tab grids ----

uint32_t DSSpilledCrossTabManager::writeCellValues(DSGridCell& cell, std::vector<uint8_t>& out) const
{
    auto* crossTab = dynamic_cast<DSCrossTabGridCell*>(&cell);
    if (!crossTab)
        return ReportError(CellValuesWriteFailed, ReportError(Status::NotSupported));
    DSSummaryUnion& summaries = crossTab->getSummaryUnion();
    // Summaries of these kinds are finished before they are encoded, and the state is tested after
    // that, so the flag byte describes the finished values.
    if (summaries.getState() == DSSummaryUnion::Empty || summaries.isKindOneOrThree()) {
        // An empty crossing is written as no values at all.
        if (summaries.isKindOneOrThree())
            if (const uint32_t status = summaries.finish())
                return ReportError(CellValuesWriteFailed, status);
        if (summaries.getState() == DSSummaryUnion::Empty) {
            out.push_back(0);
            return Status::Ok;
        }
    }
    // The flag is 1 when encoded summaries follow and 0 when the crossing is empty. That is the
    // compact form readCell expects.
    out.push_back(1);
    if (const uint32_t status = DSSpilledTreeCopy::encodeSummaries(summaries, out))
        return ReportError(CellValuesWriteFailed, status);
    return Status::Ok;
}

// Reads one crossing and puts its cell into the grid. An empty crossing also gets a cell, but its
// summaries are not initialized. Here used covers the lead bytes and the summaries, and it counts
// only when the status is Ok.
uint32_t DSSpilledCrossTabManager::readCell(const uint8_t* bytes, uint32_t available, uint32_t& used,
    DSValueGrid& grid, uint16_t row, uint16_t column) const
{
    used = 0;
    // The compact form flags a crossing with records by a byte; the older
    // one gives the length of its block.
    const bool older = m_summaryForm != DSSpilledSummaryForm::Compact;
    const uint32_t lead = older ? 2 : 1;
    if (available < lead)
        return ReportError(CellValuesReadFailed, ReportError(Status::NotSupported));
    // In the older form the bytes 05 00 announce a block of 5, so the cell takes 7 bytes. The
    // compact form has no length, so all that is left serves as the upper limit, and the decoder
    // reports what it took.
    const uint32_t block = older ? uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 : available - lead;
    if (block > available - lead)
        return ReportError(CellValuesReadFailed, ReportError(Status::NotSupported));
    used = lead;
    // The cast holds because createGrid of this manager makes DSCrossTabGrid objects. An override
    // that made another kind of grid would break it.
    auto& crossTab = static_cast<DSCrossTabGrid&>(grid);
    DSGridRow* gridRow = grid.getRows().rowAt(row);
    auto cell = std::unique_ptr<DSCrossTabGridCell>(new (std::nothrow) DSCrossTabGridCell(gridRow, column));
    if (!cell)
        return ReportError(CellValuesReadFailed, ReportError(Status::MemoryFull));
    if (older ? block != 0 : bytes[0] != 0) {
        DSSummaryUnion& summaries = cell->getSummaryUnion();
        // The summaries must know the grid's summary fields before decodeSummaries can fill them,
        // so createGrid has to set the list before any cell is read.
        if (const uint32_t status = summaries.initialize(crossTab.getSummaryInfoList()))
            return ReportError(CellValuesReadFailed, status);
        uint32_t taken = 0;
        if (const uint32_t status =
                DSSpilledTreeCopy::decodeSummaries(bytes + lead, block, summaries, taken, m_summaryForm))
            return ReportError(CellValuesReadFailed, status);
        // An older block keeps its length whatever its values took.
        used += older ? block : taken;
    }
    if (const uint32_t status = gridRow->setCell(column, cell.get()))
        return ReportError(CellValuesReadFailed, status);
    // After setCell has succeeded the row owns the cell. Before that the unique_ptr frees it on
    // each error return.
    cell.release();
    return Status::Ok;
}

DSSpilledCrossTabManager::~DSSpilledCrossTabManager()
{
    if (m_info)
        m_info->release();
}

// Sets the source of summary infos and the form in which cells are read. Call it before the first
// grid is read, because createGrid and readCell use both. A null info detaches the old one.
// Nothing of spilled is kept but the form chosen from it.
void DSSpilledCrossTabManager::attachTotallers(DSTotallerInfo* info, const DSSpilledTotaller* spilled)
{
    // Taking the new reference first lets the same info be attached again without losing its last
    // reference.
    if (info)
        info->addRef();
    if (m_info)
        m_info->release();
    m_info = info;
    m_summaryForm = spilled && spilled->holdsFixedBlocks() ? DSSpilledSummaryForm::FixedBlockUnicode
                                                           : DSSpilledSummaryForm::Compact;
}

// Makes an empty grid with the summary infos its cells need. The attached totaller info is asked
// first, by cross-tab object, and the context is the fallback. With neither, the grid is refused,
// since its cells could not be decoded.
uint32_t DSSpilledCrossTabManager::createGrid(uint16_t gridNumber, DSValueGrid*& grid) const
{
    grid = nullptr;
    const RDReportObject* object = m_info ? m_context.crossTabOf(gridNumber) : nullptr;
    DSSummaryInfoList* infos = object ? m_info->getCrossTabSummaryInfos(object) : nullptr;
    if (!infos)
        infos = m_context.summaryInfosOf(gridNumber);
    if (!infos)
        return ReportError(MakeGridFailed, ReportError(Status::NotSupported));
    auto* made = new (std::nothrow) DSCrossTabGrid(m_context.gridObjectOf(gridNumber));
    if (!made)
        return ReportError(MakeGridFailed, ReportError(Status::MemoryFull));
    made->setSummaryInfoList(infos);
    grid = made;
    return Status::Ok;
}

// ---- OLAP grids ----

uint32_t DSSpilledOLAPGridManager::writeCellValues(DSGridCell& cell, std::vector<uint8_t>& out) const
{
    auto* olap = dynamic_cast<DSOLAPGridCell*>(&cell);
    if (!olap)
        return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, ReportError(Status::NotSupported));
    // The number is stored as its bit pattern, low half first, so it comes back exactly. 1.0 is
    // 3FF0000000000000 in hex and is written as 00 00 00 00 00 00 F0 3F.
    uint64_t bits = 0;
    const double number = olap->getNumber();
    std::memcpy(&bits, &number, 8);
    putU32(out, static_cast<uint32_t>(bits));
    putU32(out, static_cast<uint32_t>(bits >> 32));
    return Status::Ok;
}

// An OLAP cell is always 8 bytes, with no flag and no length in front. The bytes are put together
// from the highest down, and the pattern is then copied into a double.
uint32_t DSSpilledOLAPGridManager::readCell(const uint8_t* bytes, uint32_t available, uint32_t& used,
    DSValueGrid& grid, uint16_t row, uint16_t column) const
{
    used = 0;
    if (available < 8)
        return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, ReportError(Status::NotSupported));
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | bytes[i];
    double number = 0.0;
    std::memcpy(&number, &bits, 8);
    DSGridRow* gridRow = grid.getRows().rowAt(row);
    auto cell = std::unique_ptr<DSOLAPGridCell>(new (std::nothrow) DSOLAPGridCell(gridRow, column));
    if (!cell)
        return ReportError(GridReadFailed, ReportError(Status::MemoryFull));
    cell->setNumber(number);
    if (const uint32_t status = gridRow->setCell(column, cell.get()))
        return status;
    cell.release();
    // Reported only when the cell is in place. On the error returns it stays 0.
    used = 8;
    return Status::Ok;
}

// OLAP cells hold plain numbers, so unlike the cross-tab grid this one needs no summary infos.
uint32_t DSSpilledOLAPGridManager::createGrid(uint16_t gridNumber, DSValueGrid*& grid) const
{
    grid = new (std::nothrow) DSOLAPGrid(m_context.gridObjectOf(gridNumber), nullptr);
    return grid ? Status::Ok : ReportError(MakeGridFailed, ReportError(Status::MemoryFull));
}

// ---- the first pass ----

DSSpilledFirstPassCrossTabManager::DSSpilledFirstPassCrossTabManager(const DSGridStreamContext& context)
    : DSSpilledCrossTabManager(context)
{
}

// The grids in m_loaded belong to this class and not to the entries of the base, so they are
// released here.
DSSpilledFirstPassCrossTabManager::~DSSpilledFirstPassCrossTabManager()
{
    for (DSValueGrid* grid : m_loaded)
        if (grid)
            grid->release();
}

uint32_t DSSpilledFirstPassCrossTabManager::getEntryCount() const
{
    return m_entries ? m_entries->getCount() : 0;
}

// m_loaded has a null place for each entry whose grid was not asked for, so its size says nothing
// about how many grids are in memory.
uint32_t DSSpilledFirstPassCrossTabManager::getLoadedCount() const
{
    uint32_t count = 0;
    for (const DSValueGrid* grid : m_loaded)
        count += grid ? 1 : 0;
    return count;
}

// Writes the grid of a group into m_gridData at once and files an entry for it. The grid itself is
// not kept and no reference is taken. A null grid adds nothing and is not an error.
uint32_t DSSpilledFirstPassCrossTabManager::storeGroupGrid(uint16_t level, uint32_t firstPosition,
    uint32_t recordCount, uint16_t gridNumber, const DSValueGrid* grid)
{
    if (!grid)
        return Status::Ok;
    if (!m_entries) {
        m_entries.reset(new (std::nothrow) DSGridMapEntryCollection);
        if (!m_entries || m_entries->setRecordSize(EntrySize))
            return ReportError(StoreFailed, ReportError(Status::MemoryFull));
    }
    const auto offset = static_cast<uint32_t>(m_gridData.size());
    try {
        if (const uint32_t status = writeGrid(*grid, gridNumber, m_gridData))
            return ReportError(StoreFailed, status);
    } catch (const std::bad_alloc&) {
        return ReportError(StoreFailed, ReportError(Status::MemoryFull));
    }
    // Entry layout: level at 0, grid number at 2, first position at 4, record offset at 8, record
    // count at 12. The numbers are copied in the machine's own byte order, unlike those in the
    // grid records.
    uint8_t entry[EntrySize];
    std::memcpy(entry, &level, 2);
    std::memcpy(entry + 2, &gridNumber, 2);
    std::memcpy(entry + 4, &firstPosition, 4);
    std::memcpy(entry + 8, &offset, 4);
    std::memcpy(entry + 12, &recordCount, 4);
    if (const uint32_t status = m_entries->append(entry)) {
        // Cuts the record off again, so that m_gridData does not keep bytes no entry points to.
        m_gridData.resize(offset);
        return ReportError(StoreFailed, status);
    }
    return Status::Ok;
}

// Finds the grid of the group for a position and decodes it on first use. Without a matching entry
// the status is Ok and grid is null. The grid stays owned by m_loaded, so the caller must not
// release it.
uint32_t DSSpilledFirstPassCrossTabManager::findGroupGrid(uint16_t level, uint32_t position, uint16_t gridNumber,
    DSValueGrid*& grid)
{
    grid = nullptr;
    if (!m_entries)
        return Status::Ok;
    // Level, number and position stand where storeGroupGrid puts them. The offset and record count
    // stay 0 in the key.
    uint8_t key[EntrySize] = {};
    std::memcpy(key, &level, 2);
    std::memcpy(key + 2, &gridNumber, 2);
    std::memcpy(key + 4, &position, 4);
    uint32_t index = 0;
    const uint8_t* entry = m_entries->findEntry(key, index);
    if (!entry)
        return Status::Ok;
    try {
        // m_loaded runs parallel to the entries by index. It is grown here because entries may
        // have been appended since the last lookup. An entry's index must not change once its grid
        // is loaded.
        if (m_loaded.size() < m_entries->getCount())
            m_loaded.resize(m_entries->getCount(), nullptr);
    } catch (const std::bad_alloc&) {
        return ReportError(FindGridFailed, ReportError(Status::MemoryFull));
    }
    if (!m_loaded[index]) {
        uint32_t offset = 0;
        std::memcpy(&offset, entry + 8, 4);
        if (offset >= m_gridData.size())
            return ReportError(FindGridFailed, ReportError(GridReadFailed));
        DSValueGrid* read = nullptr;
        if (const uint32_t status =
                readGrid(m_gridData, offset, static_cast<uint32_t>(m_gridData.size()), read))
            return ReportError(FindGridFailed, status);
        m_loaded[index] = read;
    }
    grid = m_loaded[index];
    return Status::Ok;
}

// Appends the grid records and then the entries to the end of the stream. The stream itself gets
// no header, so the caller has to keep place and pass it to readGrids to find them again.
uint32_t DSSpilledFirstPassCrossTabManager::writeGrids(CSFileBase& stream, DSGridMapPlace& place)
{
    place = DSGridMapPlace{};
    uint32_t end = 0;
    if (const uint32_t status = stream.seekToEnd(end))
        return ReportError(SaveFailed, status);
    place.gridDataPosition = end;
    place.gridDataLength = static_cast<uint32_t>(m_gridData.size());
    if (!m_gridData.empty())
        if (const uint32_t status = stream.write(m_gridData.data(), place.gridDataLength))
            return ReportError(SaveFailed, status);
    // The table follows the grids directly. With the stream ending at 100 and 40 bytes of grids it
    // starts at 140.
    place.tablePosition = place.gridDataPosition + place.gridDataLength;
    place.entryCount = getEntryCount();
    if (m_entries && m_entries->getCount())
        if (const uint32_t status = m_entries->writeToStream(stream))
            return ReportError(SaveFailed, ReportError(KeyTableWriteFailed, status));
    return Status::Ok;
}

// Replaces the contents with those found at place. The old ones are dropped before place is
// checked, so a failed call does not leave them usable. Grids are decoded later, by findGroupGrid.
uint32_t DSSpilledFirstPassCrossTabManager::readGrids(CSFileBase& stream, const DSGridMapPlace& place)
{
    for (DSValueGrid* grid : m_loaded)
        if (grid)
            grid->release();
    m_loaded.clear();
    m_entries.reset();
    m_gridData.clear();
    const uint32_t length = stream.getLength();
    // The place must lie inside the stream, and its entries after the
    // grids, before anything is allocated.
    if (uint64_t{place.gridDataPosition} + place.gridDataLength > length ||
        place.tablePosition < uint64_t{place.gridDataPosition} + place.gridDataLength ||
        uint64_t{place.tablePosition} + uint64_t{place.entryCount} * EntrySize > length)
        return ReportError(LoadFailed, ReportError(KeyTableReadFailed, ReportError(Status::NotSupported)));
    try {
        m_gridData.resize(place.gridDataLength);
    } catch (const std::bad_alloc&) {
        return ReportError(LoadFailed, ReportError(Status::MemoryFull));
    }
    uint32_t at = 0;
    uint32_t read = 0;
    if (const uint32_t status = stream.seek(static_cast<int32_t>(place.gridDataPosition), 0, at))
        return ReportError(LoadFailed, status);
    if (place.gridDataLength)
        if (const uint32_t status = stream.read(m_gridData.data(), place.gridDataLength, read);
            status || read != place.gridDataLength)
            return ReportError(LoadFailed, status);
    m_entries.reset(new (std::nothrow) DSGridMapEntryCollection);
    // This is where the entry count from place reaches the collection, as readFromStream is given
    // the stream alone. The record size has to be set again because the collection is new.
    if (!m_entries || m_entries->setRecordSize(EntrySize) || m_entries->setCapacity(place.entryCount))
        return ReportError(LoadFailed, ReportError(Status::MemoryFull));
    // The check above allows a gap between the grids and the table, so the table is sought and not
    // assumed to follow the last read.
    if (const uint32_t status = stream.seek(static_cast<int32_t>(place.tablePosition), 0, at))
        return ReportError(LoadFailed, status);
    if (const uint32_t status = m_entries->readFromStream(stream))
        return ReportError(LoadFailed, ReportError(KeyTableReadFailed, status));
    return Status::Ok;
}
