// Reads arbitrary bytes as the buffers of a data source's records and the
// places of their memo values, the way saved data hands them back: the
// constant record unpacks a row and a formula buffer (with stored offsets
// when the input gives them), packs them again and unpacks the result into
// a second record, which must hold the same values wherever the report
// state's own offsets were used; a recurring record is lent a row and a
// formula buffer, finds its memo and long values in a stream made of the
// input, and stores, resets, moves and restores print-time values. Every
// value handed out is read to its end. Nothing may crash or leak.
//
// The input: a flag byte, then sections, each a 16-bit little-endian length
// and its bytes: the constant row, the constant formulas, the stored
// formula offsets (32-bit each), the row, the formulas, the memo stream,
// the memo places (32-bit position and size for the notes, the picture and
// the long name), the print-time texts (split in three), then a byte with
// the level to reset from.
#include "data/items/DSFieldOffsetItem.h"
#include "data/items/DSFormulaFieldOffsetItem.h"
#include "data/items/DSSummaryFieldOffsetItem.h"
#include "data/records/DSConstantRecord.h"
#include "data/records/DSMemoValue.h"
#include "data/records/DSPrintValueSnapshot.h"
#include "data/records/DSRecordDataSource.h"
#include "data/records/DSRecordLayout.h"
#include "data/records/DSRecurringRecord.h"
#include "data/records/RecordSlots.h"
#include "data/values/CompareDataValues.h"
#include "data/values/DSSpilledDataValue.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/files/CSMemFile.h"
#include "report/sections/RDAreaPair.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

using FuzzBytes = std::vector<uint8_t>;

// The input cut into its sections.
class RecordFuzzInput {
public:
    // Holds only a pointer and the bytes left, so the fuzzer's buffer must outlive this object;
    // the sections it hands out are copies.
    RecordFuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // Past the end it gives 0 rather than failing, so a short input still runs: its missing flags
    // are clear and its missing sections are empty.
    uint8_t byte()
    {
        if (!m_size)
            return 0;
        --m_size;
        return *m_data++;
    }
    FuzzBytes section()
    {
        // The two bytes are read in separate statements because the low one must come first; in a
        // single expression the order of the calls would not be fixed.
        size_t length = byte();
        length |= size_t{byte()} << 8;
        // A length beyond the input is cut to what is left. For the bytes 05 00 41 42 the length
        // is 5, only 2 bytes remain, and the section is 41 42.
        length = std::min(length, m_size);
        FuzzBytes bytes(m_data, m_data + length);
        m_data += length;
        m_size -= length;
        return bytes;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};

// `index` counts words, not bytes, and bytes past the end count as zero. With 6 bytes, word 1 is
// made of bytes 4 and 5 with its upper half zero, and word 2 is 0.
uint32_t readFuzzWord(const FuzzBytes& bytes, size_t index)
{
    uint32_t word = 0;
    for (size_t at = 0; at < 4; ++at) {
        if (index * 4 + at < bytes.size())
            word |= uint32_t{bytes[index * 4 + at]} << (8 * at);
    }
    return word;
}

// A terminated copy of `bytes` as a UTF-16 text (an odd byte dropped).
FuzzBytes terminatedFuzzText(const FuzzBytes& bytes)
{
    // Clearing the lowest bit of the size rounds it down to whole code units: 5 bytes keep 4. The
    // two zero bytes then always fall on a unit boundary, where a reader stepping by two finds
    // them.
    FuzzBytes text(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() & ~size_t{1}));
    text.push_back(0);
    text.push_back(0);
    return text;
}

// Touches every byte a value hands out, so that a read past its end is
// seen: a text to its terminator, a fixed-width value whole, a spilled
// value its size.
uint32_t readFuzzValue(DSFieldDataValue* value)
{
    if (!value)
        return 0;
    const void* pointer = nullptr;
    // A nonzero status and a null pointer both count as no value here; neither is an error for the
    // fuzz run.
    if (value->getValuePointer(pointer) || !pointer)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(pointer);
    uint32_t sum = 0;
    RDFieldDefinition* field = value->getFieldDefinition();
    const int32_t type = value->getComparedType();
    // The blob case comes before the tests of the type because a blob has no terminator to stop
    // at: its length is known only from the spilled value itself.
    if (const auto* spilled = dynamic_cast<const DSSpilledDataValue*>(value); spilled && field && field->isBlobField()) {
        for (uint32_t at = 0; at < spilled->getOwnSize(); ++at)
            sum += bytes[at];
    } else if (IsStringValueType(type)) {
        // The text ends only where both bytes of a unit are zero. A unit such as 0x0100, stored as
        // 00 01, has a zero low byte and must not end it.
        for (const uint8_t* at = bytes; at[0] || at[1]; at += 2)
            sum += at[0];
    } else if (const uint32_t fixed = FixedValueSize(type)) {
        for (uint32_t at = 0; at < fixed; ++at)
            sum += bytes[at];
    }
    return sum;
}

// The value's bytes as compared between two records: its text or its
// fixed-width bytes.
FuzzBytes fuzzValueBytes(DSFieldDataValue* value)
{
    // No value at all gives an empty vector, which the comparison in fuzzConstantRecord must be
    // able to tell from an empty text.
    const void* pointer = nullptr;
    if (!value || value->getValuePointer(pointer) || !pointer)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(pointer);
    if (IsStringValueType(value->getComparedType())) {
        FuzzBytes text;
        for (const uint8_t* at = bytes; at[0] || at[1]; at += 2)
            text.insert(text.end(), at, at + 2);
        // The extra byte marks that a text was there: an empty text gives the single byte 1, no
        // value gives nothing, and "A" gives 41 00 01.
        text.push_back(1);
        return text;
    }
    const uint32_t fixed = FixedValueSize(value->getComparedType());
    return FuzzBytes(bytes, bytes + fixed);
}

// A record buffer holding `bytes`, for a record to take over.
uint8_t* loadedFuzzBuffer(const FuzzBytes& bytes)
{
    // The result is null when the allocation fails. The caller does not free the buffer after
    // passing it to an unpack call, since the record takes it over.
    uint8_t* buffer = AllocateRecordBuffer(static_cast<uint32_t>(bytes.size()));
    if (buffer && !bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    return buffer;
}

// Plays the data source for the constant and the recurring records. It lends them the input's
// buffers, points memo values into one stream and answers their questions about field places from
// `items`. Records ask it for values while they are read, so it must outlive each record made over
// it.
class FuzzRecordSource final : public DSRecordDataSource {
public:
    explicit FuzzRecordSource(RDReportDefinition& definition) : layout(definition), constant(this) {}
    // Members are destroyed in reverse order of declaration, so `items`, the buffers and the
    // stream would go before `constant`. Resetting it here happens while all of them still exist.
    ~FuzzRecordSource() { constant.reset(); }

    // The kind of field decides the item: a summary first, whatever `formulaTime` says, then a
    // formula if a time was given, else a plain item. The field number is the place within the
    // part, so the third field added to a part gets number 2.
    DSFieldOffsetItem* add(std::vector<DSFieldOffsetItem*>& part, RDFieldDefinition* field, uint16_t valueIndex,
        int32_t formulaTime = -1)
    {
        const auto number = static_cast<uint16_t>(part.size());
        std::unique_ptr<DSFieldOffsetItem> item;
        if (field->isSummaryField())
            item = std::make_unique<DSSummaryFieldOffsetItem>(field);
        else if (formulaTime >= 0)
            item = std::make_unique<DSFormulaFieldOffsetItem>(field, 0, number, formulaTime);
        else
            item = std::make_unique<DSFieldOffsetItem>(field, 0, number);
        item->setFieldNumber(number);
        item->setValueIndex(valueIndex);
        part.push_back(item.get());
        DSFieldOffsetItem* made = item.get();
        // The map owns the item while the part keeps a bare pointer to it. A field may therefore
        // be added only once: a second item under the same key would destroy the first and leave
        // its part pointing at nothing.
        items[field] = std::move(item);
        return made;
    }
    // Places the part after a bitmap of `bitmap` bytes; its size.
    static uint32_t place(std::vector<DSFieldOffsetItem*>& part, uint32_t bitmap, bool capStrings, bool print)
    {
        // Slots follow one another with no gaps: the first item starts right after the bitmap, the
        // second at that offset plus the first one's slot width, and so on. The returned size
        // includes the bitmap.
        uint32_t offset = bitmap;
        for (DSFieldOffsetItem* item : part) {
            // A summary in the print part gets its place as a print offset, and its record offset
            // is left alone. The other items use the record offset in every part.
            auto* summary = dynamic_cast<DSSummaryFieldOffsetItem*>(item);
            if (summary && print)
                summary->setPrintOffset(offset);
            else
                item->setRecordOffset(offset);
            offset += RecordSlotWidth(item->getFieldDefinition(), capStrings);
        }
        return offset;
    }

    uint32_t fillRecord(DSRecord& record, bool wantRow, bool wantFormulas, bool wantMemos) override
    {
        // The record is lent the source's own bytes, so `row` and `formulas` must not change while
        // a record may still read them. An empty section is passed as null with size 0.
        if (wantRow)
            record.setRowBuffer(row.empty() ? nullptr : row.data(), static_cast<uint32_t>(row.size()));
        if (wantFormulas)
            record.setFormulaBuffer(formulas.empty() ? nullptr : formulas.data(), static_cast<uint32_t>(formulas.size()));
        if (wantMemos) {
            // Memo 0, the notes, takes words 0 and 1 of `places` as position and size; memo 1, the
            // picture, takes words 2 and 3. They are passed on unchecked, so they may point well
            // outside the stream.
            for (int32_t index = 0; index < 2; ++index) {
                auto* memo = new DSMemoValue(memoFields[index]);
                memo->setSpillStream(&stream);
                memo->setStreamPosition(readFuzzWord(places, size_t(index) * 2));
                memo->setValueSize(readFuzzWord(places, size_t(index) * 2 + 1));
                // The notes are loaded now, the picture left in its stream.
                if (index == 0)
                    (void)memo->loadValue();
                // The list owns a memo it accepts; one it refuses still belongs to this method and
                // has to be deleted here.
                if (!record.getMemoList().add(memo))
                    delete memo;
            }
        }
        return 0;
    }
    // The long value uses words 4 and 5 of `places`, bytes 16 to 23, after the four words of the
    // two memos. A shorter section gives position 0 and size 0.
    uint32_t loadLongValue(DSRecord&, DSMemoValue& memoValue) override
    {
        memoValue.setSpillStream(&stream);
        memoValue.setStreamPosition(readFuzzWord(places, 4));
        memoValue.setValueSize(readFuzzWord(places, 5));
        return 0;
    }
    // The buffers belong to the source's vectors and are only lent, so giving them back frees
    // nothing.
    void releaseRowBuffer(uint8_t*) override {}
    void releaseFormulaBuffer(uint8_t*) override {}
    // An unknown field is not a failure: the status is still 0 and the item is null, so a caller
    // has to test the item as well.
    uint32_t getFieldOffsetItem(RDFieldDefinition* field, DSFieldOffsetItem*& item) override
    {
        const auto found = items.find(field);
        item = found == items.end() ? nullptr : found->second.get();
        return 0;
    }
    DSConstantRecord* getConstantRecord() override { return &constant; }
    const DSRecordLayout* getRecordLayout() override { return &layout; }
    // Only the summary gets a value, the length of the row section: a 40-byte row gives 40.0. The
    // value thus varies with the input without taking bytes of its own.
    uint32_t fillPrintTimeValues(DSRecurringRecord& record, uint16_t) override
    {
        const double total = static_cast<double>(row.size());
        return record.setPrintValue(summary, &total, nullptr);
    }
    bool getConvertNullFieldToDefault() override { return convertNullFields; }
    bool getConvertOtherNullsToDefault() override { return convertOtherNulls; }
    bool isIndependentOfPrintState(RDFieldDefinition* formula) override { return formula == independent; }
    // Lends a pointer into `independentResult`, so that buffer must stay unchanged while the value
    // is in use. fuzzRecurringRecords fills it before it reads the print fields.
    uint32_t evaluatePrintTimeFormula(RDFieldDefinition*, DSRecurringRecord&, const void*& value) override
    {
        value = independentResult.data();
        return 0;
    }
    int32_t getConstantItemCount(bool wantFormulas) override
    {
        return static_cast<int32_t>((wantFormulas ? constantFormulas : constantRow).size());
    }
    // The index is not checked; it must lie from 0 to one less than getConstantItemCount gives for
    // the same part.
    DSFieldOffsetItem* getConstantItem(bool wantFormulas, int32_t index) override
    {
        return (wantFormulas ? constantFormulas : constantRow)[static_cast<size_t>(index)];
    }

    DSRecordLayout layout;
    DSConstantRecord constant;
    std::map<RDFieldDefinition*, std::unique_ptr<DSFieldOffsetItem>> items;
    std::vector<DSFieldOffsetItem*> constantRow;
    std::vector<DSFieldOffsetItem*> constantFormulas;
    std::vector<DSFieldOffsetItem*> recurringRow;
    std::vector<DSFieldOffsetItem*> recurringFormulas;
    std::vector<DSFieldOffsetItem*> print;
    FuzzBytes row;
    FuzzBytes formulas;
    FuzzBytes places;
    FuzzBytes independentResult;
    CSMemFile stream;
    RDFieldDefinition* memoFields[2] = {};
    RDFieldDefinition* summary = nullptr;
    RDFieldDefinition* independent = nullptr;
    bool convertNullFields = false;
    bool convertOtherNulls = false;
};

// The fields of the records, in a fixed order so that the corpus lays its
// buffers out for them.
struct RecordFuzzReport {
    std::vector<RDFieldDefinition*> constantFields;
    std::vector<RDFieldDefinition*> recurringFields;
    std::vector<RDFieldDefinition*> printFields;
    RDFieldDefinition* title = nullptr;
    RDFieldDefinition* banner = nullptr;
    RDFieldDefinition* share = nullptr;
    uint32_t rowSize = 0;
    uint32_t formulaSize = 0;
};

// A length of 0 means that the field keeps the length it was made with. The result is null if the
// manager refuses the field, which is then deleted here because nobody else owns it.
RDFieldDefinition* addFuzzDatabaseField(RDFieldManager& fields, const char16_t* name, int32_t type, uint32_t length)
{
    auto* field = new RDDatabaseFieldDefinition(&fields, u"Orders", name, type);
    if (length)
        field->setValueLength(length);
    if (!fields.addField(field)) {
        delete field;
        return nullptr;
    }
    field->addHold();
    return field;
}

// The manager makes the formula itself, so unlike a database field there is nothing to delete when
// it fails.
RDFieldDefinition* addFuzzFormula(RDFieldManager& fields, const char16_t* name, int32_t type, uint32_t length)
{
    RDFormulaFieldDefinition* formula = nullptr;
    if (fields.createFormulaField(name, formula, RDFieldDefinition::ReportFormula) != 0)
        return nullptr;
    formula->setValueType(type);
    if (length)
        formula->setValueLength(length);
    formula->addUse();
    return formula;
}

// Builds in order of need: the areas and the group, the layout, the fields, the items that place
// them, then the counts that describe those items. The corpus depends on the order of the fields
// and on their types and lengths, so a change here shifts the slots that existing inputs were laid
// out for. On false the input is dropped.
bool buildRecordFuzzReport(RDReportDefinition& definition, RDFieldManager& fields, FuzzRecordSource& source,
    RecordFuzzReport& report)
{
    if (definition.createDefaultAreaPairs() != 0)
        return false;
    // The group is made before the fields because the summary below is constructed over it. Once
    // inserted it belongs to the definition; until then it must be deleted here.
    auto* group = new RDGroupAreaPair(0, &definition);
    if (!definition.insertGroupAreaPair(group)) {
        delete group;
        return false;
    }
    if (!source.layout.reset(definition))
        return false;
    RDFieldDefinition* company = addFuzzDatabaseField(fields, u"Company", DSValueType::String, 20);
    RDFieldDefinition* rate = addFuzzDatabaseField(fields, u"Rate", DSValueType::Number, 0);
    RDFieldDefinition* heading = addFuzzFormula(fields, u"Heading", DSValueType::String, 40);
    RDFieldDefinition* factor = addFuzzFormula(fields, u"Factor", DSValueType::Number, 0);
    RDFieldDefinition* start = addFuzzFormula(fields, u"Start", DSValueType::Date, 0);
    RDFieldDefinition* amount = addFuzzDatabaseField(fields, u"Amount", DSValueType::Number, 0);
    RDFieldDefinition* name = addFuzzDatabaseField(fields, u"Name", DSValueType::String, 600);
    RDFieldDefinition* code = addFuzzDatabaseField(fields, u"Code", DSValueType::String, 20);
    RDFieldDefinition* shipped = addFuzzDatabaseField(fields, u"Shipped", DSValueType::DateTime, 0);
    RDFieldDefinition* notes = addFuzzDatabaseField(fields, u"Notes", DSValueType::PersistentMemo, 0);
    RDFieldDefinition* picture = addFuzzDatabaseField(fields, u"Picture", DSValueType::Blob, 0);
    RDFieldDefinition* net = addFuzzFormula(fields, u"Net", DSValueType::Number, 0);
    RDFieldDefinition* label = addFuzzFormula(fields, u"Label", DSValueType::String, 40);
    report.banner = addFuzzFormula(fields, u"Banner", DSValueType::String, 2000);
    report.share = addFuzzFormula(fields, u"Share", DSValueType::Number, 0);
    report.title = addFuzzFormula(fields, u"Title", DSValueType::String, 2000);
    auto* total = new RDSummaryFieldDefinition(&fields, u"s", amount, group);
    total->setKey(0, nullptr, 0, -1, 0);
    if (!fields.addField(total)) {
        delete total;
        return false;
    }
    (void)total->refreshValueType();
    total->addUse();
    auto* groupName = new RDGroupNameFieldDefinition(&fields, RDGroupNameFieldDefinition::ReportGroup, 0);
    if (!fields.addField(groupName)) {
        delete groupName;
        return false;
    }
    groupName->addUse();
    group->getGroupOptions().setConditionField(code);
    // All sixteen are tested together before the first call of add, which uses the field at once.
    // The summary and the group name were tested when they were added.
    for (RDFieldDefinition* field : {company, rate, heading, factor, start, amount, name, code, shipped, notes,
             picture, net, label, report.banner, report.share, report.title})
        if (!field)
            return false;

    // Value indexes run on through both constant parts while field numbers start again in each:
    // `heading` has field number 0 among the formulas but value index 2, after the two row fields.
    source.add(source.constantRow, company, 0);
    source.add(source.constantRow, rate, 1);
    source.add(source.constantFormulas, heading, 2, 0);
    source.add(source.constantFormulas, factor, 3, 0);
    source.add(source.constantFormulas, start, 4, 0);
    // The number given to each bitmap must match the fields added to that part, here 2 and 3, or
    // the first slot would not start where the bitmap ends.
    source.place(source.constantRow, DatabaseRowBitmapSize(2), false, false);
    source.place(source.constantFormulas, FormulaBitmapSize(3), false, false);
    source.add(source.recurringRow, amount, 0);
    source.add(source.recurringRow, name, 1);
    source.add(source.recurringRow, code, 2);
    source.add(source.recurringRow, shipped, 3);
    // Memo fields have no value index, so `net` goes on at 4 straight after `shipped` at 3. Their
    // memo indexes 0 and 1 must match `memoFields` and the order in which fillRecord adds the
    // memos.
    source.add(source.recurringRow, notes, DSFieldItem::NoValueIndex)->setMemoIndex(0);
    source.add(source.recurringRow, picture, DSFieldItem::NoValueIndex)->setMemoIndex(1);
    source.add(source.recurringFormulas, net, 4, 1);
    source.add(source.recurringFormulas, label, 5, 1);
    report.rowSize = source.place(source.recurringRow, DatabaseRowBitmapSize(6), true, false) + 4;
    report.formulaSize = source.place(source.recurringFormulas, FormulaBitmapSize(2), true, false);
    source.add(source.print, report.banner, 0, 2);
    source.add(source.print, report.share, 1, 2);
    source.add(source.print, total, 2);
    source.add(source.print, groupName, 3);
    source.add(source.print, report.title, 4, 2);
    source.layout.printByteSize = source.place(source.print, FormulaBitmapSize(5), true, true);
    // The counts must agree with the value indexes given above: 0 to 4 for the constant part, 0 to
    // 5 for the recurring part with its two memos counted apart, and 0 to 4 for the print part.
    source.layout.constantCount = 5;
    source.layout.recurringCount = 6;
    source.layout.memoCount = 2;
    source.layout.printCount = 5;
    source.layout.printFormulaCount = 2;
    source.layout.earlyPrintCount = 1;
    source.layout.setLevel(0, 2, 0);
    source.layout.setLevel(1, 2, 2);
    source.memoFields[0] = notes;
    source.memoFields[1] = picture;
    source.summary = total;
    source.independent = report.banner;
    report.constantFields = {company, rate, heading, factor, start};
    report.recurringFields = {amount, name, code, shipped, notes, picture, net, label};
    report.printFields = {report.banner, report.share, total, groupName, report.title};
    return true;
}

// Every field's value lent and copied, twice.
uint32_t readFuzzRecord(DSRecord& record, const std::vector<RDFieldDefinition*>& fields)
{
    uint32_t sum = 0;
    // The second round asks again for values the record has already handed out once, so a value
    // spoilt by the first reading or by its copy shows up here.
    for (int32_t round = 0; round < 2; ++round) {
        for (RDFieldDefinition* field : fields) {
            DSFieldDataValue* value = nullptr;
            if (record.getFieldValue(field, value) == 0)
                sum += readFuzzValue(value);
            DSFieldDataValue* copy = nullptr;
            if (record.getFieldValue(field, copy, true) == 0 && copy) {
                sum += readFuzzValue(copy);
                // The copy is let go by a matched pair, a hold taken and then given up, and is not
                // touched afterwards.
                copy->addRef();
                copy->release();
            }
        }
    }
    return sum;
}

// Takes the source's constant record through a round trip: unpack the input, read the values, pack
// them, unpack the result into a second record and compare. An input the record refuses ends the
// test early without an abort.
void fuzzConstantRecord(FuzzRecordSource& source, const RecordFuzzReport& report, const FuzzBytes& row,
    const FuzzBytes& formulas, const FuzzBytes& offsets, bool keepRowOffsets)
{
    DSConstantRecord& record = source.constant;
    if (!offsets.empty()) {
        // Only whole words count, and at most 8 of them: 40 bytes give 8 offsets, 7 bytes give 1
        // and 3 bytes give none. They are set before unpacking so that the formula buffer is read
        // with them.
        std::vector<uint32_t> stored(std::min<size_t>(offsets.size() / 4, 8));
        for (size_t index = 0; index < stored.size(); ++index)
            stored[index] = readFuzzWord(offsets, index);
        record.setFormulaOffsets(stored);
    }
    // The second buffer is allocated only if the first one unpacked, because the right side of the
    // test is not evaluated otherwise.
    if (record.unpackRowBuffer(loadedFuzzBuffer(row), static_cast<uint32_t>(row.size()), keepRowOffsets) != 0
        || record.unpackFormulaBuffer(loadedFuzzBuffer(formulas), static_cast<uint32_t>(formulas.size())) != 0)
        return;
    (void)readFuzzRecord(record, report.constantFields);
    std::vector<uint32_t> sizes;
    (void)record.buildFormulaOffsets(sizes, formulas.data(), static_cast<uint32_t>(formulas.size()), true);
    (void)record.buildRowOffsets(sizes, row.data(), static_cast<uint32_t>(row.size()), true);

    uint8_t* packedRow = nullptr;
    uint8_t* packedFormulas = nullptr;
    uint32_t rowSize = 0;
    uint32_t formulaSize = 0;
    if (record.packRowBuffer(packedRow, rowSize) != 0 || record.packFormulaBuffer(packedFormulas, formulaSize) != 0) {
        FreeRecordBuffer(packedRow);
        FreeRecordBuffer(packedFormulas);
        return;
    }
    // This record gets no stored offsets and is told not to keep the row's, so it reads both
    // packed buffers by the offsets of the items.
    DSConstantRecord again(&source);
    if (again.unpackRowBuffer(packedRow, rowSize, false) != 0
        || again.unpackFormulaBuffer(packedFormulas, formulaSize) != 0)
        return;
    // Laid out by the items, the values come back as they were packed.
    for (RDFieldDefinition* field : report.constantFields) {
        // Offsets chosen by the input may point anywhere, even at overlapping values, so a value
        // read through them need not survive packing. Formulas are skipped when offsets were
        // stored, row fields when the row's own were kept; with only the row's kept, the three
        // formulas are still compared.
        if (field->isFormulaField() && !offsets.empty())
            continue;
        if (!field->isFormulaField() && keepRowOffsets)
            continue;
        DSFieldDataValue* before = nullptr;
        DSFieldDataValue* after = nullptr;
        if (record.getFieldValue(field, before) != 0 || again.getFieldValue(field, after) != 0)
            continue;
        // Bytes are compared, not numbers, so a NaN made of input bytes still equals its copy.
        if (fuzzValueBytes(before) != fuzzValueBytes(after))
            std::abort();
    }
    again.reset();
    record.reset();
}

// Reads one recurring record, gives it print-time values, copies them to a second record, then
// resets, restores and clears the first, reading the fields again after the steps. The statuses of
// the setters are ignored, since refusing a value is a valid outcome.
void fuzzRecurringRecords(FuzzRecordSource& source, const RecordFuzzReport& report, const FuzzBytes& texts,
    uint8_t flags, uint8_t level)
{
    DSRecurringRecord current(&source);
    DSRecurringRecord next(&source);
    (void)readFuzzRecord(current, report.recurringFields);
    // The print-time texts: a third each for the title, the share's bytes
    // and the independent formula's result.
    const size_t third = texts.size() / 3;
    // For 10 bytes of texts a third is 3: the title gets bytes 0 to 2, cut to one whole unit, the
    // share bytes 3 to 5, and the independent result the remaining 4. A third can reach 21845
    // bytes, so texts longer than the title's length of 2000 are tried too.
    const FuzzBytes title = terminatedFuzzText(FuzzBytes(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(third)));
    FuzzBytes share(texts.begin() + static_cast<std::ptrdiff_t>(third),
        texts.begin() + static_cast<std::ptrdiff_t>(2 * third));
    // The share is a number, so its bytes are cut or filled with zeros to the 8 of a double;
    // setPrintValue gets only a pointer and could not know that fewer were there.
    share.resize(8, 0);
    source.independentResult =
        terminatedFuzzText(FuzzBytes(texts.begin() + static_cast<std::ptrdiff_t>(2 * third), texts.end()));
    (void)current.setPrintValue(report.title, title.data(), nullptr);
    (void)current.setPrintValue(report.share, share.data(), nullptr);
    (void)readFuzzRecord(current, report.printFields);

    // Taken while the print values are still set, so that the restore after the resets has
    // something to bring back.
    std::unique_ptr<DSPrintValueSnapshot> snapshot;
    (void)current.makePrintSnapshot(snapshot);
    current.setResetOnFirstLevel(flags & 0x20 ? 1 : 0);
    // One byte drives three levels: all of it here, its high half for the second record and its
    // lowest two bits for the reset below. 0x25 gives 37, 2 and 1. The report has a single group,
    // so levels beyond its own are tried as well.
    current.setFirstResetLevel(level);
    next.setResetOnSecondLevel(1);
    next.setSecondResetArmed(flags & 0x40 ? 1 : 0);
    next.setSecondResetLevel(static_cast<uint16_t>(level >> 4));
    // The switches of both records must be set before this copy, and the copy must come before
    // `current` is reset, or there would be no print values left to carry over.
    if (next.copyPrintValues(current, (flags & 0x08) != 0) == 0)
        (void)readFuzzRecord(next, report.printFields);
    current.resetPrintValuesFromLevel(level & 3);
    current.resetEarlyPrintStates();
    (void)readFuzzRecord(current, report.printFields);
    // The snapshot is null if making it failed, as its status was not looked at. Reading after the
    // restore covers values brought back over slots that were just reset.
    if (snapshot && current.restorePrintSnapshot(*snapshot) == 0)
        (void)readFuzzRecord(current, report.printFields);
    // Set before the clear so that the last two readings meet a record that is both emptied and,
    // if the flag asks for it, suppressed.
    current.setValuesSuppressed(flags & 0x10 ? 1 : 0);
    current.clear(0);
    (void)readFuzzRecord(current, report.recurringFields);
    (void)readFuzzRecord(current, report.printFields);
    current.reset();
    next.reset();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhost::startHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 17))
        return 0;
    // A new document for each input keeps the fields and groups of one run out of the next. It is
    // declared before the source, so the source and its items go first, while the fields they
    // point to still exist.
    const std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    RDReportDefinition* definition = document->getReportDefinition();
    auto* fields = static_cast<RDFieldManager*>(definition->getFieldManager());
    FuzzRecordSource source(*definition);
    RecordFuzzReport report;
    if (!buildRecordFuzzReport(*definition, *fields, source, report))
        return 0;

    RecordFuzzInput input(data, size);
    // The reads below consume the input, so their order is the input format and must not change.
    // Bits 0 and 1 set the two null conversions, bit 2 keeps the row's offsets, and bits 3 to 6
    // are used in fuzzRecurringRecords.
    const uint8_t flags = input.byte();
    source.convertNullFields = (flags & 1) != 0;
    source.convertOtherNulls = (flags & 2) != 0;
    const FuzzBytes constantRow = input.section();
    const FuzzBytes constantFormulas = input.section();
    const FuzzBytes storedOffsets = input.section();
    source.row = input.section();
    source.formulas = input.section();
    const FuzzBytes stream = input.section();
    source.places = input.section();
    const FuzzBytes texts = input.section();
    const uint8_t level = input.byte();
    // Filled before any record is read, since the memos and the long value take their bytes from
    // it. With an empty section the stream stays empty and every place lies at or past its end.
    if (!stream.empty() && source.stream.write(stream.data(), static_cast<uint32_t>(stream.size())) != 0)
        return 0;

    fuzzConstantRecord(source, report, constantRow, constantFormulas, storedOffsets, (flags & 4) != 0);
    fuzzRecurringRecords(source, report, texts, flags, level);
    return 0;
}
