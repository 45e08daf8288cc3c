#pragma once
// The rows the OLAP stand-in reads for its cubes, through the query engine:
// the engine made by its class id, a connection to the database file, the
// select as a command table and a query over all its fields.
#include "engines/olap/OlapRowSource.h"

class OlapQueryEngineRows final : public olap::RowSource {
public:
    HRESULT readRows(const std::u16string& database, const std::u16string& select, size_t columns,
        olap::Rows& rows) override;
};

// Installs one process-wide OlapQueryEngineRows as the stand-in's row
// source.
void InstallOlapQueryEngineRows();
