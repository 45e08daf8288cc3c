/*
 * Holds the editable description of an OLAP grid's look and the helpers that fill, read and copy
 * it. Row and column keys are two ordered lists, while colours and aliases sit in one map shared
 * by both sides and looked up by key. Callers size a key list first and then set groups by index,
 * or let readKeysFromServer build the list from the server's dimensions. The paired row and column
 * methods pass their own list and the shared map to the same file-local helpers.
 */
#include "analysis/olap/style/VGridObjectLayoutDesc.h"

#include "analysis/olap/members/OlapGenerationRange.h"
#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"

#include <memory>
#include <new>
#include <string>

namespace {

// In the order applyLayoutStyle reads them, these start a new description with both grid switches
// on, columns kept together and totals on top and left; label repeating, empty-line suppression
// and label indenting start off.
constexpr std::array<uint16_t, VGridObjectLayoutDesc::OptionWordCount> DefaultOptionWords = {
    1, 1, 1, 1, 0, 0, 0, 1, 1, 0};

// Old keys are replaced, not kept, and a negative count gives an empty list. Descriptions in the
// map are not touched.
uint32_t fillEmpty(std::vector<CString>& keys, int32_t count)
{
    try {
        keys.assign(static_cast<size_t>(count < 0 ? 0 : count), CString());
    } catch (const std::bad_alloc&) {
        keys.clear();
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

// The sign is tested first because a negative index cast to size_t would become a huge number.
bool inRange(const std::vector<CString>& keys, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < keys.size();
}

// Entries are deep copies, so the two lists share nothing. A null entry ends the copying just as
// failed memory does: from {A, null, B} only A arrives.
template <typename Entry>
void copyFormats(std::vector<std::unique_ptr<Entry>>& to, const std::vector<std::unique_ptr<Entry>>& from)
{
    to.clear();
    for (const std::unique_ptr<Entry>& entry : from) {
        std::unique_ptr<Entry> copy(entry ? new (std::nothrow) Entry(*entry) : nullptr);
        if (!copy)
            return;
        try {
            to.push_back(std::move(copy));
        } catch (const std::bad_alloc&) {
            return;
        }
    }
}

// The list must already be sized, since setting a group never extends it. The key is stored before
// its description is made, so a false from lack of memory leaves the new key in place.
bool setGroup(std::vector<CString>& keys, VOlapGroupDescMap& map, int32_t index, const CString& key, uint32_t colour,
    const CString& alias)
{
    if (!inRange(keys, index))
        return false;
    keys[static_cast<size_t>(index)] = key;
    return map.setDescription(key, colour, alias) == 0;
}

// Changes the colour in the shared description and leaves the alias alone. If the same key stands
// at several indexes, all of them show the new colour.
bool setBackground(const std::vector<CString>& keys, VOlapGroupDescMap& map, int32_t index, uint32_t colour)
{
    VOlapGroupDesc* description = inRange(keys, index) ? map.find(keys[static_cast<size_t>(index)]) : nullptr;
    if (!description)
        return false;
    description->colour = colour;
    return true;
}

// True means only that the index is valid. A caller should preset colour and alias, because a key
// without a description leaves them unchanged.
bool getGroup(const std::vector<CString>& keys, const VOlapGroupDescMap& map, int32_t index, CString& key,
    uint32_t& colour, CString& alias)
{
    if (!inRange(keys, index))
        return false;
    key = keys[static_cast<size_t>(index)];
    if (const VOlapGroupDesc* description = map.find(key)) {
        colour = description->colour;
        alias = description->alias;
    }
    return true;
}

// Every entry of `from` into `to`: all of them, or only the keys `to` lacks.
uint32_t mergeInto(VOlapGroupDescMap& to, const VOlapGroupDescMap& from, bool missingOnly)
{
    // getNextAssoc moves the position on and makes it null after the last entry, which ends the
    // loop. A failure stops midway, and the entries merged by then stay.
    POSITION position = from.getStartPosition();
    while (position) {
        CString key;
        CObject* value = nullptr;
        from.getNextAssoc(position, key, value);
        const auto* description = static_cast<const VOlapGroupDesc*>(value);
        const uint32_t status = missingOnly ? to.addIfMissing(key, description->colour, description->alias)
                                            : to.setDescription(key, description->colour, description->alias);
        if (status)
            return status;
    }
    return 0;
}

} // namespace

// Nothing separates name and number: dimension "Time" with index 2 gives "Time2".
CString MakeOlapGenerationKey(const CString& dimension, int32_t index)
{
    CString key = dimension;
    key += CString::FromUtf8(std::to_string(index));
    return key;
}

VGridObjectLayoutDesc::VGridObjectLayoutDesc() : m_optionWords(DefaultOptionWords) {}

uint32_t VGridObjectLayoutDesc::setRowKeyCount(int32_t count)
{
    return fillEmpty(m_rowKeys, count);
}

uint32_t VGridObjectLayoutDesc::setColumnKeyCount(int32_t count)
{
    return fillEmpty(m_columnKeys, count);
}

bool VGridObjectLayoutDesc::setRowGroup(int32_t index, const CString& key, uint32_t colour, const CString& alias)
{
    return setGroup(m_rowKeys, m_groupDescriptions, index, key, colour, alias);
}

bool VGridObjectLayoutDesc::setColumnGroup(int32_t index, const CString& key, uint32_t colour, const CString& alias)
{
    return setGroup(m_columnKeys, m_groupDescriptions, index, key, colour, alias);
}

bool VGridObjectLayoutDesc::setRowBackground(int32_t index, uint32_t colour)
{
    return setBackground(m_rowKeys, m_groupDescriptions, index, colour);
}

bool VGridObjectLayoutDesc::setColumnBackground(int32_t index, uint32_t colour)
{
    return setBackground(m_columnKeys, m_groupDescriptions, index, colour);
}

bool VGridObjectLayoutDesc::getRowGroup(int32_t index, CString& key, uint32_t& colour, CString& alias) const
{
    return getGroup(m_rowKeys, m_groupDescriptions, index, key, colour, alias);
}

bool VGridObjectLayoutDesc::getColumnGroup(int32_t index, CString& key, uint32_t& colour, CString& alias) const
{
    return getGroup(m_columnKeys, m_groupDescriptions, index, key, colour, alias);
}

uint32_t VGridObjectLayoutDesc::mergeGroupDescriptions(const VOlapGroupDescMap& map)
{
    return mergeInto(m_groupDescriptions, map, false);
}

uint32_t VGridObjectLayoutDesc::addMissingGroupDescriptions(const VOlapGroupDescMap& map)
{
    return mergeInto(m_groupDescriptions, map, true);
}

// The generations come from the dimension's members; the view adds nothing
// to them here.
uint32_t VGridObjectLayoutDesc::readKeysFromServer(IOlapDimensionList* dimensions, IOlapView*, bool rows)
{
    // Starts at 0 and is used only after getCount succeeds; an empty collection then skips the
    // loop and leaves an empty key list.
    LONG count = 0;
    if (!dimensions || FAILED(dimensions->getCount(&count)))
        return ReportError(OlapStatus::MetaDataFailed);
    std::vector<CString>& keys = rows ? m_rowKeys : m_columnKeys;
    keys.clear();
    // The collection is addressed from 1, so with a count of 3 the dimensions are asked for as 3,
    // 2, 1.
    for (LONG i = count; i >= 1; --i) {
        VARIANT at;
        VariantInit(&at);
        at.vt = VT_I4;
        at.lVal = i;
        ComPtr<IOlapDimension> dimension;
        if (FAILED(dimensions->getItem(at, dimension.out())) || !dimension)
            return ReportError(OlapStatus::MetaDataFailed);
        CString name;
        uint16_t first = 0;
        uint16_t last = 0;
        // Either call returns non-zero on failure. The dimension is skipped and the error it
        // raised is cleared, so that a successful return leaves no stale error behind.
        if (GetOlapObjectText2(dimension.get(), name) || GetOlapGenerationRange(dimension.get(), first, last)) {
            ClearCurrentError();
            continue;
        }
        // Generations run from 1 here but from 0 in keys: "Time" with first 1 and last 3 gives
        // "Time0", "Time1", "Time2". A first of 0 adds no key. The wider loop counter can pass a
        // last of 65535, where a 16-bit one would wrap and never end.
        for (int32_t g = first; g <= last && first > 0; ++g) {
            try {
                keys.push_back(MakeOlapGenerationKey(name, g - 1));
            } catch (const std::bad_alloc&) {
                return ReportError(Status::MemoryFull);
            }
        }
    }
    // Runs only once all dimensions are read, so an early return above leaves keys without new
    // descriptions. Using addIfMissing keeps the colours and aliases already set when the keys are
    // read again.
    for (const CString& key : keys)
        if (uint32_t status = m_groupDescriptions.addIfMissing(key, NewKeyColour, CString()))
            return status;
    return 0;
}

void VGridObjectLayoutDesc::setRowLabelFormats(const TextAndFieldLabelInGridFmtArray& formats)
{
    copyFormats(m_rowLabelFormats, formats);
}

void VGridObjectLayoutDesc::setColumnLabelFormats(const TextAndFieldLabelInGridFmtArray& formats)
{
    copyFormats(m_columnLabelFormats, formats);
}

void VGridObjectLayoutDesc::setCellFormats(const ObjectInGridFmtOptionsArray& formats)
{
    copyFormats(m_cellFormats, formats);
}

// Keys, words and formats are replaced, but descriptions are merged: one whose key only this
// object has survives. On a failure the steps already done stay, so the result can be a mix of
// both descriptions.
uint32_t VGridObjectLayoutDesc::assign(const VGridObjectLayoutDesc& other)
{
    // Needed for more than speed: copyFormats clears its target first, which would empty the
    // source if both were the same object.
    if (&other == this)
        return 0;
    try {
        m_rowKeys = other.m_rowKeys;
        m_columnKeys = other.m_columnKeys;
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (uint32_t status = mergeGroupDescriptions(other.m_groupDescriptions))
        return status;
    m_optionWords = other.m_optionWords;
    m_indentWidth = other.m_indentWidth;
    m_gridLineOptions = other.m_gridLineOptions;
    setRowLabelFormats(other.m_rowLabelFormats);
    setColumnLabelFormats(other.m_columnLabelFormats);
    setCellFormats(other.m_cellFormats);
    return 0;
}
