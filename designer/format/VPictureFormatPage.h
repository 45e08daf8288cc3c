#pragma once
// The "Picture" page of the Format Editor of OLE objects and picture
// fields (template 16547): the cropping of each side and the size in the
// user's unit, the scaling in percent, the original size, and Reset. The
// values and their rules are PictureFormatValues; leaving an edit takes
// its group's values over and shows what follows from them, and the sheet
// reads getCropScale after OK.
#include "designer/format/PictureFormatValues.h"
#include "widgets/edits/CSFloatEdit.h"
#include "widgets/sheets/CSPropertyPage.h"

class RDReportObject;
class ReportObjectSample;

class VPictureFormatPage : public CSPropertyPage {
    DECLARE_DYNAMIC(VPictureFormatPage)
public:
    static constexpr UINT TemplateId = 16547;
    static constexpr int CropLeftId = 16798;
    static constexpr int CropTopId = 16799;
    static constexpr int CropRightId = 16800;
    static constexpr int CropBottomId = 16801;
    static constexpr int ScaleWidthId = 17115;
    static constexpr int ScaleHeightId = 17116;
    static constexpr int SizeWidthId = 17117;
    static constexpr int SizeHeightId = 17118;
    static constexpr int OriginalWidthId = 17119;
    static constexpr int OriginalHeightId = 17120;
    static constexpr int FirstUnitLabelId = 17126;
    static constexpr int UnitLabelCount = 8;
    static constexpr int ResetId = 16393;

    VPictureFormatPage();

    // The object's croppings and scalings and its original size (the size
    // of its picture at 100 % without cropping); the sample is kept.
    void loadFromObject(RDReportObject& object, ReportObjectSample* sample);
    // The croppings, and the scalings per mille rounded half up.
    void getCropScale(PictureCropScale& values) const { values = m_values.getCropScale(); }
    const PictureFormatValues& values() const { return m_values; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    enum class Group { HorizontalCrop, VerticalCrop, Scale, Size };

    // A decimal edit that tells the page when it loses the focus, as the
    // standard edit's kill-focus notification would.
    class LeavingEdit : public CSFloatEdit {
    public:
        using CSFloatEdit::CSFloatEdit;

    protected:
        BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    };

    void exchangeCrops(CDataExchange* exchange, bool horizontal);
    void exchangeScales(CDataExchange* exchange);
    void exchangeSizes(CDataExchange* exchange);
    // Leaving an edit of the group: the texts trimmed, empty ones given
    // their defaults; when all hold numbers, the group saved and what
    // follows from it shown. Nothing when the focus went to Cancel.
    void editLeft(Group group);
    bool completeEditTexts();
    // Saves the group's edits into the values; false (the edit at fault
    // focused) when they are refused.
    bool saveGroup(Group group);
    void showGroup(Group group);

    LeavingEdit m_cropLeftEdit{TRUE, TRUE};
    LeavingEdit m_cropRightEdit{TRUE, TRUE};
    LeavingEdit m_cropTopEdit{TRUE, TRUE};
    LeavingEdit m_cropBottomEdit{TRUE, TRUE};
    LeavingEdit m_scaleWidthEdit{FALSE, TRUE};
    LeavingEdit m_scaleHeightEdit{FALSE, TRUE};
    LeavingEdit m_sizeWidthEdit{FALSE, TRUE};
    LeavingEdit m_sizeHeightEdit{FALSE, TRUE};
    PictureFormatValues m_values;
    ReportObjectSample* m_sample = nullptr;
};
