// Reads arbitrary bytes as a legacy archive. The input drives itself: each
// step reads an operation byte from the archive and then what that operation
// reads (strings, counts, objects of a few serial classes, class records,
// arrays, side streams). Objects that load are written back to a new archive
// and read again, so back-references and cycles go through both directions.
#include "foundation/object/CSArchive.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Bstr.h"
#include "platform/mfc/files/CFile.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// Every fuzz object lives in this arena until the run ends: links between
// them are not ownership, so back-references never cause a double delete.
std::set<CObject*>& arena()
{
    static std::set<CObject*> objects;
    return objects;
}

class FuzzBase : public CSObject {
    DECLARE_DYNAMIC(FuzzBase)
public:
    FuzzBase() { arena().insert(this); }
    ~FuzzBase() override { arena().erase(this); }
};
IMPLEMENT_DYNAMIC(FuzzBase, CSObject)

// Version word 0x500, a string, a long, a double.
class FuzzLeaf : public FuzzBase {
    DECLARE_SERIAL(FuzzLeaf)
public:
    uint32_t serialize(CSArchive& archive) override
    {
        if (archive.IsStoring()) {
            if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0x500)))
                return status;
            if (uint32_t status = archive.writeStringSafe(m_text))
                return status;
            if (uint32_t status = archive.writeLongSafe(m_value))
                return status;
            return archive.writeDoubleSafe(m_number);
        }
        uint16_t version = 0;
        if (uint32_t status = archive.readWordSafe(version))
            return status;
        if (version != 0x500)
            return Status::BadVersion;
        if (uint32_t status = archive.readStringSafe(m_text))
            return status;
        if (uint32_t status = archive.readLongSafe(m_value))
            return status;
        return archive.readDoubleSafe(m_number);
    }

private:
    CString m_text;
    int32_t m_value = 0;
    double m_number = 0;
};
IMPLEMENT_SERIAL(FuzzLeaf, FuzzBase, 0)

// Version word, a count of links, then each link as an object.
class FuzzNode : public FuzzBase {
    DECLARE_SERIAL(FuzzNode)
public:
    uint32_t serialize(CSArchive& archive) override
    {
        if (archive.IsStoring()) {
            if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0x500)))
                return status;
            if (uint32_t status = archive.writeLongSafe(static_cast<int32_t>(m_links.size())))
                return status;
            for (CObject* link : m_links)
                if (uint32_t status = archive.writeObjectSafe(link))
                    return status;
            return Status::Ok;
        }
        uint16_t version = 0;
        if (uint32_t status = archive.readWordSafe(version))
            return status;
        if (version != 0x500)
            return Status::BadVersion;
        int32_t count = 0;
        if (uint32_t status = archive.readLongSafe(count))
            return status;
        for (int32_t i = 0; i < count; ++i) {
            CObject* link = nullptr;
            if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(FuzzBase), link))
                return status;
            m_links.push_back(link);
        }
        return Status::Ok;
    }

private:
    std::vector<CObject*> m_links;
};
IMPLEMENT_SERIAL(FuzzNode, FuzzBase, 0)

// A document with side streams of even ids, each over the whole input.
class FuzzDocument : public CSSlipStreamDocument {
public:
    FuzzDocument(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool hasSideStream(const CString&, uint16_t id) override { return id % 2 == 0; }
    CFile* openSideStream(const CString&, uint16_t, bool forStoring) override
    {
        if (forStoring)
            return new CMemFile;
        return new CMemFile(const_cast<BYTE*>(m_data), static_cast<UINT>(m_size));
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};

void collect(CObject* object, std::vector<CObject*>& loaded)
{
    if (object)
        loaded.push_back(object);
}

// One operation; false ends the run.
bool step(CSArchive& archive, std::vector<CObject*>& loaded, int depth)
{
    uint8_t operation = 0;
    if (archive.readByteSafe(operation))
        return false;
    switch (operation % 10) {
    case 0: {
        CString text;
        return archive.readStringSafe(text) == Status::Ok;
    }
    case 1: {
        CObject* object = nullptr;
        const uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(FuzzBase), object);
        collect(object, loaded);
        return status == Status::Ok;
    }
    case 2: {
        CObject* object = nullptr;
        const uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(FuzzLeaf), object);
        collect(object, loaded);
        return status == Status::Ok;
    }
    case 3: {
        const CRuntimeClass* runtimeClass = nullptr;
        UINT schema = 0;
        return archive.readClassSafe(runtimeClass, schema) == Status::Ok;
    }
    case 4: {
        CSObArray array;
        const uint32_t status = array.serialize(archive);
        for (int32_t i = 0; i < array.getSize(); ++i)
            collect(array.getAt(i), loaded);
        return status == Status::Ok;
    }
    case 5: {
        CSStringArray strings;
        return strings.serialize(archive) == Status::Ok;
    }
    case 6: {
        BSTR text = nullptr;
        const uint32_t status = archive.readOptionalBSTRSafe(text);
        SysFreeString(text);
        return status == Status::Ok;
    }
    case 7: {
        POINT point;
        RECT rect;
        double number = 0;
        int32_t widened = 0;
        return archive.readPointSafe(point) == Status::Ok && archive.readRectSafe(rect) == Status::Ok
            && archive.readDoubleSafe(number) == Status::Ok && archive.readShortAsLongSafe(widened) == Status::Ok;
    }
    case 8: {
        uint16_t id = 0;
        if (archive.readWordSafe(id))
            return false;
        CSArchive* side = archive.getSlipStream(id);
        if (side && depth < 2) {
            for (int i = 0; i < 4 && step(*side, loaded, depth + 1); ++i) {
            }
        }
        return true;
    }
    default: {
        CObject* object = nullptr;
        const uint32_t status = archive.readObjectSafe(nullptr, object);
        collect(object, loaded);
        return status == Status::Ok;
    }
    }
}

// Writes what loaded and reads it back.
void roundTrip(const std::vector<CObject*>& loaded)
{
    std::vector<CObject*> serial;
    for (CObject* object : loaded)
        if (object->IsSerializable())
            serial.push_back(object);
    if (serial.empty())
        return;
    CMemFile file;
    {
        CSArchive archive(&file, CArchive::store);
        for (CObject* object : serial)
            if (archive.writeObjectSafe(object))
                return;
        archive.Close();
    }
    file.SeekToBegin();
    CSArchive archive(&file, CArchive::load);
    for (size_t i = 0; i < serial.size(); ++i) {
        CObject* object = nullptr;
        if (archive.readObjectSafe(nullptr, object))
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        FuzzDocument document(data, size);
        CSArchive archive(&file, CArchive::load);
        archive.setSlipStreamDocument(&document);
        std::vector<CObject*> loaded;
        for (int steps = 0; steps < 64 && step(archive, loaded, 0); ++steps) {
        }
        roundTrip(loaded);
        archive.Close();
    }
    // Objects outside the arena come only from arrays of other serial classes.
    // Each one leaves the arena as it is deleted.
    while (!arena().empty())
        delete *arena().begin();
    return 0;
}
