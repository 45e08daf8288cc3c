#pragma once
// A record: the data engine's view of one row while a report reads or
// formats it. It has two fixed-width value buffers, laid out by the field
// offset items (RecordSlots.h): the row (database fields, SQL expressions
// and, in the constant record, the special variables computed before
// reading) and the formula buffer. Memo and BLOB values and strings too
// long for their slots live in memo values beside them.
//
// Every field value is asked through getFieldValue, which answers a data
// value pointing into the record's buffers, made on first use and kept (one
// use of its own) until the record is cleared or reset; a value asked for
// again answers the same object without reading the buffer again. A value
// lent this way belongs to the record: a caller that keeps it takes a use
// of its own, and it is valid only while the record keeps the row it was
// read from.
//
// The buffers belong to the data source, which lends them to the record
// (setRowBuffer, setFormulaBuffer) when it fills it. Every offset, width
// and terminator read from an item or a buffer is checked against the
// buffer it lies in: a value outside its buffer reads null, a text without
// a terminator inside its slot reads as cut at the slot's end.
#include "data/records/DSMemoValCollection.h"
#include "data/records/DSRecordDataSource.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSObject.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class DSFieldDataValue;
class DSFieldOffsetItem;
class DSRecordDataSource;
class DSRecordLayout;
class RDFieldDefinition;

class DSRecord : public CSObject {
    DECLARE_DYNAMIC(DSRecord)
public:
    // The states of a value: not yet asked, asked and null, asked and
    // present.
    static constexpr uint32_t NotAsked = 0;
    static constexpr uint32_t AskedNull = 1;
    static constexpr uint32_t AskedPresent = 2;

    DSRecord(const DSRecord&) = delete;
    DSRecord& operator=(const DSRecord&) = delete;
    // Releases every value it keeps; the buffers are not its own.
    ~DSRecord() override;

    // ---- the records' operations ----
    // The value of `field` (none: no value): through `item` (none: the data
    // source's item of the field; 14596 when it has no platform
    // information), filling the part it lies in first (prepareForField).
    // The value is lent (see above); with `copy` a new cached copy is
    // answered instead, which the caller owns (use count 0). `secondary`
    // asks a summary whose item has the secondary flag for its recurring
    // value (DSRecurringRecord). Memory shortage is 1 with the cause 14594.
    [[nodiscard]] virtual uint32_t getFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, bool copy = false,
        bool secondary = false, DSFieldOffsetItem* item = nullptr);
    // Sets the three loaded flags to `keepFlags`; with 0 it also forgets the
    // states, the long values and the memo values of the row and zero-fills
    // the formula buffer. The value objects over the buffers stay, to
    // answer again for the next row.
    virtual void clear(uint16_t keepFlags);
    virtual void setMemosLoaded(uint16_t flag) { m_memosLoaded = flag; }
    // Clears the loaded flags, releases the memo values and the long values
    // and marks every value not asked (see setValuesAside).
    virtual void reset();
    // Releases every value over the buffers and frees the value arrays.
    virtual void releaseValues();
    // Fills the part of the record that `field` needs; nothing here.
    [[nodiscard]] virtual uint32_t prepareForField(RDFieldDefinition* field);
    // Has the data source place a long string's text in `memoValue`;
    // nothing here.
    [[nodiscard]] virtual uint32_t loadLongValue(DSMemoValue& memoValue);
    // Where the value of `item` lies: its slot and the bytes that may be
    // read there (`size`), or `isNull`. A slot outside its buffer is null.
    // An absent value of a field whose setting converts nulls to defaults
    // gets the type's default written into its slot and its bit set, so
    // that it is found there from then on. A status.
    [[nodiscard]] virtual uint32_t getValueLocation(const DSFieldOffsetItem& item, uint8_t*& pointer, uint32_t& size,
        bool& isNull);
    // The number of values of the record's evaluation time; none here.
    virtual uint16_t getValueCount() { return 0; }
    // The value arrays (values and states, zeroed), sized by getValueCount.
    // 14594 when memory is short.
    [[nodiscard]] virtual uint32_t allocateValues();
    // The long-value array, sized as the value arrays. 14594.
    [[nodiscard]] virtual uint32_t allocateLongValues();
    // Releases every long value and frees the array.
    virtual void releaseLongValues();

    // ---- binding and buffers ----
    DSRecordDataSource* getDataSource() const { return m_dataSource; }
    void setDataSource(DSRecordDataSource* dataSource)
    {
        if (dataSource != m_dataSource)
            m_foundStamp = 0;
        m_dataSource = dataSource;
    }
    // Lends the record a buffer (none: none) of `size` bytes. Another
    // buffer than the one held makes every value be read again (the value
    // objects stay and are pointed at the new buffer when next asked).
    void setRowBuffer(uint8_t* buffer, uint32_t size);
    void setFormulaBuffer(uint8_t* buffer, uint32_t size);
    // Both at once: the values are forgotten once when either changes.
    void setBuffers(uint8_t* row, uint32_t rowSize, uint8_t* formulas, uint32_t formulaSize);
    uint8_t* getRowBuffer() const { return m_rowBuffer; }
    uint32_t getRowSize() const { return m_rowSize; }
    uint8_t* getFormulaBuffer() const { return m_formulaBuffer; }
    uint32_t getFormulaSize() const { return m_formulaSize; }
    // The u32 (little-endian) in the last 4 bytes of the row; 0 without a
    // row of 4 bytes.
    uint32_t getRowTag() const;

    // ---- what has been filled ----
    uint16_t getRowLoaded() const { return m_rowLoaded; }
    void setRowLoaded(uint16_t flag) { m_rowLoaded = flag; }
    uint16_t getFormulasLoaded() const { return m_formulasLoaded; }
    void setFormulasLoaded(uint16_t flag) { m_formulasLoaded = flag; }
    uint16_t getMemosLoaded() const { return m_memosLoaded; }

    // ---- memo values ----
    // The memo values loaded for the row (the data source fills it) and
    // those of the long strings of the row and of the formula buffer.
    DSMemoValCollection& getMemoList() { return m_memoList; }
    DSMemoValCollection& getRowLongValues() { return m_rowLongValues; }
    DSMemoValCollection& getFormulaLongValues() { return m_formulaLongValues; }
    // Releases the field values of memo and BLOB fields and deletes the
    // memo values loaded for the row.
    void releaseMemoValues();

    // A word kept for the record's owner; 0 at construction.
    uint32_t getOwnerWord() const { return m_ownerWord; }
    void setOwnerWord(uint32_t word) { m_ownerWord = word; }

    // The state of value index `index` (NotAsked past the end).
    uint32_t getValueState(uint16_t index) const;
    // A count that moves whenever a value the record answered from its
    // buffers or memo values may be gone or answer otherwise: the record
    // cleared for another row or reset, another buffer lent, values
    // released. While it stays, a field asked again answers the same value
    // object as before.
    uint64_t getValuesChangeCount() const { return m_valuesChanges; }

protected:
    // `capStrings`: string slots of the record's buffers are at most 512
    // bytes wide (recurring records) or as wide as their field (the
    // constant record).
    DSRecord(DSRecordDataSource* dataSource, bool capStrings);

    // The layout of the data source; none.
    const DSRecordLayout* layout() const;
    // Whether an absent value of `field` reads as its type's default:
    // fields that are not formulas by the report's ConvertNullFieldToDefault
    // setting, fields that are not database fields by its
    // ConvertOtherNullsToDefault setting.
    bool convertsNullToDefault(const RDFieldDefinition* field) const;
    // The width of `field`'s slot in the record's buffers.
    uint32_t slotWidth(const RDFieldDefinition* field) const;
    // The item of `field` from the data source; none when it has none. A
    // status. Items found are kept while the data source's placement stamp
    // stays.
    [[nodiscard]] uint32_t findItem(RDFieldDefinition* field, DSFieldOffsetItem*& item)
    {
        if (const FoundItem* found = keptItem(field)) {
            item = found->item;
            return Status::Ok;
        }
        return findItemOfSource(field, item);
    }
    // The value of a buffered field (or of a memo or BLOB field) through
    // `item`, lent or copied.
    [[nodiscard]] uint32_t bufferedFieldValue(RDFieldDefinition* field, const DSFieldOffsetItem& item,
        DSFieldDataValue*& value, bool copy);
    // What a read asks of a field's kind, which is the field's for its
    // whole life (the kind tests of its class).
    struct FieldKinds {
        bool summary = false;
        bool formula = false;
        bool groupName = false;
    };
    static FieldKinds kindsOf(const RDFieldDefinition* field);
    // bufferedFieldValue's work, in line (DSRecordBufferedReads.h), for
    // `field` of `type` and `kinds`. With `RecurringRead`, for a field that
    // is no summary in a record whose class locates its values as this one
    // does (getValueLocation not overridden): the place is worked out in
    // line, with what the read knows of the field already.
    template <bool RecurringRead>
    [[nodiscard]] uint32_t bufferedValueOf(RDFieldDefinition* field, const DSFieldOffsetItem& item,
        DSFieldDataValue*& value, bool copy, int32_t type, FieldKinds kinds);
    // Forgets what was read of the buffers: the states, the long values and
    // the long-value lists; the value objects stay.
    void forgetBufferValues();
    // Lets go of both buffers without forgetting again what reset just
    // forgot of them; only right after reset.
    void dropBuffersAfterReset()
    {
        m_rowBuffer = nullptr;
        m_rowSize = 0;
        m_formulaBuffer = nullptr;
        m_formulaSize = 0;
    }
    // Answers `kept` or, with `copy`, a new cached copy of its bytes, which
    // the caller owns: a text by its length, a BLOB by `blobSize` (a
    // spilled one by its own size), any other value by its field's width.
    // 1 with the cause 14594 when the copy cannot be made.
    [[nodiscard]] static uint32_t answerValue(DSFieldDataValue* kept, bool copy, DSFieldDataValue*& value,
        uint32_t blobSize = 0);
    // A kept field value of `field` over `bytes`: `kept` pointed there, or
    // a new one with the record's use. Texts of fields that are no strings
    // (group names) compare as strings. 14594.
    [[nodiscard]] static uint32_t keepValueOver(DSFieldDataValue*& kept, RDFieldDefinition* field, const void* bytes);
    // The same with the value's string form known: a text of a field that
    // is no string.
    [[nodiscard]] static uint32_t keepValueOver(DSFieldDataValue*& kept, RDFieldDefinition* field, const void* bytes,
        bool stringForm);
    // Releases the value in `slot` and forgets it.
    static void releaseSlot(DSFieldDataValue*& slot);
    // Releases the values held elsewhere too and marks every value not
    // asked; the value arrays and the values only the record holds stay
    // for the next record read into it.
    void setValuesAside();
    // The value arrays for the layout's count: those kept over a reset
    // while the count is the same, else new ones (the kept values become
    // spares). 14594 when memory is short.
    [[nodiscard]] uint32_t sizeValuesForLayout();

    std::vector<DSFieldDataValue*> m_values;
    std::vector<uint32_t> m_valueStates;
    uint16_t m_valueCount = 0;
    // The value arrays were kept over a reset: the next read checks them
    // against the layout.
    bool m_valuesToCheck = false;
    std::vector<DSFieldDataValue*> m_longValues;
    std::vector<DSFieldDataValue*> m_memoValues;
    // Values set aside by a reset, each with the record's one use: a new
    // value takes one before it is allocated.
    std::vector<DSFieldDataValue*> m_spareValues;

    // A field's item as findItem found it (none: the data source has none)
    // and the field's kinds.
    struct FoundItem {
        const RDFieldDefinition* field = nullptr;
        DSFieldOffsetItem* item = nullptr;
        FieldKinds kinds;
    };
    // What findItem found of `field` while the data source's placement
    // stamp stays; none when nothing is kept. Every read without an item
    // comes here.
    const FoundItem* keptItem(const RDFieldDefinition* field) const
    {
        size_t place = firstFoundItemPlace(field);
        while (m_foundItems[place].field != field) {
            if (!m_foundItems[place].field)
                return nullptr;
            place = (place + 1) % FoundItemPlaces;
        }
        if (m_dataSource && m_foundStamp != 0 && m_dataSource->getPlacementStamp() == m_foundStamp)
            return &m_foundItems[place];
        return nullptr;
    }
    // findItem asking the data source, keeping what it answers.
    [[nodiscard]] uint32_t findItemOfSource(RDFieldDefinition* field, DSFieldOffsetItem*& item);

private:
    [[nodiscard]] uint32_t longBufferValue(RDFieldDefinition* field, const DSFieldOffsetItem& item, uint16_t index,
        DSFieldDataValue*& kept);
    [[nodiscard]] uint32_t memoFieldValue(RDFieldDefinition* field, const DSFieldOffsetItem& item,
        DSFieldDataValue*& value, bool copy);
    void releaseKeptMemoValues();

    // The items findItem found for the placement stamp m_foundStamp (0:
    // none kept), in an open-addressed table by field: a field is looked
    // for from its first place on, up to the first empty one. The table is
    // emptied before it holds more than MostFoundItems, so that a look
    // always meets an empty place, and no field kept pushes another out.
    static constexpr size_t FoundItemPlaces = 64;
    static constexpr size_t MostFoundItems = 48;
    static size_t firstFoundItemPlace(const RDFieldDefinition* field)
    {
        const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(field));
        return static_cast<size_t>(address * 0x9E3779B97F4A7C15u >> 58);
    }
    // getValueLocation's work. `known`, of `knownType` and `knownKinds`,
    // is a field the caller has asked already: when it is the item's, it
    // is not asked again.
    [[nodiscard]] uint32_t locateValue(const DSFieldOffsetItem& item, const RDFieldDefinition* known,
        int32_t knownType, FieldKinds knownKinds, uint8_t*& pointer, uint32_t& size, bool& isNull);
    std::array<FoundItem, FoundItemPlaces> m_foundItems{};
    size_t m_foundCount = 0;
    uint64_t m_foundStamp = 0;
    DSMemoValCollection m_memoList;
    DSMemoValCollection m_rowLongValues;
    DSMemoValCollection m_formulaLongValues;
    uint32_t m_ownerWord = 0;
    uint64_t m_valuesChanges = 0;
    uint8_t* m_rowBuffer = nullptr;
    uint32_t m_rowSize = 0;
    uint8_t* m_formulaBuffer = nullptr;
    uint32_t m_formulaSize = 0;
    DSRecordDataSource* m_dataSource;
    uint16_t m_rowLoaded = 0;
    uint16_t m_formulasLoaded = 0;
    uint16_t m_memosLoaded = 0;
    bool m_capStrings;
};
