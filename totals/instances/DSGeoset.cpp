/*
 * Writes and reads a geoset with its layers and view block in two forms, and keeps the layer list
 * and the use count that ends the geoset's life. The record form is tagged: the geoset's own
 * record, one per layer, the view's, then an empty end record. The archive form is a bare run of
 * values, so its reader relies wholly on the writer's order. The two forms order the same fields
 * differently, and each writer has a reader that mirrors it: a field added to one must go to the
 * same place in its partner. Work stops at the first non-zero status.
 */
#include "totals/instances/DSGeoset.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/instances/DSMapRecordValues.h"
#include "totals/instances/DSObjectInstanceKey.h"

#include <algorithm>
#include <new>

using namespace mapvalues;

namespace {

// Serves the layer and view records. Inside DSGeoset's methods the same name finds the class's own
// constant first, so a new version has to be set in both places.
constexpr uint16_t RecordVersion = 0x701;

} // namespace

// Out-of-range values are moved to the nearest end, not refused: -5 becomes 0 and 40000 becomes
// 32767. The index must be 0 or 1.
void DSMapLayer::setPackedValue(int index, int32_t value)
{
    m_packed[static_cast<size_t>(index)] = static_cast<uint16_t>(std::clamp<int32_t>(value, 0, MostPackedValue));
}

// Doubles are compared exactly, so two layers that differ only by rounding are unequal, and a NaN
// makes a layer unequal even to itself.
bool DSMapLayer::sameValues(const DSMapLayer& other) const
{
    return values == other.values && rect == other.rect && doubles == other.doubles && labels == other.labels &&
           m_keyText == other.m_keyText && m_name == other.m_name && m_packed == other.m_packed;
}

uint32_t DSMapLayer::storeRecord(CSRecordArchive& archive) const
{
    // With a rectangle of 10, 20, 30, 40 the record holds 10, 30, 20, 40. loadRecord names the
    // same elements in the same sequence, which puts them back in place.
    if (const uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4))
        return status;
    // The record's own order: the rectangle's values first, third, second,
    // fourth; the doubles second first.
    if (const uint32_t status = putAll(archive, values[0], rect[0], rect[2], rect[1], rect[3], values[2]))
        return status;
    if (const uint32_t status = archive.writePackedWord(static_cast<uint32_t>(m_packed[0])))
        return status;
    if (const uint32_t status = put(archive, values[4]))
        return status;
    if (const uint32_t status = archive.writePackedWord(static_cast<uint32_t>(m_packed[1])))
        return status;
    if (const uint32_t status = putAll(archive, doubles[1], doubles[0], m_keyText, values[1], m_name, values[3]))
        return status;
    if (const uint32_t status = putArray(archive, labels.values))
        return status;
    if (const uint32_t status = putAll(archive, labels.doubles[1], labels.doubles[0]))
        return status;
    return archive.endRecord();
}

// The caller has already read the record's header. A failure part way leaves the fields read so
// far changed, so the layer is only fit for use after a zero status.
uint32_t DSMapLayer::loadRecord(CSRecordArchive& archive)
{
    if (const uint32_t status = getAll(archive, values[0], rect[0], rect[2], rect[1], rect[3], values[2]))
        return status;
    uint32_t packed = 0;
    if (const uint32_t status = archive.readPackedWord(packed))
        return status;
    // The limit is applied while the value is still unsigned. Cast first, 0x80000000 would turn
    // negative and be clamped to 0 instead of 32767.
    setPackedValue(0, static_cast<int32_t>(std::min<uint32_t>(packed, MostPackedValue)));
    if (const uint32_t status = get(archive, values[4]))
        return status;
    if (const uint32_t status = archive.readPackedWord(packed))
        return status;
    setPackedValue(1, static_cast<int32_t>(std::min<uint32_t>(packed, MostPackedValue)));
    if (const uint32_t status = getAll(archive, doubles[1], doubles[0], m_keyText, values[1], m_name, values[3]))
        return status;
    if (const uint32_t status = getArray(archive, labels.values))
        return status;
    if (const uint32_t status = getAll(archive, labels.doubles[1], labels.doubles[0]))
        return status;
    return archive.endRecordRead();
}

// Unlike the record, this form keeps the arrays in index order, writes the packed values as plain
// 16-bit words and puts the layer's doubles last.
uint32_t DSMapLayer::storeToArchive(CSArchive& archive) const
{
    if (const uint32_t status = putArray(archive, values))
        return status;
    if (const uint32_t status = putArray(archive, rect))
        return status;
    if (const uint32_t status = putAll(archive, m_keyText, m_name, m_packed[0], m_packed[1]))
        return status;
    if (const uint32_t status = putArray(archive, labels.values))
        return status;
    if (const uint32_t status = putArray(archive, labels.doubles))
        return status;
    return putArray(archive, doubles);
}

uint32_t DSMapLayer::loadFromArchive(CSArchive& archive)
{
    if (const uint32_t status = getArray(archive, values))
        return status;
    if (const uint32_t status = getArray(archive, rect))
        return status;
    uint16_t first = 0;
    uint16_t second = 0;
    if (const uint32_t status = getAll(archive, m_keyText, m_name, first, second))
        return status;
    // The words are read into locals so that they pass through the clamp: a stored 40000 is held
    // as 32767.
    setPackedValue(0, first);
    setPackedValue(1, second);
    if (const uint32_t status = getArray(archive, labels.values))
        return status;
    if (const uint32_t status = getArray(archive, labels.doubles))
        return status;
    return getArray(archive, doubles);
}

uint32_t DSMapViewBlock::store(CSRecordArchive& archive) const
{
    if (const uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4))
        return status;
    if (const uint32_t status = putArray(archive, first))
        return status;
    // The four second values go out as elements 0, 2, 1, 3, so 1, 2, 3, 4 is stored as 1, 3, 2, 4;
    // load takes them in the same order.
    if (const uint32_t status = putAll(archive, firstWord, second, secondValues[0], secondValues[2], secondValues[1],
            secondValues[3], thirdWord))
        return status;
    if (const uint32_t status = putArray(archive, third))
        return status;
    if (const uint32_t status = putArray(archive, fourth))
        return status;
    if (const uint32_t status = putArray(archive, last))
        return status;
    return archive.endRecord();
}

// Expects the record's header to be read already, and consumes the record's end itself.
uint32_t DSMapViewBlock::load(CSRecordArchive& archive)
{
    if (const uint32_t status = getArray(archive, first))
        return status;
    if (const uint32_t status = getAll(archive, firstWord, second, secondValues[0], secondValues[2], secondValues[1],
            secondValues[3], thirdWord))
        return status;
    if (const uint32_t status = getArray(archive, third))
        return status;
    if (const uint32_t status = getArray(archive, fourth))
        return status;
    if (const uint32_t status = getArray(archive, last))
        return status;
    return archive.endRecordRead();
}

uint32_t DSMapViewBlock::storeToArchive(CSArchive& archive) const
{
    if (const uint32_t status = putArray(archive, first))
        return status;
    if (const uint32_t status = putAll(archive, firstWord, second))
        return status;
    // Index order here, not the record's swapped order, so the two forms can't share one reader.
    if (const uint32_t status = putArray(archive, secondValues))
        return status;
    if (const uint32_t status = put(archive, thirdWord))
        return status;
    if (const uint32_t status = putArray(archive, third))
        return status;
    if (const uint32_t status = putArray(archive, fourth))
        return status;
    return putArray(archive, last);
}

uint32_t DSMapViewBlock::loadFromArchive(CSArchive& archive)
{
    if (const uint32_t status = getArray(archive, first))
        return status;
    if (const uint32_t status = getAll(archive, firstWord, second))
        return status;
    if (const uint32_t status = getArray(archive, secondValues))
        return status;
    if (const uint32_t status = get(archive, thirdWord))
        return status;
    if (const uint32_t status = getArray(archive, third))
        return status;
    if (const uint32_t status = getArray(archive, fourth))
        return status;
    return getArray(archive, last);
}

// Returns null when memory runs out. The use count starts at zero, so the receiver has to call
// addUse before a releaseUse can delete the object.
DSGeoset* DSGeoset::create()
{
    return new (std::nothrow) DSGeoset;
}

void DSGeoset::releaseUse()
{
    // With no use counted this does nothing, so the count can't wrap below zero. After the last
    // drop the object is gone and the caller's pointer must not be used.
    if (m_uses > 0 && --m_uses == 0)
        delete this;
}

uint16_t DSGeoset::findLayer(const DSMapLayer& layer) const
{
    // Stopping short of NotFound keeps a real index from being taken for the "not found" answer
    // and makes the cast to 16 bits lossless.
    for (size_t i = 0; i < m_layers.size() && i < NotFound; ++i)
        if (m_layers[i]->getKeyText() == layer.getKeyText())
            return static_cast<uint16_t>(i);
    return NotFound;
}

// Key texts stay unique in the list because additions go through here. A replacement goes to the
// end, not to the old place: adding a new A to A, B gives B, A.
int DSGeoset::addLayer(std::unique_ptr<DSMapLayer>& layer)
{
    if (!layer)
        return 0;
    const uint16_t found = findLayer(*layer);
    if (found != NotFound) {
        // Without this test, adding a held layer again would erase the very object being added.
        if (m_layers[found].get() == layer.get())
            return 0;
        m_layers.erase(m_layers.begin() + found);
    }
    try {
        // A failed push leaves `layer` with the caller. It can't follow an erase, since the erase
        // has just freed a slot and no memory is needed.
        m_layers.push_back(std::move(layer));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

// Matching is by key text, so the argument may be another object than the one deleted. If it is
// the held layer itself, the reference is dead after the call.
int DSGeoset::removeLayer(const DSMapLayer& layer)
{
    const uint16_t found = findLayer(layer);
    if (found == NotFound)
        return 0;
    m_layers.erase(m_layers.begin() + found);
    return 1;
}

uint32_t DSGeoset::storeRecord(CSRecordArchive& archive) const
{
    if (const uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4))
        return status;
    // Capped to the limit the readers accept: with 5000 layers the count says 4096 and the first
    // 4096 are written.
    const auto count = static_cast<uint16_t>(std::min<size_t>(m_layers.size(), MostLayers));
    if (const uint32_t status = putAll(archive, zoom, pointX, pointY, name, file, count, value))
        return status;
    // The geoset's record is closed before the layers begin; they follow it as records of their
    // own and are not nested in it.
    if (const uint32_t status = archive.endRecord())
        return status;
    for (uint16_t i = 0; i < count; ++i)
        if (const uint32_t status = m_layers[i]->storeRecord(archive))
            return status;
    if (const uint32_t status = view.store(archive))
        return status;
    if (const uint32_t status = archive.beginRecord(EndTag, RecordVersion, 0))
        return status;
    return archive.endRecord();
}

uint32_t DSGeoset::loadRecord(CSRecordArchive& archive)
{
    uint16_t count = 0;
    if (const uint32_t status = getAll(archive, zoom, pointX, pointY, name, file, count, value))
        return status;
    // Checked before anything is allocated or the old layers are dropped, so an oversized count
    // costs no memory.
    if (count > MostLayers)
        return ReportError(Status::InvalidTlvRecord);
    if (const uint32_t status = archive.endRecordRead())
        return status;
    // From here the old layers are lost even if reading fails later; the list then holds the
    // layers read up to that point.
    m_layers.clear();
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<DSMapLayer> layer(new (std::nothrow) DSMapLayer);
        // Whatever went wrong, a missing record or a bad read as well as lack of memory, the
        // caller sees this one status. With repeated key texts the final list is shorter than the
        // count: A, B, A ends as B, A.
        if (!layer || ReadNextRecord(archive, DSMapLayer::RecordTag) != Status::Ok || layer->loadRecord(archive))
            return ReportError(Status::MemoryFull);
        // A later layer of the same key text replaces the earlier.
        (void)addLayer(layer);
    }
    if (const uint32_t status = ReadNextRecord(archive, DSMapViewBlock::RecordTag))
        return status;
    if (const uint32_t status = view.load(archive))
        return status;
    if (const uint32_t status = ReadNextRecord(archive, EndTag))
        return status;
    return archive.endRecordRead();
}

// The view comes before the layers here and `value` after them, while the records have `value` in
// the first record and the view after the layers.
uint32_t DSGeoset::storeToArchive(CSArchive& archive) const
{
    const auto count = static_cast<uint16_t>(std::min<size_t>(m_layers.size(), MostLayers));
    if (const uint32_t status = putAll(archive, zoom, pointX, pointY, name, file))
        return status;
    if (const uint32_t status = view.storeToArchive(archive))
        return status;
    if (const uint32_t status = put(archive, count))
        return status;
    for (uint16_t i = 0; i < count; ++i)
        if (const uint32_t status = m_layers[i]->storeToArchive(archive))
            return status;
    return put(archive, value);
}

uint32_t DSGeoset::loadFromArchive(CSArchive& archive)
{
    uint16_t count = 0;
    if (const uint32_t status = getAll(archive, zoom, pointX, pointY, name, file))
        return status;
    if (const uint32_t status = view.loadFromArchive(archive))
        return status;
    if (const uint32_t status = get(archive, count))
        return status;
    // The layers carry no tags in this form, so the count alone tells where they end and `value`
    // begins.
    if (count > MostLayers)
        return ReportError(Status::InvalidTlvRecord);
    m_layers.clear();
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<DSMapLayer> layer(new (std::nothrow) DSMapLayer);
        if (!layer || layer->loadFromArchive(archive))
            return ReportError(Status::MemoryFull);
        (void)addLayer(layer);
    }
    return get(archive, value);
}
