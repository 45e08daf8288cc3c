#pragma once
// The "Editors" page of the designer's options sheet: the expression
// editors' font face and size, tab size and the colours of the four text
// elements, with a live sample. Confirming the sheet writes the values to
// the "Formula Workshop" options; the editors take them up the next time
// they register their languages.
#include "designer/formula/VFileOptEditorPageModel.h"
#include "widgets/colours/CColourPicker.h"
#include "widgets/fonts/CSFaceNameCombo.h"
#include "widgets/fonts/CSFontSizeCombo.h"
#include "widgets/lists/CSHSLBox.h"
#include "widgets/sheets/CSPropertyPage.h"

#include <memory>

class FontProvider;

class VFileOptEditorPage : public CSPropertyPage {
    DECLARE_DYNAMIC(VFileOptEditorPage)
public:
    static constexpr UINT TemplateId = 16725;
    static constexpr int FaceList = 16878;
    static constexpr int SizeList = 4129;
    static constexpr int TabSizeEdit = 17382;
    static constexpr int ElementList = 17378;
    static constexpr int WindowsColourBox = 17423;
    static constexpr int ForegroundPicker = 17379;
    static constexpr int BackgroundPicker = 17380;
    static constexpr int SampleFrame = 16662;
    static constexpr int ResetAllButton = 17381;
    // "Comment" to "Text Selection", and the sample's text.
    static constexpr uint32_t FirstElementText = 17427;
    static constexpr uint32_t SampleText = 17431;

    // The faces are the provider's (not owned; it must outlive the page);
    // without one, the screen's.
    explicit VFileOptEditorPage(FontProvider* provider = nullptr);
    ~VFileOptEditorPage() override;

    VFileOptEditorPageModel& model() { return m_model; }
    void loadFromOptions();
    void storeToOptions();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // The sheet was confirmed: the values go to the options.
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // The sample frame, painted from the page's model.
    class Sample;

    void firstActivation();
    void enableControls();
    void onElementChange();
    void showColours();
    void selectFace(const CString& name);
    void refillSizes();
    void checkTypedSize();
    void resetAll();
    void showMessage(uint32_t id);
    void paintSample(HDC dc, const RECT& area);

    VFileOptEditorPageModel m_model;
    CSFaceNameCombo m_faceList;
    CSFontSizeCombo m_sizeList;
    CSHSLBox m_elementList;
    CColourPicker m_foreground;
    CColourPicker m_background;
    std::unique_ptr<Sample> m_sample;
    std::unique_ptr<FontProvider> m_screenFonts;
    FontProvider* m_provider;
    HDC m_screen = nullptr;
};
