#pragma once
// For date-time values: the order of the date and the time parts and the
// text between them; the parts themselves follow the holder's date and
// time sub-formats. `RDDateTimeFieldFormat` adds a condition formula for
// each of the two options (internal ids 34 and 35).
//
// Records: 244 the values (1-byte length), 245 record 244 and the two
// formulas by name (2-byte length); page record 24 the content of 244.
#include "objects/RDConditionFormula.h"
#include "objects/RDFormatOptionsBase.h"
#include "platform/mfc/CString.h"

class CSRecordArchive;
class FormulaDataSource;
class RDFieldDefinition;
class RDFieldReferenceVisitor;
class RDReportObject;

class RDDateTimeFieldFormatInstance : public RDFormatOptionsBase {
    DECLARE_DYNCREATE(RDDateTimeFieldFormatInstance)
public:
    static constexpr uint16_t RecordTag = 244;
    static constexpr uint16_t PageRecordTag = 24;
    static constexpr uint32_t DateTimeOrderBit = 0x1;
    static constexpr uint32_t DateTimeSeparatorBit = 0x2;
    static constexpr uint32_t OptionMasks[2] = {0x1, 0x2};

    // Orders: date then time, time then date, date only, time only.
    static constexpr int32_t DateThenTime = 0;
    static constexpr int32_t TimeThenDate = 1;
    static constexpr int32_t DateOnly = 2;
    static constexpr int32_t TimeOnly = 3;

    // Date then time, two spaces between them; set mask 0x3.
    RDDateTimeFieldFormatInstance();
    RDDateTimeFieldFormatInstance(const RDDateTimeFieldFormatInstance& other);
    RDDateTimeFieldFormatInstance& operator=(const RDDateTimeFieldFormatInstance& other);

    int32_t getDateTimeOrder() const { return m_dateTimeOrder; }
    const CString& getDateTimeSeparator() const { return m_dateTimeSeparator; }
    virtual void setDateTimeOrder(int32_t value);
    virtual void setDateTimeSeparator(const CString& text);

    bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const override;
    void intersectWith(const RDDateTimeFieldFormatInstance& other);
    bool wouldChange(const RDDateTimeFieldFormatInstance& other) const;
    void mergeFrom(const RDDateTimeFieldFormatInstance& other);

    [[nodiscard]] uint32_t storeInstanceRecord(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t readInstanceRecord(CSRecordArchive& archive);
    [[nodiscard]] virtual uint32_t writePageRecord(CSRecordArchive& archive) const;
    // The legacy form: the base's, a version word 0x500, the order as a
    // 16-bit word and the separator.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

protected:
    template <typename Io> uint32_t walkValues(Io& io);

    int32_t m_dateTimeOrder = DateThenTime;
    CString m_dateTimeSeparator{u"  "};
};

class RDDateTimeFieldFormat : public RDDateTimeFieldFormatInstance {
    DECLARE_DYNCREATE(RDDateTimeFieldFormat)
public:
    static constexpr uint16_t RecordTag = 245;
    static constexpr uint16_t InstanceRecordTag = RDDateTimeFieldFormatInstance::RecordTag;
    static constexpr int32_t FormulaCount = 2;
    static constexpr uint32_t FormulaBits = 0x30000;

    // Set mask 0x30003; owned by its holder.
    RDDateTimeFieldFormat();
    RDDateTimeFieldFormat(const RDDateTimeFieldFormat& other);
    RDDateTimeFieldFormat& operator=(const RDDateTimeFieldFormat& other);
    ~RDDateTimeFieldFormat() override;

    // The setters keep the default values bound by number or text current.
    void setDateTimeOrder(int32_t value) override;
    void setDateTimeSeparator(const CString& text) override;

    int32_t getConditionCategory() const override;
    // Internal ids 34 and 35; others are ignored.
    void setConditionFormula(RDFormulaFieldDefinition* formula, int32_t id) override;
    RDFormulaFieldDefinition* getConditionFormula(int32_t id) const override;
    bool dropOptionIfDifferent(uint32_t mask, const RDFormatOptionsBase& other) override;
    bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const override;
    void intersectWith(const RDDateTimeFieldFormat& other);
    bool wouldChange(const RDDateTimeFieldFormat& other) const;
    void mergeFrom(const RDDateTimeFieldFormat& other);

    [[nodiscard]] uint32_t setConditionFormulaCurrentField(RDFieldDefinition* field);
    [[nodiscard]] uint32_t bindConditionFormulasToOwner(RDReportObject* owner);
    void visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas);

    // This format without a context or formulas; otherwise a new instance
    // with the order (a whole number 0 to 3) and the separator the
    // formulas give.
    [[nodiscard]] uint32_t computeEffective(FormulaDataSource* context, RDDateTimeFieldFormatInstance*& out,
        uint32_t a, uint32_t b);

    // Record 245: record 244, then the formulas for ids 34 and 35.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

    void update(CSObject* sender, int32_t hint, void* data) override;

private:
    void attachFormula(int32_t slot, RDFormulaFieldDefinition* formula);
    [[nodiscard]] bool bindDefault(int32_t slot);

    RDConditionFormula m_formulas[FormulaCount];
};
