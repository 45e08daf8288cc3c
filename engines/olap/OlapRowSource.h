#pragma once
// How the stand-in reads rows: a select over a database file, through the
// query engine, which the database layer installs at run time (one engine
// does not reach into another's code).
#include "platform/base/HResult.h"

#include <string>
#include <vector>

namespace olap {

using Rows = std::vector<std::vector<std::u16string>>;

class RowSource {
public:
    virtual ~RowSource() = default;
    // The rows of `select` over the database file `database`, each value as
    // text (empty for null), `columns` values a row.
    virtual HRESULT readRows(const std::u16string& database, const std::u16string& select, size_t columns,
        Rows& rows) = 0;
};

// Installs the source that cubes read their members through; null removes
// it. Not owned.
void InstallRowSource(RowSource* source);
// Null when none is installed.
RowSource* InstalledRowSource();

} // namespace olap
