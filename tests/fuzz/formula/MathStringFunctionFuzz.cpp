// Calls the number, array, string and choice functions with arguments read
// from arbitrary bytes, of any kind and in any number, as a damaged or
// hand-made byte code could hand them over. Every call must either set one
// result (or stop the formula) or fail, and no result may be a string
// longer than a formula string can be or an array with more elements than
// it has room for.
//
// Input: a byte choosing the function, a byte giving the argument count
// (0 to 7), then per argument a kind byte and its payload: a double, a
// 32-bit integer or word, or a length byte and that many UTF-16 units; an
// array holds up to 15 numbers or strings, a range two bounds.
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/functions/FLFormattingContext.h"
#include "formula/functions/FLMathStringFunctions.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/foundation/module/TestModule.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr uint16_t functionIds[] = {
    9,   10,  11,  12,  13,  14,  15,  16,  18,  19,  20,  21,  22,  23,  24,  26,  82,  83,  84,  86,
    87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 152, 153, 154, 155, 156,
    157, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 180, 181, 182, 183,
    230, 321, 322, 323,
};

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t byte() { return m_position < m_size ? m_data[m_position++] : 0; }
    template <typename T> T scalar()
    {
        T value{};
        uint8_t bytes[sizeof(T)] = {};
        for (uint8_t& b : bytes)
            b = byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

FLEvalValue* readValue(FLEvalValuePool& pool, ByteReader& reader, int depth);

FLEvalValue* readScalar(FLEvalValuePool& pool, ByteReader& reader, uint32_t kind)
{
    FLEvalValue* value = nullptr;
    if (pool.allocValue(kind, 0, value) != 0)
        return nullptr;
    switch (kind) {
    case FLEvalKind::Number:
    case FLEvalKind::Currency:
        value->amount = reader.scalar<double>();
        break;
    case FLEvalKind::Integer:
        value->integer = reader.scalar<int32_t>();
        break;
    case FLEvalKind::Boolean:
        value->boolean = reader.byte() & 1;
        break;
    case FLEvalKind::Date:
    case FLEvalKind::Time:
    case FLEvalKind::DateTime:
        value->date = reader.scalar<uint32_t>();
        value->time = reader.scalar<uint32_t>();
        break;
    default: {
        const uint8_t length = reader.byte();
        for (uint8_t i = 0; i < length; ++i)
            value->text += static_cast<char16_t>(reader.scalar<uint16_t>());
        break;
    }
    }
    return value;
}

FLEvalValue* readValue(FLEvalValuePool& pool, ByteReader& reader, int depth)
{
    const uint8_t tag = reader.byte();
    const uint32_t kind = tag % 10 + 1;
    if (kind < FLEvalKind::Range || depth > 0)
        return readScalar(pool, reader, kind < FLEvalKind::Range ? kind : FLEvalKind::String);
    if (kind == FLEvalKind::Range) {
        const uint32_t boundKind = (tag >> 4) % 8 + 1;
        FLEvalValue* range = nullptr;
        if (pool.allocValue(FLEvalKind::Range, 0, range) != 0)
            return nullptr;
        range->elementKind = boundKind;
        range->flags = reader.byte() & 0x0F;
        range->lower = readScalar(pool, reader, boundKind);
        range->upper = readScalar(pool, reader, boundKind);
        return range;
    }
    const uint8_t count = reader.byte() % 16;
    FLEvalValue* array = nullptr;
    if (pool.allocValue(FLEvalKind::Array, count, array) != 0)
        return nullptr;
    // Arrays of ranges come about as often as the other element kinds.
    const uint32_t elementKind = (tag >> 4) % 9 + 1;
    array->elementKind = elementKind;
    for (uint8_t i = 0; i < count; ++i) {
        array->elements[i] = elementKind == FLEvalKind::Range ? readValue(pool, reader, 0)
                                                              : readScalar(pool, reader, elementKind);
        if (elementKind == FLEvalKind::Range && array->elements[i] && array->elements[i]->kind != FLEvalKind::Range)
            array->elementKind = array->elements[i]->kind;
    }
    return array;
}

void checkResult(const FLEvalValue* value)
{
    if (!value)
        return;
    if (value->kind == FLEvalKind::String && value->text.GetLength() > 65534)
        __builtin_trap();
    if (value->kind == FLEvalKind::Array && value->count > 0 && !value->elements)
        __builtin_trap();
}

class FuzzTarget : public FLFormatTarget {
public:
    uint32_t getDefaultAttribute(FLFieldDataValue& value, bool& hasValue) override
    {
        value.valueType = 11;
        value.text = u"default";
        hasValue = true;
        return 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestModule module(u"Lumora Fuzz");
    ByteReader reader(data, size);
    const uint16_t id = functionIds[reader.byte() % std::size(functionIds)];
    const uint8_t count = reader.byte() % 8;
    FLEvalValuePool pool;
    std::vector<FLEvalValue*> arguments;
    for (uint8_t k = 0; k < count; ++k)
        if (FLEvalValue* value = readValue(pool, reader, 0))
            arguments.push_back(value);
    FuzzTarget target;
    FLFormattingContext formatting;
    formatting.formatTarget = &target;
    {
        FLFunctionCall call(pool, nullptr, id, arguments.data(), static_cast<uint16_t>(arguments.size()), 0, 1);
        call.setFormattingContext(&formatting);
        const uint16_t succeeded = FindMathStringFunction(id)(call);
        if (succeeded && !call.stopsFormula() && !call.hasResult())
            __builtin_trap();
        if (!succeeded && call.hasResult())
            __builtin_trap();
        FLEvalValue* result = call.takeResult();
        checkResult(result);
        pool.freeValue(result);
    }
    for (FLEvalValue* value : arguments)
        pool.freeValue(value);
    ClearCurrentError();
    return 0;
}
