#pragma once
// A data report design read from its designer text file: the report with
// its size, margins, font and binding, its sections in order and their
// controls with position, size, font, colours, border, data binding,
// format and picture. Positions and sizes are twips, colours 32-bit colour
// values, as the design states them. Sections and controls are numbered
// from 0; a numbered entry outside the count read before it is dropped.
#include "database/designimport/DSXReference.h"
#include "platform/base/Guid.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class DSRParser;

// The data report designer's class, which a design's "Begin" line names.
inline constexpr GUID DataReportDesignerClass
    = {0x78E93846, 0x85FD, 0x11D0, {0x84, 0x87, 0x00, 0xA0, 0xC9, 0x0D, 0xC8, 0xA9}};

struct DataReportFont {
    GUID classGuid;
    CString Name = CString(u"Arial");
    double Size = 8.5;
    int32_t Charset = 0;
    int32_t Weight = 400;
    bool Underline = false;
    bool Italic = false;
    bool Strikethrough = false;
};

struct DataReportFormat {
    GUID classGuid;
    int32_t Type = 0;
    CString Format;
    bool HaveTrueFalseNull = false;
    CString TrueValue;
    CString FalseValue;
    CString NullValue;
    int16_t FirstDayOfWeek = 0;
    int16_t FirstWeekOfYear = 0;
    int32_t LCID = 1033;
    int16_t SubFormatType = 0;
};

struct DataReportControl {
    // Control types (the section's ItemType lines).
    static constexpr int32_t LabelKind = 3;
    static constexpr int32_t TextBoxKind = 4;
    static constexpr int32_t LineKind = 5;
    static constexpr int32_t ShapeKind = 6;
    static constexpr int32_t ImageKind = 7;
    static constexpr int32_t FunctionKind = 13;

    int32_t type = 0;
    GUID classGuid;
    int32_t _Version = 0;
    CString Name;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BackColor = -1;
    int32_t BackStyle = 0;
    int32_t BorderColor = 0;
    int32_t BorderStyle = 0;
    int32_t ForeColor = 0;
    bool CanGrow = false;
    bool Visible = true;
    CString DataMember;
    CString DataField;
    DataReportFont font;
    DataReportFormat format;
    int32_t Alignment = 0;
    bool RightToLeft = false;
    CString Caption;
    int32_t FunctionType = 0;
    DSXReference Picture;
    int32_t PictureAlignment = 8;
    int32_t SizeMode = 0;
    int32_t Shape = 0;
    int32_t Slant = 0;
};

struct DataReportSection {
    // Section codes (the report's SectionCode lines).
    static constexpr int32_t ReportHeader = 1;
    static constexpr int32_t PageHeader = 2;
    static constexpr int32_t GroupHeader = 3;
    static constexpr int32_t Detail = 4;
    static constexpr int32_t GroupFooter = 5;
    static constexpr int32_t PageFooter = 7;
    static constexpr int32_t ReportFooter = 8;

    int32_t code = 0;
    GUID classGuid;
    int32_t _Version = 0;
    CString Name;
    int32_t Height = 0;
    int32_t NumControls = 0;
    std::vector<DataReportControl> controls;
};

struct DataReportInfo {
    GUID classGuid;
    CString name;
    DSXReference Bindings;
    CString Caption;
    int32_t ClientHeight = 8700;
    int32_t ClientLeft = 1560;
    int32_t ClientTop = 1170;
    int32_t ClientWidth = 6765;
    int16_t StartUpPosition = 0;
    int32_t _ExtentX = 0;
    int32_t _ExtentY = 0;
    int32_t _Version = 0;
    int32_t _DesignerVersion = 0;
    int32_t ReportWidth = 7500;
    DataReportFont font;
    int32_t GridX = 10;
    int32_t GridY = 10;
    int32_t TopMargin = 0;
    int32_t LeftMargin = 0;
    int32_t BottomMargin = 0;
    int32_t RightMargin = 0;
    CString DataMember;
    int32_t NumSections = 0;
    std::vector<DataReportSection> sections;
    CString VB_Name;
    bool VB_GlobalNameSpace = false;
    bool VB_Creatable = false;
    bool VB_PredeclaredId = false;
    bool VB_Exposed = false;
    double VERSION = 0;
};

// Reads the whole file into `info`.
void ReadDataReport(DataReportInfo& info, DSRParser& parser);
