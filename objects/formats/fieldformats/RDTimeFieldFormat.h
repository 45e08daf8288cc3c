#pragma once
// How a time value is shown: a 12- or 24-hour clock, where the AM/PM text
// stands and what it says, whether hours, minutes and seconds are shown
// and with or without a leading zero, and the separators between them.
// `RDTimeFieldFormat` adds one condition formula per option (internal ids
// 25 to 33). The options can be set from a time picture such as
// "h:mm:ss tt" (setFromTimePicture).
//
// Records: 246 the values (1-byte length), 247 record 246 and the nine
// formulas by name (2-byte length); page record 23 the content of 246.
#include "fields/formulas/ConditionFormulas.h"
#include "objects/formats/shared/RDFormatOptionsBase.h"
#include "objects/formats/shared/RDFormulaListFormat.h"
#include "platform/mfc/core/CString.h"

#include <string_view>

class CSRecordArchive;
class FormulaDataSource;

class RDTimeFieldFormatInstance : public RDFormatOptionsBase {
    DECLARE_DYNCREATE(RDTimeFieldFormatInstance)
public:
    static constexpr uint16_t RecordTag = 246;
    static constexpr uint16_t PageRecordTag = 23;

    static constexpr uint32_t TimeBaseBit = 0x1;
    static constexpr uint32_t AmPmTypeBit = 0x2;
    static constexpr uint32_t HourTypeBit = 0x4;
    static constexpr uint32_t MinuteTypeBit = 0x8;
    static constexpr uint32_t SecondTypeBit = 0x10;
    static constexpr uint32_t PmStringBit = 0x20;
    static constexpr uint32_t AmStringBit = 0x40;
    static constexpr uint32_t MinuteSecondSeparatorBit = 0x80;
    static constexpr uint32_t HourMinuteSeparatorBit = 0x100;
    static constexpr uint32_t OptionMasks[9] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100};

    // Time bases, AM/PM places.
    static constexpr int32_t TwelveHour = 0;
    static constexpr int32_t TwentyFourHour = 1;
    static constexpr int32_t AmPmBefore = 0;
    static constexpr int32_t AmPmAfter = 1;
    // Hour, minute and second types: numeric, without leading zero, none.
    static constexpr int32_t Numeric = 0;
    static constexpr int32_t NumericNoLeadingZero = 1;
    static constexpr int32_t NoPart = 2;

    // A 12-hour clock with " AM" and " PM" after the time, hours, minutes
    // and seconds with leading zeros and ":" between them; set mask 0x1FF.
    RDTimeFieldFormatInstance();
    RDTimeFieldFormatInstance(const RDTimeFieldFormatInstance& other);
    RDTimeFieldFormatInstance& operator=(const RDTimeFieldFormatInstance& other);

    int32_t getTimeBase() const { return m_timeBase; }
    int32_t getAmPmType() const { return m_amPmType; }
    int32_t getHourType() const { return m_hourType; }
    int32_t getMinuteType() const { return m_minuteType; }
    int32_t getSecondType() const { return m_secondType; }
    const CString& getPmString() const { return m_pmString; }
    const CString& getAmString() const { return m_amString; }
    const CString& getMinuteSecondSeparator() const { return m_minuteSecondSeparator; }
    const CString& getHourMinuteSeparator() const { return m_hourMinuteSeparator; }

    virtual void setTimeBase(int32_t value);
    virtual void setAmPmType(int32_t value);
    virtual void setHourType(int32_t value);
    virtual void setMinuteType(int32_t value);
    virtual void setSecondType(int32_t value);
    virtual void setHourMinuteSeparator(const CString& text);
    virtual void setMinuteSecondSeparator(const CString& text);
    virtual void setAmString(const CString& text);
    virtual void setPmString(const CString& text);

    // Sets the options from a time picture: h and H the 12- and 24-hour
    // clock's hour, m the minute, s the second (each doubled for a leading
    // zero), t or tt the AM/PM text at the start or the end; the literal
    // text after the hour and after the minute become the separators. The
    // seconds are left out unless the picture has them. 1 when the whole
    // picture was understood; 0 where it stops at something else (what was
    // set until then stays set), and for a picture CheckPicture refuses
    // (objects/formats/PictureText.h; its status is reported).
    uint16_t setFromTimePicture(std::u16string_view picture);

    bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const override;
    void intersectWith(const RDTimeFieldFormatInstance& other);
    bool wouldChange(const RDTimeFieldFormatInstance& other) const;
    void mergeFrom(const RDTimeFieldFormatInstance& other);

    [[nodiscard]] uint32_t storeInstanceRecord(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t readInstanceRecord(CSRecordArchive& archive);
    [[nodiscard]] virtual uint32_t writePageRecord(CSRecordArchive& archive) const;
    // The legacy form: the base's, a version word 0x500, the five numbers
    // as 16-bit words, the AM and PM texts and the two separators.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

protected:
    template <typename Io> uint32_t walkValues(Io& io);

    int32_t m_timeBase = TwelveHour;
    int32_t m_amPmType = AmPmAfter;
    int32_t m_hourType = Numeric;
    int32_t m_minuteType = Numeric;
    int32_t m_secondType = Numeric;
    CString m_pmString{u" PM"};
    CString m_amString{u" AM"};
    CString m_minuteSecondSeparator{u":"};
    CString m_hourMinuteSeparator{u":"};
};

// The time format's formulas: slot k at formula bit 0x10000 << k; stored,
// copied and evaluated in the order of their ids 25 to 33.
struct RDTimeFormulaList {
    static constexpr int32_t Count = 9;
    static constexpr RDConditionFormulaRow Rows[Count] = {{0x10000, 25}, {0x20000, 26}, {0x40000, 27},
        {0x80000, 28}, {0x100000, 29}, {0x200000, 33}, {0x400000, 32}, {0x800000, 31}, {0x1000000, 30}};
    static constexpr int32_t Category = ConditionFormulaCategory::TimeField;
    static constexpr int32_t StorageOrder[Count] = {0, 1, 2, 3, 4, 8, 7, 6, 5};
    static constexpr const int32_t (&BindOrder)[Count] = StorageOrder;
};

class RDTimeFieldFormat : public RDFormulaListFormat<RDTimeFieldFormatInstance, RDTimeFormulaList> {
    DECLARE_DYNCREATE(RDTimeFieldFormat)
public:
    static constexpr uint16_t RecordTag = 247;
    static constexpr uint16_t InstanceRecordTag = RDTimeFieldFormatInstance::RecordTag;
    static constexpr uint32_t FormulaBits = 0x1FF0000;

    // Set mask 0x1FF01FF; owned by its holder.
    RDTimeFieldFormat() = default;
    // The values, duplicates of other's formulas, other's set mask.
    RDTimeFieldFormat(const RDTimeFieldFormat& other);
    RDTimeFieldFormat& operator=(const RDTimeFieldFormat& other) = default;

    // The setters keep the default values bound by number or text current.
    void setTimeBase(int32_t value) override;
    void setAmPmType(int32_t value) override;
    void setHourType(int32_t value) override;
    void setMinuteType(int32_t value) override;
    void setSecondType(int32_t value) override;
    void setHourMinuteSeparator(const CString& text) override;
    void setMinuteSecondSeparator(const CString& text) override;
    void setAmString(const CString& text) override;
    void setPmString(const CString& text) override;

    // This format without a context or formulas; otherwise a new instance
    // with every present formula's result (in the order of the ids), the
    // first failure dropping it.
    [[nodiscard]] uint32_t computeEffective(FormulaDataSource* context, RDTimeFieldFormatInstance*& out, uint32_t a,
        uint32_t b);

    // Record 247: record 246, then the formulas for ids 25 to 33.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    // The instance's legacy form, a version word 0x500 and nine formulas.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

private:
    [[nodiscard]] bool bindDefault(int32_t slot) override;

    // By slot.
    static const Option Options[FormulaCount];
};
