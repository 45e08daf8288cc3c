#pragma once
// A combo box with a companion list box (and, from TAddComboBox on, Add and
// Remove buttons) placed freely by the dialog template: the combo box moves
// text into the list, removes list items and keeps the buttons enabled as
// the rules say. The dialog owns every part; the combo box owns none.
#include "widgets/combos/QuintorControl.h"

#include <memory>

class TLBComboBox;
class TAddComboBox;

class TLBCBListBox : public TListBox {
public:
    TLBCBListBox(CWnd* parent, int32_t controlId) : TListBox(parent, controlId) {}
    void setupControl() override;
    // Case-insensitive: the list's own search; else the first item from
    // start + 1 round to start whose text is equal, case included.
    int findStringExact(LPCWSTR text, int start) override;
    virtual void setOwner(TLBComboBox* owner) { m_owner = owner; }

    TLBComboBox* m_owner = nullptr;
    int16_t m_caseSensitive = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class TLBCBButton : public TButton {
public:
    TLBCBButton(CWnd* parent, int32_t controlId) : TButton(parent, controlId) {}
    void setupControl() override;
    virtual void setOwner(TAddComboBox* owner) { m_owner = owner; }

    TAddComboBox* m_owner = nullptr;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// A message the list box's procedure handled, with its answer.
struct TListMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT* result = nullptr;
};

class TLBComboBox : public TComboBox {
public:
    TLBComboBox(CWnd* parent, int32_t controlId, uint16_t textLimit) : TComboBox(parent, controlId, textLimit) {}

    virtual void createListBox(int32_t id);
    virtual void setListBox(TLBCBListBox* listBox);
    // The item's text, valid until the next call; null for none.
    virtual LPCWSTR getComboItemText(int index);
    virtual LPCWSTR getListItemText(int index);
    virtual void showWithList(int command);
    virtual int addListItem(LPCWSTR text);
    virtual void clearList();
    virtual int deleteListItem(int index);
    virtual int findListItemExact(LPCWSTR text, int start);
    // -1 unless the list box is attached and its window exists, as for the
    // other list operations.
    virtual int findListItem(LPCWSTR text, int start);
    virtual int getListCount();
    virtual int getListSelectedCount();
    virtual int getListCurSel();
    virtual int getListSelectedItems(INT* items, int count);
    virtual int getListCurSelText(LPWSTR buffer, int size);
    virtual int getListItemTextInto(LPWSTR buffer, int index);
    virtual int getListItemTextLength(int index);
    virtual int insertListItem(LPCWSTR text, int index);
    virtual int setListCurSel(int index);
    virtual int selectListItem(LPCWSTR text, int start);
    virtual void showList(int command);
    virtual int getListTopIndex();
    virtual int setListTopIndex(int index);
    virtual void fetchItemText(int index);
    virtual void fetchListItemText(int index);
    virtual void onListSelChange() {}
    virtual void onComboSelChange() {}
    virtual int onListNotify(WORD code);
    virtual void onListMessage(const TListMessage& message) { (void)message; }
    // Does nothing; no class of the family overrides it.
    virtual void listHook() {}
    virtual void onListAttached() {}
    virtual void copyListItemToEdit(int index);

    std::unique_ptr<char16_t[]> m_comboItemText;
    std::unique_ptr<char16_t[]> m_listItemText;
    TLBCBListBox* m_listBox = nullptr;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Sets the window text and selects all of it.
    void setEditText(LPCWSTR text);
    LRESULT sendToList(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    bool hasList() const;
    std::unique_ptr<TLBCBListBox> m_madeListBox;
};
