#pragma once
// A hook on a frame window that turns the frame's pop-up menus into
// owner-drawn ones while they are open: each command shows its toolbar
// image in a box at the left (a check mark in a sunken box for a checked
// command without one), its keyboard shortcuts at the right (from the
// frame's accelerator table, named by KeyNames.h), and an embossed image
// when disabled. When the menu loop ends the menus get their plain texts
// back. The manager must outlive its hook on the frame.
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/collections/CHashMap.h"
#include "platform/user/Accelerators.h"
#include "platform/user/OwnerDraw.h"
#include "widgets/menus/CSubclassWnd.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class CFrameWnd;
class CMenu;

// One image strip as added: a bitmap resource (by id, or by name when the
// name is not empty), the image size and the commands of its images in
// order (0: a separator, without an image).
struct CoolMenuToolbarRecord {
    UINT bitmapId = 0;
    std::u16string bitmapName;
    int width = 0;
    int height = 0;
    std::vector<UINT> ids;
};

// The data of one converted menu item. Records are never freed while the
// manager lives: a released one (not in use) is taken again first.
struct CoolMenuItemData {
    CoolMenuItemData* next = nullptr;
    // The item's text, with any shortcut text after a tab.
    std::u16string text;
    UINT type = 0;
    int imageIndex = -1;
    BOOL inUse = FALSE;
};

// The images of the commands, each kept as its pixels with the transparent ones marked.
class CoolMenuImages {
public:
    void clear();
    // Appends the bitmap's images (its width / cx of them); pixels of the mask colour are transparent.
    void add(HBITMAP bitmap, int cx, int cy, COLORREF maskColour);
    int count() const { return static_cast<int>(m_images.size()); }
    // The image at `at`, transparently; embossed in the highlight and
    // shadow colours when `embossed`, from a monochrome copy of it (every
    // pixel not white is ink) or, `inColour`, from the colours themselves.
    void draw(HDC dc, int index, POINT at, bool embossed, bool inColour = false) const;

private:
    int m_width = 0;
    int m_height = 0;
    // Each image's pixels row by row; CLR_INVALID where transparent.
    std::vector<std::vector<COLORREF>> m_images;
};

class CCoolMenuManager : public CSubclassWnd {
    DECLARE_DYNAMIC(CCoolMenuManager)
public:
    CCoolMenuManager() = default;
    ~CCoolMenuManager() override;

    // Stores the frame and hooks it.
    void attachFrame(CFrameWnd* frame);
    // Hooks the window whose pop-up menus are drawn (a bar of the frame
    // that shows its own context menu) and names the frame's shortcuts.
    void attachWindow(CWnd* window, CFrameWnd* frame);
    // Adds a strip of images of cx by cy from the bitmap resource (by name
    // when given, else by id) for the commands in order (0 for a
    // separator). A bitmap that does not load adds no images.
    void addImageStrip(UINT bitmapId, LPCWSTR bitmapName, int cx, int cy, const UINT* ids, int count);

    LRESULT handleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    virtual void clear();
    virtual void reloadImages();
    virtual void onInitMenuPopup(HMENU popup, UINT index, BOOL sysMenu);
    virtual BOOL onMeasureItem(MEASUREITEMSTRUCT* item);
    virtual BOOL onDrawItem(DRAWITEMSTRUCT* item);
    virtual LRESULT onMenuChar(UINT ch, UINT flags, HMENU menu);
    virtual void onMenuSelect(UINT id, UINT flags, HMENU menu);

    // Converts (showImages) or restores every item of the menu.
    void convertMenu(HMENU menu, BOOL showImages);
    // The shortcut text of the command put into the item text as the accelerator mode says.
    void addShortcutText(std::u16string& text, UINT id) const;
    // Whether the item data is a record of this manager in use.
    BOOL isOwnData(DWORD_PTR data) const;

    BOOL m_showImages = TRUE;
    WORD m_accelMode = 1;
    BOOL m_disabledByDrawState = FALSE;
    BOOL m_disabledInColour = FALSE;
    CFrameWnd* m_frame = nullptr;
    std::vector<CoolMenuToolbarRecord> m_strips;
    CoolMenuImages m_images;
    CMap<WORD, WORD, void*, void*> m_imageOfCommand;
    CMap<WORD, WORD, void*, void*> m_accelOfCommand;
    CMap<WORD, WORD, void*, void*> m_imageAlias;
    HACCEL m_hAccel = nullptr;
    std::unique_ptr<ACCEL[]> m_accelCopy;
    std::list<HMENU> m_convertedMenus;
    SIZE m_imageSize;
    SIZE m_boxSize;
    HFONT m_menuFont = nullptr;
    CoolMenuItemData* m_itemData = nullptr;

private:
    // Draws an image for DrawStateW: `data` the image list, `index` the image.
    static BOOL drawImageState(HDC dc, LPARAM data, WPARAM index, int32_t cx, int32_t cy);
    void loadAccelerators(HACCEL table);
    CoolMenuItemData* takeRecord();
    int imageOf(UINT id) const;
    HFONT menuFont();
    void drawButtonBox(HDC dc, const DRAWITEMSTRUCT& item, const CoolMenuItemData& data, RECT& box);
    void drawItemText(HDC dc, const DRAWITEMSTRUCT& item, const CoolMenuItemData& data, const RECT& box);
};
