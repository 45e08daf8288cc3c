/*
 * Ties parameter fields to dimensions on a grid's two result axes by dimension name, and keeps the
 * tie through saving, copying and changes of the view. The constructor, the destructor and both
 * readers change the field through one setter, which keeps taking and giving back its hold in
 * step. The readers set axis and field only after every item has been read. The list functions
 * duplicate parameters, each with its own hold on the field, and match them against the view's
 * present layout, moving or deleting those whose dimension is elsewhere.
 */
#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"

#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/com/ComPtr.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(RDOlapGridRowColumnParameter, CSObjectWithDependencies)
IMPLEMENT_DYNAMIC(RDOlapGridRowColumnParameterListBase, CSObjectArray)
IMPLEMENT_DYNAMIC(RDOlapGridRowColumnParameterList, RDOlapGridRowColumnParameterListBase)

namespace {

constexpr int32_t ParameterHoldMode = 1;

// The names of the dimensions on orientation `index` (1 columns, 2 rows).
uint32_t axisNames(IOlapView* view, SHORT index, std::vector<CString>& names)
{
    // Names are appended, so the caller passes an empty vector; after a failure it may hold the
    // names read so far. They are the matching names (text 2), which a parameter's name must equal
    // to be found.
    ComPtr<IOlapOrientations> orientations;
    ComPtr<IOlapOrientation> orientation;
    ComPtr<IOlapDimensionList> dimensions;
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I2;
    at.iVal = index;
    LONG count = 0;
    if (!view || FAILED(view->getOrientations(orientations.out())) || !orientations
        || FAILED(orientations->getItem(at, orientation.out())) || !orientation
        || FAILED(orientation->getDimensions(dimensions.out())) || !dimensions || FAILED(dimensions->getCount(&count)))
        return ReportError(OlapStatus::MetaDataFailed);
    for (LONG i = 1; i <= count; ++i) {
        VARIANT item;
        VariantInit(&item);
        item.vt = VT_I4;
        item.lVal = i;
        ComPtr<IOlapDimension> dimension;
        if (FAILED(dimensions->getItem(item, dimension.out())) || !dimension)
            return ReportError(OlapStatus::MetaDataFailed);
        CString name;
        if (uint32_t status = GetOlapObjectText2(dimension.get(), name))
            return status;
        names.push_back(name);
    }
    return 0;
}

bool holdsName(const std::vector<CString>& names, const CString& name)
{
    for (const CString& each : names) {
        if (each == name)
            return true;
    }
    return false;
}

} // namespace

RDOlapGridRowColumnParameter::RDOlapGridRowColumnParameter(uint32_t axis, const CString& name,
    RDFieldDefinitionInterface* parameterField)
    : m_axis(axis), m_name(name)
{
    // Goes through the setter so that the hold is taken; the member starts out null, so there is
    // no earlier field to give back.
    setParameterField(parameterField);
}

RDOlapGridRowColumnParameter::~RDOlapGridRowColumnParameter()
{
    setParameterField(nullptr);
}

uint32_t RDOlapGridRowColumnParameter::loadParameter(CSRecordArchive& archive,
    RDOlapGridRowColumnParameter*& parameter)
{
    parameter = nullptr;
    std::unique_ptr<RDOlapGridRowColumnParameter> made(new (std::nothrow) RDOlapGridRowColumnParameter);
    if (!made)
        return ReportError(Status::MemoryFull);
    // On failure the unique_ptr destroys the half-read parameter, and `parameter` stays null.
    if (uint32_t status = made->loadRecord(archive))
        return status;
    parameter = made.release();
    return 0;
}

void RDOlapGridRowColumnParameter::update(CSObject* sender, int32_t hint, void*)
{
    // The cast brings the field to its CSObject address, so that it can be compared with the
    // sender. The pointer is cleared directly, not through the setter, so no hold is given back to
    // a field that is going away.
    if (hint == 2 && sender && static_cast<CSObject*>(dynamic_cast<CSObject*>(m_parameterField)) == sender)
        m_parameterField = nullptr;
}

void RDOlapGridRowColumnParameter::setParameterField(RDFieldDefinitionInterface* field)
{
    AssignFieldDefinitionRef(m_parameterField, field, this, ParameterHoldMode);
}

// After the first failure the remaining writes are skipped, endRecord included. loadRecord must
// read the items in this same order.
uint32_t RDOlapGridRowColumnParameter::store(CSRecordArchive& archive)
{
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    status = status ? status : RDFieldManagerInterface::storeReference(m_parameterField, archive);
    status = status ? status : archive.writePackedWord(m_axis);
    status = status ? status : archive.writeString(m_name);
    return status ? status : archive.endRecord();
}

uint32_t RDOlapGridRowColumnParameter::loadRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    RDFieldDefinitionInterface* field = nullptr;
    uint16_t axis = 0;
    uint32_t status = RDFieldManagerInterface::loadReference(archive, field);
    status = status ? status : archive.readPackedWord(axis);
    status = status ? status : archive.readString(m_name);
    status = status ? status : archive.endRecordRead();
    if (status)
        return status;
    // Axis and field change only once the record has been read to its end. The name is read
    // straight into the member, so a failed load can leave a new name beside the old axis and
    // field.
    m_axis = axis;
    setParameterField(field);
    return 0;
}

uint32_t RDOlapGridRowColumnParameter::storeCopy(CSArchive& archive, const RDFieldManagerInterface* manager) const
{
    uint32_t status = RDFieldManagerInterface::storeFieldDefinitionRef2(manager, m_parameterField, archive);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_axis));
    return status ? status : archive.writeStringSafe(m_name);
}

uint32_t RDOlapGridRowColumnParameter::loadCopy(CSArchive& archive, const RDFieldManagerInterface* manager)
{
    RDFieldDefinitionInterface* field = nullptr;
    int16_t axis = 0;
    uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(manager, field, archive);
    status = status ? status : archive.readShortSafe(axis);
    status = status ? status : archive.readStringSafe(m_name);
    if (status)
        return status;
    // Axes 0 and 1 come back unchanged, but a stored 0xFFFF is read as -1 and becomes 0xFFFFFFFF
    // here, where loadRecord would keep 65535.
    m_axis = static_cast<uint32_t>(static_cast<int32_t>(axis));
    setParameterField(field);
    return 0;
}

bool RDOlapGridRowColumnParameterList::copyParameterList(RDOlapGridRowColumnParameterList& destination,
    const RDOlapGridRowColumnParameterList& source)
{
    // Deleted before the source is read, so the two must be different lists.
    destination.deleteAll();
    for (int32_t i = 0; i < source.getSize(); ++i) {
        const RDOlapGridRowColumnParameter* from = source.parameter(i);
        if (!from)
            continue;
        auto* made = new (std::nothrow)
            RDOlapGridRowColumnParameter(from->getAxis(), from->getName(), from->getParameterField());
        // `made` may be null here, which delete accepts. A parameter the list did not take gives
        // back its field's hold in its destructor.
        if (!made || !destination.add(made)) {
            delete made;
            return false;
        }
    }
    return true;
}

uint32_t RDOlapGridRowColumnParameterList::fixParameterAxes(RDOlapGridRowColumnParameterList& list, IOlapView* view)
{
    // Both axes are read before the list is touched, so a view that cannot be read leaves every
    // parameter as it was. Slot 0 takes orientation 1 and slot 1 orientation 2.
    std::vector<CString> axes[2];
    if (uint32_t status = axisNames(view, 1, axes[0]))
        return status;
    if (uint32_t status = axisNames(view, 2, axes[1]))
        return status;
    // Runs from the end because removeAt moves later entries down. Removing entry 1 of 4 shifts 2
    // and 3, which have been handled already; going forward, the entry moved into place 1 would be
    // passed over.
    for (int32_t i = list.getSize() - 1; i >= 0; --i) {
        RDOlapGridRowColumnParameter* parameter = list.parameter(i);
        if (!parameter)
            continue;
        // Any axis other than 0 counts as 1, which keeps the index within the two name lists.
        const uint32_t axis = parameter->getAxis() == 0 ? 0 : 1;
        // The parameter's own axis is tried first, so a name found on both axes leaves it where it
        // is.
        if (holdsName(axes[axis], parameter->getName()))
            continue;
        if (holdsName(axes[1 - axis], parameter->getName())) {
            // With axis 0 and the name only in axes[1], the axis becomes 1 - 0 = 1; the other way
            // round it becomes 0.
            parameter->setAxis(1 - axis);
            continue;
        }
        // Taken out of the list before it is deleted, so the list never holds a pointer to a
        // deleted parameter.
        list.removeAt(i);
        delete parameter;
    }
    return 0;
}
