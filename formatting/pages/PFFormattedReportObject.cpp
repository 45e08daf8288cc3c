/*
 * Gives an object on a formatted page its shared behaviour: resolving its format and border, then
 * placing, cutting, ordering, hit-testing and drawing it. placeAtDesignGeometry resolves both
 * formats before it copies the design position and size; format and fitIntoSpaceLeft later adjust
 * y and height, and the height already printed passes from page to page through the start records.
 * Both formats are counted pointers replaced through replaceCounted, and copies of an object share
 * them, so code that changes a border for drawing has to put it back. Visibility, splitting and
 * open border sides are read from the resolved object format.
 */
#include "formatting/pages/PFFormattedReportObject.h"

#include "data/parameters/DSReportParameters.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFHyperlinks.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/pages/PFViewStateParameters.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/objects/RDReportObject.h"

#include <memory>
#include <new>
#include <utility>

namespace {

constexpr uint32_t FormatsNotResolved = 29812;
constexpr uint32_t ObjectNotPlaced = 29805;
constexpr uint32_t MemoryFull = 14594;

// The new use is taken before the old one is given up, and the member already points at the new
// format when the old one may go away. The same pointer is left alone, so its count does not
// change. Null is allowed on either side, which is how the destructor lets go of both formats.
template <typename Format> void replaceCounted(Format*& held, Format* given)
{
    if (held == given)
        return;
    if (given)
        given->addUse();
    Format* old = held;
    held = given;
    if (old)
        old->releaseUse();
}

} // namespace

PFFormattedReportObjectBase::PFFormattedReportObjectBase(RDReportObject* object, PFFormattedSection* section)
    : reportObject(object), formattedSection(section)
{
}

PFFormattedReportObjectBase::PFFormattedReportObjectBase(const PFFormattedReportObjectBase& other)
    : CSObject(), PFFormattedReportObject(), x(other.x), y(other.y), width(other.width), height(other.height),
      contentRect(other.contentRect), reportObject(other.reportObject), formattedSection(other.formattedSection),
      continuedFromPreviousPage(other.continuedFromPreviousPage), continuesOnNextPage(other.continuesOnNextPage),
      needsFullFormat(other.needsFullFormat), heightShownBefore(other.heightShownBefore), noSplit(other.noSplit),
      formatted(other.formatted), placeholder(other.placeholder), horizontalRepeat(other.horizontalRepeat),
      countedOnly(other.countedOnly), drawingPort(other.drawingPort)
{
    // Both pointers are still null here, so setting them takes a use for the copy and releases
    // nothing. Copying the bare pointers in the initializer list would make the destructor give
    // back uses that were not taken.
    setObjectFormat(other.objectFormat);
    setBorder(other.border);
}

PFFormattedReportObjectBase::~PFFormattedReportObjectBase()
{
    setObjectFormat(nullptr);
    setBorder(nullptr);
}

bool PFFormattedReportObjectBase::isVisible() const
{
    // Without a resolved format the answer is false, so an object stays hidden until
    // computeEffectiveFormats or setObjectFormat has given it one.
    return objectFormat && objectFormat->getVisible() != 0;
}

bool PFFormattedReportObjectBase::isPlainObject() const
{
    return !isGridObject() && !(reportObject && (reportObject->isGridObject() || reportObject->isSubreportObject()));
}

POINT PFFormattedReportObjectBase::getSectionOrigin() const
{
    const PFFormattedSection* section = getFormattedSection();
    return section ? POINT{section->x, section->y} : POINT{0, 0};
}

RECT PFFormattedReportObjectBase::getContentRect() const
{
    const RECT bounds = getBounds();
    return border ? border->getOuterRect(bounds) : bounds;
}

uint32_t PFFormattedReportObjectBase::format(uint16_t& discard, int32_t, int32_t, PFPageStartInfo*, PFPageStartInfo*,
    FormulaDataSource*, CSPort*, uint32_t, void*, uint16_t, uint16_t)
{
    discard = 0;
    formatted = 1;
    // With a border that reaches 20 above the object, y becomes 20 and the border begins at 0.
    // When the border is open at the page break topInset gives 0, and the object itself starts at
    // the top.
    if (continuedFromPreviousPage)
        y = topInset();
    return 0;
}

uint32_t PFFormattedReportObjectBase::fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
    PFPageStartInfo* nextPage, uint16_t, CSPort*)
{
    fits = 1;
    // limit.y is measured like y, from the section's top. Cutting an object with y 300 at 1000
    // leaves 700 here; if thisPage records 1200 from earlier pages, the state for the next page
    // holds 1900.
    const int32_t available = limit.y - y;
    int32_t shownBefore = 0;
    if (thisPage)
        if (const PFFormattedReportObjectState* state = thisPage->findObjectState(reportObject))
            shownBefore = state->heightShown;
    // Without a next-page record the object is simply cut and is not marked as continuing. The
    // height is changed last, so an error return leaves the old one in place.
    if (nextPage) {
        auto* state = new (std::nothrow) PFFormattedReportObjectState(reportObject, shownBefore + available);
        if (!state)
            return ReportError(MemoryFull);
        if (const uint32_t status = nextPage->addObjectState(state))
            return status;
        continuesOnNextPage = 1;
    }
    height = available;
    return 0;
}

uint32_t PFFormattedReportObjectBase::getDrillDownInfo(uint32_t, uint32_t, uint32_t& groupLevel, CString& groupPath,
    int32_t)
{
    groupLevel = 0;
    groupPath = CString();
    if (!canDrillDown() || !formattedSection)
        return 0;
    return formattedSection->getDrillDownInfo(groupLevel, groupPath);
}

bool PFFormattedReportObjectBase::findText(const CString&, uint32_t&, uint16_t, int32_t, int32_t)
{
    return false;
}

uint32_t PFFormattedReportObjectBase::createViewState(RDReportDocument& document, VSViewState*& state)
{
    state = nullptr;
    // An object without a section answers success with a null state, so a caller has to test the
    // state as well as the status.
    if (!getFormattedSection())
        return Status::Ok;
    std::unique_ptr<DSReportParameters> copy;
    if (const uint32_t status = CopyReportParameters(document, copy))
        return status;
    return MakeViewStateOver(std::move(copy), state);
}

uint32_t PFFormattedReportObjectBase::getHyperlinkText(uint32_t, uint32_t, uint32_t, PFHyperlinkInfo& info)
{
    info.clear();
    return 0;
}

CString PFFormattedReportObjectBase::resolveHyperlinkText(const CString& reportPath) const
{
    if (!objectFormat)
        return CString();
    return ResolveHyperlinkText(objectFormat->getHyperlinkTextValue(), objectFormat->getHyperlinkKindValue(),
        reportPath);
}

CString PFFormattedReportObjectBase::getToolTipTextForArchive() const
{
    if (!reportObject)
        return CString();
    const auto* design = dynamic_cast<const RDReportObjectFormat*>(reportObject->getDesignObjectFormat());
    const RDFormulaFieldDefinition* formula =
        design ? design->getSlotFormula(RDReportObjectFormat::ToolTipSlot) : nullptr;
    if (!formula || IsNullOrEmptyFormula(formula))
        return CString();
    const CString value = objectFormat ? objectFormat->getToolTipValue() : CString();
    return ToolTipTextForArchive(true, value, formula->getFormulaText(), CString(reportObject->getName()));
}

bool PFFormattedReportObjectBase::repeatsOnHorizontalPages() const
{
    // Neither the report object nor its format carries the repetition
    // word yet; the families that repeat answer for themselves.
    return false;
}

uint32_t PFFormattedReportObjectBase::computeEffectiveFormats(FormulaDataSource* context, uint32_t a, uint32_t b)
{
    if (!reportObject)
        return ReportError(FormatsNotResolved);
    RDReportObjectFormatInstance* resolvedFormat = objectFormat;
    if (!resolvedFormat) {
        auto* design = dynamic_cast<RDReportObjectFormat*>(
            const_cast<RDReportObjectFormatInterface*>(reportObject->getObjectFormat()));
        if (design)
            if (const uint32_t status = design->computeEffectiveFormat(context, resolvedFormat, a, b))
                return ReportError(FormatsNotResolved, status);
    }
    RDAdornmentTypeInstance* resolvedBorder = nullptr;
    if (auto* design
        = dynamic_cast<RDAdornmentType*>(const_cast<RDAdornmentTypeInterface*>(reportObject->getAdornmentType())))
        if (const uint32_t status = design->computeEffective(context, resolvedBorder, a, b)) {
            // The object has taken no use of a format resolved in this call, so it would be lost
            // when the border fails. It is deleted only if it is not the one held, has no other
            // user and is of the kind deleted when unused. If no format was found, held and
            // resolved are both null and the first test ends it.
            if (resolvedFormat != objectFormat && resolvedFormat->getUseCount() == 0
                && resolvedFormat->deletesWhenUnused())
                delete resolvedFormat;
            return ReportError(FormatsNotResolved, status);
        }
    setObjectFormat(resolvedFormat);
    setBorder(resolvedBorder);
    return 0;
}

uint32_t PFFormattedReportObjectBase::placeAtDesignGeometry(FormulaDataSource* context)
{
    if (const uint32_t status = computeEffectiveFormats(context, 0, 0))
        return ReportError(ObjectNotPlaced, status);
    // reportObject needs no test here: computeEffectiveFormats has already failed if it is null.
    const POINT topLeft = reportObject->getTopLeft();
    x = topLeft.x;
    y = topLeft.y;
    width = reportObject->getWidth();
    height = reportObject->getHeight();
    return 0;
}

void PFFormattedReportObjectBase::setObjectFormat(RDReportObjectFormatInstance* format)
{
    replaceCounted(objectFormat, format);
}

void PFFormattedReportObjectBase::setBorder(RDAdornmentTypeInstance* given)
{
    replaceCounted(border, given);
}

RECT PFFormattedReportObjectBase::computeContentRect()
{
    contentRect = getContentRect();
    return contentRect;
}

// Works on the rectangle stored by the last computeContentRect, so that has to run again after a
// move or a change of size. The left and top edges belong to the object, the right and bottom ones
// do not; the initial empty rectangle therefore contains no point.
bool PFFormattedReportObjectBase::hitTest(POINT point) const
{
    return point.x >= contentRect.left && point.x < contentRect.right && point.y >= contentRect.top
        && point.y < contentRect.bottom;
}

int32_t PFFormattedReportObjectBase::topInset() const
{
    if (continuedFromPreviousPage && isBorderOpenAtPageBreak())
        return 0;
    // Bounds that begin at 100 with a content rectangle that begins at 80 give 20.
    return getBounds().top - getContentRect().top;
}

int32_t PFFormattedReportObjectBase::bottomInset() const
{
    if (continuesOnNextPage && isBorderOpenAtPageBreak())
        return 0;
    return getContentRect().bottom - getBounds().bottom;
}

bool PFFormattedReportObjectBase::isBorderOpenAtPageBreak() const
{
    return objectFormat && objectFormat->getCloseAtPageBreak() != 0;
}

bool PFFormattedReportObjectBase::canSplit() const
{
    // An object without a format may be split unless noSplit is set.
    return (!objectFormat || objectFormat->getKeepObjectTogether() == 0) && noSplit == 0;
}

bool PFFormattedReportObjectBase::isBefore(const PFFormattedReportObjectBase& other) const
{
    // The index settles equal positions, so two objects of one section are not each before the
    // other, and no object is before itself. stepInReadingOrder in the section relies on this to
    // move past the object it starts from.
    if (y != other.y)
        return y < other.y;
    if (x != other.x)
        return x < other.x;
    const int32_t mine = formattedSection ? formattedSection->indexOfObject(this) : 0;
    const int32_t theirs = other.formattedSection ? other.formattedSection->indexOfObject(&other) : 0;
    return mine < theirs;
}

void PFFormattedReportObjectBase::drawBorder(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!isVisible() || !border)
        return;
    const int32_t topStyle = border->getTopLineStyle();
    const int32_t bottomStyle = border->getBottomLineStyle();
    const uint16_t shadow = border->getHasDropShadow();
    // The open sides are written into the border itself, which other objects may hold too. The
    // styles saved above go back right after drawing, or the next user would be drawn with a
    // missing line.
    if (isBorderOpenAtPageBreak()) {
        if (continuedFromPreviousPage)
            border->setTopLineStyle(RDAdornmentTypeInstance::OpenSide);
        if (continuesOnNextPage)
            border->setBottomLineStyle(RDAdornmentTypeInstance::OpenSide);
    }
    border->drawBorder(RECT{left, top, right, bottom}, port);
    border->setTopLineStyle(topStyle);
    border->setBottomLineStyle(bottomStyle);
    border->setHasDropShadow(shadow);
}

uint32_t PFFormattedReportObjectBase::drawWithBorder(CSPort& port, const RECT* band, int32_t xOrigin,
    int32_t yOrigin, uint16_t throughImage)
{
    if (!isVisible())
        return 0;
    drawBorder(port, xOrigin + x, yOrigin + y, xOrigin + x + width, yOrigin + y + height);
    return draw(port, band, xOrigin, yOrigin, throughImage, 0);
}
