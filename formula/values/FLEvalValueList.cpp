#include "formula/values/FLEvalValueList.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/values/FLEvalValue.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

namespace {

// A list's value owns nothing but its text, so the list frees it as any
// object: ranges and arrays, whose parts a pool owns, are refused.
bool isSingleValue(const FLEvalValue* value)
{
    return !value || (value->kind >= FLEvalKind::Number && value->kind <= FLEvalKind::String && !value->lower &&
                      !value->upper && !value->elements);
}

} // namespace

FLEvalValueList::FLEvalValueList() = default;

FLEvalValueList::~FLEvalValueList() = default;

FLEvalValueList::FLEvalValueList(FLEvalValueList&&) noexcept = default;

FLEvalValueList& FLEvalValueList::operator=(FLEvalValueList&&) noexcept = default;

uint32_t FLEvalValueList::addValue(std::unique_ptr<FLEvalValue> value)
{
    if (holdsRanges() || !isSingleValue(value.get()))
        return ReportError(FormulaError::BadFormulaCode);
    try {
        m_values.push_back(std::move(value));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t FLEvalValueList::addRange(std::unique_ptr<FLEvalValue> lower, std::unique_ptr<FLEvalValue> upper,
                                   uint8_t flags)
{
    if ((!isEmpty() && !holdsRanges()) || !isSingleValue(lower.get()) || !isSingleValue(upper.get()))
        return ReportError(FormulaError::BadFormulaCode);
    try {
        m_values.reserve(m_values.size() + 2);
        m_rangeFlags.push_back(flags);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Room was made for both bounds: these cannot fail.
    m_values.push_back(std::move(lower));
    m_values.push_back(std::move(upper));
    return Status::Ok;
}

void FLEvalValueList::removeAll()
{
    m_values.clear();
    m_rangeFlags.clear();
}
