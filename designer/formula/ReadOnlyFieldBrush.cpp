#include "designer/formula/ReadOnlyFieldBrush.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/SystemColors.h"

COLORREF CustomFunctionReadOnlyColour()
{
    return GetSysColor(COLOR_BTNFACE) ^ 0x14353D;
}

ReadOnlyFieldBrush::~ReadOnlyFieldBrush()
{
    if (m_brush)
        DeleteObject(m_brush);
}

void ReadOnlyFieldBrush::create()
{
    if (!m_brush)
        m_brush = CreateSolidBrush(CustomFunctionReadOnlyColour());
}

bool ReadOnlyFieldBrush::answer(WPARAM dc, LRESULT* result) const
{
    if (!m_brush)
        return false;
    SetBkColor(reinterpret_cast<HDC>(dc), CustomFunctionReadOnlyColour());
    *result = reinterpret_cast<LRESULT>(m_brush);
    return true;
}
