/*
 * Keeps two process-wide registries and one constant table. The fixed registry has a row for each
 * record code, whose maker, class and reader are filled in by the installers; a second, growing
 * list pairs classes with makers for pasting. Lookup by record code uses the fixed registry alone,
 * while lookup by class tries it first and then the paste list. Neither takes a lock, so
 * installing must not overlap with lookups on other threads. The constant table does not depend on
 * what is installed.
 */
#include "report/objects/RDReportObjectKinds.h"

#include <array>
#include <iterator>
#include <utility>
#include <vector>

namespace RDReportObjectKinds {
namespace {

struct Installed {
    uint16_t tag;
    Maker maker;
    const CRuntimeClass* runtimeClass;
    RecordReader reader = nullptr;
};

std::array<Installed, 13>& installed()
{
    // Built on the first call, so installers that run during static initialisation find it ready.
    // A new row needs the array size raised in both places.
    static std::array<Installed, 13> kinds{{
        {FieldRecord, nullptr, nullptr},
        {SubreportRecord, nullptr, nullptr},
        {TextRecord, nullptr, nullptr},
        {LineRecord, nullptr, nullptr},
        {BoxRecord, nullptr, nullptr},
        {OleRecord, nullptr, nullptr},
        {BlobFieldRecord, nullptr, nullptr},
        {ChartRecord, nullptr, nullptr},
        {MapRecord, nullptr, nullptr},
        {CrossTabRecord, nullptr, nullptr},
        {OlapGridRecord, nullptr, nullptr},
        {OlapGridRecord2, nullptr, nullptr},
        {OlapGridRecord3, nullptr, nullptr},
    }};
    return kinds;
}

Installed* find(uint16_t tag)
{
    for (Installed& kind : installed())
        if (kind.tag == tag)
            return &kind;
    return nullptr;
}

constexpr int32_t AsText = -1;
constexpr int32_t OtherAnalysisOrder = 39;

// Type code, kind order, base name, name key.
constexpr KindValues kindTable[] = {
    {1, 0, u"", 0},
    {2, 42, u"Subreport", 5},
    {3, 38, u"OlapGrid", 10},
    {4, 40, u"Graph", 7},
    {5, 78, u"Map", 9},
    {6, 44, u"Box", 4},
    {7, 43, u"Line", 3},
    {8, 26, u"Field", 0},
    {9, 41, u"Field", 1},
    {10, 45, u"Picture", 6},
    {11, 26, u"", 0},
    {12, AsText, u"Text", 2},
    {13, AsText, u"", 2},
    {14, 38, u"CrossTab", 8},
    {15, 84, u"", 0},
    {16, AsText, u"Text", 2},
};

} // namespace

bool isObjectRecord(uint16_t tag)
{
    return find(tag) != nullptr;
}

bool installMaker(uint16_t tag, Maker maker, const CRuntimeClass* runtimeClass)
{
    Installed* kind = find(tag);
    if (!kind)
        return false;
    kind->maker = maker;
    // The class goes with the maker, so an uninstalled kind keeps no class; its record reader is
    // left as it is.
    kind->runtimeClass = maker ? runtimeClass : nullptr;
    return true;
}

Maker makerForRecord(uint16_t tag)
{
    Installed* kind = find(tag);
    return kind ? kind->maker : nullptr;
}

bool installRecordReader(uint16_t tag, RecordReader reader)
{
    Installed* kind = find(tag);
    if (!kind)
        return false;
    kind->reader = reader;
    return true;
}

RecordReader readerForRecord(uint16_t tag)
{
    Installed* kind = find(tag);
    return kind ? kind->reader : nullptr;
}

namespace {

std::vector<std::pair<const CRuntimeClass*, Maker>>& pasteMakers()
{
    static std::vector<std::pair<const CRuntimeClass*, Maker>> makers;
    return makers;
}

} // namespace

void installPasteMaker(const CRuntimeClass* runtimeClass, Maker maker)
{
    auto& makers = pasteMakers();
    // The old entry is removed first, which keeps one entry per class and makes a null maker
    // uninstall it.
    std::erase_if(makers, [runtimeClass](const auto& entry) { return entry.first == runtimeClass; });
    if (runtimeClass && maker)
        makers.emplace_back(runtimeClass, maker);
}

Maker makerForClass(const CRuntimeClass* runtimeClass)
{
    if (!runtimeClass)
        return nullptr;
    // Classes are compared by address, so a class derived from an installed one is not accepted in
    // its place.
    for (const Installed& kind : installed())
        if (kind.maker && kind.runtimeClass == runtimeClass)
            return kind.maker;
    for (const auto& [pasted, maker] : pasteMakers())
        if (pasted == runtimeClass)
            return maker;
    return nullptr;
}

KindValues valuesOf(uint16_t typeCode)
{
    for (const KindValues& values : kindTable)
        if (values.typeCode == typeCode)
            return values;
    // An unknown code borrows the first row: 99 gives type code 99, kind order 39, an empty base
    // name and name key 0.
    KindValues other = kindTable[0];
    other.typeCode = typeCode;
    other.kindOrder = OtherAnalysisOrder;
    return other;
}

} // namespace RDReportObjectKinds
