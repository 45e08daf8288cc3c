#pragma once
// The edit part of a combo box that takes typed text (CBS_SIMPLE,
// CBS_DROPDOWN): an Edit child with the id ComboBoxEditId over the
// selection field, made with the combo box. The combo box's text is the
// edit's; its edit selection, text limit, clipboard commands, font and
// focus are handed to the edit. A drop list (CBS_DROPDOWNLIST) has none.
#include "platform/base/WinTypes.h"

#include <optional>
#include <string_view>

// Makes the edit part of a combo box of a style that has one; nothing otherwise.
void CreateComboBoxEdit(HWND combo);
// The edit part; null for a combo box without one.
HWND ComboBoxEditOf(HWND combo);
// Puts the edit part over the combo box's client area less its frame.
void PlaceComboBoxEdit(HWND combo);
// Shows the text in the edit part, when there is one.
void SetComboBoxEditText(HWND combo, std::u16string_view text);
// Answers a message the combo box hands to its edit part; nullopt for
// another message, or for a combo box without an edit part.
std::optional<LRESULT> ForwardToComboBoxEdit(HWND combo, UINT message, WPARAM wParam, LPARAM lParam);
