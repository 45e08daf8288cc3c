#pragma once
// What the totalling tests share: a record double that answers the values
// a test gives it, value bytes of the common types, summary definitions
// over a test report's fields, and reading a finished union's results.
#include "data/records/DSRecord.h"
#include "data/values/DSDataValue.h"
#include "data/values/DSValueTextServices.h"
#include "data/values/DataValueTypes.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/DSSummaryUnion.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace totalstest {

using Bytes = std::vector<uint8_t>;

inline Bytes numberBytes(double hundredths)
{
    Bytes bytes(8);
    std::memcpy(bytes.data(), &hundredths, 8);
    return bytes;
}

inline Bytes int32Bytes(int32_t value)
{
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

inline Bytes int16Bytes(int16_t value)
{
    Bytes bytes(2);
    std::memcpy(bytes.data(), &value, 2);
    return bytes;
}

inline Bytes textBytes(const std::u16string& text)
{
    Bytes bytes((text.size() + 1) * 2);
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return bytes;
}

// Bytes of `units` in a field of `type`: an integer as it is, a number or
// currency in hundredths.
inline Bytes unitBytes(int32_t type, double units)
{
    if (type == DSValueType::Int32)
        return int32Bytes(static_cast<int32_t>(units));
    return numberBytes(units * 100.0);
}

inline double readDouble(const void* bytes)
{
    double value = 0.0;
    std::memcpy(&value, bytes, 8);
    return value;
}

inline uint32_t readU32(const void* bytes)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
}

// A record whose fields have the values a test sets: a field set to
// std::nullopt has a value object without bytes (a null value), a field not
// set has no value object. A field listed in `failing` fails its read.
class TestRecord : public DSRecord {
public:
    TestRecord() : DSRecord(nullptr, false) {}
    ~TestRecord() override
    {
        for (auto& [field, value] : m_values)
            value->release();
    }

    void set(RDFieldDefinition* field, std::optional<Bytes> bytes)
    {
        forget(field);
        // A value in a record's buffer need not be aligned: with
        // `misaligned` each stands at an odd address.
        if (bytes && m_misaligned)
            bytes->insert(bytes->begin(), uint8_t{0xEE});
        m_bytes[field] = std::move(bytes);
    }
    void setMisaligned(bool misaligned) { m_misaligned = misaligned; }
    void forget(RDFieldDefinition* field)
    {
        m_bytes.erase(field);
        auto found = m_values.find(field);
        if (found != m_values.end()) {
            found->second->release();
            m_values.erase(found);
        }
    }
    void clearAll()
    {
        for (auto& [field, value] : m_values)
            value->release();
        m_values.clear();
        m_bytes.clear();
    }
    void failOn(RDFieldDefinition* field) { m_failing = field; }

    uint32_t getFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, bool = false, bool = false,
        DSFieldOffsetItem* = nullptr) override
    {
        value = nullptr;
        if (field == m_failing)
            return 1;
        auto found = m_bytes.find(field);
        if (found == m_bytes.end())
            return Status::Ok;
        auto kept = m_values.find(field);
        if (kept == m_values.end()) {
            const uint8_t* bytes = found->second ? found->second->data() + (m_misaligned ? 1 : 0) : nullptr;
            auto* made = new DSFieldDataValue(field, bytes);
            made->addRef();
            kept = m_values.emplace(field, made).first;
        }
        value = kept->second;
        return Status::Ok;
    }

private:
    std::map<RDFieldDefinition*, std::optional<Bytes>> m_bytes;
    std::map<RDFieldDefinition*, DSFieldDataValue*> m_values;
    RDFieldDefinition* m_failing = nullptr;
    bool m_misaligned = false;
};

// A formula whose value is known only while pages are printed, as a
// compiled formula that reads print-time data is.
class PrintTimeFormula : public RDFormulaFieldDefinition {
public:
    PrintTimeFormula(RDFieldManager* manager, const CString& name)
        : RDFormulaFieldDefinition(manager, name, ReportFormula)
    {
        setUsesPrintTimeData(1);
    }
};

// A summary of `field` that the test owns, at no area pair, with its
// result type refreshed from the operation.
inline std::unique_ptr<RDSummaryFieldDefinition> makeSummary(reporttest::TestReport& report, RDFieldDefinition* field,
    int32_t operation, RDFieldDefinition* second = nullptr, int32_t parameter = 0, RDAreaPair* pair = nullptr,
    int32_t percentageGroup = -1, int16_t percentageFlag = 0)
{
    auto made = std::make_unique<RDSummaryFieldDefinition>(report.fields, CString(), field, pair);
    made->setKey(operation, second, parameter, percentageGroup, percentageFlag);
    made->refreshValueType();
    return made;
}

// An info list over `summaries` with one use held by the caller.
inline DSSummaryInfoList* makeInfoList(const std::vector<RDSummaryFieldDefinitionBase*>& summaries,
    DSStringCompareRoutine routine = nullptr)
{
    DSSummaryInfoList* list = DSSummaryInfoList::create();
    list->addRef();
    for (RDSummaryFieldDefinitionBase* summary : summaries) {
        DSSummaryInfo* info = nullptr;
        EXPECT_EQ(DSSummaryInfo::create(summary, routine, 0, info), Status::Ok);
        if (info) {
            EXPECT_TRUE(list->add(info));
        }
    }
    return list;
}

// A finished union's result of summary `index`: none, or the number (a
// count's and a distinct count's as their count).
inline std::optional<double> finishedResult(const DSSummaryUnion& unionOf, uint16_t index, int32_t operation)
{
    const void* pointer = nullptr;
    bool isZero = false;
    bool isBaseCopy = false;
    EXPECT_EQ(unionOf.getResultAt(index, pointer, isZero, isBaseCopy), Status::Ok);
    if (isZero)
        return 0.0;
    if (!pointer)
        return std::nullopt;
    if (operation == 6 || operation == 9)
        return readU32(pointer);
    return readDouble(pointer);
}

// Value texts reduced to what group names need: a group is named by the
// text of its string value.
class GroupValueTexts : public DSValueTextServices {
public:
    uint32_t formatValueText(int32_t, const void*, CString& text, bool& made) override
    {
        text.Empty();
        made = false;
        return Status::NotImplemented;
    }
    uint32_t parseValueText(int32_t, const CString&, void*& value) override
    {
        value = nullptr;
        return Status::NotImplemented;
    }
    uint32_t parseDateTimeLiteral(const CString&, bool& parsed, int32_t&, int32_t&, int32_t&) override
    {
        parsed = false;
        return Status::NotImplemented;
    }
    uint32_t groupDateValue(int32_t, int32_t, int32_t&, int32_t&) override { return Status::Ok; }
    uint32_t formatGroupValueText(DSDataValue& value, int32_t, const RDFieldFormat*, CString& text) override
    {
        const void* bytes = nullptr;
        if (value.getValuePointer(bytes) == Status::Ok && bytes)
            text = static_cast<const char16_t*>(bytes);
        return Status::Ok;
    }
};

} // namespace totalstest
