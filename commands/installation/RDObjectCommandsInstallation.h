#pragma once
// Installs the makers of the object commands' sub-commands that the
// object and section command folders build (RDObjectCommandMakers.h): the
// section height, the line heights, an object kept on its line, the move
// of a chart or map, the repositioning of a grid's charts and maps, a
// chart's colours and a group chart or map that moves (commands/analysis),
// the re-pointing of a moved percentage summary (commands/groups); and
// the clear that a section's delete runs on its fields, subreports and
// grids (RDSectionClearCommandMaker.h). The makers of work not built yet
// stay as they are. Called once at start-up.
void InstallObjectCommandMakers();
