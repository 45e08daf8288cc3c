/*
 * Lets the conversion create and query report objects through makers installed at run time, so it
 * needs no direct link to their code. Three separate slots hold the object makers, the cross-tab
 * makers and the chart maker. Installation has to come first: until then the make functions report
 * NotSupported and the yes-or-no queries answer false.
 */
#include "report/convert4x/Convert4xObjectMakers.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/InstalledMaker.h"

namespace convert4x {

namespace {

// A static inside the function is built on first use, so installing from another file's static
// initialiser does not depend on initialisation order. The other two slots work the same way.
InstalledMaker<const ObjectMakers*>& installed()
{
    static InstalledMaker<const ObjectMakers*> makers;
    return makers;
}

InstalledMaker<ChartMaker>& installedChartMaker()
{
    static InstalledMaker<ChartMaker> maker;
    return maker;
}

InstalledMaker<const CrossTabMakers*>& installedCrossTabMakers()
{
    static InstalledMaker<const CrossTabMakers*> makers;
    return makers;
}

// Shared path for makers that return the object itself. The output is cleared first, so a failed
// call leaves null and not an old pointer, and a null result is reported as MemoryFull.
template <typename Make> uint32_t makeWith(Make make, RDReportObject*& object)
{
    object = nullptr;
    const ObjectMakers* makers = installed().get();
    if (!makers)
        return ReportError(Status::NotSupported);
    object = make(*makers);
    return object ? Status::Ok : ReportError(Status::MemoryFull);
}

bool isBreak(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

// The slot holds a pointer to the table, so the table must stay alive for as long as it is
// installed.
const ObjectMakers* installObjectMakers(const ObjectMakers* makers)
{
    return installed().exchange(makers);
}

uint32_t makeRunsObject(RDSection* section, const std::vector<Convert4xRun>& runs, RDReportObject*& object)
{
    return makeWith([&](const ObjectMakers& makers) { return makers.runs(section, runs); }, object);
}

uint32_t makeElementObject(RDSection* section, const Convert4xElement& element, RDReportObject*& object)
{
    return makeWith([&](const ObjectMakers& makers) { return makers.element(section, element); }, object);
}

uint32_t makeDrawingObject(RDSection* section, const POINT& start, RDSection* endSection, const POINT& end,
    const Convert4xDrawing& drawing, bool extendToBottom, RDReportObject*& object)
{
    return makeWith(
        [&](const ObjectMakers& makers) {
            return makers.drawing(section, start, endSection, end, drawing, extendToBottom);
        },
        object);
}

bool fitDrawingObject(RDReportObject& object, int32_t height)
{
    const ObjectMakers* makers = installed().get();
    return makers && makers->fitDrawing(object, height);
}

uint32_t makeGraphicObject(RDSection* section, const Convert4xGraphic& graphic, IStorage* storage,
    RDFieldDefinitionInterface* field, RDReportObject*& object)
{
    object = nullptr;
    const ObjectMakers* makers = installed().get();
    if (!makers)
        return ReportError(Status::NotSupported);
    // This maker returns its own status and fills object itself, so makeWith, which reads null as
    // MemoryFull, does not fit; the chart maker follows the same pattern.
    return makers->graphic(section, graphic, storage, field, object);
}

const CrossTabMakers* installCrossTabMakers(const CrossTabMakers* makers)
{
    return installedCrossTabMakers().exchange(makers);
}

const CrossTabMakers* getCrossTabMakers()
{
    return installedCrossTabMakers().get();
}

ChartMaker installChartMaker(ChartMaker maker)
{
    return installedChartMaker().exchange(maker);
}

uint32_t makeChartObject(RDSection* section, const Convert4xGraphic& graphic, const Convert4xChart& chart,
    RDReportObject*& object)
{
    object = nullptr;
    const ChartMaker maker = installedChartMaker().get();
    if (!maker)
        return ReportError(Status::NotSupported);
    return maker(section, graphic, chart, object);
}

bool isGraphicObject(const RDReportObject& object)
{
    const ObjectMakers* makers = installed().get();
    return makers && makers->isGraphic(object);
}

bool growsForSplit(const RDReportObject& object)
{
    const ObjectMakers* makers = installed().get();
    return makers && makers->growsForSplit(object);
}

// Flattens text to one line by turning tabs and line breaks into spaces; other characters pass
// unchanged. The result is never longer than the input, so the reserved size is enough.
CString elementText(const CString& text)
{
    const std::u16string_view view = text.view();
    std::u16string result;
    result.reserve(view.size());
    for (size_t i = 0; i < view.size(); ++i) {
        const char16_t c = view[i];
        if (isBreak(c)) {
            // Two different break characters in a row count as one break, in either order, while a
            // repeated one counts twice: CR LF gives one space and LF LF gives two. The length
            // test comes first so that a break at the very end does not read past the view.
            if (i + 1 < view.size() && isBreak(view[i + 1]) && view[i + 1] != c)
                ++i;
            result.push_back(u' ');
        } else {
            result.push_back(c == u'\t' ? u' ' : c);
        }
    }
    return CString(result);
}

} // namespace convert4x
