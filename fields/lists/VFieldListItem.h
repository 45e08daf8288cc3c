#pragma once
// The items of the designer's field lists and trees. Every item has a
// display text and sorts by it in the locale's collation order, with case;
// the list kinds, the database tree's items and the fillers that choose
// them build on these. A field item says what kind of thing it stands for
// through the kind tests, which answer false here and true in the one kind
// that is that thing.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

class CSObArray;
class RDFieldDefinition;

class VDialogListItem : public CSSortableObject {
    DECLARE_DYNAMIC(VDialogListItem)
public:
    explicit VDialogListItem(const CString& text, bool wantChoosable = true)
        : m_text(text), m_isChoosable(wantChoosable)
    {
    }
    // Takes the other's text and choosability.
    VDialogListItem(const VDialogListItem& other) : CSSortableObject(), m_text(other.m_text),
        m_isChoosable(other.m_isChoosable)
    {
    }
    VDialogListItem& operator=(const VDialogListItem&) = delete;

    const CString& getText() const { return m_text; }
    void setText(const CString& text) { m_text = text; }
    // Whether a dialog may take the entry as its answer.
    bool isChoosable() const { return m_isChoosable; }

    // The texts compare less in the locale's collation, with case; never
    // for the item itself, nor when the comparison fails.
    bool sortsBefore(const VDialogListItem* other) const;
    bool isLessThan(const CSSortableObject* other) const override;
    BOOL isSortable() const override { return TRUE; }
    // The other is a dialog list item whose text collates equal.
    BOOL isEqual(const CSObject* other) const override;
    int32_t getSortKey() const override { return 0; }
    // The value the entry carries, in the report's representation of its
    // value type; none but for value items.
    virtual const void* getDataValue() const { return nullptr; }

protected:
    void setChoosable(bool choosable) { m_isChoosable = choosable; }

private:
    CString m_text;
    bool m_isChoosable;
};

// A plain item: a heading, or a blank separator line (text " "), and the
// base of every item that stands for a field or a field-like thing.
class VFieldListItem : public VDialogListItem {
    DECLARE_DYNAMIC(VFieldListItem)
public:
    static constexpr const char16_t* BlankText = u" ";
    // The value type of an item without one.
    static constexpr int32_t NoValueType = 255;

    // A plain item is never choosable.
    VFieldListItem(const CString& text, int32_t flag) : VFieldListItem(text, flag, false) {}

    int32_t getFlag() const { return m_flag; }

    // The field the item stands for, found or (with `create`) made where
    // the kind can; none for a plain item.
    virtual RDFieldDefinition* getFieldDefinition(bool create);
    virtual int32_t getValueType() const { return NoValueType; }
    virtual bool isDatabaseItem() const { return false; }
    virtual bool isDataSourceItem() const { return false; }
    virtual bool isTableItem() const { return false; }
    virtual bool isDatabaseFieldItem() const { return false; }
    virtual bool isReportFieldItem() const { return false; }
    virtual bool isGroupItem() const { return false; }
    virtual bool isCrossTabGroupItem() const { return false; }
    virtual bool isOlapTableItem() const { return false; }
    // Tree items that can open insert their children into `list` after
    // `index` (and take them out again); `count` is the number inserted.
    // 0 and nothing done for the others.
    [[nodiscard]] virtual uint32_t expand(CSObArray& list, int32_t& count, int32_t index, uint32_t value);
    // Whether the values of the item's field can be read from the database
    // and listed: never for memos, blobs and pictures; for database fields,
    // compiled formulas and SQL expressions, database field items and
    // groups.
    virtual bool canBrowseData();
    // The items that stand for a field: database and report fields and
    // cross-tab groups.
    bool isFieldLike() const { return isDatabaseFieldItem() || isReportFieldItem() || isCrossTabGroupItem(); }
    // The field's formula name (with `asFormulaName`) or name; a database
    // field's table-qualified name either way; empty without a field.
    virtual CString getFieldText(bool asFormulaName);

protected:
    // Choosable only when asked for and the text is not empty.
    VFieldListItem(const CString& text, int32_t flag, bool wantChoosable)
        : VDialogListItem(text, wantChoosable && !text.IsEmpty()), m_flag(flag)
    {
    }

private:
    int32_t m_flag;
};

// An item of one field definition of the report. It watches the
// definition and forgets it when the definition goes (hint 2), so an item
// kept past its field answers none. A field of a counted kind (every kind
// but formulas, custom functions, running totals, parameters, special
// fields and SQL expressions) that is in use has one use more while the
// item holds it.
class VReportFieldListItem : public VFieldListItem {
    DECLARE_DYNAMIC(VReportFieldListItem)
public:
    VReportFieldListItem(const CString& text, RDFieldDefinition* definition);
    ~VReportFieldListItem() override;
    VReportFieldListItem(const VReportFieldListItem&) = delete;
    VReportFieldListItem& operator=(const VReportFieldListItem&) = delete;

    // Lets the current field go and takes `definition` (may be none); the
    // same field again changes nothing.
    void setField(RDFieldDefinition* definition);
    // Whether the field was compiled when the item took it: the part of
    // its state the value browser asks of formulas and SQL expressions.
    uint16_t getFieldState() const { return m_fieldState; }
    // The field's use count as it was when the item took it: a list kept
    // from earlier tells by it that a field came into or out of use.
    uint16_t getUseCountCopy() const { return m_useCount; }

    RDFieldDefinition* getFieldDefinition(bool create) override;
    int32_t getValueType() const override;
    bool isReportFieldItem() const override { return true; }
    void update(CSObject* sender, int32_t hint, void* data) override;

    // Whether the item takes a use of a field of this kind.
    static bool isCountedKind(const RDFieldDefinition& definition);

private:
    void detach();

    RDFieldDefinition* m_definition = nullptr;
    uint16_t m_fieldState = 0;
    uint16_t m_useCount = 0;
    bool m_holdsUse = false;
};
