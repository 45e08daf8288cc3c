#pragma once
// The typed constants a highlighting condition compares with: one class per
// kind (text, number, currency, boolean, date-time, date, time). Numbers and
// currency amounts are kept in the engine's scaled form (the amount times
// 100); a date of 0xFFFFFFFF is the empty date.
//
// Stored forms: a value record is its class code as the tag (344 text, 345
// currency, 346 number, 347 date, 348 date-time, 349 time, 350 boolean),
// version 0x700, opening with an empty record 343, then the payload; the
// legacy form is the class code as a word, then the same payload. A text's
// case flag is not stored.
//
// Formula texts are the formula language's literals (Date (2001, 03, 15),
// Time (9, 05, 00), DateTime (...), True, False, plain numbers, quoted
// texts), so that a date condition compares dates. Display texts come from
// the value-text services that page formatting installs
// (SetHighlightingValueTextServices); while none is installed a value shows
// its formula text.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;

class HighlightingValue : public CSSortableObject {
    DECLARE_DYNAMIC(HighlightingValue)
public:
    static constexpr uint16_t StringTag = 344;
    static constexpr uint16_t CurrencyTag = 345;
    static constexpr uint16_t NumberTag = 346;
    static constexpr uint16_t DateTag = 347;
    static constexpr uint16_t DateTimeTag = 348;
    static constexpr uint16_t TimeTag = 349;
    static constexpr uint16_t BooleanTag = 350;
    static constexpr uint16_t OpeningRecordTag = 343;
    // The value type a whole number reports, the last of the whole-number
    // types, and the day number of an empty date.
    static constexpr int32_t WholeNumberType = 4;
    static constexpr int32_t WholeNumberRangeEnd = 5;
    static constexpr uint32_t EmptyDate = 0xFFFFFFFF;

    // True for another value of the same class that compares equal (numbers
    // to 15 significant digits, texts without trailing white space).
    BOOL isEqual(const CSObject* other) const override;
    // The less-than test of the comparison, `other` taken as of this class.
    bool isLessThan(const CSSortableObject* other) const override;

    // The value as the user reads it: the default display of its value type.
    virtual CString getDisplayText() const = 0;
    // The value as a formula literal of the default syntax.
    virtual CString getFormulaText() const = 0;
    // The class code as a word, then the payload.
    [[nodiscard]] virtual uint32_t storeLegacy(CSArchive& archive) const = 0;
    // The payload; the class code has been read by the loader.
    [[nodiscard]] virtual uint32_t loadLegacy(CSArchive& archive) = 0;
    // The whole value record.
    [[nodiscard]] virtual uint32_t storeRecord(CSRecordArchive& archive) const = 0;
    // The payload of a value record whose header and opening record the
    // loader has read; the loader ends the record.
    [[nodiscard]] virtual uint32_t loadRecord(CSRecordArchive& archive) = 0;
    // The internal value type the value reports.
    virtual int32_t getValueType() const = 0;
    // Whether a field of internal value type `valueType` compares with it.
    virtual bool acceptsValueType(int32_t valueType) const = 0;
    virtual bool isNumeric() const { return false; }
    // A copy; none when memory runs out.
    virtual HighlightingValue* clone() const = 0;

    // The class code (the record tag).
    uint16_t getClassCode() const { return m_classCode; }
    // Whether the value shows as an empty text: an empty text or date.
    bool hasEmptyDisplayText() const;
    // Equality and order through references, for callers that hold values.
    bool isEqual(const HighlightingValue& other) const { return isEqual(static_cast<const CSObject*>(&other)) != 0; }
    bool isLessThan(const HighlightingValue& other) const
    {
        return isLessThan(static_cast<const CSSortableObject*>(&other));
    }

protected:
    explicit HighlightingValue(uint16_t classCode) : m_classCode(classCode) {}
    // -1, 0 or 1 against a value of this class.
    virtual int32_t compareWith(const HighlightingValue& other) const = 0;

private:
    uint16_t m_classCode;
};

// The stored forms and copy of a value class, walked once over its payload
// (Derived::walkPayload) for every archive kind.
template <typename Derived> class HighlightingValueOf : public HighlightingValue {
public:
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const override;
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) const override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive) override;
    HighlightingValue* clone() const override;

protected:
    explicit HighlightingValueOf(uint16_t classCode) : HighlightingValue(classCode) {}
};

class HighlightingStringValue : public HighlightingValueOf<HighlightingStringValue> {
    DECLARE_DYNAMIC(HighlightingStringValue)
public:
    HighlightingStringValue() : HighlightingValueOf(StringTag) {}
    HighlightingStringValue(const HighlightingStringValue& other)
        : HighlightingValueOf(StringTag), text(other.text), caseSensitive(other.caseSensitive)
    {
    }
    HighlightingStringValue(const CString& text, uint16_t caseSensitive)
        : HighlightingValueOf(StringTag), text(text), caseSensitive(caseSensitive)
    {
    }
    CString getDisplayText() const override { return text; }
    // In double quotes, each quote inside doubled and each line break (CR
    // LF, CR, LF) spliced in between quoted pieces as +chr(13)+chr(10)+,
    // +chr(13)+ or +chr(10)+, so that any text reads back as itself.
    CString getFormulaText() const override;
    int32_t getValueType() const override;
    bool acceptsValueType(int32_t valueType) const override;
    template <typename Io, typename Self> static uint32_t walkPayload(Io& io, Self& value);

    CString text;
    // Whether texts compare with case; not stored.
    uint16_t caseSensitive = 0;

protected:
    int32_t compareWith(const HighlightingValue& other) const override;
};

class HighlightingNumberValue : public HighlightingValueOf<HighlightingNumberValue> {
    DECLARE_DYNAMIC(HighlightingNumberValue)
public:
    HighlightingNumberValue() : HighlightingValueOf(NumberTag) {}
    HighlightingNumberValue(const HighlightingNumberValue& other)
        : HighlightingValueOf(NumberTag), number(other.number), integerFlag(other.integerFlag)
    {
    }
    HighlightingNumberValue(double scaled, uint16_t integerFlag)
        : HighlightingValueOf(NumberTag), number(scaled), integerFlag(integerFlag)
    {
    }
    // A whole number shows its amount truncated, as value type 4.
    CString getDisplayText() const override;
    CString getFormulaText() const override;
    int32_t getValueType() const override { return integerFlag ? WholeNumberType : 6; }
    bool acceptsValueType(int32_t valueType) const override { return valueType >= 0 && valueType <= 7; }
    bool isNumeric() const override { return true; }
    template <typename Io, typename Self> static uint32_t walkPayload(Io& io, Self& value);

    // The amount times 100.
    double number = 0;
    uint16_t integerFlag = 1;

protected:
    int32_t compareWith(const HighlightingValue& other) const override;
};

class HighlightingCurrencyValue : public HighlightingValueOf<HighlightingCurrencyValue> {
    DECLARE_DYNAMIC(HighlightingCurrencyValue)
public:
    HighlightingCurrencyValue() : HighlightingValueOf(CurrencyTag) {}
    HighlightingCurrencyValue(const HighlightingCurrencyValue& other)
        : HighlightingValueOf(CurrencyTag), number(other.number)
    {
    }
    explicit HighlightingCurrencyValue(double scaled) : HighlightingValueOf(CurrencyTag), number(scaled) {}
    CString getDisplayText() const override;
    // The plain number: no currency literal.
    CString getFormulaText() const override;
    int32_t getValueType() const override { return 7; }
    bool acceptsValueType(int32_t valueType) const override { return valueType >= 0 && valueType <= 7; }
    bool isNumeric() const override { return true; }
    template <typename Io, typename Self> static uint32_t walkPayload(Io& io, Self& value);

    // The amount times 100.
    double number = 0;

protected:
    int32_t compareWith(const HighlightingValue& other) const override;
};

class HighlightingBooleanValue : public HighlightingValueOf<HighlightingBooleanValue> {
    DECLARE_DYNAMIC(HighlightingBooleanValue)
public:
    HighlightingBooleanValue() : HighlightingValueOf(BooleanTag) {}
    HighlightingBooleanValue(const HighlightingBooleanValue& other)
        : HighlightingValueOf(BooleanTag), truth(other.truth)
    {
    }
    explicit HighlightingBooleanValue(uint16_t truth) : HighlightingValueOf(BooleanTag), truth(truth) {}
    CString getDisplayText() const override;
    // True or False.
    CString getFormulaText() const override;
    int32_t getValueType() const override { return 8; }
    bool acceptsValueType(int32_t valueType) const override { return valueType == 8; }
    template <typename Io, typename Self> static uint32_t walkPayload(Io& io, Self& value);

    uint16_t truth = 0;

protected:
    int32_t compareWith(const HighlightingValue& other) const override;
};

class HighlightingDateTimeValue : public HighlightingValueOf<HighlightingDateTimeValue> {
    DECLARE_DYNAMIC(HighlightingDateTimeValue)
public:
    HighlightingDateTimeValue() : HighlightingValueOf(DateTimeTag) {}
    HighlightingDateTimeValue(const HighlightingDateTimeValue& other)
        : HighlightingValueOf(DateTimeTag), date(other.date), time(other.time)
    {
    }
    HighlightingDateTimeValue(uint32_t date, uint32_t time) : HighlightingValueOf(DateTimeTag), date(date), time(time)
    {
    }
    CString getDisplayText() const override;
    // DateTime (y, mm, dd, hh, mm, ss).
    CString getFormulaText() const override;
    int32_t getValueType() const override { return 15; }
    bool acceptsValueType(int32_t valueType) const override { return valueType == 15 || valueType == 9; }
    template <typename Io, typename Self> static uint32_t walkPayload(Io& io, Self& value);

    uint32_t date = EmptyDate;
    uint32_t time = 0;

protected:
    int32_t compareWith(const HighlightingValue& other) const override;
};

class HighlightingDateValue : public HighlightingValueOf<HighlightingDateValue> {
    DECLARE_DYNAMIC(HighlightingDateValue)
public:
    HighlightingDateValue() : HighlightingValueOf(DateTag) {}
    HighlightingDateValue(const HighlightingDateValue& other) : HighlightingValueOf(DateTag), date(other.date) {}
    explicit HighlightingDateValue(uint32_t date) : HighlightingValueOf(DateTag), date(date) {}
    CString getDisplayText() const override;
    // Date (y, mm, dd).
    CString getFormulaText() const override;
    int32_t getValueType() const override { return 9; }
    bool acceptsValueType(int32_t valueType) const override { return valueType == 9 || valueType == 15; }
    template <typename Io, typename Self> static uint32_t walkPayload(Io& io, Self& value);

    uint32_t date = EmptyDate;

protected:
    int32_t compareWith(const HighlightingValue& other) const override;
};

class HighlightingTimeValue : public HighlightingValueOf<HighlightingTimeValue> {
    DECLARE_DYNAMIC(HighlightingTimeValue)
public:
    HighlightingTimeValue() : HighlightingValueOf(TimeTag) {}
    HighlightingTimeValue(const HighlightingTimeValue& other) : HighlightingValueOf(TimeTag), time(other.time) {}
    explicit HighlightingTimeValue(uint32_t time) : HighlightingValueOf(TimeTag), time(time) {}
    CString getDisplayText() const override;
    // Time (h, mm, ss).
    CString getFormulaText() const override;
    int32_t getValueType() const override { return 10; }
    bool acceptsValueType(int32_t valueType) const override { return valueType == 10; }
    template <typename Io, typename Self> static uint32_t walkPayload(Io& io, Self& value);

    // Seconds since midnight.
    uint32_t time = 0;

protected:
    int32_t compareWith(const HighlightingValue& other) const override;
};

// A new value of internal value type `valueType` from `rawValue` (the
// engine's form of that type; none for the kind's default): types 0 to 5 a
// number with the integer flag (the integer of that width times 100, or the
// raw 64-bit float as it is when `rawIsScaled`), 6 a number, 7 currency, 8 a
// boolean (16-bit), 9 a date, 10 a time, 11 a text with `caseSensitive`, 15
// a date-time (date and time words). None for any other type or when memory
// runs out.
HighlightingValue* createHighlightingValue(int32_t valueType, const void* rawValue, bool caseSensitive,
    bool rawIsScaled);
// A number value of `amount` (kept times 100) without the integer flag, and
// a text value: the makers callers use most.
HighlightingValue* MakeHighlightingNumber(double amount);
HighlightingValue* MakeHighlightingText(const CString& text);

// A value record at the current position (its tag the class code, the
// opening record 343, the payload), and a legacy value (class code, then the
// payload): a new value or none with the status. A record or code of
// another kind is refused with 14596 (a record of another tag is not passed
// over: it stands where a value of a newer kind would); a record version
// above 0x700 fails with 14598; stop tag 101 with 14565.
[[nodiscard]] uint32_t loadHighlightingValueRecord(CSRecordArchive& archive, HighlightingValue*& value);
[[nodiscard]] uint32_t loadHighlightingValueLegacy(CSArchive& archive, HighlightingValue*& value);

// The scaled number (the amount times 100) of a number or currency value; 0
// for any other value and for none.
double GetHighlightingNumber(const HighlightingValue* value);

// `value` (replaced in place) converted to `valueType`: unchanged when it
// has that type; false when it does not accept the type, for 8 or a negative
// type, or when memory runs out. Numbers and currency cross between the
// number types, dates and date-times between 9 and 15 (time 0).
bool convertHighlightingValue(int32_t valueType, HighlightingValue*& value);

// `value` rounded to 15 significant decimal digits (0, infinities and
// not-a-number as they are).
double RoundHighlightingNumber(double value);

// The display text of a raw value of a value type in the default format of
// that type (the engine's forms: dates as day numbers, times in seconds, a
// date-time as both words, booleans as 16-bit words, numbers and currency
// as doubles scaled by 100, whole numbers as 32-bit integers), which page
// formatting provides; false when it made no text.
class HighlightingValueTextServices {
public:
    virtual ~HighlightingValueTextServices() = default;
    virtual bool formatDisplayText(int32_t valueType, const void* rawValue, CString& text) = 0;
};

// The installed services (not owned; none uninstalls); returns the previous.
HighlightingValueTextServices* SetHighlightingValueTextServices(HighlightingValueTextServices* services);
HighlightingValueTextServices* GetHighlightingValueTextServices();
