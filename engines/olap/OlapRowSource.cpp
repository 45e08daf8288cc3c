/*
 * Keeps one process-wide pointer; the installer must pass null before destroying its source.
 */
#include "engines/olap/OlapRowSource.h"

namespace olap {

namespace {
RowSource* installedSource = nullptr;
} // namespace

void InstallRowSource(RowSource* source) { installedSource = source; }

RowSource* InstalledRowSource() { return installedSource; }

} // namespace olap
