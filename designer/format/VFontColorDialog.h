#pragma once
// The designer's font and colour dialog: face, style, size, colour,
// strike-out and underline of one font, with a live sample and a line
// saying what kind of font the face is. It edits the caller's font record
// (height in twips) in place and keeps the colour in m_colour; the record's
// other fields (width, character set ...) are left as they were. A face the
// device lacks stays in the record and is shown with the face that stands
// in for it.
//
//     VFontColorDialog dialog(parent, &font, colour, printerDC);
//     if (dialog.DoModal() == IDOK) ... font and dialog.m_colour ...
#include "designer/format/VFontColorDialogModel.h"
#include "widgets/colours/CColourPicker.h"
#include "widgets/controls/CSStatic.h"
#include "widgets/dialogs/CSDialog.h"
#include "widgets/fonts/CSFaceNameCombo.h"
#include "widgets/fonts/CSFontSizeCombo.h"
#include "widgets/fonts/CSFontStyleCombo.h"

#include <memory>

class CDC;
class DeviceFontProvider;

class VFontColorDialog : public CSDialog {
    DECLARE_DYNAMIC(VFontColorDialog)
public:
    static constexpr UINT TemplateId = 16916;
    static constexpr int FaceListId = 4128;
    static constexpr int SizeListId = 4129;
    static constexpr int StyleListId = 4131;
    static constexpr int StrikeOutId = 4132;
    static constexpr int UnderlineId = 4133;
    static constexpr int DescriptionId = 4134;
    static constexpr int SampleId = 4135;
    static constexpr int PickerId = 4446;
    // "This font is not installed." and the face used in its place.
    static constexpr UINT SubstitutedMessage = 4439;

    // The fonts of `fontDevice` (a printer's context; not owned).
    VFontColorDialog(CWnd* parent, LOGFONTW* font, COLORREF colour, CDC* fontDevice);
    // The fonts the provider gives (not owned).
    VFontColorDialog(CWnd* parent, LOGFONTW* font, COLORREF colour, FontProvider* provider);
    ~VFontColorDialog() override;

    BOOL OnInitDialog() override;
    // validateSize; when it passes, the base OK; else the focus goes to the size list.
    void OnOK() override;

    CSFontStyleCombo m_styleList;
    CSFaceNameCombo m_faceList;
    CSFontSizeCombo m_sizeList;
    CSStatic m_sample;
    CColourPicker m_colourPicker;
    int m_strikeOut = 0;
    int m_underline = 0;
    CString m_trueTypeText;
    CString m_deviceText;
    CString m_otherText;
    VFontColorDialogModel m_model;
    // The chosen colour (the model's).
    COLORREF& m_colour;
    CDC* m_fontDevice;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // The face whose styles and sizes are listed and its font type: the
    // selected one, or what stands in for a face the device lacks; empty for none.
    std::u16string listedFace(DWORD& fontType) const;
    void fillStyles();
    void updateDescription();
    void updateSample();
    // validateSize, telling its message; the size to show.
    int checkSize();
    void refreshSizes();
    void onFaceChange();

    std::unique_ptr<DeviceFontProvider> m_deviceProvider;
    FontProvider* m_provider;
};
