#include "widgets/toolbars/CSFormatBar.h"

#include "foundation/drawing/CSGdiCache.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/ToolbarControl.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(CSFormatBar, CSToolBar)

namespace {

constexpr DWORD faceComboStyle = 0x10210352;
constexpr DWORD sizeComboStyle = 0x10210002;
constexpr int faceComboCharacters = 32;
constexpr int sizeComboCharacters = 11;
constexpr int comboDroppedHeight = 200;
constexpr int faceTextLimit = 32;
constexpr int sizeTextLimit = 6;

} // namespace

CSFormatBar::CSFormatBar()
{
    const TEXTMETRICW& metrics = CSGdiCache::instance().getGuiFontMetrics();
    m_nAveCharWidth = metrics.tmAveCharWidth;
    m_nCharHeight = metrics.tmHeight;
    CSFaceNameToolbarCombo::s_itemCharHeight = m_nCharHeight;
}

BOOL CSFormatBar::createCombos()
{
    if (!m_faceCombo.create(faceComboStyle, RECT{0, 0, faceComboCharacters * m_nAveCharWidth, comboDroppedHeight}, this,
                            FaceComboId))
        return FALSE;
    m_faceCombo.setTextLimit(faceTextLimit);
    if (!m_sizeCombo.create(sizeComboStyle, RECT{0, 0, sizeComboCharacters * m_nAveCharWidth, comboDroppedHeight}, this,
                            SizeComboId))
        return FALSE;
    m_sizeCombo.setTextLimit(sizeTextLimit);
    positionCombos();
    return TRUE;
}

void CSFormatBar::equaliseFieldHeights()
{
    m_faceCombo.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                            m_sizeCombo.SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)));
}

void CSFormatBar::placeCombo(int button, UINT id, CWnd& combo)
{
    RECT place{};
    combo.GetWindowRect(&place);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    setButtonInfo(button, id, TBSTYLE_SEP, width);
    UINT command = 0;
    BYTE style = 0;
    RECT rect{};
    if (!getButton(button, command, style, rect))
        return;
    ::SetWindowPos(combo.m_hWnd, nullptr, rect.left, rect.top + (rect.bottom - rect.top - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSFormatBar::positionCombos()
{
    equaliseFieldHeights();
    placeCombo(0, FaceComboId, m_faceCombo);
    placeCombo(2, SizeComboId, m_sizeCombo);
}

int CSFormatBar::getComboHeight()
{
    equaliseFieldHeights();
    RECT place{};
    m_faceCombo.GetWindowRect(&place);
    return place.bottom - place.top;
}

void CSFormatBar::fillFaceNames()
{
    m_faceCombo.fillFaceNames(getFontDC());
}

BOOL CSFormatBar::OnCmdMsg(UINT id, int code)
{
    if (id == FaceComboId && code == CBN_KILLFOCUS) {
        onFaceKillFocus();
        return TRUE;
    }
    if (id == SizeComboId && code == CBN_KILLFOCUS) {
        onSizeKillFocus();
        return TRUE;
    }
    if (id == SizeComboId && code == CBN_DROPDOWN) {
        onSizeDropDown();
        return TRUE;
    }
    if ((id == FaceComboId || id == SizeComboId) && code == CBN_CLOSEUP) {
        onCloseUp();
        return TRUE;
    }
    return CSToolBar::OnCmdMsg(id, code);
}
