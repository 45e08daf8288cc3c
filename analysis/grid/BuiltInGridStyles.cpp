/*
 * Holds the looks of a grid as constant data and hands one out by number through styleAt. Original
 * has no lines or formats of its own, the Basic looks share one pair of arrays and differ by the
 * colours passed to basic, and the remaining looks have a pair each. kStyles ties options,
 * line-off flag and arrays together, and a look's position there is its style number. Arrays and
 * table last as long as the program, so the spans inside a Style and the reference styleAt returns
 * stay valid.
 */
#include "analysis/grid/BuiltInGridStyles.h"

namespace BuiltInGridStyles {

namespace {

using T = Target;
// None is 0xFFFFFFFF and White is 0x00FFFFFF: the first stands for no colour, the second is a real
// one. Swapping them in a table adds or drops a white fill.
constexpr uint32_t None = NoColour;
constexpr uint32_t White = 0xFFFFFF;
// These are the numbers Format::alignment takes. An entry that leaves the alignment out gets 0,
// the default, which is a different value from Left.
constexpr int32_t Left = 1;
constexpr int32_t Centred = 2;
constexpr int32_t Right = 3;

// The fields are face, points, weight and italic, so arialBoldItalic(10) is {u"Arial", 10, 700,
// 1}. Weights 400 and 700 are the usual Windows values for normal and bold.
constexpr Font arial(uint16_t points) { return {u"Arial", points, 400, 0}; }
constexpr Font arialBold(uint16_t points) { return {u"Arial", points, 700, 0}; }
constexpr Font arialItalic(uint16_t points) { return {u"Arial", points, 400, 1}; }
constexpr Font arialBoldItalic(uint16_t points) { return {u"Arial", points, 700, 1}; }
// Arial Black is a face of its own, heavy already at weight 400; arialBlackBold asks for 700 on
// top of that.
constexpr Font arialBlack(uint16_t points) { return {u"Arial Black", points, 400, 0}; }
constexpr Font arialBlackBold(uint16_t points) { return {u"Arial Black", points, 700, 0}; }

// Filled by position in the order of Options: cell margins on, row labels not indented although
// 720 is given as the indent, both totals flags off, and no colour in the six colour fields. A
// field inserted into Options shifts the values here, in basicOptions and in kStyles.
constexpr Options kOriginalOptions{1, 0, 720, 0, 0, None, None, None, None, None, None};

// All eight entries have draw 0. The Basic looks keep the lines as they stand after Original, so
// this list takes lines away, while a look with linesOffFirst starts from none and has to name
// each line it wants drawn.
constexpr Line kBasicLines[] = {
    {0, 0, 0, 0}, {1, 0, 0, 0}, {6, 0, 0, 0}, {7, 0, 0, 0},
    {16, 0, 0, 0}, {17, 0, 0, 0}, {18, 0, 0, 0}, {19, 0, 0, 0},
};

// No style's own colour appears here: grandTotalBackground makes label entry 0 take its fill from
// the options, which is what lets seven looks share the array. The label entries name no font, so
// they keep the one they start with. Cells 2 and 5 to 8 are filled white, while cells 0, 1, 3 and
// 4 leave the background at NoColour. The designated initializers have to follow the member order
// of Format, here and in the arrays below.
constexpr Format kBasicFormats[] = {
    {.target = T::RowBoth, .entry = 0, .alignment = Left, .grandTotalBackground = true},
    {.target = T::ColumnBoth, .entry = 0, .alignment = Left, .grandTotalBackground = true},
    {.target = T::RowField, .entry = 1, .alignment = Centred},
    {.target = T::ColumnField, .entry = 1, .alignment = Centred},
    {.target = T::RowField, .entry = 2, .alignment = Right},
    {.target = T::ColumnField, .entry = 2, .alignment = Right},
    {.target = T::Cell, .entry = 0, .font = arialBoldItalic(10)},
    {.target = T::Cell, .entry = 1, .font = arialBoldItalic(10)},
    {.target = T::Cell, .entry = 3, .font = arialBoldItalic(10)},
    {.target = T::Cell, .entry = 4, .font = arialBoldItalic(10)},
    {.target = T::Cell, .entry = 2, .font = arialItalic(10), .background = White},
    {.target = T::Cell, .entry = 5, .font = arialItalic(10), .background = White},
    {.target = T::Cell, .entry = 6, .font = arialBold(10), .background = White},
    {.target = T::Cell, .entry = 7, .font = arialBold(10), .background = White},
    {.target = T::Cell, .entry = 8, .font = arial(10), .background = White},
};

// This look switches the lines off first, so these seven are the ones drawn. Colour and width are
// both 0.
constexpr Line kSilverSage1Lines[] = {
    {0, 1, 0, 0}, {1, 1, 0, 0}, {3, 1, 0, 0}, {13, 1, 0, 0}, {14, 1, 0, 0}, {18, 1, 0, 0}, {19, 1, 0, 0},
};
// Text and field parts of label entry 1 are separate targets, so the row text is Arial 10 on the
// right while the row field is Arial Black 12 on the left. Label entry 2 and cells 3, 4, 6 and 7
// are not named and get no format from this look.
constexpr Format kSilverSage1Formats[] = {
    {.target = T::RowBoth, .entry = 0, .font = arialBlack(12), .colour = 0x52836A, .alignment = Left},
    {.target = T::RowText, .entry = 1, .font = arial(10), .alignment = Right},
    {.target = T::RowField, .entry = 1, .font = arialBlack(12), .colour = 0x2C4539, .alignment = Left},
    {.target = T::ColumnBoth, .entry = 0, .font = arialBlack(12), .colour = 0x2C4539, .alignment = Centred},
    {.target = T::ColumnText, .entry = 1, .font = arialBold(10), .colour = 0x52836A, .alignment = Right},
    {.target = T::ColumnField, .entry = 1, .font = arialBlack(12), .colour = 0x2C4539, .alignment = Centred,
        .lines = Lines::ShadowedSingle, .borderColour = 0x52836A},
    {.target = T::Cell, .entry = 0, .font = arialBoldItalic(12)},
    {.target = T::Cell, .entry = 1, .font = arialBoldItalic(11)},
    {.target = T::Cell, .entry = 2, .font = arialItalic(10)},
    {.target = T::Cell, .entry = 5, .font = arial(10)},
    {.target = T::Cell, .entry = 8, .font = arial(10)},
};

// Four lines, 40 twips wide, which is 2 points at 20 twips to the point. Their colour is also the
// text colour of column label entry 0 below, so a change to one calls for a look at the other.
constexpr Line kSilverSage2Lines[] = {
    {2, 1, 0x52836A, 40}, {3, 1, 0x52836A, 40}, {8, 1, 0x52836A, 40}, {14, 1, 0x52836A, 40},
};
// All nine cells are named, and the type gets lighter with the entry number: cell 0 is bold italic
// 11, cells 1 and 2 bold italic 10, cells 3 to 5 bold 10, cells 6 to 8 regular 10. The fill
// 0xB9D2C7 is set on the column field parts of entries 1 and 2 only.
constexpr Format kSilverSage2Formats[] = {
    {.target = T::RowBoth, .entry = 0, .font = arial(10), .alignment = Left},
    {.target = T::RowField, .entry = 1, .font = arialBlack(12), .alignment = Left},
    {.target = T::RowField, .entry = 2, .font = arial(10)},
    {.target = T::ColumnBoth, .entry = 0, .font = arialBlackBold(14), .colour = 0x52836A, .alignment = Centred,
        .lines = Lines::BottomSingle, .borderColour = 0x2C4539},
    {.target = T::ColumnField, .entry = 1, .font = arialBlack(12), .alignment = Centred, .background = 0xB9D2C7},
    {.target = T::ColumnField, .entry = 2, .font = arialBlack(12), .alignment = Centred, .background = 0xB9D2C7},
    {.target = T::Cell, .entry = 0, .font = arialBoldItalic(11)},
    {.target = T::Cell, .entry = 1, .font = arialBoldItalic(10)},
    {.target = T::Cell, .entry = 2, .font = arialBoldItalic(10)},
    {.target = T::Cell, .entry = 3, .font = arialBold(10)},
    {.target = T::Cell, .entry = 4, .font = arialBold(10)},
    {.target = T::Cell, .entry = 5, .font = arialBold(10)},
    {.target = T::Cell, .entry = 6, .font = arial(10)},
    {.target = T::Cell, .entry = 7, .font = arial(10)},
    {.target = T::Cell, .entry = 8, .font = arial(10)},
};

// Lines 1 and 13 are set before the drawn lines that share their widths.
constexpr Line kOldPhotographLines[] = {
    {1, 0, 0x400080, 20},
    {2, 1, 0x400080, 20}, {3, 1, 0x400080, 20}, {4, 1, 0x400080, 20}, {11, 1, 0x400080, 20},
    {13, 1, 0x400080, 20}, {14, 1, 0x400080, 20}, {15, 1, 0x400080, 20}, {18, 1, 0x400080, 20},
    {19, 1, 0x400080, 20},
};
// The cells are grouped by font and not by number: 0 and 1 bold italic, 2 bold, 4 and 7 italic,
// the rest regular. Each of the nine appears once, so their order among themselves does not affect
// the result. Fields that give no alignment, such as row entry 2, get the default 0.
constexpr Format kOldPhotographFormats[] = {
    {.target = T::RowBoth, .entry = 0, .font = arial(16), .colour = 0x364E74, .alignment = Left},
    {.target = T::RowField, .entry = 1, .font = arialItalic(16), .colour = 0x364E74, .alignment = Left},
    {.target = T::RowField, .entry = 2, .font = arial(14), .colour = 0x494241, .lines = Lines::ShadowedSingle,
        .borderColour = 0x7B7E8A},
    {.target = T::ColumnBoth, .entry = 0, .font = arial(18), .colour = 0x4D4E53, .alignment = Centred},
    {.target = T::ColumnText, .entry = 1, .font = arialBold(12), .colour = 0x364E74, .alignment = Centred},
    {.target = T::ColumnField, .entry = 1, .font = arial(20), .colour = 0x554848, .alignment = Centred,
        .lines = Lines::ShadowedSingle, .borderColour = 0x7B7E8A},
    {.target = T::ColumnField, .entry = 2, .font = arialBold(12), .colour = 0x364E74},
    {.target = T::Cell, .entry = 0, .font = arialBoldItalic(10)},
    {.target = T::Cell, .entry = 1, .font = arialBoldItalic(10)},
    {.target = T::Cell, .entry = 2, .font = arialBold(10)},
    {.target = T::Cell, .entry = 4, .font = arialItalic(10)},
    {.target = T::Cell, .entry = 7, .font = arialItalic(10)},
    {.target = T::Cell, .entry = 3, .font = arial(10)},
    {.target = T::Cell, .entry = 5, .font = arial(10)},
    {.target = T::Cell, .entry = 6, .font = arial(10)},
    {.target = T::Cell, .entry = 8, .font = arial(10)},
};

constexpr Line kSepiaLines[] = {
    {1, 0, 0x400080, 20}, {13, 0, 0x400080, 20},
    {3, 1, 0x400080, 20}, {14, 1, 0x400080, 20}, {18, 1, 0x400080, 20}, {19, 1, 0x400080, 20},
    {2, 1, 0xB1B3BE, 20}, {4, 1, 0xB1B3BE, 20}, {5, 1, 0xB1B3BE, 20}, {6, 1, 0xB1B3BE, 20},
    {7, 1, 0xB1B3BE, 20}, {8, 1, 0xB1B3BE, 20}, {10, 1, 0xB1B3BE, 20}, {11, 1, 0xB1B3BE, 20},
    {12, 1, 0xB1B3BE, 20}, {15, 1, 0xB1B3BE, 20},
};
// Column label entry 1 is split: its text is bold italic 12 to the right, its field bold 16 and
// centred. Row entry 2 gives no colour and so gets 0, unlike its column counterpart with 0x364E74.
constexpr Format kSepiaFormats[] = {
    {.target = T::RowBoth, .entry = 0, .font = arial(12), .colour = 0x5E6068, .alignment = Left},
    {.target = T::RowField, .entry = 1, .font = arialBoldItalic(12), .colour = 0x364E74, .alignment = Left},
    {.target = T::RowField, .entry = 2, .font = arialBold(12)},
    {.target = T::ColumnBoth, .entry = 0, .font = arial(14), .colour = 0x494241, .alignment = Centred},
    {.target = T::ColumnText, .entry = 1, .font = arialBoldItalic(12), .colour = 0x364E74, .alignment = Right},
    {.target = T::ColumnField, .entry = 1, .font = arialBold(16), .colour = 0x494241, .alignment = Centred},
    {.target = T::ColumnField, .entry = 2, .font = arialBold(12), .colour = 0x364E74},
    {.target = T::Cell, .entry = 0, .font = arialBoldItalic(10)},
    {.target = T::Cell, .entry = 3, .font = arialBoldItalic(10)},
    {.target = T::Cell, .entry = 1, .font = arialItalic(10)},
    {.target = T::Cell, .entry = 2, .font = arial(10)},
    {.target = T::Cell, .entry = 4, .font = arial(10)},
    {.target = T::Cell, .entry = 5, .font = arial(10)},
    {.target = T::Cell, .entry = 6, .font = arial(10)},
    {.target = T::Cell, .entry = 7, .font = arial(10)},
    {.target = T::Cell, .entry = 8, .font = arial(10)},
};

// Twelve lines are drawn, with colour and width 0 as in the first Silver Sage list, which has
// seven.
constexpr Line kHoneyMustardLines[] = {
    {0, 1, 0, 0}, {1, 1, 0, 0}, {2, 1, 0, 0}, {3, 1, 0, 0}, {4, 1, 0, 0}, {9, 1, 0, 0},
    {13, 1, 0, 0}, {14, 1, 0, 0}, {15, 1, 0, 0}, {16, 1, 0, 0}, {18, 1, 0, 0}, {19, 1, 0, 0},
};
// Cells 0, 1, 2, 5 and 8 are the ones formatted, the same five as in kSilverSage1Formats; the
// other four get nothing from this look. The colour 0x07BAFE is repeated in both entries 0 and in
// the column text of entry 1, so changing it means three edits.
constexpr Format kHoneyMustardFormats[] = {
    {.target = T::RowBoth, .entry = 0, .font = arialBlack(12), .colour = 0x07BAFE, .alignment = Left},
    {.target = T::RowField, .entry = 1, .font = arialBlack(12), .alignment = Left},
    {.target = T::ColumnBoth, .entry = 0, .font = arialBlack(12), .colour = 0x07BAFE, .alignment = Centred},
    {.target = T::ColumnText, .entry = 1, .font = arialBold(10), .colour = 0x07BAFE, .alignment = Right},
    {.target = T::ColumnField, .entry = 1, .font = arialBlack(12), .alignment = Centred,
        .lines = Lines::ShadowedSingle, .borderColour = 0x5AD1FE},
    {.target = T::Cell, .entry = 0, .font = arialBold(11)},
    {.target = T::Cell, .entry = 1, .font = arialBoldItalic(11)},
    {.target = T::Cell, .entry = 2, .font = arialItalic(10)},
    {.target = T::Cell, .entry = 5, .font = arial(10)},
    {.target = T::Cell, .entry = 8, .font = arial(10)},
};

// The same four lines and the same width as kSilverSage2Lines, in another colour. That colour is
// also the border under column label entry 0 below.
constexpr Line kDijonLines[] = {
    {2, 1, 0x800000, 40}, {3, 1, 0x800000, 40}, {8, 1, 0x800000, 40}, {14, 1, 0x800000, 40},
};
// One constant for the text of all nine cells, so they change together. The labels do not use it.
constexpr uint32_t kDijonText = 0xBB0000;
// As in the second Silver Sage look, the cells get lighter by number: 0 to 3 bold italic, 4 and 5
// bold, 6 italic, 7 and 8 regular, all at 10 points. Row field 1 leaves its alignment at the
// default, while row field 2 asks for the left.
constexpr Format kDijonFormats[] = {
    {.target = T::RowBoth, .entry = 0, .font = arial(10), .alignment = Left},
    {.target = T::RowField, .entry = 1, .font = arialBlack(12)},
    {.target = T::RowField, .entry = 2, .font = arial(10), .alignment = Left},
    {.target = T::ColumnBoth, .entry = 0, .font = arialBlack(14), .colour = 0x5AD1FE, .alignment = Centred,
        .lines = Lines::BottomSingle, .borderColour = 0x800000},
    {.target = T::ColumnField, .entry = 1, .font = arialBlack(12), .alignment = Centred, .background = 0x85DDFE},
    {.target = T::ColumnField, .entry = 2, .font = arialBlack(12), .alignment = Centred, .background = 0x85DDFE},
    {.target = T::Cell, .entry = 0, .font = arialBoldItalic(10), .colour = kDijonText},
    {.target = T::Cell, .entry = 1, .font = arialBoldItalic(10), .colour = kDijonText},
    {.target = T::Cell, .entry = 2, .font = arialBoldItalic(10), .colour = kDijonText},
    {.target = T::Cell, .entry = 3, .font = arialBoldItalic(10), .colour = kDijonText},
    {.target = T::Cell, .entry = 4, .font = arialBold(10), .colour = kDijonText},
    {.target = T::Cell, .entry = 5, .font = arialBold(10), .colour = kDijonText},
    {.target = T::Cell, .entry = 6, .font = arialItalic(10), .colour = kDijonText},
    {.target = T::Cell, .entry = 7, .font = arial(10), .colour = kDijonText},
    {.target = T::Cell, .entry = 8, .font = arial(10), .colour = kDijonText},
};

// The line colour 0xFF9844 is also this look's columnLevel0 in kStyles. The two are separate
// literals, so a new shade has to be entered in both places.
constexpr Line kBeachBlueLines[] = {
    {2, 1, 0xFF9844, 40}, {3, 1, 0xFF9844, 40}, {4, 1, 0xFF9844, 40}, {8, 1, 0xFF9844, 40},
    {10, 1, 0xFF9844, 40}, {11, 1, 0xFF9844, 40}, {14, 1, 0xFF9844, 40}, {15, 1, 0xFF9844, 40},
};
// Cells 1, 4 and 7 use 0xFFE8D5, the text colour of column label entry 1, in bold 12; the other
// six cells are regular 10 with colour 0. Changing the pale shade means changing the column text,
// the column field and these three cells.
constexpr Format kBeachBlueFormats[] = {
    {.target = T::RowBoth, .entry = 0, .font = arial(12), .colour = 0xF06C00, .alignment = Left},
    {.target = T::RowField, .entry = 1, .font = arialBold(12), .colour = 0xF06C00},
    {.target = T::RowField, .entry = 2, .font = arialBoldItalic(10), .colour = 0xF06C00},
    {.target = T::ColumnBoth, .entry = 0, .font = arialBold(12), .colour = 0xF06C00, .alignment = Centred},
    {.target = T::ColumnText, .entry = 1, .font = arialBold(12), .colour = 0xFFE8D5, .alignment = Right},
    {.target = T::ColumnField, .entry = 1, .font = arialBold(14), .colour = 0xFFE8D5, .alignment = Centred},
    {.target = T::ColumnField, .entry = 2, .font = arialBold(10), .colour = 0xF06C00},
    {.target = T::Cell, .entry = 1, .font = arialBold(12), .colour = 0xFFE8D5},
    {.target = T::Cell, .entry = 4, .font = arialBold(12), .colour = 0xFFE8D5},
    {.target = T::Cell, .entry = 7, .font = arialBold(12), .colour = 0xFFE8D5},
    {.target = T::Cell, .entry = 0, .font = arial(10)},
    {.target = T::Cell, .entry = 2, .font = arial(10)},
    {.target = T::Cell, .entry = 3, .font = arial(10)},
    {.target = T::Cell, .entry = 5, .font = arial(10)},
    {.target = T::Cell, .entry = 6, .font = arial(10)},
    {.target = T::Cell, .entry = 8, .font = arial(10)},
};

// The eight lines of kBeachBlueLines plus 18 and 19, here with colour and width 0.
constexpr Line kGrapeGelatoLines[] = {
    {2, 1, 0, 0}, {3, 1, 0, 0}, {4, 1, 0, 0}, {8, 1, 0, 0}, {10, 1, 0, 0},
    {11, 1, 0, 0}, {14, 1, 0, 0}, {15, 1, 0, 0}, {18, 1, 0, 0}, {19, 1, 0, 0},
};
// Fills the column labels below and is also the columnGrandTotal colour in kStyles, so both follow
// this one value.
constexpr uint32_t kGrape = 0xF596B8;
// All cells state Left instead of relying on the default alignment 0. Cells 0 to 6 are regular and
// cells 7 and 8 bold, the reverse of the looks whose type gets lighter by number.
constexpr Format kGrapeGelatoFormats[] = {
    {.target = T::RowBoth, .entry = 0, .font = arialBoldItalic(10), .alignment = Left},
    {.target = T::RowField, .entry = 1, .font = arialBoldItalic(12)},
    {.target = T::RowField, .entry = 2, .font = arial(12), .alignment = Left},
    {.target = T::ColumnBoth, .entry = 0, .font = arialBold(14), .alignment = Left, .background = kGrape},
    {.target = T::ColumnField, .entry = 1, .font = arialBold(16), .alignment = Left, .background = kGrape},
    {.target = T::ColumnField, .entry = 2, .font = arialBold(16), .alignment = Left, .background = kGrape},
    {.target = T::Cell, .entry = 0, .font = arial(10), .alignment = Left},
    {.target = T::Cell, .entry = 1, .font = arial(10), .alignment = Left},
    {.target = T::Cell, .entry = 2, .font = arial(10), .alignment = Left},
    {.target = T::Cell, .entry = 3, .font = arial(10), .alignment = Left},
    {.target = T::Cell, .entry = 4, .font = arial(10), .alignment = Left},
    {.target = T::Cell, .entry = 5, .font = arial(10), .alignment = Left},
    {.target = T::Cell, .entry = 6, .font = arial(10), .alignment = Left},
    {.target = T::Cell, .entry = 7, .font = arialBold(10), .alignment = Left},
    {.target = T::Cell, .entry = 8, .font = arialBold(10), .alignment = Left},
};

// The same six entries that open kSepiaLines: 1 and 13 with draw 0, then 3, 14, 18 and 19 drawn.
constexpr Line kBlueJeansLines[] = {
    {1, 0, 0x400080, 20}, {13, 0, 0x400080, 20},
    {3, 1, 0x400080, 20}, {14, 1, 0x400080, 20}, {18, 1, 0x400080, 20}, {19, 1, 0x400080, 20},
};
// Row label entry 0 gives a colour and an alignment but no font, so its face pointer is null and
// the label keeps its own font. Cells 1, 4 and 7 repeat 0xFCEDDA from column label entry 1, and
// cell 8 stands out in bold 12 with the colour of the lines.
constexpr Format kBlueJeansFormats[] = {
    {.target = T::RowBoth, .entry = 0, .colour = 0x400080, .alignment = Left},
    {.target = T::RowField, .entry = 1, .font = arialBold(12), .colour = 0x7E4703, .alignment = Left},
    {.target = T::RowField, .entry = 2, .font = arialBoldItalic(10), .colour = 0x400080},
    {.target = T::ColumnBoth, .entry = 0, .font = arialBlack(10), .colour = 0x400080, .alignment = Centred},
    {.target = T::ColumnText, .entry = 1, .font = arialBold(10), .colour = 0xFCEDDA, .alignment = Right},
    {.target = T::ColumnField, .entry = 1, .font = arialBlack(12), .colour = 0xFCEDDA, .alignment = Centred,
        .lines = Lines::DottedAll, .borderColour = White},
    {.target = T::ColumnField, .entry = 2, .font = arialBold(10), .colour = 0x400080},
    {.target = T::Cell, .entry = 1, .font = arial(12), .colour = 0xFCEDDA},
    {.target = T::Cell, .entry = 4, .font = arial(12), .colour = 0xFCEDDA},
    {.target = T::Cell, .entry = 7, .font = arial(12), .colour = 0xFCEDDA},
    {.target = T::Cell, .entry = 8, .font = arialBold(12), .colour = 0x400080},
    {.target = T::Cell, .entry = 0, .font = arial(10)},
    {.target = T::Cell, .entry = 2, .font = arial(10)},
    {.target = T::Cell, .entry = 3, .font = arial(10)},
    {.target = T::Cell, .entry = 5, .font = arial(10)},
    {.target = T::Cell, .entry = 6, .font = arial(10)},
};

// With the other lines switched off first, 18 and 19 are the only ones left drawn.
constexpr Line kBoarderOrangeLines[] = {{18, 1, 0, 0}, {19, 1, 0, 0}};
// Used for the column label fills and, in kStyles, for both columnGrandTotal and rowLevel1.
constexpr uint32_t kOrange = 0x3383FB;
// For column entries 1 and 2 the text part is Arial 10, centred and without a fill, while the
// field part is bold 16 to the left on kOrange. Cells 0, 4 and 5 are set at 12 points and the
// other six at 10.
constexpr Format kBoarderOrangeFormats[] = {
    {.target = T::RowBoth, .entry = 0, .font = arialBold(10), .alignment = Left},
    {.target = T::RowField, .entry = 1, .font = arialBold(12), .colour = 0x156DFF, .borderColour = White},
    {.target = T::RowField, .entry = 2, .font = arialBold(12), .alignment = Left},
    {.target = T::ColumnBoth, .entry = 0, .font = arialBold(14), .colour = 0xD6E6FE, .alignment = Left,
        .background = kOrange},
    {.target = T::ColumnText, .entry = 1, .font = arial(10), .alignment = Centred},
    {.target = T::ColumnText, .entry = 2, .font = arial(10), .alignment = Centred},
    {.target = T::ColumnField, .entry = 1, .font = arialBold(16), .colour = 0xD6E6FE, .alignment = Left,
        .background = kOrange},
    {.target = T::ColumnField, .entry = 2, .font = arialBold(16), .colour = 0xD6E6FE, .alignment = Left,
        .background = kOrange},
    {.target = T::Cell, .entry = 0, .font = arialBold(12), .alignment = Left},
    {.target = T::Cell, .entry = 4, .font = arial(12), .alignment = Left},
    {.target = T::Cell, .entry = 5, .font = arial(12), .alignment = Left},
    {.target = T::Cell, .entry = 1, .font = arial(10), .alignment = Left},
    {.target = T::Cell, .entry = 2, .font = arial(10), .alignment = Left},
    {.target = T::Cell, .entry = 3, .font = arial(10), .alignment = Left},
    {.target = T::Cell, .entry = 6, .font = arial(10), .alignment = Left},
    {.target = T::Cell, .entry = 7, .font = arial(10), .alignment = Left},
    {.target = T::Cell, .entry = 8, .font = arial(10), .alignment = Left},
};

// Spreads three colours over six fields so that rows and columns match. basicOptions(0x808080,
// 0xFF0000, 0xC0C0C0) gives both grand totals 0x808080, both level 0 fields 0xFF0000 and both
// level 1 fields 0xC0C0C0.
constexpr Options basicOptions(uint32_t grandTotal, uint32_t level0, uint32_t level1)
{
    return {0, 1, 0, 0, 0, grandTotal, grandTotal, level0, level1, level0, level1};
}

constexpr Style basic(uint32_t grandTotal, uint32_t level0, uint32_t level1)
{
    // The false is linesOffFirst; with true, kBasicLines would switch off lines that are off
    // already and the look would have none. The arrays turn into spans that carry their own
    // lengths, so entries can be added without a count to update.
    return {basicOptions(grandTotal, level0, level1), false, kBasicLines, kBasicFormats};
}

// A style's name is found at FirstNameId plus its position, so reordering rows gives looks the
// wrong names: row 8 has string 22789. The positions 1 to 7 must stay the Basic looks. A row too
// many does not compile, but a missing one leaves a zeroed Style at the end, whose colours are 0
// and not None.
const Style kStyles[StyleCount] = {
    {kOriginalOptions, false, {}, {}},
    basic(0x808080, 0xFF0000, 0xC0C0C0),
    basic(0xBC7676, 0xD7ACAC, 0xF1E2E2),
    basic(0xB77B00, 0xCD8B00, 0xE1E0DF),
    basic(0xA0A50A, 0xC6CA0B, 0xE6E6C8),
    basic(0x53D7FD, 0x94E7FE, 0xA9EBFE),
    basic(0x565889, 0x7B7DAC, 0xB4B5CF),
    basic(0x808080, 0xC0C0C0, 0xE8E8E8),
    {{1, 1, 720, 1, 0, 0x94BCA9, White, 0xB9D2C7, None, None, None}, true, kSilverSage1Lines, kSilverSage1Formats},
    {{0, 1, 432, 0, 0, None, None, 0x94BCA9, None, None, None}, true, kSilverSage2Lines, kSilverSage2Formats},
    {{1, 1, 288, 0, 0, 0xB1B3BE, White, 0xC0C1CB, None, None, None}, true, kOldPhotographLines,
        kOldPhotographFormats},
    {{1, 1, 288, 1, 0, White, None, None, 0xC0C1CB, None, None}, true, kSepiaLines, kSepiaFormats},
    {{1, 1, 720, 1, 0, White, White, 0x5AD1FE, None, None, None}, true, kHoneyMustardLines, kHoneyMustardFormats},
    {{0, 1, 432, 1, 0, None, None, 0x85DDFE, None, None, None}, true, kDijonLines, kDijonFormats},
    {{1, 1, 288, 1, 0, White, None, None, None, 0xFF9844, None}, true, kBeachBlueLines, kBeachBlueFormats},
    {{0, 1, 0, 0, 0, None, kGrape, None, 0xFCDAE6, None, None}, true, kGrapeGelatoLines, kGrapeGelatoFormats},
    {{1, 1, 288, 1, 0, White, None, None, None, 0x7E4703, None}, true, kBlueJeansLines, kBlueJeansFormats},
    {{0, 1, 0, 0, 0, None, kOrange, None, kOrange, None, None}, true, kBoarderOrangeLines, kBoarderOrangeFormats},
};

} // namespace

const Style& styleAt(uint32_t index)
{
    // An index of 18 or more, CustomStyle included, gets Original. A caller that must tell Custom
    // apart has to test for it before calling.
    return kStyles[index < StyleCount ? index : 0];
}

} // namespace BuiltInGridStyles
