#pragma once
// The items of a list box or of a combo box's list, found by their start or
// whole text without regard to case.
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

class StringItems {
public:
    // Adds the text in sorted place when `sorted`, else at the end; its index.
    int add(std::u16string text, bool sorted);
    // Inserts at the index (-1: at the end); its index, -1 past the end.
    int insert(int index, std::u16string text);
    bool remove(int index);
    void clear() { m_items.clear(); }
    int count() const { return static_cast<int>(m_items.size()); }
    const std::u16string* at(int index) const;
    // The first item after `after` (-1: from the start), going round, whose
    // text starts with `text` (or, with `exact`, is it); -1 when none is.
    int find(int after, std::u16string_view text, bool exact) const;

private:
    std::vector<std::u16string> m_items;
};

// The requests list boxes and combo boxes share, each answered as both
// answer them (-1 for a fault, LB_ERR and CB_ERR alike).
enum class ItemRequest { Add, Insert, Delete, Reset, SetSelection, GetSelection, GetText, GetTextLength, Count, Find,
                         FindExact, Select };

// Answers the request on the items and the selected index (-1: none):
// Add and Insert the text in lParam (Add in sorted place when `sorted`),
// Find, FindExact and Select look after the index in wParam for the text in
// lParam, GetText copies item wParam into the buffer in lParam.
LRESULT AnswerItemRequest(StringItems& items, int& selected, ItemRequest request, WPARAM wParam, LPARAM lParam,
                          bool sorted);
