#pragma once
// The list/add combo boxes: the combo box with Add and Remove buttons, one
// that adds a chosen drop-down item at once, and one that makes Add the
// dialog's default button while it has the focus.
#include "widgets/combos/TLBComboBox.h"

#include <list>
#include <string>

// Posted to a TAddComboBox itself: wParam the postings still to go before
// the text in lParam (a wide string that outlives the message) is set.
constexpr UINT WM_DEFERRED_SETTEXT = 0x47B;

// The flags of a TAddComboBox.
constexpr uint16_t TAddRemoveToEdit = 0x0001;
constexpr uint16_t TAddRemoveOnDoubleClick = 0x0002;
constexpr uint16_t TAddRemoveOnDeleteKey = 0x0004;
constexpr uint16_t TAddKeepTextOnCloseUp = 0x0008;

class TAddComboBox : public TLBComboBox {
public:
    TAddComboBox(CWnd* parent, int32_t controlId, uint16_t textLimit) : TLBComboBox(parent, controlId, textLimit) {}

    virtual uint16_t getAddOptions() { return m_flags; }
    // Stores the option word and answers it.
    virtual uint16_t setAddOptions(uint16_t flags) { return m_flags = flags; }
    virtual void createAddButton(int32_t id);
    virtual void setAddButton(TLBCBButton* button);
    virtual void createRemoveButton(int32_t id);
    virtual void setRemoveButton(TLBCBButton* button);
    virtual void addEditText();
    virtual void removeSelected(int16_t moveToEdit);
    virtual void addComboItem(int index);
    virtual void addText(LPCWSTR text);
    virtual void updateAddButton();
    virtual void updateRemoveButton();
    virtual int findListPosition(LPCWSTR text, BOOL* notFound);
    virtual BOOL isAddButton(HWND window);
    virtual BOOL isRemoveButton(HWND window);
    virtual void onAddClicked() { addEditText(); }
    virtual void onRemoveClicked() { removeSelected((m_flags & TAddRemoveToEdit) ? 1 : 0); }
    virtual int onButtonNotify(HWND button, WORD code);
    virtual void onButtonSetup(HWND button);
    virtual void refreshAddButton() { updateAddButton(); }
    virtual void refreshRemoveButton() { updateRemoveButton(); }
    virtual void postEditText(LPCWSTR text);

    void setupControl() override;
    void onListAttached() override;
    void onListMessage(const TListMessage& message) override;
    int onListNotify(WORD code) override;
    void onComboSelChange() override;

    TLBCBButton* m_addButton = nullptr;
    TLBCBButton* m_removeButton = nullptr;
    uint16_t m_flags = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // The texts of the settings posted and not yet made: a posted text stays
    // valid until its message is handled, whatever was fetched since.
    std::list<std::u16string> m_postedTexts;
    std::unique_ptr<TLBCBButton> m_madeAddButton;
    std::unique_ptr<TLBCBButton> m_madeRemoveButton;
};

class TAutoAddComboBox : public TAddComboBox {
public:
    TAutoAddComboBox(CWnd* parent, int32_t controlId, uint16_t textLimit) : TAddComboBox(parent, controlId, textLimit)
    {
    }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class TExtAutoAddComboBox : public TAutoAddComboBox {
public:
    TExtAutoAddComboBox(CWnd* parent, int32_t controlId, uint16_t textLimit)
        : TAutoAddComboBox(parent, controlId, textLimit)
    {
    }
    virtual void onComboSetFocus();
    virtual void onComboKillFocus();

    uint16_t m_savedDefaultId = 0;
    BOOL m_hadDefault = FALSE;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
