// The records of chart and map value grids in "AnalysisGridsStream".
#include "totals/valuegrids/DSGridRecordContext.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include "data/sources/source/DSDataSourceBase.h"
#include "data/values/DSDataValue.h"
#include "data/values/ValueBuffers.h"
#include "data/values/ValueStoredForms.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "platform/nls/Locale.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"

#include <new>

namespace {

// Written into the records stored here, and the highest version the loaders accept; a record of a
// lower version still loads.
constexpr uint16_t Version = DSGridValueBase::RecordVersion;

// A record without content, used as a marker: its tag is all it says. As in the rest of this code,
// status 0 means success and the first other status is returned at once, with nothing already
// written being taken back here.
uint32_t writeEmptyRecord(CSRecordArchive& archive, uint16_t tag)
{
    if (uint32_t status = archive.beginRecord(tag, Version, 0))
        return status;
    return archive.endRecord();
}

// The next record, which must be `tag`; its length.
uint32_t readExpected(CSRecordArchive& archive, uint16_t tag, uint32_t& length)
{
    uint16_t found = 0;
    uint16_t version = 0;
    if (uint32_t status = archive.readRecordHeader(found, version, length))
        return status;
    // A different tag is refused rather than skipped, so loading works only if the records come in
    // the order in which the store methods write them.
    if (found != tag || version > Version)
        return Status::InvalidTlvRecord;
    return 0;
}

// Steps over a marker record. Its tag and version are checked, its length is not.
uint32_t readEmptyRecord(CSRecordArchive& archive, uint16_t tag)
{
    uint32_t length = 0;
    if (uint32_t status = readExpected(archive, tag, length))
        return status;
    return archive.endRecordRead();
}

// A 32-bit count, then the strings; readLabels depends on this order.
uint32_t writeLabels(CSRecordArchive& archive, const std::vector<CString>& labels)
{
    if (uint32_t status = archive.writeDword(static_cast<uint32_t>(labels.size())))
        return status;
    for (const CString& label : labels) {
        if (uint32_t status = archive.writeString(label.GetString()))
            return status;
    }
    return 0;
}

uint32_t readLabels(CSRecordArchive& archive, std::vector<CString>& labels)
{
    uint32_t count = 0;
    if (uint32_t status = archive.readDword(count))
        return status;
    // Each label takes at least its terminator.
    if (count > archive.bytesLeftInRecord() || count > DSGridValueBase::MaxCells)
        return Status::InvalidTlvRecord;
    // Both bounds are tested before this allocation, so a false count cannot size it. The strings
    // go into a local list, and `labels` keeps its old content if one of them fails to read.
    std::vector<CString> read(count);
    for (CString& label : read) {
        if (uint32_t status = archive.readString(label))
            return status;
    }
    labels = std::move(read);
    return 0;
}

// The count is 16 bits wide, but a map with 16-bit keys can hold 65536 entries, which would be
// written as 0. storeBody refuses maps above 65535 before it calls this.
uint32_t writeKeyMap(CSRecordArchive& archive, const std::map<uint16_t, uint32_t>& keys)
{
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(keys.size())))
        return status;
    for (const auto& [key, index] : keys) {
        if (uint32_t status = archive.writeWord(key))
            return status;
        if (uint32_t status = archive.writeDword(index))
            return status;
    }
    return 0;
}

// Replaces the content of `keys`. When a key repeats, the last index wins. When a read fails, the
// entries read so far stay, and loadGrid then discards the unfinished grid.
uint32_t readKeyMap(CSRecordArchive& archive, std::map<uint16_t, uint32_t>& keys)
{
    uint16_t count = 0;
    if (uint32_t status = archive.readWord(count))
        return status;
    keys.clear();
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t key = 0;
        uint32_t index = 0;
        if (uint32_t status = archive.readWord(key))
            return status;
        if (uint32_t status = archive.readDword(index))
            return status;
        keys[key] = index;
    }
    return 0;
}

} // namespace

// The class records come first because loadGrid learns from the first tag which class to make. The
// body that follows has the same layout for charts and maps.
uint32_t DSGridValueBase::storeGrid(CSRecordArchive& archive, const DSGridRecordContext& context) const
{
    if (uint32_t status = storeClassRecords(archive))
        return status;
    return storeBody(archive, context);
}

// Writes four parts in a fixed order that loadBody repeats: sizes with key maps, cells, key,
// closing marker. A grid whose key cannot be located fails at the third part, when the first two
// are already written, so a caller has to treat a non-zero status as an unfinished grid.
uint32_t DSGridValueBase::storeBody(CSRecordArchive& archive, const DSGridRecordContext& context) const
{
    // These counts are written as 16-bit words, and a larger one would be cut: 65537 rows would be
    // stored as 1.
    if (gridRows() > 0xFFFF || m_columns > 0xFFFF || m_rowKeys.size() > 0xFFFF || m_columnKeys.size() > 0xFFFF)
        return Status::NotSupported;
    if (uint32_t status = archive.beginRecord(SizeTag, Version, 1))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(gridRows())))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_columns)))
        return status;
    // From here on the parts of this record are optional to loadBody, which takes them in this
    // order while bytes are left.
    if (uint32_t status = archive.writeWord(m_valueCount))
        return status;
    if (uint32_t status = writeKeyMap(archive, m_rowKeys))
        return status;
    if (uint32_t status = writeKeyMap(archive, m_columnKeys))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (uint32_t status = storeCells(archive, context))
        return status;
    if (uint32_t status = storeKey(archive, context))
        return status;
    return writeEmptyRecord(archive, CloseTag);
}

// Cells carry no position. Their place follows from the loop order, value outermost, then row,
// then column, so loadCells has to nest its loops in the same way.
uint32_t DSGridValueBase::storeCells(CSRecordArchive& archive, const DSGridRecordContext& context) const
{
    if (uint32_t status = archive.beginRecord(CellsTag, Version, 4))
        return status;
    for (int32_t value = 0; value < m_valueCount; ++value) {
        for (int32_t row = 0; row < gridRows(); ++row) {
            for (int32_t column = 0; column < m_columns; ++column) {
                const GridValue* held = getCellValue(row, column, value);
                // The presence word keeps empty cells in step: a missing cell takes these two
                // bytes and nothing more.
                if (uint32_t status = archive.writeWord(held ? 1 : 0))
                    return status;
                if (!held)
                    continue;
                if (uint32_t status = archive.writePackedWord(held->getValueType()))
                    return status;
                // This count tells the loader where the cell ends, so it has to match the number
                // of units the loop below writes.
                if (uint32_t status = archive.writeWord(held->getLength()))
                    return status;
                for (uint16_t unit : held->getUnits()) {
                    if (uint32_t status = archive.writeWord(unit))
                        return status;
                }
            }
        }
    }
    // Lets loadCells notice that the labels were made under another locale. It comes after the
    // cells because loadCells accepts a record that ends right behind them.
    if (uint32_t status = archive.writeDword(m_locale))
        return status;
    if (uint32_t status = storeValueList(archive, m_columnValues, context))
        return status;
    if (uint32_t status = storeValueList(archive, m_rowValues, context))
        return status;
    return archive.endRecord();
}

// Writes a count, the formula name of the field and the values. The field of the first value
// stands for the whole list, and its type is used to write them all, so a list has to come from a
// single field.
uint32_t DSGridValueBase::storeValueList(CSRecordArchive& archive, const DSFieldDataValueList& values,
    const DSGridRecordContext& context) const
{
    // An empty list or a null first value gives no field. isChartableField has to answer false for
    // that, because `field` is used unchecked once `kept` is true.
    RDFieldDefinition* field = values.isEmpty() || !values.getAt(0) ? nullptr : values.getAt(0)->getFieldDefinition();
    // Values that make no labels (strings among them) are not kept: their
    // labels are stored with the cells.
    const bool kept = isChartableField(field, context) && values.getSize() <= 0xFFFF;
    // A zero count ends the list, with no name after it. A list that is not kept, such as one
    // above 65535 values, therefore looks the same as an empty one when it is loaded.
    if (uint32_t status = archive.writeWord(kept ? static_cast<uint16_t>(values.getSize()) : 0))
        return status;
    if (!kept)
        return 0;
    if (uint32_t status = archive.writeString(field->getFormulaName().GetString()))
        return status;
    // A null entry is written too, with null bytes, so that the number of values agrees with the
    // count.
    for (int32_t i = 0; i < values.getSize(); ++i) {
        const void* bytes = nullptr;
        if (DSFieldDataValue* value = values.getAt(i)) {
            if (uint32_t status = value->getValuePointer(bytes))
                return status;
        }
        if (uint32_t status = WriteValueToRecord(field->getValueType(), bytes, archive))
            return status;
    }
    return 0;
}

// The reverse of storeValueList. A count of zero leaves `values` untouched, since neither a name
// nor values follow it.
uint32_t DSGridValueBase::loadValueList(CSRecordArchive& archive, DSFieldDataValueList& values,
    const DSGridRecordContext& context)
{
    uint16_t count = 0;
    if (uint32_t status = archive.readWord(count))
        return status;
    if (count == 0)
        return 0;
    // Each value takes at least its size.
    if (count > archive.bytesLeftInRecord() / 4)
        return Status::InvalidTlvRecord;
    CString name;
    if (uint32_t status = archive.readString(name))
        return status;
    // The type used to read the values comes from this field, so loading stops when the name is
    // not found.
    RDFieldDefinition* field = context.findField(name);
    if (!field)
        return Status::NotSupported;
    values.removeAll();
    for (uint16_t i = 0; i < count; ++i) {
        void* bytes = nullptr;
        uint32_t read = 0;
        if (uint32_t status = ReadValueFromRecord(field->getValueType(), bytes, archive, read, true))
            return status;
        DSCachedDataValue* value = nullptr;
        // The buffer is freed before the status is looked at, so that success and failure both
        // release it.
        const uint32_t status = DSCachedDataValue::make(field, bytes, value);
        FreeValueBuffer(bytes);
        // Until add succeeds, the value is this method's to delete; deleting a null pointer is
        // harmless if make left none.
        if (status || !values.add(value)) {
            delete value;
            return status ? status : Status::MemoryFull;
        }
    }
    return 0;
}

// A pointer means nothing in a stored record, so the key's object is written as a locator and its
// data source as an index, which loadKey turns back into pointers.
uint32_t DSGridValueBase::storeKey(CSRecordArchive& archive, const DSGridRecordContext& context) const
{
    DSObjectLocator locator{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // Tested before the record is begun, so a key that cannot be located leaves no half-written
    // key record.
    if (!m_key || !m_key->getObject() || !context.locateObject(*m_key->getObject(), locator))
        return Status::NotSupported;
    if (uint32_t status = archive.beginRecord(KeyTag, Version, 4))
        return status;
    for (uint16_t field : locator) {
        if (uint32_t status = archive.writeWord(field))
            return status;
    }
    if (uint32_t status = archive.writeWord(context.getDataSourceIndex(m_key->getDataSource())))
        return status;
    if (uint32_t status = archive.writeDword(m_key->getGroupInstance()))
        return status;
    if (uint32_t status = archive.writeWord(m_key->getLevel()))
        return status;
    return archive.endRecord();
}

// The caller's pointer is cleared first and set only after the last record has been read. On
// failure it is null, and the unfinished grid is deleted along with `made`.
uint32_t DSGridValueBase::loadGrid(CSRecordArchive& archive, const DSGridRecordContext& context,
    std::unique_ptr<DSGridValueBase>& grid)
{
    grid.reset();
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    // Read directly rather than through readExpected, because the tag is what selects the class.
    // The header is consumed here, so loadClassRecords starts inside this same record.
    if (uint32_t status = archive.readRecordHeader(tag, version, length))
        return status;
    std::unique_ptr<DSGridValueBase> made;
    if (tag == MapTag)
        made.reset(new (std::nothrow) DSMapValueGrid(nullptr));
    else if (tag == ChartTag)
        made.reset(new (std::nothrow) DSChartValueGrid(nullptr));
    else
        return Status::NotSupported;
    if (!made)
        return Status::MemoryFull;
    if (version > Version)
        return Status::BadVersion;
    if (uint32_t status = made->loadClassRecords(archive))
        return status;
    if (uint32_t status = made->loadBody(archive, context))
        return status;
    // The object is not known when the grid is constructed; it comes with the key. loadBody
    // succeeds only after loadKey has set m_key, so the key is not null here.
    made->m_analysisObject = made->m_key->getObject();
    grid = std::move(made);
    return 0;
}

uint32_t DSGridValueBase::loadBody(CSRecordArchive& archive, const DSGridRecordContext& context)
{
    uint32_t length = 0;
    if (uint32_t status = readExpected(archive, SizeTag, length))
        return status;
    uint16_t rows = 0;
    uint16_t columns = 0;
    // Stays 1 when the record ends after the column count.
    uint16_t valueCount = 1;
    if (uint32_t status = archive.readWord(rows))
        return status;
    if (uint32_t status = archive.readWord(columns))
        return status;
    // The remaining parts are read only while bytes are left, so a shorter record loads with a
    // single value and leaves the key maps as they are.
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readWord(valueCount))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = readKeyMap(archive, m_rowKeys))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = readKeyMap(archive, m_columnKeys))
            return status;
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (rows == 0 || columns == 0 || valueCount == 0)
        return Status::InvalidTlvRecord;
    if (uint32_t status = readExpected(archive, CellsTag, length))
        return status;
    // Every cell of every value takes at least its presence word: counts
    // the record cannot hold allocate nothing.
    const uint64_t cells = uint64_t(rows) * columns * valueCount;
    // With 3 rows, 4 columns and 2 values, the 24 cells need at least 48 bytes; `length` is now
    // that of the cells record. The product is taken in 64 bits because three 16-bit factors can
    // exceed 32.
    if (cells > MaxCells || cells * 2 > length)
        return Status::InvalidTlvRecord;
    if (uint32_t status = loadCells(archive, rows, columns, valueCount, context))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (uint32_t status = loadKey(archive, context))
        return status;
    return readEmptyRecord(archive, CloseTag);
}

// Sizes the whole table first, so that an absent cell simply keeps its empty slot, then fills it
// in the loop order of storeCells. Cells in row 0 or column 0 are labels and also enter the label
// maps.
uint32_t DSGridValueBase::loadCells(CSRecordArchive& archive, uint16_t rows, uint16_t columns, uint16_t valueCount,
    const DSGridRecordContext& context)
{
    const bool eightBit = context.hasEightBitSavedData();
    try {
        std::vector<std::vector<Cell>> cells(rows);
        for (std::vector<Cell>& row : cells)
            row.resize(columns);
        m_cells = std::move(cells);
    } catch (const std::bad_alloc&) {
        return Status::MemoryFull;
    }
    m_columns = columns;
    m_valueCount = 1;
    for (uint16_t value = 0; value < valueCount; ++value) {
        for (uint16_t row = 0; row < rows; ++row) {
            for (uint16_t column = 0; column < columns; ++column) {
                uint16_t present = 0;
                if (uint32_t status = archive.readWord(present))
                    return status;
                if (!present)
                    continue;
                uint16_t type = 0;
                uint16_t count = 0;
                if (uint32_t status = archive.readPackedWord(type))
                    return status;
                if (uint32_t status = archive.readWord(count))
                    return status;
                std::vector<uint16_t> units;
                // In eight-bit data the count is a number of bytes: a string gets one unit per
                // byte, other types one unit per two bytes.
                if (eightBit) {
                    std::vector<uint8_t> bytes(count);
                    for (uint8_t& byte : bytes) {
                        if (uint32_t status = archive.readByte(byte))
                            return status;
                    }
                    if (type == GridValue::StringType) {
                        units.assign(bytes.begin(), bytes.end());
                    } else {
                        // The low byte comes first: 0x34, 0x12 gives 0x1234. An odd last byte is
                        // read but dropped, so 5 bytes make 2 units.
                        units.resize(count / 2);
                        for (size_t i = 0; i < units.size(); ++i)
                            units[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
                    }
                } else {
                    // Tested before the resize: a count of 300 needs 600 bytes in the record.
                    if (uint32_t(count) * 2 > archive.bytesLeftInRecord())
                        return Status::InvalidTlvRecord;
                    units.resize(count);
                    for (uint16_t& unit : units) {
                        if (uint32_t status = archive.readWord(unit))
                            return status;
                    }
                }
                auto held = std::unique_ptr<GridValue>(new (std::nothrow) GridValue);
                if (!held)
                    return Status::MemoryFull;
                held->setContent(type, std::move(units));
                const bool label = row == 0 || column == 0;
                // setCell is handed the pointer itself and may empty it, so the text of a label is
                // taken beforehand.
                const CString text = label && value == 0 ? held->getText() : CString();
                if (!setCell(held, row, column, value))
                    return Status::MemoryFull;
                // Label positions leave out the corner, which belongs to neither map: the cell at
                // row 3, column 0 becomes row label 2. When two labels have the same text, the
                // later position replaces the earlier one.
                if (label && value == 0 && !(row == 0 && column == 0)) {
                    if (column == 0)
                        m_rowLabels[text.str()] = static_cast<uint16_t>(row - 1);
                    else
                        m_columnLabels[text.str()] = static_cast<uint16_t>(column - 1);
                }
            }
        }
    }
    // A record that ends after the cells keeps the locale and the values.
    if (archive.bytesLeftInRecord() < 4)
        return 0;
    if (uint32_t status = archive.readDword(m_locale))
        return status;
    // Labels made in another locale are made again on first use.
    if (m_locale != GetUserDefaultLCID())
        m_refresh = 1;
    // Column values come before row values, as in storeCells; the lists themselves carry no mark
    // that tells them apart.
    if (uint32_t status = loadValueList(archive, m_columnValues, context))
        return status;
    return loadValueList(archive, m_rowValues, context);
}

uint32_t DSGridValueBase::loadKey(CSRecordArchive& archive, const DSGridRecordContext& context)
{
    uint32_t length = 0;
    if (uint32_t status = readExpected(archive, KeyTag, length))
        return status;
    DSObjectLocator locator{};
    for (uint16_t& field : locator) {
        if (uint32_t status = archive.readWord(field))
            return status;
    }
    uint16_t dataSourceIndex = 0;
    uint32_t instance = 0;
    uint16_t level = 0;
    if (uint32_t status = archive.readWord(dataSourceIndex))
        return status;
    if (uint32_t status = archive.readDword(instance))
        return status;
    if (uint32_t status = archive.readWord(level))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    const CSObject* object = context.findObject(locator);
    // An index outside the present data sources gives null and is refused below, together with an
    // object that cannot be found, since the key needs both.
    DSDataSourceBase* dataSource =
        dataSourceIndex < context.getDataSourceCount() ? context.getDataSourceAt(dataSourceIndex) : nullptr;
    if (!object || !dataSource)
        return Status::NotSupported;
    m_key.reset(new (std::nothrow) DSGridKey(instance, level, object, dataSource));
    return m_key ? 0 : Status::MemoryFull;
}

// The chart record has no content; its tag is what makes loadGrid choose a chart grid.
uint32_t DSChartValueGrid::storeClassRecords(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(ChartTag, Version, 4))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    return writeEmptyRecord(archive, ChartEndTag);
}

// loadGrid has already read the header of the chart record, so that record is ended here before
// the end marker is read.
uint32_t DSChartValueGrid::loadClassRecords(CSRecordArchive& archive)
{
    if (uint32_t status = archive.endRecordRead())
        return status;
    return readEmptyRecord(archive, ChartEndTag);
}

// Both label lists have the same form, so loadClassRecords has to read them in this order; a swap
// would not be detected.
uint32_t DSMapValueGrid::storeClassRecords(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(MapTag, Version, 4))
        return status;
    if (uint32_t status = writeLabels(archive, m_a))
        return status;
    if (uint32_t status = writeLabels(archive, m_b))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    return writeEmptyRecord(archive, MapEndTag);
}

// Runs with the map record open, its header having been read by loadGrid. If the second list
// fails, the first stays filled in a grid that loadGrid then deletes.
uint32_t DSMapValueGrid::loadClassRecords(CSRecordArchive& archive)
{
    if (uint32_t status = readLabels(archive, m_a))
        return status;
    if (uint32_t status = readLabels(archive, m_b))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    return readEmptyRecord(archive, MapEndTag);
}
