#pragma once
// The report gallery's window: the three radios, the list of the offered
// experts with their images, the chosen expert's preview and its hint.
// The experts are given by the virtual table of a derived gallery; the
// choice and its rules are the model's (ReportGalleryModel). After IDOK
// getResult tells how the report is to be made: 0 from an existing report,
// 2 blank, else the chosen expert's result.
#include "designer/experts/CDrawWnd.h"
#include "designer/experts/ReportGalleryModel.h"
#include "platform/controls/ImageLists.h"
#include "widgets/dialogs/CSDialog.h"
#include "widgets/lists/ImageListBox.h"

#include <cstdint>
#include <memory>
#include <vector>

class ReportGalleryDialog : public CSDialog {
    DECLARE_DYNAMIC(ReportGalleryDialog)
public:
    static constexpr UINT TemplateId = 16819;
    static constexpr int WizardRadio = 17682;
    static constexpr int BlankRadio = 1010;
    static constexpr int ExistingRadio = 17186;
    static constexpr int ExpertList = 1021;
    static constexpr int PreviewButton = 1005;
    static constexpr int HintText = 17679;
    static constexpr int HelpButton = 57670;
    static constexpr UINT ExpertImagesBitmap = 16833;
    static constexpr int ExpertImageWidth = 16;
    static constexpr UINT FirstNameString = 24352;
    static constexpr UINT FirstDescriptionString = 24366;

    explicit ReportGalleryDialog(CWnd* parent);
    ~ReportGalleryDialog() override;
    ReportGalleryDialog(const ReportGalleryDialog&) = delete;
    ReportGalleryDialog& operator=(const ReportGalleryDialog&) = delete;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // 2 until the dialog ended with OK.
    int16_t getResult() const { return m_model ? m_model->getResult() : ReportGalleryModel::BlankReport; }
    // The expert names the list offers, in its order.
    std::vector<CString> getOfferedExpertNames() const;
    // None before the dialog was opened.
    const ReportGalleryModel* getModel() const { return m_model.get(); }
    const CDrawWnd& getPreview() const { return m_preview; }

protected:
    // The expert table, in the order of its slots.
    virtual bool showsOptionalEntry() const = 0;
    virtual int16_t getExpertCount() const = 0;
    virtual int16_t getExpertStringOffset(int16_t expert) const = 0;
    virtual int16_t getExpertResult(int16_t expert) const = 0;
    // One preview bitmap per expert, owned by the dialog from then on.
    virtual void loadPreviewBitmaps(std::vector<HBITMAP>& bitmaps) = 0;

    BOOL OnCmdMsg(UINT id, int code) override;

private:
    int16_t getOfferedCount() const;
    void showExpert(int16_t expert);
    void listSelectionChanged();
    void enableList(bool enable);

    std::unique_ptr<ReportGalleryModel> m_model;
    std::vector<HBITMAP> m_previews;
    std::vector<CString> m_descriptions;
    HIMAGELIST m_images = nullptr;
    ImageListBox m_list;
    CDrawWnd m_preview;
};
