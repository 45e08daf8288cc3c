#pragma once
// Writes the legacy (version-5) forms of a grid's parts by hand, in the
// order a reader meets them: report objects, group options and the lists
// of cells, rows and columns, keeping the reader's numbering of classes and
// objects so that later references name the right entries.
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "platform/mfc/core/CObject.h"
#include "report/objects/RDReportObject.h"

#include <cstdint>
#include <map>
#include <vector>

namespace legacygrid {

// A report object's legacy part after its class, of the given size.
inline uint32_t writeReportObjectBody(CSArchive& archive, SIZE size)
{
    uint32_t status = archive.writeStringSafe(u"Old");
    status = status ? status : archive.writeLongSafe(7);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0x500));
    status = status ? status : archive.writeObjectSafe(nullptr);
    status = status ? status : archive.writeLongSafe(0);
    status = status ? status : archive.writeLongSafe(0);
    status = status ? status : archive.writePairSafe(size.cx, size.cy);
    status = status ? status : archive.writeRectSafe(RECT{0, 0, size.cx, size.cy});
    status = status ? status : archive.writeObjectSafe(nullptr);
    return status ? status : archive.writeObjectSafe(nullptr);
}

// A report object in its legacy form, of the given size.
inline uint32_t writeReportObject(CSArchive& archive, SIZE size)
{
    const uint32_t status = archive.writeClassSafe(RUNTIME_CLASS(RDReportObject));
    return status ? status : writeReportObjectBody(archive, size);
}

// The options of a group in their legacy form, without fields.
inline uint32_t writeGroupOptions(CSArchive& archive)
{
    uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0x500));
    status = status ? status : archive.writeObjectSafe(nullptr);
    status = status ? status : archive.writeShortSafe(int16_t{0});
    status = status ? status : archive.writeShortSafe(int16_t{1});
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0));
    status = status ? status : archive.writeObjectSafe(nullptr);
    status = status ? status : archive.writeObjectSafe(nullptr);
    status = status ? status : archive.writeStringSafe(u"Others");
    status = status ? status : archive.writeShortSafe(int16_t{5});
    status = status ? status : archive.writeShortSafe(int16_t{0});
    status = status ? status : archive.writeStringSafe(u"Rest");
    status = status ? status : archive.writeObjectSafe(nullptr);
    return status ? status : archive.writeObjectSafe(nullptr);
}

// Objects of a grid's lists, written by hand. Classes and objects are
// numbered from 1: either the grid object and its class come first (the
// grid written as an object) or the grid alone (entered in place in the
// archive's map, as a grid reading its own legacy form is).
class ListWriter {
public:
    // The grid written first, as an object of its class.
    ListWriter(CSArchive& archive, const CObject& grid) : m_archive(archive), m_grid(2), m_next(3)
    {
        m_status = archive.writeObjectSafe(&grid);
    }
    // The grid entered in place.
    explicit ListWriter(CSArchive& archive) : m_archive(archive), m_grid(1), m_next(2) {}

    // The class of a new object; the object's number.
    uint16_t begin(const CRuntimeClass* runtimeClass)
    {
        const auto known = m_classes.find(runtimeClass);
        if (known != m_classes.end())
            word(static_cast<uint16_t>(0x8000 | known->second));
        else {
            keep(m_archive.writeClassSafe(runtimeClass));
            m_classes[runtimeClass] = m_next++;
        }
        return m_next++;
    }
    void word(uint16_t value) { keep(m_archive.writeWordSafe(value)); }
    void pair(int32_t a, int32_t b) { keep(m_archive.writePairSafe(a, b)); }
    void count(int32_t n) { keep(m_archive.writeLongSafe(n)); }
    void gridReference() { word(m_grid); }
    void groupOptions() { keep(writeGroupOptions(m_archive)); }

    // A cell's placement: margins 100, at (x, 0), 900 by 300.
    uint16_t cellPlacement(const CRuntimeClass* runtimeClass, int32_t x)
    {
        const uint16_t number = begin(runtimeClass);
        word(0x500);
        count(100);
        count(100);
        word(0);
        pair(x, 0);
        pair(900, 300);
        return number;
    }
    // A plain cell.
    uint16_t cell(const CRuntimeClass* runtimeClass, int32_t x)
    {
        const uint16_t number = cellPlacement(runtimeClass, x);
        gridReference();
        return number;
    }
    // A cross-tab cell: its placement, an empty field grid, the grid.
    uint16_t crossTabCell(const CRuntimeClass* runtimeClass, int32_t x)
    {
        const uint16_t number = cellPlacement(runtimeClass, x);
        word(0x500);
        count(0);
        count(0);
        word(0);
        word(0);
        gridReference();
        return number;
    }
    // A group's band: the colour, size, corner and cells, no heading.
    void band(uint32_t colour, const std::vector<uint16_t>& cells)
    {
        word(0x500);
        keep(m_archive.writeDwordSafe(colour));
        pair(0, 0);
        pair(0, 0);
        count(static_cast<int32_t>(cells.size()));
        for (uint16_t cell : cells)
            word(cell);
        word(0);
    }
    // A plain group: no total label, counted.
    uint16_t group(const CRuntimeClass* runtimeClass, uint32_t colour, const std::vector<uint16_t>& cells)
    {
        const uint16_t number = begin(runtimeClass);
        band(colour, cells);
        word(0);
        count(0);
        count(0);
        word(1);
        gridReference();
        return number;
    }
    // A cross-tab group: the band, its options, no total label.
    uint16_t crossTabGroup(const CRuntimeClass* runtimeClass, uint32_t colour, const std::vector<uint16_t>& cells)
    {
        const uint16_t number = begin(runtimeClass);
        band(colour, cells);
        groupOptions();
        word(0);
        gridReference();
        return number;
    }
    uint32_t status() const { return m_status; }

private:
    void keep(uint32_t status) { m_status = m_status ? m_status : status; }

    CSArchive& m_archive;
    std::map<const CRuntimeClass*, uint16_t> m_classes;
    uint16_t m_grid;
    uint16_t m_next;
    uint32_t m_status = 0;
};

} // namespace legacygrid
