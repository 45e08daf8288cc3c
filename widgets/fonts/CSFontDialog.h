#pragma once
// The designer's font dialog: face, style and size of a device's fonts,
// strike-out and underline, a sample in the chosen font and a line telling
// the kind of font. The caller's LOGFONT holds its height in twips (-1 for
// no size) and is read when the dialog opens and written on OK; its width
// becomes 0 (the face's own), its character set and other fields are left
// as they are. The dialog works on a copy, so that Cancel leaves the
// caller's font as it was. A face the device lacks stays chosen and is
// shown with the face that stands in for it.
#include "platform/mfc/controls/CStatic.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "widgets/dialogs/CSDialog.h"
#include "widgets/fonts/CSFaceNameCombo.h"
#include "widgets/fonts/CSFontSizeCombo.h"
#include "widgets/fonts/CSFontStyleCombo.h"
#include "widgets/fonts/DeviceFontProvider.h"

#include <memory>

class CSFontDialog : public CSDialog {
    DECLARE_DYNAMIC(CSFontDialog)
public:
    static constexpr UINT TemplateId = 4103;
    static constexpr int FaceComboId = 4128;
    static constexpr int SizeComboId = 4129;
    static constexpr int StyleComboId = 4131;
    static constexpr int StrikeOutId = 4132;
    static constexpr int UnderlineId = 4133;
    static constexpr int DescriptionId = 4134;
    static constexpr int SampleId = 4135;

    // The fonts of the device; neither the font nor the device is owned.
    CSFontDialog(CWnd* parent, LOGFONTW* font, CDC* device);
    // The fonts the provider gives (not owned).
    CSFontDialog(CWnd* parent, LOGFONTW* font, FontProvider* provider);

    BOOL OnInitDialog() override;

    // The message a size in twips is refused with: 4364 for not a number
    // (-2), 4365 for one outside 1 to 1638 points; 0 for an accepted size or none (-1).
    static UINT validateSize(int twips);
    // The string id of the description line for a face's font type.
    static UINT descriptionFor(DWORD fontType);

    CSFontStyleCombo m_styleCombo;
    CSFaceNameCombo m_faceCombo;
    CSFontSizeCombo m_sizeCombo;
    CStatic m_sample;
    BOOL m_strikeOut = FALSE;
    BOOL m_underline = FALSE;
    CString m_trueTypeText;
    CString m_deviceText;
    CString m_otherText;
    LOGFONTW* m_font;
    // What the controls show, the sample's font; copied to m_font on OK.
    LOGFONTW m_working{};
    CDC* m_device;
    CFont m_sampleFont;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // The face whose styles and sizes are listed: the selected one, or the
    // substitute of a face the device lacks.
    std::u16string listedFace(DWORD& fontType) const;
    // The choice into the font: face, size (when acceptable), style and effects.
    void storeChoice();
    void updateDescription();
    void updateSample();
    // Checks the typed size, then refills the sizes and selects it (or the last accepted one) again.
    void checkAndRefillSizes();
    void onFaceChange();

    std::unique_ptr<DeviceFontProvider> m_deviceProvider;
    FontProvider* m_provider;
    // The face the font names when the device lacks it, and what stands in for it.
    std::u16string m_missingFace;
    std::u16string m_substitute;
};
