#pragma once
// The Number (or Currency) page of the field format sheets (template
// 16840): the predefined number styles, "Customize..." for the custom
// style sheet, the display of the currency symbol, and for the horizontal
// page number field its prefix, suffix and suppression. Each choice is
// written at once into the sample's common and number sub-formats; the
// styles and their rules are NumberStyleChoice.
#include "designer/format/NumberStyleChoice.h"
#include "designer/format/VObjectFormatPage.h"
#include "designer/format/VSampleBox.h"

#include <cstdint>
#include <memory>

class RDReportObject;

class VNumberFieldFormatStylePage : public VObjectFormatPage {
    DECLARE_DYNAMIC(VNumberFieldFormatStylePage)
public:
    static constexpr UINT TemplateId = 16840;
    static constexpr int StyleListId = 1000;
    static constexpr int CustomizeId = 1001;
    static constexpr int DisplaySymbolId = 1002;
    static constexpr int FixedId = 1003;
    static constexpr int FloatingId = 1004;
    static constexpr int SuppressNoPagesId = 1110;
    static constexpr int PrefixId = 1111;
    static constexpr int SuffixId = 1112;
    static constexpr int PageNumberGroupId = 1113;
    static constexpr int PrefixLabelId = 1114;
    static constexpr int SuffixLabelId = 1115;
    static constexpr int SampleId = 17367;

    // The caption's string names the tab ("Number" or "Currency").
    explicit VNumberFieldFormatStylePage(UINT captionId = 0);
    ~VNumberFieldFormatStylePage() override;

    // setupStylePage on the sample's value type, with the object the sheet
    // gave first.
    bool setSample(ReportObjectSample* sample, RDFieldManager* fieldManager) override;

    // The sample and field manager, the edited object (the first of a
    // selection), the value type and the sheet's start-page code.
    bool setupStylePage(ReportObjectSample* sample, RDFieldManager* fieldManager, RDReportObject* object,
        int32_t valueType, int32_t startPage);
    const NumberStyleChoice& choice() const { return *m_choice; }

    BOOL OnInitDialog() override;
    // The style the formats match selected again.
    BOOL OnSetActive() override;
    // With a style chosen over condition formulas, OK asks first.
    BOOL OnApply() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void fillStyleList();
    void selectMatchingStyle();
    void showCurrencyControls();
    void applySelectedStyle();
    void displaySymbolClicked();
    void radioClicked(int id);
    void onCustomize();
    // The Format Editor owns the custom sheet, so that the formula workshop
    // its pages open knows whether several objects are edited.
    CWnd* customSheetOwner();
    void redrawSample();
    CString editText(int id) const;

    std::unique_ptr<NumberStyleChoice> m_choice;
    RDCommonFieldFormat* m_common = nullptr;
    RDNumericFieldFormat* m_number = nullptr;
    int32_t m_valueType = 6;
    int32_t m_startPage = 255;
    bool m_pageNumberShown = false;
    VSampleBox m_sampleBox;
    bool m_loading = false;
};
