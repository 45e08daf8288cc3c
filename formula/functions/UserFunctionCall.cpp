// Calling a library function: the call record and argument nodes built
// from the evaluator values, the result area prepared by the return type,
// the call, and the result made back into an evaluator value. Everything
// the call allocates is held by the builder and freed when it goes.
#include "formula/userfunctions/FLUserFunctionManager.h"

#include "engines/ufmanager/UFManagerApi.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLFunctionCall.h"
#include "formula/userfunctions/FLUserFunctionManagerDLL.h"
#include "formula/userfunctions/UserFunctionErrors.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextCopies.h"
#include "report/formulas/FLFormulaInterface.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

namespace {

// What a result may make the call allocate for its buffers.
constexpr size_t MaxResultBytes = 16u * 1024 * 1024;

// A declared argument type, the node type sent for it and the formula
// value type it stands for.
struct NodeKind {
    uint32_t declared;
    uint32_t sent;
    FLValueType type;
};

constexpr NodeKind nodeKinds[] = {
    {UF_NODE_NUMBER, UF_NODE_NUMBER, FLType::Number},
    {UF_NODE_CURRENCY, UF_NODE_CURRENCY, FLType::Currency},
    {UF_NODE_NUMBER_OR_CURRENCY, UF_NODE_CURRENCY, FLType::Currency},
    {UF_NODE_BOOLEAN, UF_NODE_BOOLEAN, FLType::Boolean},
    {UF_NODE_DATE, UF_NODE_DATE, FLType::Date},
    {UF_NODE_TIME, UF_NODE_TIME, FLType::Time},
    {UF_NODE_DATETIME, UF_NODE_DATETIME, FLType::DateTime},
    {UF_NODE_STRING, UF_NODE_STRING, FLType::String},
    {UF_NODE_NUMBER_RANGE, UF_NODE_NUMBER_RANGE, FLType::NumberRange},
    {UF_NODE_CURRENCY_RANGE, UF_NODE_CURRENCY_RANGE, FLType::CurrencyRange},
    {UF_NODE_NUMBER_OR_CURRENCY_RANGE, UF_NODE_CURRENCY_RANGE, FLType::CurrencyRange},
    {UF_NODE_DATE_RANGE, UF_NODE_DATE_RANGE, FLType::DateRange},
    {UF_NODE_TIME_RANGE, UF_NODE_TIME_RANGE, FLType::TimeRange},
    {UF_NODE_DATETIME_RANGE, UF_NODE_DATETIME_RANGE, FLType::DateTimeRange},
    {UF_NODE_STRING_RANGE, UF_NODE_STRING_RANGE, FLType::StringRange},
    {UF_NODE_NUMBER_ARRAY, UF_NODE_NUMBER_ARRAY, FLType::NumberArray},
    {UF_NODE_CURRENCY_ARRAY, UF_NODE_CURRENCY_ARRAY, FLType::CurrencyArray},
    {UF_NODE_NUMBER_OR_CURRENCY_ARRAY, UF_NODE_CURRENCY_ARRAY, FLType::CurrencyArray},
    {UF_NODE_BOOLEAN_ARRAY, UF_NODE_BOOLEAN_ARRAY, FLType::BooleanArray},
    {UF_NODE_DATE_ARRAY, UF_NODE_DATE_ARRAY, FLType::DateArray},
    {UF_NODE_TIME_ARRAY, UF_NODE_TIME_ARRAY, FLType::TimeArray},
    {UF_NODE_DATETIME_ARRAY, UF_NODE_DATETIME_ARRAY, FLType::DateTimeArray},
    {UF_NODE_STRING_ARRAY, UF_NODE_STRING_ARRAY, FLType::StringArray},
    {UF_NODE_NUMBER_RANGE_ARRAY, UF_NODE_NUMBER_RANGE_ARRAY, FLType::NumberRangeArray},
    {UF_NODE_CURRENCY_RANGE_ARRAY, UF_NODE_CURRENCY_RANGE_ARRAY, FLType::CurrencyRangeArray},
    {UF_NODE_NUMBER_OR_CURRENCY_RANGE_ARRAY, UF_NODE_CURRENCY_RANGE_ARRAY, FLType::CurrencyRangeArray},
    {UF_NODE_DATE_RANGE_ARRAY, UF_NODE_DATE_RANGE_ARRAY, FLType::DateRangeArray},
    {UF_NODE_TIME_RANGE_ARRAY, UF_NODE_TIME_RANGE_ARRAY, FLType::TimeRangeArray},
    {UF_NODE_DATETIME_RANGE_ARRAY, UF_NODE_DATETIME_RANGE_ARRAY, FLType::DateTimeRangeArray},
    {UF_NODE_STRING_RANGE_ARRAY, UF_NODE_STRING_RANGE_ARRAY, FLType::StringRangeArray},
};

// The formula value types of return types 1 to 26, in order.
constexpr FLValueType returnValueTypes[] = {FLType::String, FLType::Number, FLType::Date, FLType::Boolean,
    FLType::Currency, FLType::DateRange, FLType::NumberRange, FLType::CurrencyRange, FLType::StringRange,
    FLType::StringArray, FLType::NumberArray, FLType::DateArray, FLType::BooleanArray, FLType::CurrencyArray,
    FLType::Time, FLType::DateTime, FLType::TimeRange, FLType::DateTimeRange, FLType::TimeArray,
    FLType::DateTimeArray, FLType::NumberRangeArray, FLType::CurrencyRangeArray, FLType::DateRangeArray,
    FLType::TimeRangeArray, FLType::DateTimeRangeArray, FLType::StringRangeArray};

const NodeKind* nodeKindOf(uint32_t declared)
{
    for (const NodeKind& kind : nodeKinds) {
        if (kind.declared == declared)
            return &kind;
    }
    return nullptr;
}

// The range flags of a library from the evaluator's, and back: the
// presence bits stay, the included bits become excluded bits.
uint8_t flipIncludedBits(uint8_t flags)
{
    return static_cast<uint8_t>((flags & 0x0C) | (~flags & 0x03));
}

// The width of one bound in node payloads, element storage and results.
size_t boundWidth(FLValueType base)
{
    switch (base) {
    case FLType::Number:
    case FLType::Currency:
        return sizeof(double);
    case FLType::Boolean:
        return sizeof(uint16_t);
    case FLType::Date:
    case FLType::Time:
        return sizeof(uint32_t);
    case FLType::DateTime:
        return 2 * sizeof(uint32_t);
    default:
        return sizeof(char*);
    }
}

class CallBuilder {
public:
    CallBuilder(FLUserFunctionManager& manager, const UserFunctionManagerEntries& entries, uint16_t index,
        const UFFunctionInfo& info, FLFunctionCall& call)
        : m_manager(manager), m_entries(entries), m_index(index), m_info(info), m_call(call),
          m_pool(call.getPool())
    {
    }

    uint16_t run()
    {
        const uint16_t count = m_call.getArgumentCount();
        if (count > UF_MAX_ARGUMENTS || count != m_info.argumentCount)
            return m_call.raiseError(FormulaError::BadFormulaCode);
        if (!UserFunctionResultType(m_info.returnType, m_resultType))
            return m_call.raiseError(FormulaError::BadFormulaCode);
        try {
            m_nodes.assign(count, UFArgumentNode{});
        } catch (const std::bad_alloc&) {
            return m_call.raiseError(Status::MemoryFull);
        }
        // From the last argument to the first, each linked in front.
        for (uint16_t k = count; k >= 1; --k) {
            if (uint32_t status = buildNode(k))
                return fail(status);
        }
        UFCallRecord record{};
        record.size = sizeof(UFCallRecord);
        record.argumentCount = count;
        record.firstArgument = count ? m_nodes.data() : nullptr;
        record.jobId = m_call.getEnvironment() ? m_call.getEnvironment()->getJobId() : 0;
        if (uint32_t status = prepareResult(record))
            return fail(status);
        if (const int32_t code = m_entries.callUFEntry(m_index, &record)) {
            if (code == UF_ERROR_WITH_MESSAGE)
                return m_call.raiseError(UserFunctionError::LibraryMessage,
                    m_manager.getLibraryErrorMessage(m_index, code));
            return m_call.raiseError(UserFunctionErrorId(code));
        }
        FLEvalValue* result = nullptr;
        if (uint32_t status = makeResult(record, result))
            return fail(status);
        return m_call.returnValue(result);
    }

private:
    uint16_t fail(uint32_t status)
    {
        // Errors of the pool's readers are recorded already.
        return status == UINT32_MAX ? 0 : m_call.raiseError(status);
    }

    // A zeroed block held until the call ends; none when memory runs out.
    uint8_t* allocate(size_t bytes)
    {
        std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[bytes ? bytes : 1]());
        if (!block)
            return nullptr;
        try {
            m_blocks.push_back(std::move(block));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return m_blocks.back().get();
    }

    // UINT32_MAX: recorded by the pool already.
    static uint32_t recorded(uint32_t status) { return status ? UINT32_MAX : 0; }

    uint32_t writeBound(FLValueType base, const FLEvalValue& value, uint8_t* at)
    {
        switch (base) {
        case FLType::Number:
        case FLType::Currency: {
            double amount = 0;
            if (uint32_t status = m_pool.readNumber(value, amount))
                return recorded(status);
            std::memcpy(at, &amount, sizeof amount);
            return 0;
        }
        case FLType::Boolean: {
            bool boolean = false;
            if (uint32_t status = m_pool.readBoolean(value, boolean))
                return recorded(status);
            const uint16_t word = boolean ? 1 : 0;
            std::memcpy(at, &word, sizeof word);
            return 0;
        }
        case FLType::Date:
        case FLType::Time: {
            uint32_t word = 0;
            const uint32_t status = base == FLType::Date ? m_pool.readDate(value, word) : m_pool.readTime(value, word);
            if (status)
                return recorded(status);
            std::memcpy(at, &word, sizeof word);
            return 0;
        }
        case FLType::DateTime: {
            uint32_t words[2] = {};
            if (uint32_t status = m_pool.readDateTime(value, words[0], words[1]))
                return recorded(status);
            std::memcpy(at, words, sizeof words);
            return 0;
        }
        default: {
            CString text;
            if (uint32_t status = m_pool.readString(value, text))
                return recorded(status);
            std::unique_ptr<char[]> ansi = WideToAnsiAlloc(text);
            if (!ansi)
                return Status::MemoryFull;
            char* pointer = ansi.get();
            try {
                m_texts.push_back(std::move(ansi));
            } catch (const std::bad_alloc&) {
                return Status::MemoryFull;
            }
            std::memcpy(at, &pointer, sizeof pointer);
            return 0;
        }
        }
    }

    // A single value, or a range (a single value standing for a closed
    // range of itself), into `at` and its flags.
    uint32_t writeEntry(FLValueType base, bool range, const FLEvalValue& value, uint8_t* at, uint8_t* flags)
    {
        const bool given = value.kind == FLEvalKind::Range;
        if (value.kind == FLEvalKind::Array || (given && (!range || !value.lower || !value.upper)))
            return FormulaError::BadFormulaCode;
        if (!range)
            return writeBound(base, value, at);
        const size_t width = boundWidth(base);
        if (uint32_t status = writeBound(base, given ? *value.lower : value, at))
            return status;
        if (uint32_t status = writeBound(base, given ? *value.upper : value, at + width))
            return status;
        *flags = flipIncludedBits(given ? value.flags : FLRangeFlag::Closed);
        return 0;
    }

    uint32_t buildNode(uint16_t k)
    {
        const NodeKind* kind = nodeKindOf(m_info.argumentTypes[k - 1]);
        if (!kind)
            return FormulaError::BadFormulaCode;
        UFArgumentNode& node = m_nodes[k - 1];
        node.size = sizeof(UFArgumentNode);
        node.next = k < m_nodes.size() ? &m_nodes[k] : nullptr;
        node.type = kind->sent;
        const FLEvalValue& value = m_call.argument(k);
        const FLValueType base = BaseValueType(kind->type);
        const bool range = IsRangeValueType(kind->type);
        auto* payload = reinterpret_cast<uint8_t*>(&node.payload);
        if (!IsArrayValueType(kind->type)) {
            if (range && !(node.flags = allocate(1)))
                return Status::MemoryFull;
            return writeEntry(base, range, value, payload, node.flags);
        }
        const bool array = value.kind == FLEvalKind::Array;
        const uint16_t count = array ? value.count : 1;
        if (count > UF_MAX_ARRAY_ARGUMENT)
            return FormulaError::BadFormulaCode;
        const size_t entryWidth = boundWidth(base) * (range ? 2 : 1);
        uint8_t* storage = allocate(entryWidth * count);
        if (!storage || (range && !(node.flags = allocate(count))))
            return Status::MemoryFull;
        node.count = count;
        node.payload.elements = storage;
        for (uint16_t i = 0; i < count; ++i) {
            const FLEvalValue* element = array ? value.elements[i] : &value;
            if (!element)
                return FormulaError::BadFormulaCode;
            if (uint32_t status = writeEntry(base, range, *element, storage + i * entryWidth,
                    range ? node.flags + i : nullptr))
                return status;
        }
        return 0;
    }

    uint32_t prepareResult(UFCallRecord& record)
    {
        const FLValueType base = BaseValueType(m_resultType);
        const bool range = IsRangeValueType(m_resultType);
        uint16_t capacity = UF_DEFAULT_RESULT_CAPACITY;
        uint16_t stringSize = UF_DEFAULT_STRING_SIZE;
        if (IsArrayValueType(m_resultType) && m_info.hasSizeCalculation) {
            UFSizeRecord sizes{sizeof(UFSizeRecord), 1, capacity, stringSize, {record.firstArgument}};
            if (m_entries.callUFMemCalc(m_index, &sizes) == 0 && sizes.stringSize > 0) {
                capacity = sizes.elementCapacity;
                stringSize = sizes.stringSize;
            }
        }
        const uint16_t entries = IsArrayValueType(m_resultType) ? capacity : 1;
        const size_t bounds = static_cast<size_t>(entries) * (range ? 2 : 1);
        const bool text = base == FLType::String;
        if (text && bounds * stringSize > MaxResultBytes)
            return Status::MemoryFull;
        record.stringSize = stringSize;
        uint8_t* storage = reinterpret_cast<uint8_t*>(&record.result);
        if (IsArrayValueType(m_resultType)) {
            storage = allocate(bounds * boundWidth(base));
            if (!storage)
                return Status::MemoryFull;
            record.result.elements = storage;
            record.elementCount = capacity;
        }
        if (range && !(record.resultFlags = allocate(entries)))
            return Status::MemoryFull;
        for (size_t b = 0; b < bounds; ++b) {
            uint8_t* at = storage + b * boundWidth(base);
            if (text) {
                uint8_t* buffer = allocate(stringSize);
                if (!buffer)
                    return Status::MemoryFull;
                std::memcpy(at, &buffer, sizeof buffer);
            } else if (base == FLType::DateTime && IsArrayValueType(m_resultType)) {
                std::memset(at, 0xFF, boundWidth(base));
            }
        }
        m_stringSize = stringSize;
        m_capacity = entries;
        return 0;
    }

    uint32_t makeBound(FLValueType base, uint32_t kind, const uint8_t* at, FLEvalValue*& value)
    {
        if (uint32_t status = m_pool.allocValue(kind, 0, value))
            return recorded(status);
        switch (base) {
        case FLType::Number:
        case FLType::Currency:
            std::memcpy(&value->amount, at, sizeof(double));
            break;
        case FLType::Boolean:
            std::memcpy(&value->boolean, at, sizeof(uint16_t));
            break;
        case FLType::Date:
            std::memcpy(&value->date, at, sizeof(uint32_t));
            break;
        case FLType::Time:
            std::memcpy(&value->time, at, sizeof(uint32_t));
            break;
        case FLType::DateTime:
            std::memcpy(&value->date, at, sizeof(uint32_t));
            std::memcpy(&value->time, at + sizeof(uint32_t), sizeof(uint32_t));
            break;
        default: {
            char* buffer = nullptr;
            std::memcpy(&buffer, at, sizeof buffer);
            buffer[m_stringSize - 1] = 0;
            std::unique_ptr<char16_t[]> wide = AnsiToWideAlloc(buffer);
            if (!wide) {
                m_pool.freeValue(value);
                value = nullptr;
                return Status::MemoryFull;
            }
            value->text = wide.get();
            break;
        }
        }
        return 0;
    }

    uint32_t makeEntry(FLValueType base, uint32_t kind, uint32_t boundKind, const uint8_t* at, uint8_t flags,
        FLEvalValue*& value)
    {
        if (kind != FLEvalKind::Range)
            return makeBound(base, kind, at, value);
        FLEvalValue* range = nullptr;
        if (uint32_t status = m_pool.allocValue(FLEvalKind::Range, 0, range))
            return recorded(status);
        range->elementKind = boundKind;
        range->flags = flipIncludedBits(flags);
        uint32_t status = makeBound(base, boundKind, at, range->lower);
        status = status ? status : makeBound(base, boundKind, at + boundWidth(base), range->upper);
        if (status) {
            m_pool.freeValue(range);
            return status;
        }
        value = range;
        return 0;
    }

    uint32_t makeResult(const UFCallRecord& record, FLEvalValue*& value)
    {
        uint32_t kind = 0;
        uint32_t elementKind = 0;
        uint32_t elementRangeKind = 0;
        if (!EvalKindOfValueType(m_resultType, kind, elementKind, elementRangeKind))
            return FormulaError::BadFormulaCode;
        const FLValueType base = BaseValueType(m_resultType);
        const size_t entryWidth = boundWidth(base) * (IsRangeValueType(m_resultType) ? 2 : 1);
        if (kind != FLEvalKind::Array) {
            const uint8_t flags = record.resultFlags ? record.resultFlags[0] : 0;
            return makeEntry(base, kind, elementKind, reinterpret_cast<const uint8_t*>(&record.result), flags, value);
        }
        if (record.elementCount > m_capacity)
            return FormulaError::BadFormulaCode;
        FLEvalValue* array = nullptr;
        if (uint32_t status = m_pool.allocValue(FLEvalKind::Array, record.elementCount, array))
            return recorded(status);
        array->elementKind = elementKind;
        array->elementRangeKind = elementRangeKind;
        const auto* storage = static_cast<const uint8_t*>(record.result.elements);
        for (uint16_t i = 0; i < record.elementCount; ++i) {
            const uint8_t flags = record.resultFlags ? record.resultFlags[i] : 0;
            const uint32_t entryKind = elementKind == FLEvalKind::Range ? FLEvalKind::Range : elementKind;
            const uint32_t boundKind = elementKind == FLEvalKind::Range ? elementRangeKind : elementKind;
            if (uint32_t status = makeEntry(base, entryKind, boundKind, storage + i * entryWidth, flags,
                    array->elements[i])) {
                m_pool.freeValue(array);
                return status;
            }
        }
        value = array;
        return 0;
    }

    FLUserFunctionManager& m_manager;
    const UserFunctionManagerEntries& m_entries;
    uint16_t m_index;
    const UFFunctionInfo& m_info;
    FLFunctionCall& m_call;
    FLEvalValuePool& m_pool;
    FLValueType m_resultType = FLType::None;
    uint16_t m_stringSize = UF_DEFAULT_STRING_SIZE;
    uint16_t m_capacity = 1;
    std::vector<UFArgumentNode> m_nodes;
    std::vector<std::unique_ptr<uint8_t[]>> m_blocks;
    std::vector<std::unique_ptr<char[]>> m_texts;
};

} // namespace

bool UserFunctionResultType(uint16_t returnType, FLValueType& type)
{
    if (returnType < 1 || returnType > std::size(returnValueTypes))
        return false;
    type = returnValueTypes[returnType - 1];
    return true;
}

uint16_t FLUserFunctionManager::callFunction(uint16_t index, FLFunctionCall& call)
{
    const UFFunctionInfo* info = getFunctionInfo(index);
    if (!info)
        return call.raiseError(FormulaError::BadFormulaCode);
    return CallBuilder(*this, m_dll->entries(), index, *info, call).run();
}
