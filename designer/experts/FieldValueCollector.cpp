/*
 * Builds the value list of one field in up to two stages. collect empties the list, turns away the
 * kinds of field it cannot read, adds the parameter references and then calls readDatabase. There
 * a DBDataBrowser fetches rows, each value becomes a DataValueItem, and a FieldValueSet drops
 * repeats and keeps the order until the whole set is moved behind the references. The settings are
 * read while collect runs, so they must be made before it; the record count and the stopped flag
 * belong to the latest run.
 */
#include "designer/experts/FieldValueCollector.h"

#include "designer/experts/FieldValueSet.h"
#include "database/browser/DBDataBrowser.h"
#include "database/interface/DBDataInterface.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/DataValueItem.h"
#include "fields/manager/RDFieldManager.h"
#include "formatting/values/DefaultValueTexts.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Messages.h"
#include "report/definition/RDReportDefinition.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Upper end of the range of messages escapePressed takes from the queue. The range starts at
// WM_KEYDOWN, so key releases and characters fall into it too.
constexpr UINT LastKeyMessage = 0x0109;

// A steady clock does not step back when the system time is set. The limits subtract unsigned
// times, so a clock given through setClock must not run backwards either, or a difference would
// wrap to a huge number.
uint64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool isMemoType(int32_t valueType)
{
    return valueType == RDFieldDefinition::TransientMemoType || valueType == RDFieldDefinition::PersistentMemoType;
}

// The value's text as the lists show it: a string as it is, up to its
// terminator or the end of its slot, else the value's default text.
CString collectedValueText(int32_t valueType, const void* value, size_t size, uint32_t flags)
{
    if (valueType == RDFieldDefinition::StringType) {
        const auto* units = static_cast<const char16_t*>(value);
        size_t length = 0;
        // The bound is tested before the unit is read, since a string that fills its slot has no
        // terminator. A slot of 8 bytes has 4 units: "ab" ends at length 2, "abcd" at length 4.
        while (length < size / sizeof(char16_t) && units[length] != u'\0')
            ++length;
        return CString(units, static_cast<int>(length));
    }
    CString text;
    FormatValueText(valueType, value, text, flags);
    return text;
}

// The bytes of a value worth keeping: a string up to its terminator and
// the terminator, else the whole slot.
size_t collectedValueSize(int32_t valueType, const void* value, size_t size)
{
    if (valueType != RDFieldDefinition::StringType)
        return size;
    const auto* units = static_cast<const char16_t*>(value);
    size_t length = 0;
    while (length < size / sizeof(char16_t) && units[length] != u'\0')
        ++length;
    // In a 20-byte slot "abc" keeps (3 + 1) * 2 = 8 bytes. Ten units without a terminator would
    // give 22, which the minimum brings back to the slot's 20.
    return std::min(size, (length + 1) * sizeof(char16_t));
}

} // namespace

FieldValueCollector::FieldValueCollector(RDFieldManager& manager, CWnd* window)
    : m_manager(manager), m_window(window), m_limits(GetFieldBrowseLimits()), m_clock(steadyMilliseconds)
{
}

void FieldValueCollector::setParameters(bool include, bool allKinds)
{
    m_includeParameters = include;
    m_allParameterKinds = allKinds;
}

uint32_t FieldValueCollector::collect(RDFieldDefinition& field, CSObArray& values)
{
    // The reset comes before the field's kind is checked, so a refused field leaves an empty list
    // and a count of 0 rather than the results of the run before.
    values.deleteAll();
    m_recordsRead = 0;
    m_stopped = false;
    if (!field.isDatabaseField() && !field.isFormulaField() && !field.isSQLExpressionField())
        return Status::NotSupported;
    const int32_t valueType = field.getValueType();
    if (isMemoType(valueType)) {
        try {
            // A memo's values are not read: one item with empty text and no data stands for them,
            // and neither parameters nor the database are looked at.
            auto item = std::make_unique<DataValueItem>(CString(), valueType, nullptr, 0);
            if (!values.add(item.get()))
                return Status::MemoryFull;
            // The pointer is let go after the list has accepted the item. Until then a failure
            // deletes it here; from then on the list's deleteAll does.
            item.release();
        } catch (const std::bad_alloc&) {
            return Status::MemoryFull;
        }
        return Status::Ok;
    }
    if (m_includeParameters) {
        if (const uint32_t status = addParameterReferences(field, values))
            return status;
    }
    // Tested after the parameter stage on purpose: a formula or blob field comes back as
    // NotSupported with its references in the list, so that status does not mean an empty list.
    if (field.isFormulaField() || valueType == RDFieldDefinition::BlobType
        || valueType > RDFieldDefinition::DateTimeType)
        return Status::NotSupported;
    return readDatabase(field, values);
}

uint32_t FieldValueCollector::addParameterReferences(const RDFieldDefinition& field, CSObArray& values)
{
    const int32_t valueType = field.getValueType();
    const int32_t count = m_manager.getNFields(RDFieldDefinition::ParameterKind);
    for (int32_t i = 0; i < count; ++i) {
        const RDFieldDefinition* parameter = m_manager.getField(RDFieldDefinition::ParameterKind, i);
        if (!parameter)
            continue;
        const int32_t parameterType = parameter->getValueType();
        // A parameter must have the field's own type, except that a Number parameter also serves
        // the types numbered below BooleanType. The exception runs one way: a Number field takes
        // no parameter of another type.
        if (parameterType != valueType
            && !(parameterType == RDFieldDefinition::NumberType && valueType < RDFieldDefinition::BooleanType))
            continue;
        if (!m_allParameterKinds && (parameter->allowsMultipleValues() || parameter->allowsRangeValues()))
            continue;
        CString reference(u"{");
        reference += parameter->getFormulaName();
        reference += u'}';
        // The limit counts the braces, so a formula name of 253 units still fits whole: 1 + 253 +
        // 1 = 255.
        reference = reference.Left(MaxReferenceLength);
        try {
            auto item = std::make_unique<PromptingVariableDataValueItem>(reference);
            if (!values.add(item.get()))
                return Status::MemoryFull;
            item.release();
        } catch (const std::bad_alloc&) {
            return Status::MemoryFull;
        }
    }
    return Status::Ok;
}

uint32_t FieldValueCollector::readDatabase(const RDFieldDefinition& field, CSObArray& values)
{
    RDReportDefinition* definition = m_manager.getReportDefinition();
    RDDataInterfaceBase* data = definition ? definition->getDataInterface() : nullptr;
    // The class is checked before the static_cast below, which checks nothing itself. A report
    // without a definition or a data interface ends here as well.
    if (!data || !data->IsKindOf(RUNTIME_CLASS(DBDataInterface)))
        return Status::NotSupported;
    DBDataBrowser browser(static_cast<DBDataInterface*>(data), m_distinctRows, false);
    // The field is the browser's sole one, which is why index 0 is used for its slot, its null
    // test and its address further down.
    if (const uint32_t status = browser.addField(&field))
        return status;
    if (const uint32_t status = browser.open())
        return status;
    uintptr_t context = 0;
    // The call also fills the context, so it has to come before the set is built with both.
    const auto compare = definition->getStringCompareRoutine(context);
    const DBBrowserRecordBuffer::Item& slot = browser.getBuffer().getItem(0);
    FieldValueSet collected(slot.valueType, compare, context);
    const uint32_t textFlags = m_forListDialog ? ValueTextFlags::DefaultDateForm : 0;
    // Whole 64-bit words give the copied value an aligned place. A 10-byte slot takes (10 + 7) / 8
    // = 2 words and one spare, and the spare keeps the buffer from being empty for a slot of size
    // 0.
    std::vector<uint64_t> scratch((slot.slotSize + sizeof(uint64_t) - 1) / sizeof(uint64_t) + 1);
    size_t bytesHeld = 0;
    const uint64_t start = m_clock();
    // A reading shorter than the check's period leaves the keys typed
    // meanwhile to the window.
    uint64_t lastKeyCheck = start;
    // A maximum of 0 means no limit. What is counted is rows, so nulls and repeats use up the
    // limit although they add nothing to the list.
    while (m_limits.maxNBrowseValues == 0 || m_recordsRead < m_limits.maxNBrowseValues) {
        // A stop is no failure: the loop is left as at the end of the rows, the values read so far
        // are delivered with Ok, and m_stopped alone tells the difference.
        if (shouldStop(start, lastKeyCheck)) {
            m_stopped = true;
            break;
        }
        bool gotRow = false;
        if (const uint32_t status = browser.fetchNext(gotRow)) {
            // The values read are still in the set, which deletes them itself; what is emptied
            // here are the parameter references added earlier.
            values.deleteAll();
            return status;
        }
        if (!gotRow)
            break;
        ++m_recordsRead;
        if (!browser.hasValue(0))
            continue;
        // The buffer's slots need not be aligned for their type.
        std::memcpy(scratch.data(), browser.getValueAddress(0), slot.slotSize);
        const size_t size = collectedValueSize(slot.valueType, scratch.data(), slot.slotSize);
        std::unique_ptr<DataValueItem> item;
        try {
            // The item is made without its text, because the set needs an item to compare with and
            // a repeat is dropped before any formatting is done for it.
            item = std::make_unique<DataValueItem>(CString(), slot.valueType, scratch.data(), size);
            if (collected.contains(*item))
                continue;
            item->setText(collectedValueText(slot.valueType, item->getDataValue(), size, textFlags));
            // Counts new values alone. The string "abc" adds 8 bytes of data and 3 * 2 bytes of
            // text, 14 in all.
            bytesHeld += size + static_cast<size_t>(item->getText().GetLength()) * sizeof(char16_t);
            (void)collected.insert(item);
        } catch (const std::bad_alloc&) {
            return Status::MemoryFull;
        }
        // Tested after the insertion, so the value that reaches the limit is kept. Unlike a stop
        // on time or Escape, this leaves m_stopped false.
        if (bytesHeld >= MaxValueBytes)
            break;
    }
    (void)browser.close();
    return collected.moveTo(values) ? Status::Ok : Status::MemoryFull;
}

bool FieldValueCollector::shouldStop(uint64_t start, uint64_t& lastKeyCheck)
{
    const uint64_t now = m_clock();
    // The time limit is tested on each call, with 0 meaning none, while the keys wait for their
    // period. With a last look at 1000 ms, a call at 1499 leaves the queue alone and one at 1500
    // looks and starts the next period.
    if (m_limits.browseTimeoutMs && now - start >= m_limits.browseTimeoutMs)
        return true;
    if (now - lastKeyCheck < EscapeCheckMs)
        return false;
    lastKeyCheck = now;
    return escapePressed();
}

bool FieldValueCollector::escapePressed()
{
    HWND window = m_window ? m_window->GetSafeHwnd() : nullptr;
    // Without this return the null handle would reach PeekMessageW, which then takes messages of
    // any window of the thread.
    if (!window)
        return false;
    bool escape = false;
    MSG message;
    // The loop runs on after an Escape until no key message is left. Keys typed while reading are
    // thus removed, the other ones too, and do not act on the window afterwards. PeekMessageW does
    // not wait, so an empty queue costs nothing.
    while (PeekMessageW(&message, window, WM_KEYDOWN, LastKeyMessage, PM_REMOVE))
        escape = escape || (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE);
    return escape;
}
