/*
 * Makes a heading bold by copying its current font at a heavier weight, and keeps that copy until
 * it is replaced or the object ends.
 */
#include "designer/database/BoldHeading.h"

#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Messages.h"
#include "platform/user/Windows.h"

BoldHeading::~BoldHeading()
{
    if (m_font)
        (void)::DeleteObject(m_font);
}

void BoldHeading::apply(HWND page, int id)
{
    HWND heading = page ? ::GetDlgItem(page, id) : nullptr;
    auto font = heading ? reinterpret_cast<HFONT>(::SendMessageW(heading, WM_GETFONT, 0, 0)) : nullptr;
    LOGFONTW face{};
    if (!font || ::GetObjectW(font, sizeof(face), &face) != sizeof(face))
        return;
    face.lfWeight = 700;
    HFONT bold = ::CreateFontIndirectW(&face);
    if (!bold)
        return;
    ::SendMessageW(heading, WM_SETFONT, reinterpret_cast<WPARAM>(bold), TRUE);
    // Deleted only after the heading has switched fonts, since until then it may still be using
    // this one.
    if (m_font)
        (void)::DeleteObject(m_font);
    m_font = bold;
}
