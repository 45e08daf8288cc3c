#pragma once
// For date-time values: the order of the date and the time parts and the
// text between them; the parts themselves follow the holder's date and
// time sub-formats. `RDDateTimeFieldFormat` adds a condition formula for
// each of the two options (internal ids 34 and 35).
//
// Records: 244 the values (1-byte length), 245 record 244 and the two
// formulas by name (2-byte length); page record 24 the content of 244.
#include "fields/formulas/ConditionFormulas.h"
#include "objects/formats/shared/RDFormatOptionsBase.h"
#include "objects/formats/shared/RDFormulaListFormat.h"
#include "platform/mfc/core/CString.h"

class CSRecordArchive;
class FormulaDataSource;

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

// The date-time format's two formulas: the order (id 34) and the separator
// (id 35).
struct RDDateTimeFormulaList {
    static constexpr int32_t Count = 2;
    static constexpr RDConditionFormulaRow Rows[Count] = {{0x10000, 34}, {0x20000, 35}};
    static constexpr int32_t Category = ConditionFormulaCategory::DateTimeField;
    static constexpr int32_t StorageOrder[Count] = {0, 1};
    static constexpr const int32_t (&BindOrder)[Count] = StorageOrder;
};

class RDDateTimeFieldFormat : public RDFormulaListFormat<RDDateTimeFieldFormatInstance, RDDateTimeFormulaList> {
    DECLARE_DYNCREATE(RDDateTimeFieldFormat)
public:
    static constexpr uint16_t RecordTag = 245;
    static constexpr uint16_t InstanceRecordTag = RDDateTimeFieldFormatInstance::RecordTag;
    static constexpr uint32_t FormulaBits = 0x30000;

    // Set mask 0x30003; owned by its holder.
    RDDateTimeFieldFormat() = default;
    // The values, duplicates of other's formulas, other's set mask.
    RDDateTimeFieldFormat(const RDDateTimeFieldFormat& other);
    RDDateTimeFieldFormat& operator=(const RDDateTimeFieldFormat& other) = default;

    // The setters keep the default values bound by number or text current.
    void setDateTimeOrder(int32_t value) override;
    void setDateTimeSeparator(const CString& text) override;

    // This format without a context or formulas; otherwise a new instance
    // with the order (a whole number 0 to 3) and the separator the
    // formulas give.
    [[nodiscard]] uint32_t computeEffective(FormulaDataSource* context, RDDateTimeFieldFormatInstance*& out,
        uint32_t a, uint32_t b);

    // Record 245: record 244, then the formulas for ids 34 and 35.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    // The instance's legacy form, a version word 0x500 and the two formulas.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

private:
    [[nodiscard]] bool bindDefault(int32_t slot) override;

    // By slot.
    static const Option Options[FormulaCount];
};
