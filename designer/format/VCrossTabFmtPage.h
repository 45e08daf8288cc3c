#pragma once
// The cross-tab expert's "Style" page: the grid style page over the
// expert's working description of the cross-tab. Enter does nothing here,
// so it does not close the expert the page sits in.
#include "designer/format/VGridFmtPage.h"

class CrossTabDescription;

class VCrossTabFmtPage : public VGridFmtPage {
    DECLARE_DYNAMIC(VCrossTabFmtPage)
public:
    // The host is the expert's sheet; not owned.
    explicit VCrossTabFmtPage(CWnd* host) : VGridFmtPage(host) {}

    // Not owned; must outlive the page's use of it.
    void setDescription(CrossTabDescription* description) { m_description = description; }
    // The style index the host keeps after the last commit.
    uint32_t getHostStyleIndex() const { return m_hostStyleIndex; }

    void getCaption(CString& caption) const override;
    void setShowCellMargins(uint16_t value) override;
    void setColumnTotalsOnTop(uint16_t value) override;
    void setRowTotalsOnLeft(uint16_t value) override;
    void setIndentRowLabels(uint16_t value) override;
    void setRowLabelIndent(uint32_t twips) override;
    void setShowGridLines(uint16_t value) override;
    uint16_t getRowCount() const override;
    uint16_t getColumnCount() const override;
    void setRowColour(uint16_t index, uint32_t colour) override;
    void setColumnColour(uint16_t index, uint32_t colour) override;
    void setColumnGrandTotalColour(uint32_t colour) override;
    void setRowGrandTotalColour(uint32_t colour) override;
    [[nodiscard]] uint32_t setRowLabelFormats(const TextAndFieldLabelInGridFmtArray& formats) override;
    [[nodiscard]] uint32_t setColumnLabelFormats(const TextAndFieldLabelInGridFmtArray& formats) override;
    [[nodiscard]] uint32_t setCellFormats(const ObjectInGridFmtOptionsArray& formats) override;
    void setGridLine(uint16_t line, uint16_t draw, uint32_t colour, int32_t width, int32_t style) override;

protected:
    void storeHostStyleIndex(uint32_t index) override { m_hostStyleIndex = index; }
    void OnOK() override {}

private:
    CrossTabDescription* m_description = nullptr;
    uint32_t m_hostStyleIndex = 0;
};
