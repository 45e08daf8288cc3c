/*
 * Creates OLAP grid objects, sizes them together with their section heading, and builds the text
 * of member conditions. An object registers with its report when constructed and leaves the
 * report's list when destroyed; its definition is set afterwards, by createDefinition or
 * createNew. Layout runs the general grid layout first, remembers that size as the grid body's
 * own, and then enlarges the object to make room for the heading. The two free functions at the
 * end work on member paths alone and touch no grid.
 */
#include "analysis/olap/RDOlapGridObject.h"

#include "analysis/olap/RDOlapGridRow.h"
#include "database/olap/OlapLevelNames.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>
#include <string>

IMPLEMENT_SERIAL(RDOlapGridObject, RDGridObject, 1)

namespace {

// The grid-line kinds the indented row header adds: between dimensions,
// and the label area's two borders.
constexpr int32_t DimensionLine = 0;
constexpr int32_t LabelAreaBorderA = 5;
constexpr int32_t LabelAreaBorderB = 4;

} // namespace

RDOlapGridObject::RDOlapGridObject(RDSection* section) : RDGridObject(section)
{
    // A constructor cannot return a status, so the result of registering is dropped on purpose.
    static_cast<void>(registerWithReport());
    if (RDReportObjectFormatInterface* format = getDesignObjectFormat())
        format->setCrossTabOptionWord(1);
}

RDOlapGridObject::~RDOlapGridObject()
{
    // Dependents are told first, while this object is still whole and in the report's list. Hint 2
    // is the one on which RDOlapGridQualifyDimCondition::update forgets its sender.
    notifyDependents(2, nullptr);
    leaveReportList();
}

uint32_t RDOlapGridObject::createDefinition()
{
    auto* style = new (std::nothrow) RDOlapGridStyle;
    if (!style)
        return ReportError(Status::MemoryFull);
    auto* definition = new (std::nothrow) RDOlapGridDefinition(style);
    if (!definition) {
        // No definition exists to take the style over, so it is freed by hand.
        delete style;
        return ReportError(Status::MemoryFull);
    }
    setDefinition(definition);
    return 0;
}

RDOlapGridDefinition* RDOlapGridObject::getOlapGridDefinition() const
{
    // Gives null when the definition is of another class as well as when there is none, so callers
    // test the result.
    return dynamic_cast<RDOlapGridDefinition*>(getDefinition());
}

RDOlapGridObject* RDOlapGridObject::createNew(RDSection* section, RDOlapCubeInfo* cubeInfo, RDOlapGridStyle* style,
    const TextAndFieldLabelInGridFmtArray* rowLabelFormats, const TextAndFieldLabelInGridFmtArray* columnLabelFormats,
    const ObjectInGridFmtOptionsArray* cellFormats)
{
    RDReportDefinition* report = section ? section->getReportDefinition() : nullptr;
    // The limit is tested before the object is built because its constructor registers it with the
    // report. Without a section or a report there is nothing to count and the limit does not
    // apply.
    if (!style || (report && report->getOlapGridObjectCount() >= MostOlapGridsInReport))
        return nullptr;
    auto* definition = new (std::nothrow) RDOlapGridDefinition(style);
    if (!definition)
        return nullptr;
    std::unique_ptr<RDOlapGridObject> object(new (std::nothrow) RDOlapGridObject(section));
    if (!object) {
        delete definition;
        return nullptr;
    }
    object->setDefinition(definition);
    if (!cubeInfo)
        return nullptr;
    definition->setCubeInfo(cubeInfo);
    // Copies each entry into a new object, so the caller keeps its own arrays. A null or empty
    // source leaves the style's formats as they are; otherwise they are replaced, not added to.
    // Entries are dereferenced and must not be null.
    auto copyFormats = [](auto& to, const auto* from) {
        if (!from || from->empty())
            return;
        to.clear();
        for (const auto& entry : *from)
            to.push_back(std::make_unique<std::remove_cvref_t<decltype(*entry)>>(*entry));
    };
    copyFormats(style->rowLabelFormats, rowLabelFormats);
    copyFormats(style->columnLabelFormats, columnLabelFormats);
    copyFormats(style->cellFormats, cellFormats);
    return object.release();
}

CString RDOlapGridObject::getDescriptiveText() const
{
    CString own;
    // The object's own text wins if it is not empty, then the string resource, then the fixed
    // English text.
    if (getPlainText(own) && !own.IsEmpty())
        return own;
    CSString text;
    if (!text.loadStringSafe(DescriptiveTextString))
        text = u"OLAP Grid";
    return CString(text);
}

void RDOlapGridObject::layout()
{
    RDGridObject::layout();
    // Taken after the base layout and before the heading is added, so these two keep the size of
    // the grid body alone.
    m_gridWidth = getWidth();
    m_gridHeight = getHeight();
    if (!m_sectionHeading)
        return;
    // The rows come first because the heading's outer size is read right after. With a body of
    // 4000 by 1000 and a heading of 5000 by 300, Above gives 5000 by 1300 and Beside gives 9000 by
    // 1000.
    m_sectionHeading->rebuildRows();
    const int32_t headingWidth = m_sectionHeading->getOuterWidth();
    const int32_t headingHeight = m_sectionHeading->getOuterHeight();
    switch (m_sectionHeading->getPlacement()) {
    case RDOlapGridHeading::Above:
        setHeight(m_gridHeight + headingHeight);
        setWidth(std::max(m_gridWidth, headingWidth));
        break;
    case RDOlapGridHeading::Beside:
        setWidth(m_gridWidth + headingWidth);
        setHeight(std::max(m_gridHeight, headingHeight));
        break;
    default:
        break;
    }
}

POINT RDOlapGridObject::getHeadingExtent() const
{
    // At most one coordinate is set: a heading 300 high placed Above gives (0, 300). A heading
    // that is absent or not placed gives (0, 0).
    POINT extent{0, 0};
    if (!m_sectionHeading)
        return extent;
    if (m_sectionHeading->getPlacement() == RDOlapGridHeading::Above)
        extent.y = m_sectionHeading->getOuterHeight();
    else if (m_sectionHeading->getPlacement() == RDOlapGridHeading::Beside)
        extent.x = m_sectionHeading->getOuterWidth();
    return extent;
}

int32_t RDOlapGridObject::getRowHeaderWidth() const
{
    const RDGridStyle* style = getStyle();
    if (!style || style->indentRowLabels == 0)
        return getRowHeadingWidth();
    return computeRowHeaderWidth();
}

int32_t RDOlapGridObject::computeRowHeaderWidth() const
{
    const RDOlapGridDefinition* definition = getOlapGridDefinition();
    const RDGridStyle* style = getStyle();
    if (!definition || !style)
        return 0;
    const int32_t dimensions = definition->getRowDimensionCount();
    int32_t total = 0;
    for (int32_t d = dimensions - 1; d >= 0; --d) {
        const int32_t first = definition->getFirstRowOfDimension(d);
        const int32_t count = definition->getRowCountOfDimension(d);
        // A row's indent grows with its position k in the dimension. With an indent of 200 and
        // widths 1000, 900 and 700, the rows need 1000, 1100 and 1100, so the dimension takes
        // 1100. A missing row is skipped but still counts as a position.
        int32_t widest = 0;
        for (int32_t k = 0; k < count; ++k) {
            const RDGridRow* row = definition->getRowGrouping(first + k);
            if (row)
                widest = std::max(widest, row->getHeadingAreaWidth() + k * style->rowLabelIndent);
        }
        total += widest;
    }
    // Three dimensions have two lines between them. The lower bound of 0 keeps a grid without row
    // dimensions from subtracting a line.
    total += getGridLineWidth(DimensionLine) * std::max(dimensions - 1, 0);
    return total + getGridLineWidth(LabelAreaBorderA) + getGridLineWidth(LabelAreaBorderB);
}

int32_t OlapMemberPathDepth(const CString& path)
{
    const std::u16string text(path.GetString());
    int32_t pairs = 0;
    // Searching resumes behind both characters, so four backslashes in a row count as two pairs. A
    // path with three pairs has depth 2, and one without a pair gives -1.
    for (size_t at = text.find(u"\\\\"); at != std::u16string::npos; at = text.find(u"\\\\", at + 2))
        ++pairs;
    return pairs - 1;
}

CString MakeOlapMemberCondition(const CString& field, const CString& dimension, const CString& path, bool oleDb)
{
    CString name;
    ToOlapMemberPath(path, name, oleDb);
    CString qualifier = dimension;
    if (oleDb) {
        StripOlapNameSuffixes(name);
        qualifier = CString(u"[") + qualifier + CString(u"].");
    }
    std::u16string quoted(u"\"");
    // A quote inside the text is doubled so that it does not end the quoted string: a"b becomes
    // "a""b". With oleDb set, dimension Time and a converted name [1997] give "[Time].[1997]"
    // after the equals sign.
    for (char16_t c : std::u16string((qualifier + name).GetString())) {
        quoted += c;
        if (c == u'"')
            quoted += c;
    }
    quoted += u'"';
    return field + CString(u" = ") + CString(quoted.c_str());
}
