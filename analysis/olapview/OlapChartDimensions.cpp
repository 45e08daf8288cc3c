/*
 * Picks up to two dimensions of an OLAP grid for a chart and gives each a name and a number. The
 * layout kind decides which row or column selections are taken, and the number comes from the
 * selection's first index plus a number remembered under the same name.
 * ChooseOlapChartDimensionsOfGrid accepts any grid and is the function that
 * InstallOlapChartDimensions registers as the chooser.
 */
#include "analysis/olapview/OlapChartDimensions.h"

#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"

#include <new>

namespace {

// Counts by asking for index 0, 1, 2 and so on until no selection comes back.
int32_t distinctDimensionCount(const RDOlapGridDefinition& definition, bool rows)
{
    int32_t count = 0;
    while (rows ? definition.getRowDimensionSelection(count) : definition.getColumnDimensionSelection(count))
        ++count;
    return count;
}

// The previous number kept at `position` when the name there is `name`.
bool previousNumberFor(const std::vector<CString>& names, const std::vector<uint32_t>& numbers, size_t position,
    const CString& name, uint32_t& number)
{
    // Both lengths are tested because the lists are separate and may be empty or shorter than two.
    // On false the number is not touched.
    if (position >= names.size() || position >= numbers.size() || names[position] != name)
        return false;
    number = numbers[position];
    return true;
}

} // namespace

void GetOlapChartDimensionNumber(uint32_t numberMode, const std::vector<CString>& previousNames,
    const std::vector<uint32_t>& previousNumbers, const RDOlapDimensionSelection& dimension, uint32_t& number)
{
    if (numberMode == OlapChartZeroNumbers) {
        number = 0;
        return;
    }
    // Stays 0 when neither remembered name matches. With names {"A", "B"}, numbers {2, 5} and
    // dimension "B" whose first index is 1, the result is 1 + 5 = 6. Position 0 wins if both names
    // match.
    uint32_t base = 0;
    if (!previousNumberFor(previousNames, previousNumbers, 0, dimension.getDimensionName(), base))
        previousNumberFor(previousNames, previousNumbers, 1, dimension.getDimensionName(), base);
    number = static_cast<uint32_t>(static_cast<int32_t>(dimension.getFirstIndex())) + base;
}

void ChooseOlapChartDimensions(uint32_t layoutKind, const RDOlapGridObject& grid, uint16_t secondDimension,
    uint32_t numberMode, const std::vector<CString>& previousNames, const std::vector<uint32_t>& previousNumbers,
    std::vector<uint32_t>& numbers, std::vector<CString>& names)
{
    const RDOlapGridDefinition* definition = grid.getOlapGridDefinition();
    const RDOlapDimensionSelection* chosen[2] = {nullptr, nullptr};
    // Without a definition nothing is chosen, yet two blank entries are still added below.
    if (definition) {
        const int32_t rows = distinctDimensionCount(*definition, true);
        const int32_t columns = distinctDimensionCount(*definition, false);
        const auto row = [&](int32_t k) { return k < rows ? definition->getRowDimensionSelection(k) : nullptr; };
        const auto column = [&](int32_t k) {
            return k < columns ? definition->getColumnDimensionSelection(k) : nullptr;
        };
        // The second-dimension switch counts only for the two one-sided kinds, which also need two
        // selections on that side. The mixed kinds take the first of each side regardless, and an
        // unknown kind chooses none.
        switch (layoutKind) {
        case OlapChartRows:
            chosen[0] = row(0);
            chosen[1] = secondDimension && rows >= 2 ? row(1) : nullptr;
            break;
        case OlapChartColumns:
            chosen[0] = column(0);
            chosen[1] = secondDimension && columns >= 2 ? column(1) : nullptr;
            break;
        case OlapChartRowThenColumn:
            chosen[0] = row(0);
            chosen[1] = column(0);
            break;
        case OlapChartColumnThenRow:
            chosen[0] = column(0);
            chosen[1] = row(0);
            break;
        default:
            break;
        }
    }
    try {
        // Two entries are appended and earlier ones stay. If memory runs out both lists are
        // emptied, so callers must not assume two entries exist.
        numbers.insert(numbers.end(), 2, 0);
        names.insert(names.end(), 2, CString());
    } catch (const std::bad_alloc&) {
        numbers.clear();
        names.clear();
        return;
    }
    const size_t first = numbers.size() - 2;
    for (size_t i = 0; i < 2; ++i) {
        // An unchosen slot keeps number 0 and an empty name, so the second dimension stays in the
        // second slot even when the first is absent.
        if (!chosen[i])
            continue;
        // Counted from the end of names itself, since the two lists may have had different lengths
        // before.
        names[names.size() - 2 + i] = chosen[i]->getDimensionName();
        GetOlapChartDimensionNumber(numberMode, previousNames, previousNumbers, *chosen[i], numbers[first + i]);
    }
}

void ChooseOlapChartDimensionsOfGrid(uint32_t layoutKind, const RDGridObject& grid, uint16_t secondDimension,
    uint32_t numberMode, const std::vector<CString>& previousNames, const std::vector<uint32_t>& previousNumbers,
    std::vector<uint32_t>& numbers, std::vector<CString>& names)
{
    if (const auto* olap = dynamic_cast<const RDOlapGridObject*>(&grid)) {
        ChooseOlapChartDimensions(layoutKind, *olap, secondDimension, numberMode, previousNames, previousNumbers,
            numbers, names);
        return;
    }
    // Unlike the OLAP path, which appends, this replaces the contents with exactly two blank
    // entries.
    try {
        numbers.assign(2, 0);
        names.assign(2, CString());
    } catch (const std::bad_alloc&) {
        numbers.clear();
        names.clear();
    }
}

void InstallOlapChartDimensions()
{
    SetOlapChartDimensionChooser(&ChooseOlapChartDimensionsOfGrid);
}
