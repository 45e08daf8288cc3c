#pragma once
// How a boolean value is shown: one of five pairs of words, letters or
// digits. `RDBooleanFieldFormat` adds the condition formula that chooses
// the output type per record (internal id 15).
//
// Records: 238 the output type as a packed word (1-byte length), 239
// record 238 and the formula by name (2-byte length); page record 25.
#include "objects/RDConditionFormula.h"
#include "objects/RDFormatOptionsBase.h"

class CSRecordArchive;
class FormulaDataSource;
class RDFieldDefinition;
class RDFieldReferenceVisitor;
class RDReportObject;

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

class RDBooleanFieldFormat : public RDBooleanFieldFormatInstance {
    DECLARE_DYNCREATE(RDBooleanFieldFormat)
public:
    static constexpr uint16_t RecordTag = 239;
    static constexpr uint32_t FormulaBit = 0x10000;
    static constexpr int32_t FormulaId = 15;

    // Set mask 0x10001; owned by its holder.
    RDBooleanFieldFormat();
    // The value and set mask, and a duplicate of other's formula.
    RDBooleanFieldFormat(const RDBooleanFieldFormat& other);
    RDBooleanFieldFormat& operator=(const RDBooleanFieldFormat& other);
    ~RDBooleanFieldFormat() override;

    // Also the formula's default value, which DefaultAttribute reads.
    void setOutputType(int32_t value) override;

    RDFormulaFieldDefinition* getOutputTypeFormula() const { return m_formula.formula; }
    // Holds `formula` (none: detaches) and binds its default value to the
    // output type by number.
    void setOutputTypeFormula(RDFormulaFieldDefinition* formula);

    int32_t getConditionCategory() const override;
    void setConditionFormula(RDFormulaFieldDefinition* formula, int32_t id) override;
    RDFormulaFieldDefinition* getConditionFormula(int32_t id) const override;
    bool dropOptionIfDifferent(uint32_t mask, const RDFormatOptionsBase& other) override;
    bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const override;
    void intersectWith(const RDBooleanFieldFormat& other);
    bool wouldChange(const RDBooleanFieldFormat& other) const;
    void mergeFrom(const RDBooleanFieldFormat& other);

    [[nodiscard]] uint32_t setConditionFormulaCurrentField(RDFieldDefinition* field);
    [[nodiscard]] uint32_t bindConditionFormulasToOwner(RDReportObject* owner);
    void visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas);

    // This format without a context or a formula; otherwise a new instance
    // whose output type the formula gives (a whole number from 0 to 4, else
    // 28931), the design value when it yields none.
    [[nodiscard]] uint32_t computeEffective(FormulaDataSource* context, RDBooleanFieldFormatInstance*& out, uint32_t a,
        uint32_t b);

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

    void update(CSObject* sender, int32_t hint, void* data) override;

private:
    RDConditionFormula m_formula;
};
