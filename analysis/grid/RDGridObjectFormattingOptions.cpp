/*
 * Keeps the twenty grid lines consistent as they are edited, pivoted, saved and loaded. Three
 * constant tables steer this: which lines share a width, which trade places on a pivot, and which
 * run horizontally. The setters write one line and then carry the width, or the shown flag, to the
 * lines tied to it. Loading and plain reading fill the same array, record loading also completing
 * shorter, older sets of lines. Apart from the horizontal test, the methods use an index
 * unchecked, so it must lie from 0 to 19.
 */
#include "analysis/grid/RDGridObjectFormattingOptions.h"

#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

namespace {

// The lines continuing one another across the grid: the row-label and cell
// horizontal lines, the column-label and cell vertical lines, and the
// borders that lie on one line.
constexpr int32_t kRelated1[] = {13, 19, 18};
// The relation is mutual: a line named in another's list must name that one in its own, or a width
// would depend on which of them was set last.
constexpr int32_t kRelated2[] = {9};
constexpr int32_t kRelated3[] = {14};
constexpr int32_t kRelated5[] = {10};
constexpr int32_t kRelated6[] = {12, 17, 16};
constexpr int32_t kRelated9[] = {2};
constexpr int32_t kRelated10[] = {5};
constexpr int32_t kRelated11[] = {15};
constexpr int32_t kRelated12[] = {6, 17, 16};
constexpr int32_t kRelated13[] = {1, 18, 19};
constexpr int32_t kRelated14[] = {3};
constexpr int32_t kRelated15[] = {11};
constexpr int32_t kRelated16[] = {17, 12, 6};
constexpr int32_t kRelated17[] = {16, 12, 6};
constexpr int32_t kRelated18[] = {19, 13, 1};
constexpr int32_t kRelated19[] = {18, 13, 1};

constexpr std::span<const int32_t> kRelatedLines[RDGridObjectFormattingOptions::LineCount] = {
    {}, kRelated1, kRelated2, kRelated3, {}, kRelated5, kRelated6, {}, {}, kRelated9,
    kRelated10, kRelated11, kRelated12, kRelated13, kRelated14, kRelated15, kRelated16, kRelated17,
    kRelated18, kRelated19,
};

// Its own inverse: 2 gives 10 and 10 gives 2. It also maps each width group onto a whole group (1,
// 13, 18, 19 onto 6, 12, 17, 16), so a pivot keeps shared widths shared.
constexpr int32_t kPivotLines[RDGridObjectFormattingOptions::LineCount] = {
    7, 6, 10, 11, 8, 9, 1, 0, 4, 5, 2, 3, 13, 12, 15, 14, 18, 19, 16, 17,
};

// Of two lines that trade places on a pivot, exactly one is horizontal.
constexpr bool kHorizontal[RDGridObjectFormattingOptions::LineCount] = {
    false, true, true, true, false, false, false, true, true, true,
    false, false, false, true, true, false, false, false, true, true,
};

} // namespace

RDGridObjectFormattingOptions::RDGridObjectFormattingOptions()
{
    // The grand-total-only lines start hidden; the first sixteen keep the defaults of their own
    // type.
    for (int32_t line = OlderLineCount; line < LineCount; ++line)
        m_lines[line].shown = 0;
}

RDGridObjectFormattingOptions& RDGridObjectFormattingOptions::operator=(const RDGridObjectFormattingOptions& other)
{
    // Only the lines are copied; the CSObject base is not assigned.
    m_lines = other.m_lines;
    return *this;
}

std::span<const int32_t> RDGridObjectFormattingOptions::relatedLines(int32_t index)
{
    return kRelatedLines[index];
}

int32_t RDGridObjectFormattingOptions::pivotLine(int32_t index)
{
    return kPivotLines[index];
}

bool RDGridObjectFormattingOptions::isHorizontalLine(int32_t index)
{
    return index >= 0 && index < LineCount && kHorizontal[index];
}

void RDGridObjectFormattingOptions::setShown(int32_t index, bool shown)
{
    const uint16_t flag = shown ? 1 : 0;
    m_lines[index].shown = flag;
    if (index == 0 || index == 1)
        m_lines[1 - index].shown = flag;
    else if (index == 6 || index == 7)
        m_lines[13 - index].shown = flag;
}

void RDGridObjectFormattingOptions::setWidth(int32_t index, int32_t width)
{
    m_lines[index].setWidth(width);
    for (int32_t related : relatedLines(index))
        m_lines[related].setWidth(width);
}

void RDGridObjectFormattingOptions::setStyle(int32_t index, uint32_t style)
{
    bool cleared = false;
    m_lines[index].setStyle(style, cleared);
    // The style itself stays with this line; only a cleared thickness reaches the related ones.
    if (!cleared)
        return;
    for (int32_t related : relatedLines(index))
        m_lines[related].setWidth(0);
}

void RDGridObjectFormattingOptions::setLine(int32_t index, const RDLineInGridObjectInfo& line)
{
    m_lines[index] = line;
    for (int32_t related : relatedLines(index))
        m_lines[related].setWidth(line.width);
}

void RDGridObjectFormattingOptions::setGridLine(int32_t index, bool draw, uint32_t colour, int32_t width,
    uint32_t style)
{
    setShown(index, draw);
    setColour(index, colour);
    setWidth(index, width);
    // The style comes last because it may clear the width; setting the width afterwards could undo
    // that.
    setStyle(index, style);
}

void RDGridObjectFormattingOptions::setAllGridLines(bool draw, uint32_t colour, int32_t width, uint32_t style)
{
    for (int32_t line = 0; line < LineCount; ++line)
        setGridLine(line, draw, colour, width, style);
}

int32_t RDGridObjectFormattingOptions::getEffectiveWidth(int32_t index) const
{
    bool shown = isShown(index);
    for (int32_t related : relatedLines(index))
        shown = shown || isShown(related);
    return shown ? m_lines[index].width : 0;
}

void RDGridObjectFormattingOptions::registerShownLines(RDGridLineTypeList& list) const
{
    for (const RDLineInGridObjectInfo& line : m_lines)
        if (line.shown)
            list.addGridLineType(line);
}

void RDGridObjectFormattingOptions::transpose()
{
    for (int32_t line = 0; line < LineCount; ++line) {
        const int32_t other = kPivotLines[line];
        // Swapping only towards the higher index handles each pair once; a second swap would put
        // both lines back.
        if (other > line)
            std::swap(m_lines[line], m_lines[other]);
    }
}

uint32_t RDGridObjectFormattingOptions::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(CountRecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writeWord(LineCount))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    for (RDLineInGridObjectInfo& line : m_lines)
        if (uint32_t status = line.store(archive))
            return status;
    if (uint32_t status = archive.beginRecord(EndRecordTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDGridObjectFormattingOptions::loadRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(CountRecordTag, version, RecordFormat::StopTag, length))
        return status;
    // A count record without data stands for sixteen lines.
    uint16_t count = OlderLineCount;
    if (archive.bytesLeftInRecord() > 0)
        if (uint32_t status = archive.readWord(count))
            return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    for (uint32_t position = 0; position < count; ++position) {
        RDLineInGridObjectInfo line;
        if (uint32_t status = line.loadRecord(archive))
            return status;
        // Surplus records must still be read so that the archive reaches the end marker.
        if (position < LineCount)
            m_lines[position] = line;
    }
    // Lines the file does not hold start from their construction defaults.
    for (int32_t position = count; position < LineCount; ++position) {
        m_lines[position] = RDLineInGridObjectInfo();
        if (position >= OlderLineCount)
            m_lines[position].shown = 0;
    }
    if (count == OlderLineCount) {
        // Each grand-total-only line takes its base line's width, which its
        // related lines then share.
        constexpr int32_t bases[][2] = {{16, 12}, {17, 6}, {18, 13}, {19, 1}};
        for (const auto& [line, base] : bases)
            setWidth(line, m_lines[base].width);
    }
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(EndRecordTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

uint32_t RDGridObjectFormattingOptions::writeLayout(CSArchive& archive) const
{
    for (const RDLineInGridObjectInfo& line : m_lines)
        if (uint32_t status = line.writeLayout(archive))
            return status;
    return 0;
}

uint32_t RDGridObjectFormattingOptions::readLayout(CSArchive& archive)
{
    // The plain form carries no count, so exactly twenty lines are expected; after a failure the
    // lines already read stay replaced.
    for (RDLineInGridObjectInfo& line : m_lines)
        if (uint32_t status = line.readLayout(archive))
            return status;
    return 0;
}
