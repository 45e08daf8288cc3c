#pragma once
// The HTML page writer built into the bridge, behind the entry points a
// page export library offers. It reads an encapsulated page file (export
// kind 0) or a totaller stream file (kind 1) named by the source record and
// writes the HTML page the options record asks for into the destination
// file, which takes its name only once written whole. Every text the page
// holds is escaped. Records that are short, carry another size or name
// texts that are not entered are refused.
#include "designer/format/PageExportLibrary.h"

const PageExportEntryPoints& BuiltInPageWriterEntryPoints();
