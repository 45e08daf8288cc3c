#pragma once
// A data source that passes every record question on to the data source
// behind it, which may be missing: then every field is null and every
// answer 0 or false. Uses are not counted here; whoever sets the source
// keeps it alive.
#include "report/formulas/FormulaDataSource.h"

#include <cstdint>

class FormulaRecordForwarder : public FormulaDataSource {
public:
    explicit FormulaRecordForwarder(FormulaDataSource* record = nullptr) : m_record(record) {}
    virtual ~FormulaRecordForwarder() = default;
    FormulaRecordForwarder(const FormulaRecordForwarder&) = delete;
    FormulaRecordForwarder& operator=(const FormulaRecordForwarder&) = delete;

    FormulaDataSource* getRecordSource() const { return m_record; }
    void setRecordSource(FormulaDataSource* record) { m_record = record; }

    void addRef() override {}
    void release() override {}
    FLFormulaState* getFormulaState() override;
    [[nodiscard]] uint32_t getPreviousFieldValueList(RDFieldDefinition* field,
        const FLEvalValueList*& values) override;
    [[nodiscard]] uint32_t getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    [[nodiscard]] uint32_t getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override;
    [[nodiscard]] uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    [[nodiscard]] uint32_t getNextFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override;
    [[nodiscard]] uint32_t getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    bool isInRepeatedGroupHeader() override;
    bool isOnFirstRecord() override;
    bool isOnLastRecord() override;
    [[nodiscard]] uint32_t getDrillDownGroupLevel(uint16_t& level) override;
    uint32_t getJobId() override;

private:
    FormulaDataSource* m_record;
};
