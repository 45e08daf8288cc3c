#pragma once
// The format of a field object, whose value type is known only from its
// field: one sub-format per value class, and for one record and one value
// type the concrete format to apply.
//
// Slots, in order, with their holder set-mask bits and value types:
// common 0x1 (all), numeric 0x4 (0 to 6), currency 0x8 (7), boolean 0x2
// (8), date 0x40 (9, and 15), time 0x20 (10, and 15), date-time 0x80 (15),
// string 0x10 (11 to 13). The holder's set mask says which sub-formats a
// partial holder (the common part of several selected objects, an edited
// format) carries; it is never stored.
//
// `RDFieldFormatInstance` holds counted sub-format instances; a slot may be
// empty. `RDFieldFormat` owns eight design sub-formats and never has an
// empty slot: whatever ran on it, storing and evaluating always find every
// sub-format. A sub-format a partial holder lacks keeps its slot with its
// bit cleared.
//
// Records: 234 (empty, no length) opens them, the eight sub-formats follow
// in the order common, currency, numeric, boolean, date, time, date-time,
// string, and 235 (empty, no length) closes them. Page records: 16, the
// sub-formats' page records, 17.
#include "fields/objects/RDFieldObjectFormats.h"
#include "objects/formats/shared/RDFormatOptionsBase.h"
#include "platform/base/HResult.h"

class CSRecordArchive;
class ExternalModelObject;
class FormulaDataSource;
class RDBooleanFieldFormat;
class RDCommonFieldFormat;
class RDDateFieldFormat;
class RDDateTimeFieldFormat;
class RDFieldDefinition;
class RDFieldFormat;
class RDFieldReferenceVisitor;
class RDNumericFieldFormat;
class RDReportObject;
class RDStringFieldFormat;
class RDTimeFieldFormat;

class RDFieldFormatInstance : public RDFormatOptionsBase {
    DECLARE_DYNCREATE(RDFieldFormatInstance)
public:
    enum Slot : int32_t { CommonSlot, NumericSlot, CurrencySlot, BooleanSlot, DateSlot, TimeSlot, DateTimeSlot, StringSlot };
    static constexpr int32_t SlotCount = 8;
    static constexpr uint32_t CommonBit = 0x1;
    static constexpr uint32_t BooleanBit = 0x2;
    static constexpr uint32_t NumericBit = 0x4;
    static constexpr uint32_t CurrencyBit = 0x8;
    static constexpr uint32_t StringBit = 0x10;
    static constexpr uint32_t TimeBit = 0x20;
    static constexpr uint32_t DateBit = 0x40;
    static constexpr uint32_t DateTimeBit = 0x80;
    static constexpr uint16_t StartRecordTag = 234;
    static constexpr uint16_t EndRecordTag = 235;
    static constexpr uint16_t PageStartRecordTag = 16;
    static constexpr uint16_t PageEndRecordTag = 17;

    // The holder bit of a slot.
    static uint32_t bitOfSlot(int32_t slot);

    // Set mask 0xFF, every slot empty.
    RDFieldFormatInstance();
    // A flattened copy of `holder`: for each sub-format an instance copy
    // of its resolved options (no formulas); the set mask is copied.
    explicit RDFieldFormatInstance(const RDFieldFormat& holder);
    RDFieldFormatInstance(const RDFieldFormatInstance&) = delete;
    RDFieldFormatInstance& operator=(const RDFieldFormatInstance&) = delete;
    // Releases the counted sub-formats.
    ~RDFieldFormatInstance() override;

    // The same into this holder: each slot is overwritten in place or made.
    // 14594 when a sub-format cannot be made (the slots done stay).
    [[nodiscard]] uint32_t assignInstance(const RDFieldFormat& holder);

    RDFormatOptionsBase* getSubFormat(int32_t slot) const;
    // Puts `format` into `slot` with one use for this holder (none: empties
    // it). Only for instance holders: the design holder owns its slots.
    void setSubFormat(int32_t slot, RDFormatOptionsBase* format);

    // Records 16 and 17 around the present sub-formats' page records: all
    // of them when `withValueFormats` (page formatting's option 1004, bit
    // 0), the string sub-format's alone otherwise.
    [[nodiscard]] uint32_t writePageRecord(CSRecordArchive& archive, bool withValueFormats) const;

protected:
    RDFormatOptionsBase* m_slots[SlotCount] = {};
};

// A field object reaches it as its RDFieldFormatInterface.
class RDFieldFormat : public RDFieldFormatInstance, public RDFieldFormatInterface {
    DECLARE_DYNCREATE(RDFieldFormat)
public:
    // Set mask 0xFF and a default sub-format of each kind in every slot;
    // owned by its field object.
    RDFieldFormat();
    // Each sub-format copied with its formulas duplicated; the set mask
    // copied; `deleteWhenUnused` for an instance copy of a section in
    // instance mode. Sub-formats that cannot be made are default ones.
    RDFieldFormat(const RDFieldFormat& other, bool deleteWhenUnused = false);
    // Other's set mask and a copy of each of its sub-formats.
    RDFieldFormat& operator=(const RDFieldFormat& other);
    // Deletes the eight sub-formats (one still used by an effective format
    // passes to its users).
    ~RDFieldFormat() override;

    RDFieldFormat* asFieldFormat() override { return this; }

    // Whether every slot holds its sub-format: always, unless memory ran
    // short while the holder was made. An incomplete holder answers 14594
    // to the operations that give a status and changes nothing in the
    // others; the sub-format getters below need a complete one. Asked
    // several times for every value formatted, so written out.
    bool isComplete() const
    {
        static_assert(SlotCount == 8);
        return m_slots[0] && m_slots[1] && m_slots[2] && m_slots[3] && m_slots[4] && m_slots[5] && m_slots[6]
            && m_slots[7];
    }

    RDCommonFieldFormat& getCommonFormat() const;
    RDNumericFieldFormat& getNumericFormat() const;
    RDNumericFieldFormat& getCurrencyFormat() const;
    RDBooleanFieldFormat& getBooleanFormat() const;
    RDDateFieldFormat& getDateFormat() const;
    RDTimeFieldFormat& getTimeFormat() const;
    RDDateTimeFieldFormat& getDateTimeFormat() const;
    RDStringFieldFormat& getStringFormat() const;

    // The format to apply to a value of `valueType` in the record of
    // `context`: this holder when no sub-format involved has a formula (or
    // there is no context), else a new instance holder with exactly the
    // common sub-format and those of the value type (date-time: date-time,
    // date and time) in their slots. Keep the result with addUse and drop
    // it with releaseUse. 14596 for a value type without a sub-format
    // (below 0, 14, above 15), 14594 when memory runs short, else the
    // first failing evaluation; out stays null on failure.
    [[nodiscard]] uint32_t computeEffectiveFormat(FormulaDataSource* context, int32_t valueType,
        RDFieldFormatInstance*& out, uint32_t a, uint32_t b);
    // Whether computeEffectiveFormat takes this holder as it is: it is
    // complete, and no sub-format of the type has a formula with a text
    // (or there is no context).
    bool isOwnEffectiveFormat(FormulaDataSource* context, int32_t valueType) const;

    // Designer operations over the sub-formats both holders carry, in the
    // order common, numeric, currency, boolean, date, time, date-time,
    // string; the string sub-format takes part in wouldChange only when
    // `includeString`.
    bool wouldChange(const RDFieldFormat& edited, bool includeString) const;
    void mergeFrom(const RDFieldFormat& edited);
    // Sub-formats both carry are intersected; one `other` does not carry
    // drops out of this holder (its bit is cleared, the sub-format stays).
    void intersectWith(const RDFieldFormat& other);

    // Passed to every sub-format; the last failure.
    [[nodiscard]] uint32_t setConditionFormulaCurrentField(RDFieldDefinition* field) override;
    [[nodiscard]] uint32_t bindConditionFormulasToOwner(RDReportObject* owner) override;
    void visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) override;

    // The field object's view (FieldObjectFormatServices.cpp).
    RDFieldFormatInterface* cloneInstance() const override;
    void assignFrom(const RDFieldFormatInterface& other) override;
    [[nodiscard]] uint32_t storeClipboardForm(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadClipboardForm(CSArchive& archive, RDFieldManager* fields) override;
    bool usesSystemDefaults() const override;
    RDFieldDefinitionInterface* getSubFormatConditionFormula(int32_t category, bool currency, int32_t id) const override;
    void setSubFormatConditionFormula(int32_t category, bool currency, RDFieldDefinitionInterface* formula,
        int32_t id) override;
    void makeCurrencySymbolsFloating() override;
    int32_t getCurrencySymbolType(bool currency) const override;
    void setCurrencySymbolType(bool currency, int32_t type) override;
    int32_t getStringIndent() const override;
    bool interpretsText() const override;
    [[nodiscard]] uint32_t computeEffectiveFieldFormat(FormulaDataSource* context, int32_t valueType,
        RDUseCountedFormat*& effective) override;
    RDEffectiveFieldOptions describeEffective(const RDUseCountedFormat& effective) const override;
    bool suppressesDuplicates(const RDUseCountedFormat& effective) const override;

    // Records 234, the eight sub-formats, 235.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads them into the existing sub-formats; the first error.
    [[nodiscard]] uint32_t readFieldFormat(CSRecordArchive& archive);
    // A new holder read from `archive`; none and the error when the read
    // fails, 14594 when it cannot be made.
    [[nodiscard]] static uint32_t loadFieldFormat(CSRecordArchive& archive, RDFieldFormat*& out);
    // The legacy form: the base's, a version word 0x500, the eight
    // sub-formats in storage order.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Each slot as a present word and its option values.
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

    // The exchange with the external object model (objects/
    // ExternalObjectModel.h; objects/formats/RDFieldFormatModelExchange.cpp): the
    // sub-formats go out, each as a new object of the model put into
    // `target`'s properties 3 to 9 (common, boolean, numeric, date, time,
    // date-time, string; the currency sub-format stays, date only without a
    // time sub-format and time only without a date one, which this holder
    // always has both of). S_FALSE when no model is installed, else the
    // result of the last object made, or the first failing put.
    HRESULT exportToFormatModel(ExternalModelObject& target) const;
    // Reads `source`'s properties 3 to 9; an object answered for 3, 4 or 5
    // becomes a new common, boolean or numeric sub-format in place of the
    // old one (the date, time, date-time and string objects are not taken
    // yet). The result of the last read.
    HRESULT importFromFormatModel(ExternalModelObject& source);

private:
    void fillDefaults();
    // Whether the common sub-format or one of those of `valueType` holds
    // a formula to evaluate for a record.
    bool evaluatesFormulasFor(int32_t valueType) const;
    // computeEffectiveFormat's new instance holder, apart from its quick
    // answer for a holder without formulas.
    [[nodiscard]] uint32_t evaluateEffectiveFormat(FormulaDataSource* context, int32_t valueType,
        RDFieldFormatInstance*& out, uint32_t a, uint32_t b);
};

// Makes `format` a percent format (on) or the default number and currency
// format again (off): on, the numeric and currency sub-formats show a
// trailing "%" outside the sign, floating, and the system defaults are no
// longer used; off, the designer's default formats of value types number
// and currency are applied. The field object hands the result on.
void SetPercentFormat(RDFieldFormat& format, uint16_t on);

// After an automation property put of a format option: when `changed`,
// the holder no longer uses the system defaults, and for a date, date-time
// or time field the date sub-format stops using the locale's.
[[nodiscard]] uint32_t ClearUseSystemDefaults(RDFieldFormat& format, int32_t fieldValueType, bool changed);
