/*
 * Allocates, sizes, copies and frees the malloc blocks that hold single typed values, and reads
 * UTF-16 text that may stand at an odd address. FieldValueBufferSize decides how many bytes a
 * field's value takes, CopyFieldValueBuffer passes that to AllocateValueBuffer, and blocks made
 * here go back through FreeValueBuffer.
 */
#include "data/values/ValueBuffers.h"

#include "data/values/CompareDataValues.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cstdlib>
#include <cstring>
#include <string>

void* AllocateValueBuffer(void*& buffer, uint32_t size, const void* bytes)
{
    // A value of no bytes still gets a block of its own, so that it is not
    // taken for a null value.
    buffer = std::malloc(size ? size : 1);
    if (!buffer)
        return nullptr;
    if (bytes && size)
        std::memcpy(buffer, bytes, size);
    else
        std::memset(buffer, 0, size ? size : 1);
    return buffer;
}

void FreeValueBuffer(void* buffer)
{
    std::free(buffer);
}

size_t StringValueLength(const void* text)
{
    const auto* bytes = static_cast<const unsigned char*>(text);
    size_t units = 0;
    // Compares single bytes so that alignment doesn't matter. A unit ends the text only if both
    // its bytes are zero: the letter A is 41 00 and doesn't stop the loop. The text must be
    // terminated, as nothing else bounds the loop.
    while (bytes[units * 2] != 0 || bytes[units * 2 + 1] != 0)
        ++units;
    return units;
}

const char16_t* AlignedStringValue(const void* text, std::u16string& copy)
{
    if (reinterpret_cast<uintptr_t>(text) % alignof(char16_t) == 0)
        return static_cast<const char16_t*>(text);
    // The resized string keeps a terminator of its own after the copied units, so only the units
    // are copied.
    copy.resize(StringValueLength(text));
    std::memcpy(copy.data(), text, copy.size() * sizeof(char16_t));
    return copy.c_str();
}

uint32_t FieldValueBufferSize(const RDFieldDefinition* field, const void* bytes)
{
    if (!field)
        return 0;
    const int32_t type = field->getValueType();
    // Texts (memos too) by their own length: the field's width may be
    // more than the text holds.
    if (IsStringValueType(type)) {
        // The text "abc" gives 4 units and so 8 bytes; with no bytes there is room for the
        // terminator alone.
        const size_t units = bytes ? StringValueLength(bytes) + 1 : 1;
        return units > 0x7FFFFFFF ? 0 : static_cast<uint32_t>(units * 2);
    }
    if (const uint32_t fixed = FixedValueSize(type))
        return fixed;
    return field->getValueLength();
}

uint32_t CopyFieldValueBuffer(void*& buffer, const void* bytes, const RDFieldDefinition* field)
{
    buffer = nullptr;
    if (!bytes || !field)
        return Status::Ok;
    if (!AllocateValueBuffer(buffer, FieldValueBufferSize(field, bytes), bytes))
        return ReportError(Status::MemoryFull);
    return Status::Ok;
}

double* NewNumberCopy(double value)
{
    void* buffer = nullptr;
    return static_cast<double*>(AllocateValueBuffer(buffer, sizeof value, &value));
}
