#pragma once
// The modal "Format Grid Lines" dialog (template 103) of a cross-tab's
// Customize Style page: the grid's sixteen listed line kinds with their
// draw flag, colour, style and width, the show-grid-lines switch, the
// grand-total-only choice of lines 1, 6, 12 and 13, and a live preview in
// which a click selects a line. It edits a copy (GridLinesFormatValues);
// the caller takes the result after OK with applyTo.
#include "designer/format/GridLinesFormatValues.h"
#include "designer/format/VGridLinesObjectListBox.h"
#include "platform/mfc/controls/CComboBox.h"
#include "widgets/colours/CColourPicker.h"
#include "widgets/dialogs/CSDialog.h"

#include <cstdint>

class VGridLinesFormatDialog : public CSDialog {
    DECLARE_DYNAMIC(VGridLinesFormatDialog)
public:
    static constexpr UINT TemplateId = 103;
    static constexpr int PreviewId = 17664;
    static constexpr int LineListId = 17637;
    static constexpr int ShowGridLinesId = 17673;
    static constexpr int ShortFrameId = 17674;
    static constexpr int TallFrameId = 17676;
    static constexpr int ColourLabelId = 17671;
    static constexpr int ColourPickerId = 17638;
    static constexpr int StyleLabelId = 17670;
    static constexpr int StyleListId = 17639;
    static constexpr int WidthLabelId = 17669;
    static constexpr int WidthListId = 17668;
    static constexpr int DrawId = 17273;
    static constexpr int GrandTotalOnlyId = 17675;
    // Line names 24313 to 24328 are not in list order; these are.
    static constexpr UINT LineNameIds[GridLinesFormatValues::ListedLines] = {24314, 24313, 24315, 24316, 24317,
        24318, 24320, 24319, 24321, 24322, 24323, 24324, 24326, 24325, 24327, 24328};
    static constexpr UINT FirstStyleNameId = 21248;
    static constexpr UINT FirstWidthNameId = 21000;

    VGridLinesFormatDialog(const RDGridObjectFormattingOptions& options, uint16_t showGridLines, CWnd* parent,
        bool grandTotalLinesOffered = true);

    const GridLinesFormatValues& values() const { return m_values; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    bool isChecked(int id) const;
    void setChecked(int id, bool checked);
    void enable(int id, bool enabled);
    void show(int id, bool shown);
    // The controls from the values: checks, lists, picker and enabled states.
    void showValues();
    void updateEnables();
    void refreshForLine();
    void paintPreview();
    void clickAt(POINT point);

    GridLinesFormatValues m_values;
    VGridLinesObjectListBox m_lineList;
    CComboBox m_styleList;
    CComboBox m_widthList;
    CColourPicker m_colourPicker;
    RECT m_previewRect{0, 0, 0, 0};
};
