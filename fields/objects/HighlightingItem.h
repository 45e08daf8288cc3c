#pragma once
// One highlighting condition of a field object: it compares a subject (the
// object's own value, another field, or a row or column value of the grid
// that holds the object) with one or two constants and names the border,
// font colour, background and font style that apply when it holds. The
// chart's variant (ChartHighlightingItem.h) yields a riser colour instead.
//
// Records (version 0x700, 4-byte lengths): 340 an item of the object's own
// value, 342 one of another field (record 191, then the field's name form),
// and a group-name item as record 340 ending with the group's alias (the
// form earlier builds wrote; record 341 with the alias after its 191 reads
// too). Record 191 holds operator (packed), border (packed), font colour
// (u32), background (u32), font style (packed) and the two value records.
// An item of the object's own value with two numeric values is a top-level
// record 191 in the older layout instead: operator, the two values as
// decimal texts, border, font colour, background, font style (which older
// data ends before).
//
// Legacy form: the class code (340, 341, 342) as a word, operator (word),
// the two values, border (word), font colour, background, font style (word,
// missing in older data), then the alias (341) or the field's identity
// (342).
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <utility>

class CSArchive;
class CSRecordArchive;
class HighlightingValue;
class RDFieldDefinitionInterface;
class RDFieldManagerInterface;

// The entries of a dialog's "Value of:" list as findSubjectInList reads
// them: texts and the field each stands for.
class HighlightingSubjectList {
public:
    virtual ~HighlightingSubjectList() = default;
    virtual int32_t getCount() const = 0;
    virtual CString getText(int32_t index) const = 0;
    virtual RDFieldDefinitionInterface* getField(int32_t index) const = 0;
};

class HighlightingItem : public CSObject {
    DECLARE_DYNAMIC(HighlightingItem)
public:
    static constexpr uint16_t BodyRecordTag = 191;
    static constexpr uint16_t CurrentFieldRecordTag = 340;
    static constexpr uint16_t GroupNameRecordTag = 341;
    static constexpr uint16_t FieldRecordTag = 342;
    static constexpr uint16_t ValueOpeningRecordTag = 343;
    // Colour words: bit 25 the default, bit 26 no colour.
    static constexpr uint32_t DefaultColour = 0x2000000;
    static constexpr uint32_t NoColour = 0x4000000;
    // Answers of onFieldChange.
    static constexpr int32_t Keep = 0;
    static constexpr int32_t Delete = 1;
    static constexpr int32_t Changed = 2;

    // Every field 0 and no values.
    HighlightingItem() = default;
    ~HighlightingItem() override;
    HighlightingItem(const HighlightingItem&) = delete;
    HighlightingItem& operator=(const HighlightingItem&) = delete;

    // 0 =, 1 <>, 2 <, 3 <=, 4 >, 5 >=, 6 between, 7 not between.
    int32_t operatorCode = 0;
    // 0 to 8: default, none, single box, double box, single underline,
    // double underline, single overline, double overline, single box with
    // a double underline.
    int32_t borderKind = 0;
    uint32_t fontColour = 0;
    uint32_t backgroundColour = 0;
    // 0 default, 1 regular, 2 italic, 3 bold, 4 bold italic.
    int32_t fontStyle = 0;

    HighlightingValue* getFirstValue() const { return m_firstValue; }
    HighlightingValue* getSecondValue() const { return m_secondValue; }

    // The legacy form: the class code, the body and the subject.
    [[nodiscard]] virtual uint32_t storeLegacy(CSArchive& archive) const;
    // What follows the class code in the legacy form.
    [[nodiscard]] virtual uint32_t loadLegacy(CSArchive& archive, const RDFieldManagerInterface* fields);
    // The item's record(s).
    [[nodiscard]] virtual uint32_t storeRecord(CSRecordArchive& archive) const;
    // The content of the item record whose header (tag `tag`) the loader
    // has read; the loader ends the record. `objectField` is the field
    // object's field (the older layout's numbers take its type).
    [[nodiscard]] virtual uint32_t loadRecord(CSRecordArchive& archive, uint16_t tag,
        const RDFieldDefinitionInterface* objectField);
    // Take ownership; the value held before is deleted unless it is the
    // same object.
    virtual void setFirstValue(HighlightingValue* value);
    virtual void setSecondValue(HighlightingValue* value);
    // The subject as formulas write it; the base has none.
    virtual CString getSubjectFormula() const { return CString(); }
    // The subject as the dialog's lists show it.
    virtual CString getSubjectName() const { return CString(); }
    // The index of the entry of `list` that stands for the subject (an
    // exact whole-entry match of the subject name) and its field; -1 when
    // none.
    virtual int32_t findSubjectInList(const HighlightingSubjectList& list, RDFieldDefinitionInterface*& field) const;
    // How the item follows change `code` of `sender`, `field` being the
    // object's own field: Keep, Delete (the owner deletes it) or Changed
    // (the owner rebuilds its formulas).
    virtual int32_t onFieldChange(const RDFieldDefinitionInterface* sender, int32_t code,
        RDFieldDefinitionInterface* field);
    // The subject field of an item of another field, else none.
    virtual RDFieldDefinitionInterface* getFieldDefinition() const { return nullptr; }
    virtual bool hasNumericValues() const { return false; }
    // A deep copy (values cloned, the field held again); none when memory
    // runs out.
    virtual HighlightingItem* clone() const;
    virtual bool isCurrentFieldItem() const { return false; }
    virtual bool isGroupNameItem() const { return false; }
    virtual bool isFieldItem() const { return false; }
    virtual bool isChartItem() const { return false; }

    // The records through the object's store.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override { return storeRecord(archive); }
    // The field whose value is compared: the item's field, else the
    // object's.
    RDFieldDefinitionInterface* getSubjectField(RDFieldDefinitionInterface* objectField) const;
    // The flag the field object's record counts; items have none.
    bool getFlag() const { return false; }
    // Whether both values exist and accept `valueType`, and their
    // conversion to it (false, both kept, when they cannot take it).
    bool canTakeValueType(int32_t valueType) const;
    bool convertToValueType(int32_t valueType);
    // Both values converted to `valueType` when both take it; else both
    // replaced by fresh defaults of that type (none for a type without a
    // value kind).
    void convertValuesTo(int32_t valueType);

    // Reads the next item record of a field object (records of other tags
    // are skipped; stop tag 101 ends the search with 14565; a version above
    // 0x700 fails with 14598; a value kind outside the table with 14596):
    // a new item or none with the status.
    [[nodiscard]] static uint32_t loadHighlightingItemRecord(CSRecordArchive& archive, HighlightingItem*& item,
        const RDFieldDefinitionInterface* objectField);
    // Reads record headers up to the next item record (191, 340, 341 or 342;
    // others skipped), leaving its tag: 14565 at stop tag 101, 14598 for a
    // version above 0x700.
    [[nodiscard]] static uint32_t findHighlightingItemRecord(CSRecordArchive& archive, uint16_t& tag);
    // The item of the record whose header (tag 191, 340, 341 or 342) has
    // been read, the record ended after it.
    [[nodiscard]] static uint32_t loadHighlightingItemContent(CSRecordArchive& archive, uint16_t tag,
        const RDFieldDefinitionInterface* objectField, HighlightingItem*& item);
    // Reads a legacy item of a field object (class codes 340 to 342; 14596
    // for any other).
    [[nodiscard]] static uint32_t loadHighlightingItemLegacy(CSArchive& archive, HighlightingItem*& item,
        const RDFieldManagerInterface* fields);

protected:
    // The operator, values, border, colours and style of `other` (values
    // cloned); false when memory runs out.
    bool copyConditionFrom(const HighlightingItem& other);
    // The body record 191 and its reading (the current position at its
    // header).
    [[nodiscard]] uint32_t storeBody(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t readBody(CSRecordArchive& archive);
    // The legacy body after the class code.
    [[nodiscard]] uint32_t storeLegacyBody(CSArchive& archive) const;
    [[nodiscard]] uint32_t readLegacyBody(CSArchive& archive);
    // Both values made the defaults of a number when missing.
    void giveDefaultValues();
    // The first value becomes the second and the second the first.
    void swapValueSlots() { std::swap(m_firstValue, m_secondValue); }

private:
    HighlightingValue* m_firstValue = nullptr;
    HighlightingValue* m_secondValue = nullptr;
};

// The subject is the value of the field object itself.
class CurrentFieldHighlightingItem : public HighlightingItem {
    DECLARE_DYNAMIC(CurrentFieldHighlightingItem)
public:
    // Default colours and two default number values.
    CurrentFieldHighlightingItem();
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const override;
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, const RDFieldManagerInterface* fields) override;
    // Record 340; a top-level 191 in the older layout when both values are
    // numeric.
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) const override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint16_t tag,
        const RDFieldDefinitionInterface* objectField) override;
    // CurrentFieldValue.
    CString getSubjectFormula() const override;
    // "value" of the string table.
    CString getSubjectName() const override;
    int32_t findSubjectInList(const HighlightingSubjectList& list, RDFieldDefinitionInterface*& field) const override;
    int32_t onFieldChange(const RDFieldDefinitionInterface* sender, int32_t code,
        RDFieldDefinitionInterface* field) override;
    bool hasNumericValues() const override;
    HighlightingItem* clone() const override;
    bool isCurrentFieldItem() const override { return true; }
};

// The subject is another field of the report, on whose hold count the item
// holds one count while it refers to it.
class FieldHighlightingItem : public HighlightingItem {
    DECLARE_DYNAMIC(FieldHighlightingItem)
public:
    // Default colours and two default number values.
    explicit FieldHighlightingItem(RDFieldDefinitionInterface* field);
    ~FieldHighlightingItem() override;
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const override;
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, const RDFieldManagerInterface* fields) override;
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) const override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint16_t tag,
        const RDFieldDefinitionInterface* objectField) override;
    // "not isNull(" + F + ") and " + F, F being the field's formula form.
    CString getSubjectFormula() const override;
    // The field's display name.
    CString getSubjectName() const override;
    int32_t onFieldChange(const RDFieldDefinitionInterface* sender, int32_t code,
        RDFieldDefinitionInterface* field) override;
    RDFieldDefinitionInterface* getFieldDefinition() const override { return m_field; }
    HighlightingItem* clone() const override;
    bool isFieldItem() const override { return true; }
    // Another subject field; the hold moves to it.
    void setField(RDFieldDefinitionInterface* field);

private:
    RDFieldDefinitionInterface* m_field = nullptr;
};

// The subject is a row or column value of the cross-tab or OLAP grid that
// holds the field object, named by the group's alias.
class GroupNameHighlightingItem : public HighlightingItem {
    DECLARE_DYNAMIC(GroupNameHighlightingItem)
public:
    // Default colours and two default number values.
    explicit GroupNameHighlightingItem(const CString& groupName = CString());
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const override;
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, const RDFieldManagerInterface* fields) override;
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) const override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint16_t tag,
        const RDFieldDefinitionInterface* objectField) override;
    // GridRowColumnValue ("alias"), the alias quoted as a text value is so
    // that any alias reads back as itself.
    CString getSubjectFormula() const override;
    CString getSubjectName() const override { return m_groupName; }
    HighlightingItem* clone() const override;
    bool isGroupNameItem() const override { return true; }
    const CString& getGroupName() const { return m_groupName; }
    void setGroupName(const CString& alias) { m_groupName = alias; }

private:
    CString m_groupName;
};
