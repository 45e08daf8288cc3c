#pragma once
// The Date, Time or Date and Time page of the field format sheets (template
// 101): the ready-made styles of the field's value type, "Customize" for
// the custom date and time style sheet, and the sample. A style chosen is
// written at once into the sample's common, date-time, date and time
// formats; the styles and their rules are DateTimeStyleChoice.
#include "designer/format/DateTimeStyleChoice.h"
#include "designer/format/VObjectFormatPage.h"
#include "designer/format/VSampleBox.h"

#include <cstdint>
#include <memory>

class RDReportObject;

class VDateTimeFieldFormatStylePage : public VObjectFormatPage {
    DECLARE_DYNAMIC(VDateTimeFieldFormatStylePage)
public:
    static constexpr UINT TemplateId = 101;
    static constexpr int StyleListId = 1000;
    static constexpr int CustomizeId = 1001;
    static constexpr int SampleId = 17367;

    // The caption's string names the tab ("Date", "Time" or "Date and Time").
    explicit VDateTimeFieldFormatStylePage(UINT captionId = 0);
    ~VDateTimeFieldFormatStylePage() override;

    // initPage on the sample's value type, with the object the sheet gave
    // first.
    bool setSample(ReportObjectSample* sample, RDFieldManager* fieldManager) override;

    // The sample and field manager, the formatted object, the value type
    // (9, 10 or 15) and the sheet's mode, kept unused; always true.
    bool initPage(ReportObjectSample* sample, RDFieldManager* fieldManager, RDReportObject* object,
        int32_t valueType, int32_t mode);
    const DateTimeStyleChoice& choice() const { return *m_choice; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // With a style chosen over condition formulas, OK asks first.
    BOOL OnApply() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void fillStyleList();
    void selectMatchingStyle();
    void onStyleChanged();
    void onCustomize();
    // The Format Editor owns the custom sheet, so that the formula workshop
    // its pages open knows whether several objects are edited.
    CWnd* customSheetOwner();

    std::unique_ptr<DateTimeStyleChoice> m_choice;
    int32_t m_valueType = 9;
    int32_t m_mode = 0;
    VSampleBox m_sampleBox;
};
