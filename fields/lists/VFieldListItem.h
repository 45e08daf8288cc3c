#pragma once
// The items of the designer's field lists and trees. Every item has a
// display text and sorts by it in the locale's collation order, with case;
// the list kinds, the database tree's items and the fillers that choose
// them build on these.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

class CSObArray;
class RDFieldDefinition;

class VDialogListItem : public CSSortableObject {
    DECLARE_DYNAMIC(VDialogListItem)
public:
    explicit VDialogListItem(const CString& text) : m_text(text) {}

    const CString& getText() const { return m_text; }
    void setText(const CString& text) { m_text = text; }

    // The texts compare less in the locale's collation, with case; never
    // for the item itself, nor when the comparison fails.
    bool sortsBefore(const VDialogListItem* other) const;
    bool isLessThan(const CSSortableObject* other) const override;
    // The other is a dialog list item whose text collates equal.
    BOOL isEqual(const CSObject* other) const override;
    int32_t getSortKey() const override { return 0; }

private:
    CString m_text;
};

// A plain item: a heading, or a blank separator line (text " ").
class VFieldListItem : public VDialogListItem {
    DECLARE_DYNAMIC(VFieldListItem)
public:
    static constexpr const char16_t* BlankText = u" ";

    VFieldListItem(const CString& text, int32_t flag) : VDialogListItem(text), m_flag(flag) {}

    int32_t getFlag() const { return m_flag; }

    // The field the item stands for, found or (with `create`) made where
    // the kind can; none for a plain item.
    virtual RDFieldDefinition* getFieldDefinition(bool create);
    virtual bool isDatabaseItem() const { return false; }
    virtual bool isSourceItem() const { return false; }
    virtual bool isTableItem() const { return false; }
    // Tree items that can open insert their children into `list` after
    // `index` (and take them out again); `count` is the number inserted.
    // 0 and nothing done for the others.
    [[nodiscard]] virtual uint32_t expand(CSObArray& list, int32_t& count, int32_t index, uint32_t value);

private:
    int32_t m_flag;
};

// An item of one field definition of the report. It watches the
// definition and forgets it when the definition goes (hint 2), so an item
// kept past its field answers none.
class VReportFieldListItem : public VFieldListItem {
    DECLARE_DYNAMIC(VReportFieldListItem)
public:
    VReportFieldListItem(const CString& text, RDFieldDefinition* definition);
    ~VReportFieldListItem() override;
    VReportFieldListItem(const VReportFieldListItem&) = delete;
    VReportFieldListItem& operator=(const VReportFieldListItem&) = delete;

    RDFieldDefinition* getFieldDefinition(bool create) override;
    void update(CSObject* sender, int32_t hint, void* data) override;

private:
    RDFieldDefinition* m_definition;
};
