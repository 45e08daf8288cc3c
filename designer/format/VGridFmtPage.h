#pragma once
// The "Style" page of a grid's expert (template 22007): the list of the
// eighteen built-in grid styles and "Custom", with a preview of the chosen
// one, and the applying of the chosen style to the grid through the style
// operations a concrete page implements for its kind of grid. The page
// changes only the expert's working description, never the report.
//
// A page that became visible on "Custom" asks before a new style replaces
// the customised look (string 17568); the report wizard applies a style
// without a window, and so without the question.
#include "analysis/grid/RDGridStyleOperations.h"
#include "designer/format/VWizardPageDialog.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"
#include "platform/mfc/windows/CListBox.h"

#include <cstdint>

class FontManager;
class RDReportDefinition;

class VGridFmtPage : public VWizardPageDialog, public RDGridStyleOperations {
    DECLARE_DYNAMIC(VGridFmtPage)
public:
    static constexpr UINT TemplateId = 22007;
    static constexpr int HeadingId = 17700;
    static constexpr int PromptId = 17701;
    static constexpr int StyleListId = 17588;
    static constexpr int PreviewFrameId = 17643;
    static constexpr int CustomTextId = 17698;
    static constexpr UINT ReplaceCustomQuestionId = 17568;
    static constexpr UINT FirstPreviewBitmapId = 16844;
    static constexpr uint32_t CustomStyle = 18;

    explicit VGridFmtPage(CWnd* host);
    ~VGridFmtPage() override;
    VGridFmtPage(const VGridFmtPage&) = delete;
    VGridFmtPage& operator=(const VGridFmtPage&) = delete;

    // The definition's font manager; none keeps the current one.
    void setReportDefinition(RDReportDefinition* definition);
    void setFontManager(FontManager* fonts) { m_fontManager = fonts; }
    uint32_t getStyleIndex() const { return m_styleIndex; }
    // The host stores its current style before showing the page.
    void setStyleIndex(uint32_t index) { m_styleIndex = index; }
    virtual void setDetached(uint16_t detached) { m_detached = detached; }
    bool isCustomisedOnEntry() const { return m_customisedOnEntry != 0; }
    // The chosen style's picture (bitmap 16844 + index), painted stretched
    // into the frame's rectangle; none for "Custom" or a picture the module
    // lacks.
    HBITMAP getPreview() const { return m_preview; }

    // Applies the selected style to the grid; a page that opened on
    // "Custom" first asks whether to lose the customised look (No turns the
    // choice into "Custom"). 14594 when a format cannot be made.
    [[nodiscard]] uint32_t applyStyle();
    // applyStyle, then, unless detached, the host keeps the style index.
    [[nodiscard]] uint32_t commitStyle();
    // The caption of the question.
    virtual void getCaption(CString& caption) const = 0;

    BOOL OnInitDialog() override;

protected:
    // The host's current style index after a commit.
    virtual void storeHostStyleIndex(uint32_t index) = 0;
    void OnCancel() override;
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CWnd* m_host;
    uint16_t m_detached = 0;

private:
    void showPreview();
    void paintPreview();
    void shown();

    CListBox m_styleList;
    uint32_t m_styleIndex = 0;
    uint16_t m_customisedOnEntry = 0;
    FontManager* m_fontManager = nullptr;
    HBITMAP m_preview = nullptr;
    SIZE m_previewSize{};
    RECT m_previewRect{};
};
