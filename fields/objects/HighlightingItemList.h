#pragma once
// The highlighting conditions of a field object, in their least form: each
// compares the object's own value or another field's with one or two
// constants and names the border, background, font colour and font style
// that apply when it holds. The list order is the priority order. The
// field object owns the items; the font and colour format and the border
// turn them into highlighting formulas.
//
// Records (version 0x700, 4-byte lengths): 340 for an item comparing the
// object's own value, 342 for one comparing another field (record 191,
// then the field's name form); 191 holds operator (packed), border
// (packed), font colour (u32), background (u32), font style (packed) and
// the two value records. A value record is 344 text, 345 currency, 346
// number, 347 date, 348 date-time, 349 time or 350 boolean, opening with
// an empty record 343. An item of the object's own value with two numeric
// values is a top-level record 191 in the older layout instead: operator,
// the two values as decimal texts, border, font colour, background, font
// style. An item inside a grid may compare the value of a grid group named
// by its alias (a group-name item): record 340 then ends with the alias as
// a string, read while the record has bytes.
#include "foundation/object/CSObject.h"
#include "foundation/containers/CSObArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;
class RDFieldDefinition;
class RDFieldDefinitionInterface;
class RDFieldManagerInterface;

// One comparison constant; numbers and currency amounts are kept times 100.
struct RDHighlightingValue {
    static constexpr uint16_t StringTag = 344;
    static constexpr uint16_t CurrencyTag = 345;
    static constexpr uint16_t NumberTag = 346;
    static constexpr uint16_t DateTag = 347;
    static constexpr uint16_t DateTimeTag = 348;
    static constexpr uint16_t TimeTag = 349;
    static constexpr uint16_t BooleanTag = 350;
    // The value type a whole number reports, the last of the whole-number
    // types, and the day number of an empty date.
    static constexpr int32_t WholeNumberType = 4;
    static constexpr int32_t WholeNumberRangeEnd = 5;
    static constexpr uint32_t EmptyDate = 0xFFFFFFFF;

    uint16_t kind = NumberTag;
    CString text;
    double number = 0;
    uint16_t integerFlag = 0;
    uint32_t date = 0;
    uint32_t time = 0;
    uint16_t truth = 0;
    // Whether texts compare with case; not stored (loaded texts have none).
    uint16_t caseSensitive = 0;

    static RDHighlightingValue ofNumber(double value);
    static RDHighlightingValue ofText(const CString& value);
    // A value of internal value type `valueType` from `rawValue` (the
    // engine's form of that type; none for the type's default): types 0 to
    // 5 a whole number (the integer times 100, or the raw number as it is
    // when `rawIsScaled`), 6 a number, 7 currency, 8 a boolean, 9 a date,
    // 10 a time, 11 a text, 15 a date-time. False for any other type.
    [[nodiscard]] static bool createHighlightingValue(int32_t valueType, const void* rawValue, bool caseSensitive,
        bool rawIsScaled, RDHighlightingValue& value);
    bool isNumeric() const { return kind == NumberTag || kind == CurrencyTag; }
    // The internal value type the value reports: 4 for a whole number, 6
    // for another number, 7, 8, 9, 10, 11 or 15 by kind.
    int32_t getValueType() const;
    // Whether the value shows as an empty text: an empty text or date.
    bool hasEmptyDisplayText() const;
    // Comparison of two values of one kind: numbers and amounts rounded to
    // 15 significant digits, texts without trailing white space by the
    // locale (with case when this value's flag is set), false before true,
    // dates and times as integers, date-times by date, then time. Equal
    // values are of one kind too.
    bool isEqual(const RDHighlightingValue& other) const;
    bool isLessThan(const RDHighlightingValue& other) const;
    // Whether a field of internal value type `valueType` can be compared
    // with it.
    bool acceptsValueType(int32_t valueType) const;
    // Takes the kind that values of `valueType` compare with, when it
    // accepts the type; false (unchanged) otherwise.
    bool convertToValueType(int32_t valueType);
    bool operator==(const RDHighlightingValue& other) const;
};

// `value` rounded to 15 significant decimal digits (0, infinities and
// not-a-number as they are).
double RoundHighlightingNumber(double value);

class RDHighlightingItem : public CSObject {
    DECLARE_DYNAMIC(RDHighlightingItem)
public:
    static constexpr uint16_t BodyRecordTag = 191;
    static constexpr uint16_t CurrentFieldRecordTag = 340;
    static constexpr uint16_t FieldRecordTag = 342;
    // The kind code of a group-name item in the clipboard form.
    static constexpr uint16_t GroupNameLegacyKind = 341;
    static constexpr uint16_t ValueOpeningRecordTag = 343;
    // Colour words: bit 25 the default, bit 26 no colour.
    static constexpr uint32_t DefaultColour = 0x2000000;
    static constexpr uint32_t NoColour = 0x4000000;
    // Answers of reactToFieldChange.
    static constexpr int32_t Keep = 0;
    static constexpr int32_t Delete = 1;
    static constexpr int32_t Changed = 2;

    // An item comparing the field object's own value.
    RDHighlightingItem() = default;
    // An item comparing `subject`, which it holds (a hold count) while it
    // refers to it.
    explicit RDHighlightingItem(RDFieldDefinitionInterface* subject);
    ~RDHighlightingItem() override;
    RDHighlightingItem(const RDHighlightingItem&) = delete;
    RDHighlightingItem& operator=(const RDHighlightingItem&) = delete;

    // 0 =, 1 <>, 2 <, 3 <=, 4 >, 5 >=, 6 between, 7 not between.
    int32_t operatorCode = 0;
    RDHighlightingValue firstValue;
    RDHighlightingValue secondValue;
    // 0 to 8: default, none, single box, double box, single underline,
    // double underline, single overline, double overline, single box with
    // a double underline.
    int32_t borderKind = 0;
    uint32_t fontColour = DefaultColour;
    uint32_t backgroundColour = DefaultColour;
    // 0 default, 1 regular, 2 italic, 3 bold, 4 bold italic.
    int32_t fontStyle = 0;

    // The other field compared; none for an item of the object's own value.
    RDFieldDefinitionInterface* getComparedField() const { return m_subject; }
    // The field whose value is compared: the compared field, else the
    // object's.
    RDFieldDefinitionInterface* getSubjectField(RDFieldDefinitionInterface* objectField) const;
    // The flag the field object's record counts; the plain item has none.
    bool getFlag() const { return false; }

    // A copy holding the same compared field; none when memory runs out.
    RDHighlightingItem* clone() const;
    // Whether the item compares the value of a grid group (by its alias),
    // or the object's own value.
    bool isGroupNameItem() const { return !m_subject && !m_groupName.IsEmpty(); }
    bool isCurrentFieldItem() const { return !m_subject && m_groupName.IsEmpty(); }
    const CString& getGroupName() const { return m_groupName; }
    void setGroupName(const CString& alias) { m_groupName = alias; }
    // Whether both values can be compared with values of `valueType`, and
    // their conversion to it.
    bool canTakeValueType(int32_t valueType) const;
    bool convertToValueType(int32_t valueType);
    // Both values converted to `valueType` when both take it; else both
    // replaced by the defaults of that type's kind (numbers for a type
    // without one).
    void convertValuesTo(int32_t valueType);

    // How the item follows a change `hint` of `field`, the object showing
    // `objectField`: Delete when its subject goes (2, 15), asks to be
    // redone (1065) or takes a value type its values do not fit (4; values
    // that fit are converted to it in place); Changed when its groups were
    // replaced (12); Keep otherwise.
    int32_t reactToFieldChange(const RDFieldDefinitionInterface* field, int32_t hint,
        RDFieldDefinitionInterface* objectField);

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The legacy (clipboard) form: its kind code (340, 342), the body, and
    // for 342 the field's identity.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const;

    // Reads the next item record (records of other tags are skipped; stop
    // tag 101 ends the search with 14565); 14596 for a value kind outside
    // the table; a new item or none with the status. The older layout's
    // numbers become currency amounts for a currency `objectField`, else
    // numbers (whole ones unless the field is a number).
    [[nodiscard]] static uint32_t loadRecord(CSRecordArchive& archive, const RDFieldDefinitionInterface* objectField,
        RDHighlightingItem*& item);
    [[nodiscard]] static uint32_t loadLegacy(CSArchive& archive, const RDFieldManagerInterface* fields,
        RDHighlightingItem*& item);

private:
    [[nodiscard]] uint32_t readBody(CSRecordArchive& archive);
    [[nodiscard]] uint32_t storeOlderLayout(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t readOlderLayout(CSRecordArchive& archive, const RDFieldDefinitionInterface* objectField);

    RDFieldDefinitionInterface* m_subject = nullptr;
    CString m_groupName;
};

// A field object's items, owned by the field object.
class HighlightingItemList : public CSObjectArray {
    DECLARE_DYNAMIC(HighlightingItemList)
public:
    HighlightingItemList() = default;
    RDHighlightingItem* item(int32_t index) const;

};
