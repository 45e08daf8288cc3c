#pragma once
// How a date value is shown: as the locale's long or short date, or by the
// format's own options: the order of day, month and year, how each is
// written, the texts before, between and after them, the day of the week
// (its name, place, separator and brackets), the era and the calendar.
// `RDDateFieldFormat` adds one condition formula per option (internal ids
// 16 to 24, 71 to 75 and 78). The options can be set from a date picture
// such as "dddd, MMMM d, yyyy" (objects/formats/DatePictureParser.h).
//
// The set-mask bits do not follow the field order: see the Bit constants.
// The setters only store a value; they neither test its range nor touch
// the set mask.
//
// Records: 242 the values (2-byte length), 243 record 242 and the fifteen
// formulas by name (4-byte length); page record 22 the content of 242.
#include "fields/formulas/ConditionFormulas.h"
#include "objects/formats/shared/RDFormatOptionsBase.h"
#include "objects/formats/shared/RDFormulaListFormat.h"
#include "platform/mfc/core/CString.h"

class CSRecordArchive;
class FormulaDataSource;

class RDDateFieldFormatInstance : public RDFormatOptionsBase {
    DECLARE_DYNCREATE(RDDateFieldFormatInstance)
public:
    static constexpr uint16_t RecordTag = 242;
    static constexpr uint16_t PageRecordTag = 22;

    static constexpr uint32_t WindowsDefaultTypeBit = 0x1;
    static constexpr uint32_t DateOrderBit = 0x2;
    static constexpr uint32_t YearTypeBit = 0x4;
    static constexpr uint32_t MonthTypeBit = 0x8;
    static constexpr uint32_t DayTypeBit = 0x10;
    static constexpr uint32_t FirstSeparatorBit = 0x20;
    static constexpr uint32_t SecondSeparatorBit = 0x40;
    static constexpr uint32_t SuffixSeparatorBit = 0x80;
    static constexpr uint32_t DayOfWeekTypeBit = 0x100;
    static constexpr uint32_t DayOfWeekPositionBit = 0x200;
    static constexpr uint32_t DayOfWeekEnclosureBit = 0x400;
    static constexpr uint32_t DayOfWeekSeparatorBit = 0x800;
    static constexpr uint32_t CalendarTypeBit = 0x1000;
    static constexpr uint32_t PrefixSeparatorBit = 0x2000;
    static constexpr uint32_t EraTypeBit = 0x4000;
    static constexpr uint32_t OptionMasks[15] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400,
        0x800, 0x1000, 0x2000, 0x4000};

    // Windows default types.
    static constexpr int32_t UseWindowsLongDate = 0;
    static constexpr int32_t UseWindowsShortDate = 1;
    static constexpr int32_t NotUsingWindowsDefaults = 2;
    // Date orders.
    static constexpr int32_t YearMonthDay = 0;
    static constexpr int32_t DayMonthYear = 1;
    static constexpr int32_t MonthDayYear = 2;
    // Year types: short, long, none.
    static constexpr int32_t ShortYear = 0;
    static constexpr int32_t LongYear = 1;
    static constexpr int32_t NoYear = 2;
    // Month types: numeric, with leading zero, short name, long name, none.
    static constexpr int32_t NumericMonth = 0;
    static constexpr int32_t LeadingZeroNumericMonth = 1;
    static constexpr int32_t ShortMonth = 2;
    static constexpr int32_t LongMonth = 3;
    static constexpr int32_t NoMonth = 4;
    // Day types: numeric, with leading zero, none.
    static constexpr int32_t NumericDay = 0;
    static constexpr int32_t LeadingZeroNumericDay = 1;
    static constexpr int32_t NoDay = 2;
    // Day-of-week types (short name, long name, none), positions (before,
    // after the date) and enclosures (none, "()", the full-width "()",
    // "[]", the full-width "[]").
    static constexpr int32_t ShortDayOfWeek = 0;
    static constexpr int32_t LongDayOfWeek = 1;
    static constexpr int32_t NoDayOfWeek = 2;
    static constexpr int32_t DayOfWeekBefore = 0;
    static constexpr int32_t DayOfWeekAfter = 1;
    static constexpr int32_t EnclosureCount = 5;
    // Era types: short, long, none.
    static constexpr int32_t ShortEra = 0;
    static constexpr int32_t LongEra = 1;
    static constexpr int32_t NoEra = 2;
    // Calendar types are the platform's calendar ids 1 to 12
    // (platform/nls/Calendars.h).
    static constexpr int32_t LastCalendarType = 12;

    // The locale's short date; otherwise year-month-day with two-digit
    // month and day and "-" between them, a short year, no day of week, no
    // era, the localised Gregorian calendar; set mask 0x7FFF.
    RDDateFieldFormatInstance();
    RDDateFieldFormatInstance(const RDDateFieldFormatInstance& other);
    RDDateFieldFormatInstance& operator=(const RDDateFieldFormatInstance& other);

    int32_t getWindowsDefaultType() const { return m_windowsDefaultType; }
    int32_t getDateOrder() const { return m_dateOrder; }
    int32_t getYearType() const { return m_yearType; }
    int32_t getMonthType() const { return m_monthType; }
    int32_t getDayType() const { return m_dayType; }
    const CString& getFirstSeparator() const { return m_firstSeparator; }
    const CString& getSecondSeparator() const { return m_secondSeparator; }
    int32_t getDayOfWeekType() const { return m_dayOfWeekType; }
    int32_t getDayOfWeekPosition() const { return m_dayOfWeekPosition; }
    int32_t getDayOfWeekEnclosure() const { return m_dayOfWeekEnclosure; }
    const CString& getDayOfWeekSeparator() const { return m_dayOfWeekSeparator; }
    int32_t getEraType() const { return m_eraType; }
    int32_t getCalendarType() const { return m_calendarType; }
    const CString& getPrefixSeparator() const { return m_prefixSeparator; }
    const CString& getSuffixSeparator() const { return m_suffixSeparator; }

    virtual void setWindowsDefaultType(int32_t value);
    virtual void setDateOrder(int32_t value);
    virtual void setYearType(int32_t value);
    virtual void setMonthType(int32_t value);
    virtual void setDayType(int32_t value);
    virtual void setFirstSeparator(const CString& text);
    virtual void setSecondSeparator(const CString& text);
    virtual void setDayOfWeekType(int32_t value);
    virtual void setDayOfWeekPosition(int32_t value);
    virtual void setDayOfWeekEnclosure(int32_t value);
    virtual void setDayOfWeekSeparator(const CString& text);
    virtual void setEraType(int32_t value);
    virtual void setCalendarType(int32_t value);
    virtual void setPrefixSeparator(const CString& text);
    virtual void setSuffixSeparator(const CString& text);

    bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const override;
    void intersectWith(const RDDateFieldFormatInstance& other);
    bool wouldChange(const RDDateFieldFormatInstance& other) const;
    void mergeFrom(const RDDateFieldFormatInstance& other);

    [[nodiscard]] uint32_t storeInstanceRecord(CSRecordArchive& archive) const;
    // The enclosure, the last field, only while the record holds more.
    [[nodiscard]] uint32_t readInstanceRecord(CSRecordArchive& archive);
    [[nodiscard]] virtual uint32_t writePageRecord(CSRecordArchive& archive) const;
    // The legacy form: the base's, a version word 0x500, six numbers as
    // 16-bit words (order, year, month, day, day of week, Windows default)
    // and the first, second and day-of-week separators.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

protected:
    enum class ValuesForm : uint8_t { Record, OptionCopy, Legacy };
    template <typename Io> uint32_t walkValues(Io& io, ValuesForm form);

    int32_t m_windowsDefaultType = UseWindowsShortDate;
    int32_t m_dateOrder = YearMonthDay;
    int32_t m_yearType = ShortYear;
    int32_t m_monthType = LeadingZeroNumericMonth;
    int32_t m_dayType = LeadingZeroNumericDay;
    CString m_firstSeparator{u"-"};
    CString m_secondSeparator{u"-"};
    int32_t m_dayOfWeekType = NoDayOfWeek;
    int32_t m_dayOfWeekPosition = DayOfWeekBefore;
    int32_t m_dayOfWeekEnclosure = 0;
    CString m_dayOfWeekSeparator;
    int32_t m_eraType = NoEra;
    int32_t m_calendarType = 1;
    CString m_prefixSeparator;
    CString m_suffixSeparator;
};

// The date format's fifteen formulas: slot k at formula bit 0x10000 << k
// (windows default, order, year, month, day, first, second and suffix
// separators, day-of-week type, position, enclosure and separator,
// calendar, prefix, era). Stored and copied as order, windows default,
// year, month, day, first and second separators, day-of-week position,
// type, enclosure and separator, era, calendar, prefix, suffix; bound with
// the windows default first.
struct RDDateFormulaList {
    static constexpr int32_t Count = 15;
    static constexpr RDConditionFormulaRow Rows[Count] = {{0x10000, 16}, {0x20000, 17}, {0x40000, 18},
        {0x80000, 19}, {0x100000, 20}, {0x200000, 21}, {0x400000, 22}, {0x800000, 74}, {0x1000000, 23},
        {0x2000000, 75}, {0x4000000, 78}, {0x8000000, 24}, {0x10000000, 72}, {0x20000000, 73}, {0x40000000, 71}};
    static constexpr int32_t Category = ConditionFormulaCategory::DateField;
    static constexpr int32_t StorageOrder[Count] = {1, 0, 2, 3, 4, 5, 6, 9, 8, 10, 11, 14, 12, 13, 7};
    static constexpr int32_t BindOrder[Count] = {0, 1, 2, 3, 4, 5, 6, 9, 8, 10, 11, 14, 12, 13, 7};
};

class RDDateFieldFormat : public RDFormulaListFormat<RDDateFieldFormatInstance, RDDateFormulaList> {
    DECLARE_DYNCREATE(RDDateFieldFormat)
public:
    static constexpr uint16_t RecordTag = 243;
    static constexpr uint16_t InstanceRecordTag = RDDateFieldFormatInstance::RecordTag;
    static constexpr uint32_t FormulaBits = 0x7FFF0000;

    // Set mask 0x7FFF7FFF; owned by its holder.
    RDDateFieldFormat() = default;
    // The values, duplicates of other's formulas, other's set mask; the
    // designer page value starts at 0.
    RDDateFieldFormat(const RDDateFieldFormat& other);
    // Leaves the designer page value alone.
    RDDateFieldFormat& operator=(const RDDateFieldFormat& other);

    // The setters keep the default values bound by number or text current.
    void setWindowsDefaultType(int32_t value) override;
    void setDateOrder(int32_t value) override;
    void setYearType(int32_t value) override;
    void setMonthType(int32_t value) override;
    void setDayType(int32_t value) override;
    void setFirstSeparator(const CString& text) override;
    void setSecondSeparator(const CString& text) override;
    void setDayOfWeekType(int32_t value) override;
    void setDayOfWeekPosition(int32_t value) override;
    void setDayOfWeekEnclosure(int32_t value) override;
    void setDayOfWeekSeparator(const CString& text) override;
    void setEraType(int32_t value) override;
    void setCalendarType(int32_t value) override;
    void setPrefixSeparator(const CString& text) override;
    void setSuffixSeparator(const CString& text) override;

    // A value the designer's date page leaves here; the format never reads,
    // stores or copies it.
    uint16_t getDesignerPageValue() const { return m_designerPageValue; }
    void setDesignerPageValue(uint16_t value) { m_designerPageValue = value; }

    // This format without a context or formulas. Otherwise a new instance:
    // a Windows-default formula yielding 0 or 1 makes it a copy of the
    // designer's default long or short date format and nothing else is
    // evaluated; else every other present formula's result. The calendar
    // formula accepts the calendar ids 1 to 12. The first failure drops
    // the instance and is returned.
    [[nodiscard]] uint32_t computeEffective(FormulaDataSource* context, RDDateFieldFormatInstance*& out, uint32_t a,
        uint32_t b);

    // Record 243: record 242, then the formulas for ids 17, 18, 19, 20, 23,
    // 16, 71, 72, 73, 21, 22, 74, 24, 75 and 78 (the last read only while
    // the record holds more). A field read that is no condition formula is
    // dropped.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    // The instance's legacy form, a version word 0x500 and nine formulas
    // (ids 17, 18, 19, 20, 23, 16, 21, 22, 24).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The formulas for ids 16 to 23, 75, 24, 71 to 74 and 78.
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

private:
    [[nodiscard]] bool bindDefault(int32_t slot) override;

    // By slot.
    static const Option Options[FormulaCount];

    uint16_t m_designerPageValue = 0;
};
