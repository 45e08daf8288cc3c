/*
 * Builds the list of rows behind the function tree, each with a level, a caption and the text it
 * inserts, and fills the tree from it. The setters record the context; buildItems reads it and
 * adds the parts in a fixed order, which matters because a row lies under the nearest earlier row
 * of a lower level. Each adding step returns a status, and the first one that is not zero ends the
 * build. fillTree lets the base class make the nodes, then sorts the folders whose names come from
 * the report.
 */
#include "designer/formula/VFuncItemSource.h"

#include "data/records/DSDataContext.h"
#include "designer/formula/VFormulaCatalogue.h"
#include "designer/formula/VSortedCustomFunctionList.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "foundation/strings/CSString.h"
#include "report/formulas/FLCustomFunctionInfo.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <algorithm>
#include <array>
#include <optional>

IMPLEMENT_DYNAMIC(VFuncItemSource, VOpItemSourceBase)

namespace {

constexpr uint32_t funcItemSourceFormattingFunctions = 25346;
constexpr uint32_t funcItemSourceGridNames = 25345;
constexpr uint32_t funcItemSourceFontNames = 24599;
constexpr int32_t funcItemSourceFontNamesKind = 35;

// The subtrees a custom function cannot call: "Evaluation Time", "Summary",
// "Print State", "Document Properties" and "Rnd".
constexpr std::array<uint32_t, 5> funcItemSourceCustomFunctionOmits = {22493, 24193, 24195, 24196, 24300};

// The formatting functions: caption id, inserted text, help number.
struct FuncItemSourceFormattingFunction {
    uint32_t textId;
    // The exclamation mark shows where the caret goes once the text is inserted.
    const char16_t* inserted;
    uint32_t helpNumber;
};
constexpr FuncItemSourceFormattingFunction funcItemSourceCurrentFieldValue = {18040, u"CurrentFieldValue!", 569};
constexpr FuncItemSourceFormattingFunction funcItemSourceDefaultAttribute = {18039, u"DefaultAttribute!", 570};
constexpr FuncItemSourceFormattingFunction funcItemSourceGridRowColumnValue = {18079, u"GridRowColumnValue (!)", 571};

// The constants of a formatting formula's kind of value; none for the kinds
// without constants and for the font names, which are no table.
std::optional<VConstantTable> funcItemSourceConstantTable(int32_t formatKind)
{
    // Kinds 1 and 2 share the colour table; addConstants tells them apart by leaving out a row for
    // kind 1.
    switch (formatKind) {
    case 1:
    case 2:
        return VConstantTable::Color;
    case 3:
        return VConstantTable::HorizontalAlignment;
    case 4:
        return VConstantTable::VerticalAlignment;
    case 5:
        return VConstantTable::LineStyle;
    case 6:
        return VConstantTable::DateOrder;
    case 7:
        return VConstantTable::Year;
    case 8:
        return VConstantTable::Month;
    case 9:
        return VConstantTable::Day;
    case 10:
        return VConstantTable::DayOfWeek;
    case 11:
        return VConstantTable::DateType;
    case 12:
        return VConstantTable::TimeBase;
    case 13:
        return VConstantTable::Hour;
    case 14:
        return VConstantTable::Minute;
    case 15:
        return VConstantTable::Second;
    case 16:
        return VConstantTable::AMPMOrder;
    case 17:
        return VConstantTable::DateTimeOrder;
    case 18:
        return VConstantTable::NegativeSign;
    case 19:
        return VConstantTable::CurrencyOrder;
    case 20:
        return VConstantTable::CurrencySymbol;
    case 21:
        return VConstantTable::Boolean;
    case 25:
        return VConstantTable::Era;
    case 26:
        return VConstantTable::Calendar;
    case 27:
        return VConstantTable::DayOfWeekPosition;
    case 28:
        return VConstantTable::TextInterpretation;
    case 29:
        return VConstantTable::DayOfWeekEnclosure;
    case 34:
        return VConstantTable::FontStyle;
    case 36:
        return VConstantTable::ReadingOrder;
    // Kinds 0, 22 to 24, 30 to 33 and 35 end here, as does any number out of range.
    default:
        return std::nullopt;
    }
}

// The custom function editor's constants, as kinds of value in the order it lists them.
constexpr std::array<int32_t, 27> funcItemSourceCustomFunctionKinds = {
    2, 3, 5, 34, 35, 6, 17, 7, 8, 9, 27, 10, 29, 11, 12, 13, 14, 15, 16, 25, 26, 21, 18, 19, 20, 28, 36};

CString funcItemSourceLoaded(uint32_t id)
{
    CSString text;
    (void)text.formatResource(id);
    return CString(text.GetString());
}

// A name as a quoted text of the formula language.
CString funcItemSourceQuoted(const CString& name)
{
    CString doubled = name;
    // A quote inside a quoted text is written twice, or it would end the text early: Net "A"
    // becomes "Net ""A""".
    doubled.Replace(u"\"", u"\"\"");
    return u"\"" + doubled + u"\"";
}

// The parts of a custom function's category path, empty parts left out.
std::vector<CString> funcItemSourceCategoryPath(const CString& category)
{
    std::vector<CString> parts;
    int start = 0;
    // Each pass takes the piece up to the next slash or the end. "Math//Trig/" gives "Math" and
    // "Trig": the pieces between the two slashes and after the last one have no length and are
    // dropped. An empty category runs one pass and gives no parts.
    while (start <= category.GetLength()) {
        int end = category.Find(u'/', start);
        if (end < 0)
            end = category.GetLength();
        if (end > start)
            parts.push_back(category.Mid(start, end - start));
        start = end + 1;
    }
    return parts;
}

// "Name (a, b)" for the first `count` arguments, the name alone for none.
CString funcItemSourceCustomCaption(const CString& name, const FLCustomFunctionInfo& info, int32_t count)
{
    if (count == 0)
        return name;
    CString caption = name + u" (";
    for (int32_t i = 0; i < count; ++i)
        caption += (i > 0 ? CString(u", ") : CString()) + info.getArgumentName(i);
    return caption + u")";
}

// "Name (!, , )" for `count` arguments, "Name!" for none.
CString funcItemSourceCustomInserted(const CString& name, int32_t count)
{
    if (count == 0)
        return name + u"!";
    CString inserted = name + u" (!";
    for (int32_t i = 1; i < count; ++i)
        inserted += u", ";
    return inserted + u")";
}

// The holds on a report's custom functions while the tree is built from them.
class FuncItemSourceHolds {
public:
    // Only a reference to the list is kept, so the list must outlive this object and hold the same
    // functions until the destructor has run; otherwise holds and releases would not pair up.
    explicit FuncItemSourceHolds(const VSortedCustomFunctionList& functions) : m_functions(functions)
    {
        for (size_t i = 0; i < m_functions.getCount(); ++i)
            m_functions.getAt(i)->addHold();
    }
    ~FuncItemSourceHolds()
    {
        for (size_t i = 0; i < m_functions.getCount(); ++i)
            m_functions.getAt(i)->releaseHold();
    }
    // A copy would release the same holds a second time.
    FuncItemSourceHolds(const FuncItemSourceHolds&) = delete;
    FuncItemSourceHolds& operator=(const FuncItemSourceHolds&) = delete;

private:
    const VSortedCustomFunctionList& m_functions;
};

// The first tree item captioned `caption` (case and leading blanks aside), depth first.
HTREEITEM funcItemSourceFindCaption(CSTreeCtrl& tree, HTREEITEM item, const CString& caption)
{
    // A null item, as for a node without children, skips the loop, so the recursive call needs no
    // check of its own.
    for (; item; item = tree.getNextSiblingItem(item)) {
        CString text = tree.getItemText(item);
        text.TrimLeft();
        if (text.CompareNoCase(caption) == 0)
            return item;
        if (HTREEITEM found = funcItemSourceFindCaption(tree, tree.getChildItem(item), caption))
            return found;
    }
    return nullptr;
}

} // namespace

VFuncItemSource::VFuncItemSource(bool forCustomFunction)
    : VOpItemSourceBase(IconBitmap), m_forCustomFunction(forCustomFunction ? 1 : 0)
{
}

void VFuncItemSource::setFormatContext(int32_t formatKind, bool allowCurrentFieldValue, const VFormatGridNames* grid,
                                       int32_t gridMode, int32_t gridIndex)
{
    // These values are read only while the rows are being built, so a caller that changes them
    // must see to a rebuild itself.
    m_formatKind = formatKind;
    m_allowCurrentFieldValue = allowCurrentFieldValue ? 1 : 0;
    m_grid = grid;
    m_gridMode = gridMode;
    m_gridIndex = gridIndex;
}

void VFuncItemSource::setSyntax(int32_t syntax)
{
    // The mark is set here but never taken back: a second call with the same syntax leaves a
    // pending rebuild pending.
    if (syntax != m_syntax)
        setDirty(true);
    m_syntax = syntax;
}

uint32_t VFuncItemSource::buildItems()
{
    clearItems();
    const std::span<const VCatalogueRow> table = VFunctionCatalogue(m_syntax);
    // The index of the first catalogue row still to be added. When the formatting part is wanted,
    // row 0 goes in ahead of the loop so that the formatting rows follow it directly, and the loop
    // starts at row 1 lest row 0 appear twice.
    size_t first = 0;
    if (m_forCustomFunction || m_formatKind != 0) {
        if (const uint32_t status = addRow(table[0], false))
            return status;
        if (const uint32_t status = addFormattingPart())
            return status;
        first = 1;
    }
    for (size_t i = first; i < table.size(); ++i) {
        const VCatalogueRow& row = table[i];
        if (m_forCustomFunction && row.textId != 0
            && std::find(funcItemSourceCustomFunctionOmits.begin(), funcItemSourceCustomFunctionOmits.end(),
                         row.textId) != funcItemSourceCustomFunctionOmits.end()) {
            // Steps over everything below the omitted row. With levels 1, 2, 3, 2, 1 and the first
            // row omitted, this stops on the second 2, and the outer loop moves on to the last 1.
            while (i + 1 < table.size() && table[i + 1].level > row.level)
                ++i;
            continue;
        }
        // A row is a leaf unless the next one lies deeper: levels 1, 2, 2, 1 make a folder, two
        // leaves and another leaf. The size test comes first so that the last row never looks past
        // the table.
        const bool leaf = i + 1 == table.size() || row.level >= table[i + 1].level;
        if (const uint32_t status = addRow(row, leaf))
            return status;
    }
    // The custom function editor alone goes without these two parts; a formatting formula gets
    // them just as an ordinary one does.
    if (!m_forCustomFunction) {
        if (const uint32_t status = addAlertPart())
            return status;
        if (const uint32_t status = addUserFunctionPart())
            return status;
    }
    if (const uint32_t status = addCustomFunctionPart())
        return status;
    // Reached only when every part went in, so a build that stopped early does not clear the mark
    // here.
    setDirty(false);
    return 0;
}

uint32_t VFuncItemSource::addFormattingPart()
{
    if (const uint32_t status = addItem(1, funcItemSourceLoaded(funcItemSourceFormattingFunctions), CString(), false,
                                        IconImage, 0, CString()))
        return status;
    if (m_forCustomFunction) {
        // Offset 1 puts the constants one level deeper than for a formatting formula, where the
        // same call passes 0.
        for (int32_t kind : funcItemSourceCustomFunctionKinds) {
            if (const uint32_t status = addConstants(kind, 1))
                return status;
        }
        return 0;
    }
    auto addFunction = [this](const FuncItemSourceFormattingFunction& function) {
        return addItem(2, funcItemSourceLoaded(function.textId), CString(function.inserted), true, -1,
                       function.helpNumber, CString());
    };
    if (m_allowCurrentFieldValue) {
        if (const uint32_t status = addFunction(funcItemSourceCurrentFieldValue))
            return status;
    }
    if (const uint32_t status = addFunction(funcItemSourceDefaultAttribute))
        return status;
    // The grid pointer decides both the function and the names, so addGridNames can use it without
    // a check.
    if (m_grid) {
        if (const uint32_t status = addFunction(funcItemSourceGridRowColumnValue))
            return status;
        if (const uint32_t status = addGridNames())
            return status;
    }
    return addConstants(m_formatKind, 0);
}

uint32_t VFuncItemSource::addGridNames()
{
    if (const uint32_t status =
            addItem(2, funcItemSourceLoaded(funcItemSourceGridNames), CString(), false, IconImage, 0, CString()))
        return status;
    auto addNames = [this](const std::vector<CString>& names, bool upToIndex) -> uint32_t {
        // The index itself is included: index 2 with five names offers three. A negative index
        // offers none, and it is raised to 0 before the cast because a negative number would turn
        // into a huge count. An index past the end offers all the names.
        const size_t count = upToIndex ? std::min(names.size(), static_cast<size_t>(std::max(m_gridIndex + 1, 0)))
                                       : names.size();
        for (size_t i = 0; i < count; ++i) {
            if (const uint32_t status = addItem(3, names[i], funcItemSourceQuoted(names[i]), true, -1, 0, CString()))
                return status;
        }
        return 0;
    };
    // Row and column names share one folder, rows first. The index limits a list only in the mode
    // that shows that list alone; any mode other than those two lists both in full.
    if (m_gridMode != GridColumnsOnly) {
        if (const uint32_t status = addNames(m_grid->rows, m_gridMode == GridRowsOnly))
            return status;
    }
    if (m_gridMode != GridRowsOnly)
        return addNames(m_grid->columns, m_gridMode == GridColumnsOnly);
    return 0;
}

uint32_t VFuncItemSource::addConstants(int32_t formatKind, uint16_t levelOffset)
{
    // The font folder lands on level 1 for a formatting formula, beside the formatting functions,
    // and on level 2 for the custom function editor, inside their folder.
    if (formatKind == funcItemSourceFontNamesKind)
        return addFontNames(static_cast<uint16_t>(1 + levelOffset));
    const std::optional<VConstantTable> table = funcItemSourceConstantTable(formatKind);
    // A kind without constants is no error; it just adds nothing.
    if (!table)
        return 0;
    // This is a view of the catalogue, so cutting the last row for kind 1 leaves the table whole
    // for kind 2.
    std::span<const VCatalogueRow> rows = VConstantCatalogue(*table, m_syntax);
    // Kind 1 is a colour that cannot be left out.
    if (formatKind == 1)
        rows = rows.first(rows.size() - 1);
    return addTable(rows, levelOffset);
}

// The faces are those of the display: a report is laid out with the fonts
// the display has whether or not a printer is set up.
uint32_t VFuncItemSource::addFontNames(uint16_t level)
{
    RDFontEnumeration fonts(false);
    if (const uint32_t status = fonts.build())
        return status;
    if (const uint32_t status =
            addItem(level, funcItemSourceLoaded(funcItemSourceFontNames), CString(), false, IconImage, 0, CString()))
        return status;
    for (int32_t i = 0; i < fonts.getCount(); ++i) {
        const CString& face = fonts.getItem(i).faceName;
        if (const uint32_t status =
                addItem(static_cast<uint16_t>(level + 1), face, funcItemSourceQuoted(face), true, -1, 0, CString()))
            return status;
    }
    return 0;
}

uint32_t VFuncItemSource::addAlertPart()
{
    // The catalogue's alert rows go in even without a report; only the folder of alert names
    // depends on one.
    if (const uint32_t status = addTable(VAlertCatalogue(), 0))
        return status;
    RDReportDefinition* definition = m_fieldManager ? m_fieldManager->getReportDefinition() : nullptr;
    // The count and the lookup below pass the same flag, so that the indexes match. A count above
    // 0 also proves the definition is not null.
    const int32_t count = definition ? definition->getNReportAlerts(false) : 0;
    if (count == 0)
        return 0;
    if (const uint32_t status =
            addItem(2, funcItemSourceLoaded(AlertNamesCaption), CString(), false, IconImage, 0, CString()))
        return status;
    for (int32_t i = 0; i < count; ++i) {
        const CString& name = definition->getReportAlert(i, false)->getName();
        if (const uint32_t status = addItem(3, name, funcItemSourceQuoted(name), true, -1, 0, CString()))
            return status;
    }
    return 0;
}

// Works in two passes, compiling first and adding rows second, because the top folder is wanted
// only if at least one function has compiled. Folders are opened by comparing each category with
// the one before, so this relies on the list keeping functions of one category together; a
// category met again later would get a second folder.
uint32_t VFuncItemSource::addCustomFunctionPart()
{
    VSortedCustomFunctionList functions(m_fieldManager);
    if (functions.getCount() == 0)
        return 0;
    // Declared after the list and therefore destroyed before it, on every return below, while the
    // functions can still be reached through it.
    const FuncItemSourceHolds holds(functions);
    // A function not compiled yet is compiled now; one that does not compile gets no leaf.
    std::vector<const FLCustomFunctionInfo*> compiled;
    for (size_t i = 0; i < functions.getCount(); ++i) {
        RDCustomFunctionFieldDefinition* function = functions.getAt(i);
        if (!function->isCompiled())
            (void)function->compile();
        // A null entry keeps this vector in step with the list, as the second pass looks up both
        // by the same index.
        compiled.push_back(function->isCompiled() ? function->getCompiledFunctionInfo() : nullptr);
    }
    if (std::all_of(compiled.begin(), compiled.end(), [](const FLCustomFunctionInfo* info) { return !info; }))
        return 0;
    if (const uint32_t status =
            addItem(1, funcItemSourceLoaded(CustomFunctionsCaption), CString(), false, IconImage, 0, CString()))
        return status;
    std::vector<CString> previousPath;
    for (size_t i = 0; i < functions.getCount(); ++i) {
        RDCustomFunctionFieldDefinition* function = functions.getAt(i);
        const std::vector<CString> path = funcItemSourceCategoryPath(function->getProperties().category);
        // Counts the leading folders shared with the previous function, letter case aside. After
        // "Math/Trig", the path "Math/Stats" shares one, so only "Stats" is added; the path "Math"
        // shares one and adds no folder.
        size_t differs = 0;
        while (differs < path.size() && differs < previousPath.size()
               && path[differs].CompareNoCase(previousPath[differs]) == 0)
            ++differs;
        for (size_t part = differs; part < path.size(); ++part) {
            // Part 0 goes to level 2, just under the top folder on level 1.
            if (const uint32_t status = addItem(static_cast<uint16_t>(part + 2), path[part], CString(), false,
                                                IconImage, 0, CString()))
                return status;
        }
        previousPath = path;
        const CString& name = function->getName();
        // Comes before the check for compiled information, so the name of a function that gets no
        // leaf is still recorded.
        appendUserName(name);
        const FLCustomFunctionInfo* info = compiled[i];
        if (!info)
            continue;
        const int32_t total = info->getNArguments();
        const int32_t required = info->getNRequiredArguments();
        // One level below the last folder: 4 for a path of two parts, 2 for a function without a
        // category.
        const auto level = static_cast<uint16_t>(path.size() + 2);
        if (required < total) {
            if (const uint32_t status = addItem(level, name, CString(), false, -1, 0, CString()))
                return status;
            // One leaf for each number of arguments the function accepts. With one required of
            // three, the leaves insert "Name (!)", "Name (!, )" and "Name (!, , )"; with none
            // required, the first leaf is the bare name and inserts "Name!".
            for (int32_t count = required; count <= total; ++count) {
                if (const uint32_t status =
                        addItem(static_cast<uint16_t>(level + 1), funcItemSourceCustomCaption(name, *info, count),
                                funcItemSourceCustomInserted(name, count), true, -1, 0, CString()))
                    return status;
            }
        } else if (const uint32_t status =
                       addItem(level, funcItemSourceCustomCaption(name, *info, total),
                               funcItemSourceCustomInserted(name, total), true, -1, 0, CString())) {
            // The single leaf of a function without optional arguments is added in the condition
            // above; this line runs only if that failed.
            return status;
        }
    }
    return 0;
}

uint32_t VFuncItemSource::fillTree(CSTreeCtrl& tree, BOOL sort)
{
    // The nodes must exist before the folders can be looked up by caption.
    if (const uint32_t status = VOpItemSourceBase::fillTree(tree, sort))
        return status;
    if (sort)
        return 0;
    for (uint32_t caption : {CustomFunctionsCaption, AlertNamesCaption}) {
        // The caption is loaded just as it was when the folder was added, so the texts agree. A
        // folder that was not added is not found and is passed over. The user function folder is
        // not among these captions and keeps its manager's order.
        if (HTREEITEM found = funcItemSourceFindCaption(tree, tree.getRootItem(), funcItemSourceLoaded(caption)))
            tree.sortChildren(found);
    }
    return 0;
}
