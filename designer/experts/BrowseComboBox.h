#pragma once
// Combo boxes whose drop-down lists offer a field's values from the
// database: the list is filled from a value provider (BrowseListBoxData)
// as it drops down, or by the first down-arrow key, and an item's
// text is the provider's text of that value in the form it is typed in.
#include "designer/experts/BrowseListBoxData.h"
#include "widgets/combos/TAddComboBox.h"

#include <memory>

class BrowseComboBox : public TExtAutoAddComboBox {
public:
    BrowseComboBox(CWnd* parent, int32_t controlId, uint16_t textLimit)
        : TExtAutoAddComboBox(parent, controlId, textLimit)
    {
    }

    // The provider (not owned; none: the combo's own items).
    virtual void setValueProvider(BrowseListBoxData* provider) { m_provider = provider; }
    BrowseListBoxData* getValueProvider() const { return m_provider; }

    LPCWSTR getComboItemText(int index) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // The provider fills the list unless it is dropped down already.
    void fillFromProvider();

    BrowseListBoxData* m_provider = nullptr;
    CString m_itemText;
};

// A browse combo box that makes its own provider for a field.
class BrowseFieldComboBox : public BrowseComboBox {
public:
    // `manager` must outlive the combo box.
    BrowseFieldComboBox(CWnd* parent, int32_t controlId, uint16_t textLimit, RDFieldManager* manager)
        : BrowseComboBox(parent, controlId, textLimit), m_manager(manager)
    {
    }

    // Drops its own provider for `provider`.
    void setValueProvider(BrowseListBoxData* provider) override;
    // Drops its own provider for a new one of `field` (no parameters).
    void setField(RDFieldDefinition* field);
    // Gives the provider another field without reading its values, and
    // empties the list when the field changed.
    void changeField(RDFieldDefinition* field);

private:
    RDFieldManager* m_manager;
    std::unique_ptr<BrowseListBoxData> m_ownProvider;
};
