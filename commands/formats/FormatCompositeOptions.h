#pragma once
// What the format composites share: the owned copies they keep of the
// option sets they are given, and the font and colour format they compute
// for an object from a font description.
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CSCommand;
struct CSFontDescription;
class RDMultipleCommandCommand;
class RDReportObject;
class RDReportPartBookmark;

// A colour that leaves the object's colour as it is.
inline constexpr uint32_t KeepColour = 0xFF000000;

// Owned copies of option sets, set masks included; none when memory is
// short or the set is not a format of the formats subsystem.
std::unique_ptr<RDReportObjectFormat> CopyObjectFormatOptions(const RDReportObjectFormatInterface& options);
std::unique_ptr<RDAdornmentType> CopyAdornmentOptions(const RDAdornmentTypeInterface& options);
std::unique_ptr<RDFieldFormat> CopyFieldFormatOptions(const RDFieldFormatInterface& options);
std::unique_ptr<RDFontColour> CopyFontColourOptions(const RDFontColourInterface& options);
// A copy of the bookmark; none for none (and when memory is short).
std::unique_ptr<RDReportPartBookmark> CopyBookmark(const RDReportPartBookmark* bookmark);

// The font and colour format of a field object (its font colour) or a
// subreport object (its caption's); none for other kinds.
const RDFontColourInterface* GetObjectFontColour(const RDReportObject& object);

// A copy of the object's font and colour format with the formulas of
// `options` (none: its own) merged onto it, its font the one the main
// report's font manager finds or makes from `font` over the object's
// current font, and `colour` unless it is KeepColour. None with 14594 in
// the chain for an object without such a format or font, without a font
// manager, or a font that cannot be had.
[[nodiscard]] uint32_t MakeObjectFontColour(const RDReportObject& object, const RDFontColourInterface* options,
    const CSFontDescription& font, uint32_t colour, std::unique_ptr<RDFieldFontColourInterface>& made);

// Appends to `composite`, for each object in turn, the child `make` gives
// for it (none with 0: the object is passed over). A null place is
// `emptyPlace`;
// a status `make` answers (14594 for a child it could not make) and a child
// the composite cannot take (14594) stop the list; at a failure every child
// the composite holds goes.
[[nodiscard]] uint32_t AddChildPerObject(RDMultipleCommandCommand& composite,
    const std::vector<RDReportObject*>& objects, const std::function<uint32_t(RDReportObject&, CSCommand*&)>& make,
    uint32_t emptyPlace = Status::NotSupported);
