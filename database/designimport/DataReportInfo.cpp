/*
 * Fills a DataReportInfo in one forward pass over the parser's lines. ReadDataReport takes the top
 * level and hands nested blocks down to the section reader, which hands its items to the control
 * reader, which hands on to the font and format readers. Each reader consumes its own block, so
 * its caller resumes on the line that follows. Entries are stored by number into arrays that a
 * count line has already sized, so a count has to come before the entries it covers. Fields
 * without a line in the file keep their struct defaults.
 */
#include "database/designimport/DataReportInfo.h"

#include "database/designimport/DesignBlocks.h"

using namespace DesignBlocks;

namespace {

// The chain of || stops at the first helper whose key matches, even if its value could not be
// read, so one line sets at most one field. A key that matches none is ignored. With only a Size
// line of 10, the font stays Arial at weight 400 and changes only its size.
void readReportFont(DataReportFont& font, DSRParser& parser)
{
    readBlock(
        parser,
        [&](const CString& key) {
            (void)(text(parser, key, u"Name", font.Name) || real(parser, key, u"Size", font.Size)
                || number(parser, key, u"Charset", font.Charset) || number(parser, key, u"Weight", font.Weight)
                || flag(parser, key, u"Underline", font.Underline) || flag(parser, key, u"Italic", font.Italic)
                || flag(parser, key, u"Strikethrough", font.Strikethrough));
        },
        [](const CString&) {});
}

void readReportFormat(DataReportFormat& format, DSRParser& parser)
{
    readBlock(
        parser,
        [&](const CString& key) {
            (void)(number(parser, key, u"Type", format.Type) || number(parser, key, u"LCID", format.LCID)
                || text(parser, key, u"Format", format.Format) || text(parser, key, u"TrueValue", format.TrueValue)
                || text(parser, key, u"FalseValue", format.FalseValue)
                || text(parser, key, u"NullValue", format.NullValue)
                || flag(parser, key, u"HaveTrueFalseNull", format.HaveTrueFalseNull)
                || shortNumber(parser, key, u"FirstDayOfWeek", format.FirstDayOfWeek)
                || shortNumber(parser, key, u"FirstWeekOfYear", format.FirstWeekOfYear)
                || shortNumber(parser, key, u"SubFormatType", format.SubFormatType));
        },
        [](const CString&) {});
}

// A block's class GUID stands behind its name on the "BeginProperty" line.
template <typename Record> void readBlockGuid(Record& record, DSRParser& parser)
{
    (void)parser.readGuid(record.classGuid);
}

// Position, size, border style, caption and visibility are matched with the "Object." prefix, the
// other keys without it. A bare "Left" therefore matches nothing and leaves the control's Left at
// 0.
void readReportControl(DataReportControl& control, DSRParser& parser)
{
    readBlock(
        parser,
        [&](const CString& key) {
            // The value is a reference to binary data, which none of the typed helpers in the
            // chain below can read, so it is taken first and the chain is skipped.
            if (key == u"Picture") {
                (void)parser.readBinaryRef(control.Picture);
                return;
            }
            (void)(number(parser, key, u"_Version", control._Version)
                || number(parser, key, u"Object.Left", control.Left)
                || number(parser, key, u"Object.Top", control.Top)
                || number(parser, key, u"Object.Width", control.Width)
                || number(parser, key, u"Object.Height", control.Height)
                || number(parser, key, u"Object.BorderStyle", control.BorderStyle)
                || number(parser, key, u"BackColor", control.BackColor)
                || number(parser, key, u"BackStyle", control.BackStyle)
                || number(parser, key, u"BorderColor", control.BorderColor)
                || number(parser, key, u"ForeColor", control.ForeColor) || number(parser, key, u"Shape", control.Shape)
                || number(parser, key, u"SizeMode", control.SizeMode)
                || number(parser, key, u"FunctionType", control.FunctionType)
                || number(parser, key, u"Alignment", control.Alignment)
                || number(parser, key, u"PictureAlignment", control.PictureAlignment)
                || number(parser, key, u"Slant", control.Slant) || text(parser, key, u"Name", control.Name)
                || text(parser, key, u"Object.Caption", control.Caption)
                || text(parser, key, u"DataField", control.DataField)
                || text(parser, key, u"DataMember", control.DataMember)
                || flag(parser, key, u"Object.Visible", control.Visible)
                || flag(parser, key, u"CanGrow", control.CanGrow)
                || flag(parser, key, u"RightToLeft", control.RightToLeft));
        },
        [&](const CString& key) {
            CString block;
            if (key != u"BeginProperty" || !parser.readWord(block))
                return;
            // In both branches the class GUID must be read before the block reader runs, because
            // that reader's first step is nextLine, which leaves the "BeginProperty" line behind.
            if (block == u"Font") {
                readBlockGuid(control.font, parser);
                readReportFont(control.font, parser);
            } else if (block == u"DataFormat") {
                readBlockGuid(control.format, parser);
                readReportFormat(control.format, parser);
            }
        });
}

// The section's count line sizes the controls, "ItemType" lines give each its kind and "Item"
// blocks fill in the rest. The budget belongs to the caller and is shared by all sections: after a
// NumSections of 5, 19995 entries are left, four sections of 4096 controls bring that to 3611, and
// a fifth asking for 4096 is refused and keeps no controls.
void readReportSection(DataReportSection& section, DSRParser& parser, EntryBudget& budget)
{
    readBlock(
        parser,
        [&](const CString& key) {
            int16_t n = 0;
            if (parser.matchNumberedKey(u"ItemType", n)) {
                int32_t type = 0;
                DataReportControl* control = numbered(section.controls, n, 0);
                // The value is read before the pointer is tested; a type for a number outside the
                // array is then discarded.
                if (!parser.readInt(type) || !control)
                    return;
                // The line default set below overwrites BorderStyle, so the kind has to be known
                // before the control's own block is read; an "Object.BorderStyle" line in that
                // block then wins.
                control->type = type;
                // A line or a shape has its lines unless the control says
                // otherwise later.
                if (type == DataReportControl::LineKind || type == DataReportControl::ShapeKind)
                    control->BorderStyle = 1;
                return;
            }
            (void)(number(parser, key, u"_Version", section._Version) || text(parser, key, u"Name", section.Name)
                || number(parser, key, u"Object.Height", section.Height)
                || count(parser, key, u"NumControls", section.controls, section.NumControls, budget));
        },
        [&](const CString& key) {
            CString block;
            if (key != u"BeginProperty" || !parser.readWord(block))
                return;
            int16_t n = 0;
            if (!parser.matchNumberedKey(u"Item", n))
                return;
            DataReportControl* control = numbered(section.controls, n, 0);
            // An item outside the array is still read to its end, into this spare. If its lines
            // were left unread they would be taken as the section's own: the control's Name would
            // replace the section's, and its "EndProperty" would end the section early.
            DataReportControl dropped;
            DataReportControl& target = control ? *control : dropped;
            // The target may point into section.controls. That holds because reading a control
            // never meets a count line, the one thing here that replaces the array.
            readBlockGuid(target, parser);
            readReportControl(target, parser);
        });
}

} // namespace

void ReadDataReport(DataReportInfo& info, DSRParser& parser)
{
    // One budget serves the whole pass, so NumSections and the NumControls of each section draw on
    // the same total. A new call starts with a full one.
    EntryBudget budget;
    CString key;
    while (parser.nextLine(key)) {
        if (parser.hasValue()) {
            int16_t n = 0;
            if (parser.matchNumberedKey(u"SectionCode", n)) {
                int32_t code = 0;
                // Numbers start at 0: after a NumSections of 5, "SectionCode0" to "SectionCode4"
                // find an entry and "SectionCode5" finds none. The code is kept apart from the
                // section's block, which does not set it.
                DataReportSection* section = numbered(info.sections, n, 0);
                if (parser.readInt(code) && section)
                    section->code = code;
                continue;
            }
            // Like a control's Picture, this is a binary reference and needs its own reader ahead
            // of the typed chain.
            if (key == u"Bindings") {
                (void)parser.readBinaryRef(info.Bindings);
                continue;
            }
            (void)(text(parser, key, u"Caption", info.Caption) || text(parser, key, u"DataMember", info.DataMember)
                || number(parser, key, u"ClientHeight", info.ClientHeight)
                || number(parser, key, u"ClientLeft", info.ClientLeft)
                || number(parser, key, u"ClientTop", info.ClientTop)
                || number(parser, key, u"ClientWidth", info.ClientWidth)
                || number(parser, key, u"_ExtentX", info._ExtentX) || number(parser, key, u"_ExtentY", info._ExtentY)
                || number(parser, key, u"_Version", info._Version)
                || number(parser, key, u"_DesignerVersion", info._DesignerVersion)
                || number(parser, key, u"ReportWidth", info.ReportWidth) || number(parser, key, u"GridX", info.GridX)
                || number(parser, key, u"GridY", info.GridY) || number(parser, key, u"TopMargin", info.TopMargin)
                || number(parser, key, u"LeftMargin", info.LeftMargin)
                || number(parser, key, u"BottomMargin", info.BottomMargin)
                || number(parser, key, u"RightMargin", info.RightMargin)
                || shortNumber(parser, key, u"StartUpPosition", info.StartUpPosition)
                || count(parser, key, u"NumSections", info.sections, info.NumSections, budget));
            // Value lines end here whether or not a key matched, so the tests below see only lines
            // without a value.
            continue;
        }
        if (key == u"End")
            return;
        if (parser.readObjectHeader(key, info.classGuid, info.name, info.VERSION))
            continue;
        if (key == u"BeginProperty") {
            CString block;
            // Without a block name nothing is opened, and the lines that follow are read as
            // top-level ones.
            if (!parser.readWord(block))
                continue;
            int16_t n = 0;
            if (block == u"Font") {
                readBlockGuid(info.font, parser);
                readReportFont(info.font, parser);
            } else if (parser.matchNumberedKey(u"Section", n)) {
                DataReportSection* section = numbered(info.sections, n, 0);
                // The spare takes a section whose number is outside the array, so that its nested
                // lines are not read as the report's. Its NumControls still spends the shared
                // budget.
                DataReportSection dropped;
                DataReportSection& target = section ? *section : dropped;
                // The nested reader resizes only the section's own controls, never info.sections,
                // so the target stays valid throughout.
                readBlockGuid(target, parser);
                readReportSection(target, parser, budget);
            }
        } else if (key == u"Attribute") {
            CString attribute;
            if (!parser.readWord(attribute))
                continue;
            (void)(text(parser, attribute, u"VB_Name", info.VB_Name)
                || flag(parser, attribute, u"VB_GlobalNameSpace", info.VB_GlobalNameSpace)
                || flag(parser, attribute, u"VB_Creatable", info.VB_Creatable)
                || flag(parser, attribute, u"VB_PredeclaredId", info.VB_PredeclaredId)
                || flag(parser, attribute, u"VB_Exposed", info.VB_Exposed));
        }
    }
}
