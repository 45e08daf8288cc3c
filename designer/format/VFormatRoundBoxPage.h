#pragma once
// The "Rounding" page of a box's Format Editor (template 16839): the
// corner rounding as a percentage typed in the edit, and its preview, a
// rounded rectangle in the box's line and fill colours and line width
// painted where the (hidden) frame is.
#include "designer/format/LineBoxFormatValues.h"
#include "designer/format/RoundBoxValues.h"
#include "widgets/sheets/CSPropertyPage.h"

#include <cstdint>
#include <vector>

class RDAdornmentType;
class RDBoxObject;
class RDReportObject;

class VFormatRoundBoxPage : public CSPropertyPage {
    DECLARE_DYNAMIC(VFormatRoundBoxPage)
public:
    static constexpr UINT TemplateId = 16839;
    static constexpr int PreviewFrameId = 17695;
    static constexpr int RoundingEditId = 16535;

    VFormatRoundBoxPage() : CSPropertyPage(TemplateId) {}

    int initFromBox(RDBoxObject& box);
    int initFromBoxes(const std::vector<RDReportObject*>& boxes, const RDAdornmentType& border);
    // What the preview draws with: the line's colour and pixel width and
    // the fill (0xFFFFFFFF none).
    void setPreviewLook(uint32_t lineColour, uint32_t fillColour, int32_t lineWidthPixels);
    // Bit 13 and the rounding when set; `rounding` tells whether it rounds.
    void applyTo(RDAdornmentType& border, bool& rounding) const { m_values.applyTo(border, rounding); }
    const RoundBoxValues& values() const { return m_values; }

    // The box page's values give the preview its look; not owned.
    void setBoxValues(const LineBoxFormatValues* values) { m_boxValues = values; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void paintPreview();

    RoundBoxValues m_values;
    const LineBoxFormatValues* m_boxValues = nullptr;
    // The edit's first change comes from the page being made.
    bool m_skipChange = true;
    RECT m_previewRect{0, 0, 0, 0};
    uint32_t m_lineColour = 0;
    uint32_t m_fillColour = 0xFFFFFFFF;
    int32_t m_lineWidth = 1;
};
