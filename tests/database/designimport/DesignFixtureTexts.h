/*
 * Supplies two design texts for tests as ready strings, one of a data environment and one of a
 * data report. The two belong together by name: the report's DataMember is Command1_Grouping, the
 * GroupingName of the environment's first recordset, and its controls name that recordset's
 * command and fields. The environment text is fixed, while the report text is a template with two
 * marks, which reportText fills with the references a test passes. Nothing is shared between
 * calls, since each returns a new string. The report tests compare with exact values from the
 * template, so a changed number or name here changes what they must expect.
 */
#pragma once
// Designer text files of the tests: a data environment with a grouped
// command on the sample database's orders, and a data report bound to its
// grouping, with a section of each kind and a control of each type.
#include <string>
#include <utility>

namespace designfixture {

// The data environment "DataEnvironment1": Connection1, and Command1 on
// the table orders, grouped on customer_id.
inline std::string environmentText()
{
    // The raw string starts right after its opening bracket, so VERSION is the first line with no
    // blank line before it. Connections, recordsets, fields and the other blocks are numbered from
    // 1, unlike the report's sections and items, which start at 0, and each count stands before
    // the blocks it covers. NumFields is 4, so Field9 lies outside it. Names are padded to 16
    // characters before the equals sign; ConnectionSource and ActiveConnectionName fill or pass
    // that width, so no space separates them from it. Recordset2 gives only a name and a text,
    // with no fields or grouping.
    return R"(VERSION 5.00
Begin {C0E45035-5775-11D0-B388-00A0C9055D8E} DataEnvironment1
   ClientHeight    =   6000
   ClientWidth     =   8000
   _ExtentX        =   14111
   FolderFlags     =   7
   TypeLibGuid     =   "{A1B2C3D4-0000-1111-2222-333344445555}"
   NumConnections  =   1
   BeginProperty Connection1
      ConnectionName  =   "Connection1"
      ConnDispId      =   1001
      SourceOfData    =   3
      ConnectionSource=   "Provider=SQLite;Data Source=sample.sqlite"
      Expanded        =   -1  'True
      QuoteChar       =   96
   EndProperty
   NumRecordsets   =   2
   BeginProperty Recordset1
      CommandName     =   "Command1"
      CommDispId      =   1002
      RsDispId        =   1005
      CommandText     =   "orders"
      ActiveConnectionName=   "Connection1"
      CommandType     =   2
      Grouping        =   -1  'True
      GroupingName    =   "Command1_Grouping"
      NumGroups       =   1
      BeginProperty Grouping1
         Precision       =   0
         Size            =   4
         Type            =   3
         Name            =   "customer_id"
         Caption         =   "customer_id"
      EndProperty
      NumFields       =   4
      BeginProperty Field1
         Type            =   3
         Name            =   "order_id"
         Caption         =   "Order"
      EndProperty
      BeginProperty Field2
         Name            =   "customer_id"
      EndProperty
      BeginProperty Field3
         Name            =   "order_date"
      EndProperty
      BeginProperty Field4
         Name            =   "freight"
      EndProperty
      BeginProperty Field9
         Name            =   "dropped"
      EndProperty
      AggregateCount  =   1
      BeginProperty Aggregate1
         Name            =   "TotalFreight"
         AggFunction     =   0
         AggField        =   "freight"
         ControlGUID     =   "{00020430-0000-0000-C000-000000000046}"
      EndProperty
      ParamCount      =   1
      BeginProperty Parameter1
         Direction       =   1
         Name            =   "Param1"
         Precision       =   10
      EndProperty
      RelationCount   =   1
      BeginProperty Relation1
         ParentField     =   "customer_id"
         ChildField      =   "customer_id"
         ParentType      =   3
      EndProperty
   EndProperty
   BeginProperty Recordset2
      CommandName     =   "Command2"
      CommandText     =   "customers"
   EndProperty
End
)";
}

// The data report "DataReport1", bound through "@BINDINGS@" to the data
// environment's grouping of Command1; its image's picture is "@PICTURE@".
inline std::string reportTemplate()
{
    // Missing lines matter as much as written ones: GridY, ClientLeft, the Rule's border style,
    // the OrderDate font and the Logo's PictureAlignment are absent, and the tests expect defaults
    // there. NumSections stands before the SectionCode lines, and NumControls before the ItemType
    // lines and Item blocks, because entries met before their count are dropped. Section4 with
    // code 6 breaks the run of codes. Controls with a position fit their sections: the Rule ends
    // at 240 + 15 = 255 of 300, and OrderId ends at 360 + 1200 = 1560, before OrderDate begins at
    // 1800.
    return R"(VERSION 5.00
Begin {78E93846-85FD-11D0-8487-00A0C90DC8A9} DataReport1
   Bindings        =   @BINDINGS@
   Caption         =   "Orders by customer"
   ClientHeight    =   8000
   _ExtentX        =   18000
   _Version        =   393216
   ReportWidth     =   9000
   TopMargin       =   720
   LeftMargin      =   1080
   BottomMargin    =   360
   RightMargin     =   540
   DataMember      =   "Command1_Grouping"
   BeginProperty Font {0BE35203-8F91-11CE-9DE3-00AA004BB851}
      Name            =   "Arial"
      Size            =   9.75
   EndProperty
   GridX           =   20
   NumSections     =   8
   SectionCode0    =   1
   SectionCode1    =   2
   SectionCode2    =   3
   SectionCode3    =   4
   SectionCode4    =   6
   SectionCode5    =   5
   SectionCode6    =   7
   SectionCode7    =   8
   BeginProperty Section0 {1C13A8E0-A0B6-11D0-848E-00A0C90DC8A9}
      _Version        =   393216
      Name            =   "ReportHeader"
      Object.Height   =   600
      NumControls     =   1
      ItemType0       =   3
      BeginProperty Item0 {1C13A8E2-A0B6-11D0-848E-00A0C90DC8A9}
         _Version        =   393216
         Name            =   "Title"
         Object.Left     =   120
         Object.Top      =   60
         Object.Width    =   4000
         Object.Height   =   300
         Object.Caption  =   "Orders by customer"
         Alignment       =   1
         ForeColor       =   8388608
         BackStyle       =   1
         BackColor       =   15790320
         BeginProperty Font {0BE35203-8F91-11CE-9DE3-00AA004BB851}
            Name            =   "Arial"
            Size            =   8.5
            Weight          =   700
            Italic          =   -1  'True
         EndProperty
      EndProperty
   EndProperty
   BeginProperty Section1 {1C13A8E0-A0B6-11D0-848E-00A0C90DC8A9}
      Name            =   "PageHeader"
      Object.Height   =   300
      NumControls     =   1
      ItemType0       =   5
      BeginProperty Item0 {1C13A8E4-A0B6-11D0-848E-00A0C90DC8A9}
         Name            =   "Rule"
         Object.Left     =   0
         Object.Top      =   240
         Object.Width    =   9000
         Object.Height   =   15
         BorderColor     =   255
      EndProperty
   EndProperty
   BeginProperty Section2 {1C13A8E0-A0B6-11D0-848E-00A0C90DC8A9}
      Name            =   "GroupHeader"
      Object.Height   =   360
      NumControls     =   1
      ItemType0       =   4
      BeginProperty Item0 {1C13A8E3-A0B6-11D0-848E-00A0C90DC8A9}
         Name            =   "Customer"
         Object.Left     =   0
         Object.Top      =   0
         Object.Width    =   1800
         Object.Height   =   300
         DataField       =   "customer_id"
         DataMember      =   "Command1_Grouping"
      EndProperty
   EndProperty
   BeginProperty Section3 {1C13A8E0-A0B6-11D0-848E-00A0C90DC8A9}
      Name            =   "Detail"
      Object.Height   =   1200
      NumControls     =   5
      ItemType0       =   4
      ItemType1       =   4
      ItemType2       =   6
      ItemType3       =   7
      ItemType4       =   13
      BeginProperty Item0 {1C13A8E3-A0B6-11D0-848E-00A0C90DC8A9}
         Name            =   "OrderId"
         Object.Left     =   360
         Object.Width    =   1200
         Object.Height   =   300
         DataField       =   "order_id"
         DataMember      =   "Command1"
         Object.BorderStyle=   1
      EndProperty
      BeginProperty Item1 {1C13A8E3-A0B6-11D0-848E-00A0C90DC8A9}
         Name            =   "OrderDate"
         Object.Left     =   1800
         Object.Width    =   1500
         Object.Height   =   300
         DataField       =   "order_date"
         DataMember      =   "Command1"
         Alignment       =   2
         BeginProperty DataFormat {6D835690-900B-11D0-9484-00A0C91110ED}
            Type            =   1
            Format          =   "dd/MM/yyyy"
            LCID            =   2057
         EndProperty
      EndProperty
      BeginProperty Item2 {1C13A8E5-A0B6-11D0-848E-00A0C90DC8A9}
         Name            =   "Frame"
         Object.Left     =   0
         Object.Top      =   0
         Object.Width    =   9000
         Object.Height   =   1100
         Object.BorderStyle=   2
         BackStyle       =   0
      EndProperty
      BeginProperty Item3 {1C13A8E6-A0B6-11D0-848E-00A0C90DC8A9}
         Name            =   "Logo"
         Object.Left     =   7000
         Object.Top      =   60
         Object.Width    =   1000
         Object.Height   =   600
         Picture         =   @PICTURE@
      EndProperty
      BeginProperty Item4 {1C13A8E7-A0B6-11D0-848E-00A0C90DC8A9}
         Name            =   "DetailSum"
         DataField       =   "freight"
         DataMember      =   "Command1"
      EndProperty
   EndProperty
   BeginProperty Section4 {1C13A8E0-A0B6-11D0-848E-00A0C90DC8A9}
      Name            =   "Unknown"
      NumControls     =   1
      ItemType0       =   3
      BeginProperty Item0 {1C13A8E2-A0B6-11D0-848E-00A0C90DC8A9}
         Name            =   "Skipped"
      EndProperty
   EndProperty
   BeginProperty Section5 {1C13A8E0-A0B6-11D0-848E-00A0C90DC8A9}
      Name            =   "GroupFooter"
      Object.Height   =   420
      NumControls     =   1
      ItemType0       =   13
      BeginProperty Item0 {1C13A8E7-A0B6-11D0-848E-00A0C90DC8A9}
         Name            =   "SumFreight"
         Object.Left     =   6000
         Object.Width    =   1500
         Object.Height   =   300
         DataField       =   "freight"
         DataMember      =   "Command1"
      EndProperty
   EndProperty
   BeginProperty Section6 {1C13A8E0-A0B6-11D0-848E-00A0C90DC8A9}
      Name            =   "PageFooter"
      Object.Height   =   300
      NumControls     =   1
      ItemType0       =   3
      BeginProperty Item0 {1C13A8E2-A0B6-11D0-848E-00A0C90DC8A9}
         Name            =   "Hidden"
         Object.Width    =   1000
         Object.Height   =   200
         Object.Caption  =   "Not shown"
         Object.Visible  =   0   'False
      EndProperty
   EndProperty
   BeginProperty Section7 {1C13A8E0-A0B6-11D0-848E-00A0C90DC8A9}
      Name            =   "ReportFooter"
      Object.Height   =   500
      NumControls     =   1
      ItemType0       =   13
      BeginProperty Item0 {1C13A8E7-A0B6-11D0-848E-00A0C90DC8A9}
         Name            =   "CountOrders"
         Object.Width    =   1500
         Object.Height   =   300
         DataField       =   "order_id"
         DataMember      =   "Command1"
         FunctionType    =   4
      EndProperty
   EndProperty
End
)";
}

// The report with its Bindings and picture references filled in.
inline std::string reportText(const std::string& bindings, const std::string& picture)
{
    // Each call starts from a new copy of the template, so references filled in for one test never
    // reach another.
    std::string text = reportTemplate();
    // Only the first pair spells out its type; the list's element type is deduced from it, and the
    // second pair of braces converts to it. The order counts: Bindings is filled first, and the
    // search for the picture mark then runs over the result, so a bindings value must not contain
    // that mark itself.
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"@BINDINGS@", bindings}, {"@PICTURE@", picture}}) {
        // The position is looked up anew for each mark, because filling in the first value can
        // shift the text behind it. Only the first place is found, which is enough as long as the
        // template holds each mark once.
        const size_t at = text.find(mark);
        // Without this check a missing mark would make replace throw std::out_of_range. The value
        // goes in as it is, so the caller supplies the quotation marks too: the 9 characters of
        // @PICTURE@ become "DataReport1.dsx":40, which reads back as a file name and the offset
        // 0x40.
        if (at != std::string::npos)
            text.replace(at, mark.size(), value);
    }
    // With an empty argument the line keeps its name and equals sign and has no value after them.
    return text;
}

} // namespace designfixture
