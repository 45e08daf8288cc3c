#include "foundation/codecs/ExplodeItems.h"

#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/codecs/ProgressTicks.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"
#include "foundation/files/TLVDescriptor.h"
#include "foundation/utilities/CSStatusSink.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr uint32_t ProgressInterval = 500;

// The running count of item bytes read, across calls, for progress.
uint32_t g_runningCount = 0;
uint32_t g_lastProgressTime = 0;

template <typename Byte>
std::unique_ptr<Byte[]> allocate(uint32_t size)
{
    std::unique_ptr<Byte[]> buffer(new (std::nothrow) Byte[size]);
    if (!buffer)
        (void)ReportError(Status::MemoryFull);
    return buffer;
}

// The compressed bytes of one item, handed out as the library asks.
struct ItemInput {
    const uint8_t* bytes;
    uint32_t length;
    uint32_t position = 0;

    static uint32_t read(char* buffer, uint32_t* size, void* parameter)
    {
        auto* input = static_cast<ItemInput*>(parameter);
        uint32_t count = input->length - input->position;
        if (count > *size)
            count = *size;
        std::memcpy(buffer, input->bytes + input->position, count);
        input->position += count;
        return count;
    }
};

struct MemoryOutput {
    ItemInput input;
    uint8_t* destination;
    uint32_t capacity;
    uint32_t produced = 0;

    static uint32_t write(char* buffer, uint32_t* size, void* parameter)
    {
        auto* output = static_cast<MemoryOutput*>(parameter);
        if (*size > output->capacity - output->produced)
            return 0;
        std::memcpy(output->destination + output->produced, buffer, *size);
        output->produced += *size;
        return *size;
    }
};

// Output gathered in an area and written to the file in pieces under
// TLV_MAX_LENGTH bytes.
struct FileOutput {
    ItemInput input;
    CSFileBase* file;
    uint8_t* area;
    uint32_t pending = 0;
    uint32_t written = 0;

    bool flush()
    {
        if (pending == 0)
            return true;
        uint32_t status = file->write(area, pending);
        pending = 0;
        return status == Status::Ok;
    }

    static uint32_t write(char* buffer, uint32_t* size, void* parameter)
    {
        auto* output = static_cast<FileOutput*>(parameter);
        uint32_t count = *size;
        if (count > GetImplodeLimits().maxExplodedLength - output->written)
            return 0;
        if (output->pending + count >= TLV_MAX_LENGTH && !output->flush())
            return 0;
        if (count >= TLV_MAX_LENGTH) {
            if (output->file->write(buffer, count) != Status::Ok)
                return 0;
        } else {
            std::memcpy(output->area + output->pending, buffer, count);
            output->pending += count;
        }
        output->written += count;
        return count;
    }
};

// Reads the next item when it carries `tag`, into `input`.
bool readItem(TLVDescriptor& descriptor, uint16_t tag, uint8_t* input, uint16_t& length)
{
    return tryReadExpected(descriptor, tag, input, TLV_MAX_LENGTH, length);
}

} // namespace

bool ExplodeItemToMemory(TLVDescriptor& descriptor, uint16_t tag, uint8_t* destination, uint32_t& length)
{
    if (!LoadImplodeLibrary())
        return false;
    auto input = allocate<uint8_t>(TLV_MAX_LENGTH);
    auto work = allocate<char>(ExplodeWorkSize);
    if (!input || !work)
        return false;
    uint16_t itemLength = 0;
    if (!readItem(descriptor, tag, input.get(), itemLength))
        return false;
    MemoryOutput output{{input.get(), itemLength}, destination, destination ? length : 0};
    if (CallExplode(ItemInput::read, MemoryOutput::write, work.get(), &output) != ImplodeOk)
        return false;
    length = output.produced;
    return true;
}

bool ExplodeItemsToFile(TLVDescriptor& descriptor, uint16_t tag, CSFileBase& destination, CSStatusSink* statusSink,
    uint32_t progressContext, bool resetCounter)
{
    if (!LoadImplodeLibrary())
        return false;
    auto input = allocate<uint8_t>(TLV_MAX_LENGTH);
    auto area = allocate<uint8_t>(TLV_MAX_LENGTH);
    auto work = allocate<char>(ExplodeWorkSize);
    if (!input || !area || !work)
        return false;
    if (resetCounter)
        g_runningCount = 0;
    uint32_t written = 0;
    bool expandedAny = false;
    for (;;) {
        uint16_t itemLength = 0;
        if (!readItem(descriptor, tag, input.get(), itemLength))
            return expandedAny;
        g_runningCount += itemLength;
        uint32_t now = ProgressTickCount();
        if (statusSink && now - g_lastProgressTime >= ProgressInterval) {
            g_lastProgressTime = now;
            statusSink->reportProgress(g_runningCount, 0, progressContext, 0);
        }
        if (itemLength == 0)
            return true;
        FileOutput output{{input.get(), itemLength}, &destination, area.get()};
        output.written = written;
        if (CallExplode(ItemInput::read, FileOutput::write, work.get(), &output) != ImplodeOk || !output.flush())
            return false;
        written = output.written;
        expandedAny = true;
    }
}
