#pragma once
// The PDF library draws the shared page model under its own names.
#include "engines/exportlibs/ExportPageModel.h"

namespace lmxfpdf {

namespace EpfAlign = exportlibs::EpfAlign;
namespace EpfTab = exportlibs::EpfTab;
using exportlibs::EpfBorder;
using exportlibs::EpfBox;
using exportlibs::EpfFill;
using exportlibs::EpfFont;
using exportlibs::EpfImage;
using exportlibs::EpfLine;
using exportlibs::EpfMetafile;
using exportlibs::EpfPage;
using exportlibs::EpfPicture;
using exportlibs::EpfRectangle;
using exportlibs::EpfSubPage;
using exportlibs::EpfTextLine;
using exportlibs::EpfTextSegment;

} // namespace lmxfpdf
