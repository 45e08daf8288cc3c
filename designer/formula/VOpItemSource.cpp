/*
 * Builds the operator list from one catalogue table, the SQL one or that of the current syntax, in
 * a single pass in tree order. A new syntax only marks the list dirty; the items change when the
 * base's refresh calls buildItems, which clears the mark once every row is in.
 */
#include "designer/formula/VOpItemSource.h"

#include "designer/formula/VFormulaCatalogue.h"

#include <algorithm>
#include <array>

IMPLEMENT_DYNAMIC(VOpItemSource, VOpItemSourceBase)

namespace {

// "Global", "Shared", the two loop options and "formula".
constexpr std::array<uint32_t, 5> opItemSourceCustomFunctionOmits = {20658, 20659, 20688, 20689, 25101};

} // namespace

VOpItemSource::VOpItemSource(bool forCustomFunction, bool forSQL)
    : VOpItemSourceBase(IconBitmap), m_forCustomFunction(forCustomFunction ? 1 : 0), m_forSQL(forSQL ? 1 : 0)
{
}

void VOpItemSource::setSyntax(int32_t syntax)
{
    if (syntax != m_syntax)
        setDirty(true);
    m_syntax = syntax;
}

uint32_t VOpItemSource::buildItems()
{
    clearItems();
    const std::span<const VCatalogueRow> table = m_forSQL ? VSqlOperatorCatalogue() : VOperatorCatalogue(m_syntax);
    for (size_t i = 0; i < table.size(); ++i) {
        const VCatalogueRow& row = table[i];
        if (m_forCustomFunction && row.textId != 0
            && std::find(opItemSourceCustomFunctionOmits.begin(), opItemSourceCustomFunctionOmits.end(), row.textId)
                   != opItemSourceCustomFunctionOmits.end()) {
            // The deeper rows that follow are the omitted row's descendants and go with it, or
            // they would land under another parent. A row of level 1 followed by levels 2, 2, 1
            // skips two.
            while (i + 1 < table.size() && table[i + 1].level > row.level)
                ++i;
            continue;
        }
        const bool leaf = i + 1 == table.size() || row.level >= table[i + 1].level;
        if (const uint32_t status = addRow(row, leaf, 0, CString(row.keywords ? row.keywords : u"")))
            return status;
    }
    setDirty(false);
    return 0;
}
