#pragma once
// How a boolean value is shown: one of five pairs of words, letters or
// digits. `RDBooleanFieldFormat` adds the condition formula that chooses
// the output type per record (internal id 15).
//
// Records: 238 the output type as a packed word (1-byte length), 239
// record 238 and the formula by name (2-byte length); page record 25.
#include "objects/formats/shared/RDFormatOptionsBase.h"
#include "objects/formats/shared/RDSingleFormulaFormat.h"

class CSRecordArchive;
class FormulaDataSource;

class RDBooleanFieldFormatInstance : public RDFormatOptionsBase {
    DECLARE_DYNCREATE(RDBooleanFieldFormatInstance)
public:
    static constexpr uint16_t RecordTag = 238;
    static constexpr uint16_t PageRecordTag = 25;
    static constexpr uint32_t OutputTypeBit = 0x1;

    // Output types: "True"/"False", "T"/"F", "Yes"/"No", "Y"/"N", "1"/"0".
    static constexpr int32_t TrueOrFalse = 0;
    static constexpr int32_t TOrF = 1;
    static constexpr int32_t YesOrNo = 2;
    static constexpr int32_t YOrN = 3;
    static constexpr int32_t OneOrZero = 4;

    // "True"/"False"; set mask 0x1.
    RDBooleanFieldFormatInstance();
    RDBooleanFieldFormatInstance(const RDBooleanFieldFormatInstance& other);
    RDBooleanFieldFormatInstance& operator=(const RDBooleanFieldFormatInstance& other);

    // The output type, always one of the five: a value below 0 is taken as
    // 0 and one above 4 as 4, when set and when read.
    int32_t getOutputType() const { return m_outputType; }
    virtual void setOutputType(int32_t value);
    static int32_t clampOutputType(int32_t value);

    bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const override;
    void intersectWith(const RDBooleanFieldFormatInstance& other);
    bool wouldChange(const RDBooleanFieldFormatInstance& other) const;
    void mergeFrom(const RDBooleanFieldFormatInstance& other);

    [[nodiscard]] uint32_t storeInstanceRecord(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t readInstanceRecord(CSRecordArchive& archive);
    // Page record 25: the output type as a packed word.
    [[nodiscard]] virtual uint32_t writePageRecord(CSRecordArchive& archive) const;
    // The legacy form: the base's, a version word 0x500, the output type.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

protected:
    int32_t m_outputType = TrueOrFalse;
};

class RDBooleanFieldFormat
    : public RDSingleFormulaFormat<RDBooleanFieldFormatInstance, 239, 15, ConditionFormulaCategory::BooleanField> {
    DECLARE_DYNCREATE(RDBooleanFieldFormat)
public:
    // Set mask 0x10001; owned by its holder.
    RDBooleanFieldFormat() = default;
    // The value and set mask, and a duplicate of other's formula.
    RDBooleanFieldFormat(const RDBooleanFieldFormat& other);
    RDBooleanFieldFormat& operator=(const RDBooleanFieldFormat& other) = default;

    // Also the formula's default value, which DefaultAttribute reads.
    void setOutputType(int32_t value) override;

    RDFormulaFieldDefinition* getOutputTypeFormula() const { return getFormula(); }
    // Holds `formula` (none: detaches) and binds its default value to the
    // output type by number.
    void setOutputTypeFormula(RDFormulaFieldDefinition* formula) { setFormula(formula); }

    // This format without a context or a formula; otherwise a new instance
    // whose output type the formula gives (a whole number from 0 to 4, else
    // 28931), the design value when it yields none.
    [[nodiscard]] uint32_t computeEffective(FormulaDataSource* context, RDBooleanFieldFormatInstance*& out, uint32_t a,
        uint32_t b);

private:
    bool bindDefaultValue() override;
};
