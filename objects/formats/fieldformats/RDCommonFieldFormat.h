#pragma once
// The options of a field object whatever the type of its value: whether a
// value equal to the previous record's is suppressed, and whether the
// field uses the system's default formats. The first sub-format of the
// field format holder. `RDCommonFieldFormat` adds the condition formula of
// the suppression (internal id 1).
//
// Records: 240 the two values (1-byte length), 241 record 240 and the
// formula by name (2-byte length); page record 18 a flag byte.
#include "objects/formats/shared/RDFormatOptionsBase.h"
#include "objects/formats/shared/RDSingleFormulaFormat.h"

class CSRecordArchive;
class FormulaDataSource;

class RDCommonFieldFormatInstance : public RDFormatOptionsBase {
    DECLARE_DYNCREATE(RDCommonFieldFormatInstance)
public:
    static constexpr uint16_t RecordTag = 240;
    static constexpr uint16_t PageRecordTag = 18;
    static constexpr uint32_t UseSystemDefaultsBit = 0x1;
    static constexpr uint32_t SuppressIfDuplicatedBit = 0x2;

    // Suppression off, system defaults on; set mask 7.
    RDCommonFieldFormatInstance();
    RDCommonFieldFormatInstance(const RDCommonFieldFormatInstance& other);
    RDCommonFieldFormatInstance& operator=(const RDCommonFieldFormatInstance& other);

    uint16_t getSuppressIfDuplicated() const { return m_suppressIfDuplicated; }
    virtual void setSuppressIfDuplicated(uint16_t value);
    uint16_t getUseSystemDefaults() const { return m_useSystemDefaults; }
    void setUseSystemDefaults(uint16_t value) { m_useSystemDefaults = value; }

    bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const override;
    void intersectWith(const RDCommonFieldFormatInstance& other);
    bool wouldChange(const RDCommonFieldFormatInstance& other) const;
    void mergeFrom(const RDCommonFieldFormatInstance& other);

    // Record 240.
    [[nodiscard]] uint32_t storeInstanceRecord(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t readInstanceRecord(CSRecordArchive& archive);
    // Page record 18: bit 0 when the system defaults are used.
    [[nodiscard]] virtual uint32_t writePageRecord(CSRecordArchive& archive) const;
    // The legacy form: the base's, a version word 0x500, the two values.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

protected:
    static constexpr uint32_t OptionMasks[] = {UseSystemDefaultsBit, SuppressIfDuplicatedBit};

    uint16_t m_suppressIfDuplicated = 0;
    uint16_t m_useSystemDefaults = 1;
};

class RDCommonFieldFormat
    : public RDSingleFormulaFormat<RDCommonFieldFormatInstance, 241, 1, ConditionFormulaCategory::CommonField> {
    DECLARE_DYNCREATE(RDCommonFieldFormat)
public:
    // Set mask 0x10007; owned by its holder, never deleted by its uses.
    RDCommonFieldFormat() = default;
    // The values, other's set mask added to its own, and a duplicate of
    // other's formula.
    RDCommonFieldFormat(const RDCommonFieldFormat& other);
    RDCommonFieldFormat& operator=(const RDCommonFieldFormat& other);

    RDFormulaFieldDefinition* getSuppressIfDuplicatedFormula() const { return getFormula(); }
    // Holds `formula` (none: detaches) and binds its default value to the
    // suppression flag.
    void setSuppressIfDuplicatedFormula(RDFormulaFieldDefinition* formula) { setFormula(formula); }

    // This format itself without a context or a formula; otherwise a new
    // instance with the formula's result (the design value when it yields
    // none). 14594 when the instance cannot be made, else the evaluation's
    // failure (out stays null).
    [[nodiscard]] uint32_t computeEffective(FormulaDataSource* context, RDCommonFieldFormatInstance*& out, uint32_t a,
        uint32_t b);

private:
    bool bindDefaultValue() override;
};
