#pragma once
// What the record tests share: a report with fields of several kinds, a
// data source that lays out record buffers the way the report state does
// (a presence bitmap, then one slot per field in field-number order), lends
// them to records when they ask to be filled and counts what it was asked.
#include "data/items/DSFieldOffsetItem.h"
#include "data/items/DSFormulaFieldOffsetItem.h"
#include "data/items/DSSummaryFieldOffsetItem.h"
#include "data/records/DSConstantRecord.h"
#include "data/records/DSMemoValue.h"
#include "data/records/DSRecordDataSource.h"
#include "data/records/DSRecordLayout.h"
#include "data/records/DSRecurringRecord.h"
#include "data/records/RecordSlots.h"
#include "data/values/DSDataValue.h"
#include "data/values/DSValueTextServices.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "tests/report/ReportTestSupport.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace recordtest {

using Bytes = std::vector<uint8_t>;

// A UTF-16 text with its terminator, as bytes.
inline Bytes textBytes(const std::u16string& text)
{
    Bytes bytes((text.size() + 1) * 2, 0);
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return bytes;
}

// The text at `bytes`, read byte by byte: slots need not be aligned.
inline std::u16string textOf(const void* bytes)
{
    std::u16string text;
    for (const auto* at = static_cast<const uint8_t*>(bytes); at; at += 2) {
        const auto unit = static_cast<char16_t>(at[0] | at[1] << 8);
        if (!unit)
            break;
        text += unit;
    }
    return text;
}

template <typename Value>
Bytes bytesOf(Value value)
{
    Bytes bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// The bytes a data value points at; none for no value or a null one.
inline const void* pointerOf(DSDataValue* value)
{
    const void* bytes = nullptr;
    if (value) {
        EXPECT_EQ(value->getValuePointer(bytes), Status::Ok);
    }
    return bytes;
}

// The double a value holds (slots need not be aligned); NaN for none.
inline double numberOf(DSDataValue* value)
{
    double number = std::nan("");
    if (const void* bytes = pointerOf(value))
        std::memcpy(&number, bytes, sizeof number);
    return number;
}

// One part of a record (row, formulas or print-time values) laid out as the
// report state lays it out: the bitmap first, then the slots in the order
// the fields were added.
struct PartLayout {
    bool formulaBitmap = true;
    bool capStrings = true;
    // The print-time part places summaries by their print offset.
    bool printPart = false;
    std::vector<DSFieldOffsetItem*> items;
    uint32_t bitmapSize() const
    {
        const auto count = static_cast<uint32_t>(items.size());
        return formulaBitmap ? FormulaBitmapSize(count) : DatabaseRowBitmapSize(count);
    }
    // Offsets after the bitmap, each slot as wide as its field's.
    uint32_t place()
    {
        uint32_t offset = bitmapSize();
        for (DSFieldOffsetItem* item : items) {
            if (auto* summary = dynamic_cast<DSSummaryFieldOffsetItem*>(item); summary && printPart) {
                summary->setPrintOffset(offset);
            } else {
                item->setRecordOffset(offset);
            }
            offset += RecordSlotWidth(item->getFieldDefinition(), capStrings);
        }
        return offset;
    }
};

class FakeRecordDataSource final : public DSRecordDataSource {
public:
    explicit FakeRecordDataSource(RDReportDefinition& definition) : layout(definition), constant(this) {}
    ~FakeRecordDataSource() { constant.reset(); }

    // ---- what the tests set up ----
    // An item of `field` in the part, with the next value index of its time.
    DSFieldOffsetItem* addItem(PartLayout& part, RDFieldDefinition* field, uint16_t valueIndex,
        int32_t formulaTime = -1)
    {
        const auto number = static_cast<uint16_t>(part.items.size());
        std::unique_ptr<DSFieldOffsetItem> item;
        if (field->isSummaryField())
            item = std::make_unique<DSSummaryFieldOffsetItem>(field);
        else if (formulaTime >= 0)
            item = std::make_unique<DSFormulaFieldOffsetItem>(field, 0, number, formulaTime);
        else
            item = std::make_unique<DSFieldOffsetItem>(field, 0, number);
        item->setFieldNumber(number);
        item->setValueIndex(valueIndex);
        DSFieldOffsetItem* made = item.get();
        part.items.push_back(made);
        items[field] = std::move(item);
        return made;
    }

    // A buffer of the part's size with the values of `present` (field
    // number to bytes) in their slots and their bits set.
    static Bytes buffer(const PartLayout& part, uint32_t size, const std::map<uint16_t, Bytes>& present)
    {
        Bytes bytes(size, 0);
        for (const auto& [number, value] : present) {
            const DSFieldOffsetItem* item = part.items.at(number);
            std::memcpy(bytes.data() + item->getRecordOffset(), value.data(), value.size());
            bytes[number / 8] = static_cast<uint8_t>(bytes[number / 8] | 1u << (number % 8));
        }
        return bytes;
    }

    // ---- DSRecordDataSource ----
    uint32_t fillRecord(DSRecord& record, bool wantRow, bool wantFormulas, bool wantMemos) override
    {
        ++fills;
        if (fillStatus)
            return ReportError(fillStatus);
        if (wantRow) {
            ++rowFills;
            record.setRowBuffer(row.empty() ? nullptr : row.data(), static_cast<uint32_t>(row.size()));
        }
        if (wantFormulas) {
            ++formulaFills;
            record.setFormulaBuffer(formulas.empty() ? nullptr : formulas.data(), static_cast<uint32_t>(formulas.size()));
        }
        if (wantMemos) {
            ++memoFills;
            if (fillMemos)
                fillMemos(record);
        }
        return Status::Ok;
    }
    uint32_t loadLongValue(DSRecord& record, DSMemoValue& memoValue) override
    {
        ++longLoads;
        return loadLong ? loadLong(record, memoValue) : Status::Ok;
    }
    void releaseRowBuffer(uint8_t* buffer) override { releasedRows.push_back(buffer); }
    void releaseFormulaBuffer(uint8_t* buffer) override { releasedFormulas.push_back(buffer); }
    uint32_t getFieldOffsetItem(RDFieldDefinition* field, DSFieldOffsetItem*& item) override
    {
        item = nullptr;
        ++itemLooks;
        if (!hasPlatformInfo)
            return ReportError(Status::NotSupported);
        if (const auto found = items.find(field); found != items.end())
            item = found->second.get();
        return Status::Ok;
    }
    uint64_t getPlacementStamp() override { return placementStamp; }
    DSConstantRecord* getConstantRecord() override { return &constant; }
    const DSRecordLayout* getRecordLayout() override { return &layout; }
    uint32_t fillPrintTimeValues(DSRecurringRecord& record, uint16_t groupLevel) override
    {
        printFillLevels.push_back(groupLevel);
        return fillPrint ? fillPrint(record, groupLevel) : Status::Ok;
    }
    bool getConvertNullFieldToDefault() override { return convertNullFields; }
    bool getConvertOtherNullsToDefault() override { return convertOtherNulls; }
    bool isIndependentOfPrintState(RDFieldDefinition* formula) override { return independent.count(formula) != 0; }
    uint32_t evaluatePrintTimeFormula(RDFieldDefinition* formula, DSRecurringRecord&, const void*& value) override
    {
        ++evaluations;
        const auto found = independent.find(formula);
        value = found == independent.end() || found->second.empty() ? nullptr : found->second.data();
        return Status::Ok;
    }
    int32_t getConstantItemCount(bool wantFormulas) override
    {
        return static_cast<int32_t>((wantFormulas ? constantFormulas : constantRow).items.size());
    }
    DSFieldOffsetItem* getConstantItem(bool wantFormulas, int32_t index) override
    {
        return (wantFormulas ? constantFormulas : constantRow).items.at(static_cast<size_t>(index));
    }

    DSRecordLayout layout;
    DSConstantRecord constant;
    std::map<RDFieldDefinition*, std::unique_ptr<DSFieldOffsetItem>> items;
    PartLayout constantRow{false, false, false, {}};
    PartLayout constantFormulas{true, false, false, {}};
    Bytes row;
    Bytes formulas;
    bool hasPlatformInfo = true;
    // 0: the records keep no item found.
    uint64_t placementStamp = 0;
    bool convertNullFields = false;
    bool convertOtherNulls = false;
    uint32_t fillStatus = 0;
    std::function<void(DSRecord&)> fillMemos;
    std::function<uint32_t(DSRecord&, DSMemoValue&)> loadLong;
    std::function<uint32_t(DSRecurringRecord&, uint16_t)> fillPrint;
    std::map<RDFieldDefinition*, Bytes> independent;
    int32_t fills = 0;
    int32_t rowFills = 0;
    int32_t formulaFills = 0;
    int32_t memoFills = 0;
    int32_t longLoads = 0;
    int32_t evaluations = 0;
    int32_t itemLooks = 0;
    std::vector<uint16_t> printFillLevels;
    std::vector<uint8_t*> releasedRows;
    std::vector<uint8_t*> releasedFormulas;
};

class RecordTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        for (uint16_t index : {uint16_t(0), uint16_t(1)}) {
            auto* group = new RDGroupAreaPair(index, m_report.definition);
            ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
        }
        m_source = std::make_unique<FakeRecordDataSource>(*m_report.definition);
        ASSERT_TRUE(m_source->layout.reset(*m_report.definition));
    }
    void TearDown() override
    {
        m_source.reset();
        ReportTest::TearDown();
    }

    RDDatabaseFieldDefinition* databaseField(const CString& name, int32_t type, uint32_t length = 0)
    {
        RDDatabaseFieldDefinition* field = m_report.addDatabaseField(u"Orders", name, type);
        if (length)
            field->setValueLength(length);
        return field;
    }
    RDFormulaFieldDefinition* formula(const CString& name, int32_t type, uint32_t length = 0)
    {
        RDFormulaFieldDefinition* made = m_report.addFormula(name);
        made->setValueType(type);
        if (length)
            made->setValueLength(length);
        made->addUse();
        return made;
    }
    // A summary of `field` in use, on group `group` (-1: the report).
    RDSummaryFieldDefinition* summary(RDFieldDefinition* field, int32_t group)
    {
        RDAreaPair* pair = group < 0 ? m_report.definition->getAreaPair(0)
                                     : static_cast<RDAreaPair*>(m_report.definition->getGroupAreaPair(group));
        auto* made = new RDSummaryFieldDefinition(m_report.fields, u"s", field, pair);
        made->setKey(0, nullptr, 0, -1, 0);
        EXPECT_EQ(made->refreshValueType(), Status::Ok);
        EXPECT_TRUE(m_report.fields->addField(made));
        made->addUse();
        return made;
    }
    RDGroupNameFieldDefinition* groupName(uint16_t group)
    {
        auto* made = new RDGroupNameFieldDefinition(m_report.fields, RDGroupNameFieldDefinition::ReportGroup, group);
        EXPECT_TRUE(m_report.fields->addField(made));
        made->addUse();
        return made;
    }

    // Lays the row and formula parts out and sizes the layout for them.
    void layOut(uint16_t recurringCount)
    {
        m_rowSize = m_row.place() + 4;
        m_formulaSize = m_formulas.place();
        m_source->layout.recurringCount = recurringCount;
    }

    reporttest::TestReport m_report;
    std::unique_ptr<FakeRecordDataSource> m_source;
    PartLayout m_row{false, true, false, {}};
    PartLayout m_formulas{true, true, false, {}};
    PartLayout m_print{true, true, true, {}};
    uint32_t m_rowSize = 0;
    uint32_t m_formulaSize = 0;
};

// Value-text services of which a test only makes group texts: every other
// text is none, nothing is parsed and no date is grouped.
class GroupTextOnlyServices : public DSValueTextServices {
public:
    uint32_t formatValueText(int32_t, const void*, CString& text, bool& made) override
    {
        text.Empty();
        made = false;
        return Status::Ok;
    }
    uint32_t parseValueText(int32_t, const CString&, void*& value) override
    {
        value = nullptr;
        return Status::Ok;
    }
    uint32_t parseDateTimeLiteral(const CString&, bool& parsed, int32_t&, int32_t&, int32_t&) override
    {
        parsed = false;
        return Status::Ok;
    }
    uint32_t groupDateValue(int32_t, int32_t, int32_t&, int32_t&) override { return Status::Ok; }
};

} // namespace recordtest
