/*
 * Gives the legend's three sample controls the colours the diagram uses for its key marks. The
 * constructor makes one brush per mark, OnWndMsg hands it out when a sample is about to be
 * painted, and the destructor deletes it, because Windows paints with such a brush but does not
 * own it.
 */
#include "engines/linkingcontrol/VLEIndexLegendDlg.h"

#include "engines/linkingcontrol/VLEKeyMarks.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Windows.h"

namespace {

// Samples, Marks and m_brushes are read with the same index, so their order must stay in step.
constexpr int Samples[] = {VLEIndexLegendDlg::PrimarySample, VLEIndexLegendDlg::UniqueSample,
    VLEIndexLegendDlg::IndexedSample};
constexpr int32_t Marks[] = {VLEPrimaryKey, VLEUniqueKey, VLEIndexedKey};

} // namespace

VLEIndexLegendDlg::VLEIndexLegendDlg(CWnd* parent) : CDialog(TemplateId, parent)
{
    for (size_t index = 0; index < 3; ++index)
        m_brushes[index] = CreateSolidBrush(VLEKeyMarkColour(Marks[index]));
}

VLEIndexLegendDlg::~VLEIndexLegendDlg()
{
    for (HBRUSH brush : m_brushes)
        if (brush)
            DeleteObject(brush);
}

BOOL VLEIndexLegendDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_CTLCOLORSTATIC) {
        for (size_t index = 0; index < 3; ++index) {
            if (reinterpret_cast<HWND>(lParam) == GetDlgItem(Samples[index]) && m_brushes[index]) {
                *result = reinterpret_cast<LRESULT>(m_brushes[index]);
                return TRUE;
            }
        }
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}
