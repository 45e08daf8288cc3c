#pragma once
// The Format Editor of a field element embedded in the text of a text
// object: only the page of the element's value type (Paragraph for a
// string), over a copy of the element's field format, which the caller
// takes back after OK with copyBack.
#include "designer/format/VFieldFormatSheetBase.h"

class RDFieldFormat;
class RDReportDefinition;

class VFieldElementFormatSheet : public VFieldFormatSheetBase {
    DECLARE_DYNAMIC(VFieldElementFormatSheet)
public:
    // The format is the caller's and outlives the sheet.
    VFieldElementFormatSheet(CWnd* parent, RDReportDefinition* definition, int32_t valueType, RDFieldFormat& format,
        UINT startPage);

    bool allowsParagraphPage() const override { return true; }
    // The value type's page alone; false when the value type has none.
    bool addPages() override;
    bool createSample() override;
    // Line spacing and indents present: spacing 0 of type 1, indents 0.
    void initFontState() override;
    // The sample's field format into the caller's.
    void copyBack();

private:
    RDFieldFormat& m_elementFormat;
};
