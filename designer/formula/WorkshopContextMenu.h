#pragma once
// The workshop tree's context menu for its nodes (menu 16897, first
// pop-up), appended item by item; "Toggle Property Display" is checked when
// asked, and "Browse Data" left out when asked.
#include <cstdint>

class CCmdUI;
class CMenu;

constexpr uint32_t WorkshopContextMenuId = 16897;
constexpr uint32_t WorkshopBrowseDataCommand = 46615;
constexpr uint32_t WorkshopTogglePropertyCommand = 43101;

void AppendWorkshopContextMenu(CMenu& menu, bool withBrowseData, bool propertyDisplayChecked);
// The same from another pop-up of the menu.
void AppendWorkshopContextMenuPopup(CMenu& menu, int popup, bool withBrowseData, bool propertyDisplayChecked);
// New, Rename and Delete disabled; true for those, false for other ids.
bool DisableWorkshopEditCommands(uint32_t commandId, CCmdUI& commandUI);
