#include "data/sources/reading/DSReportReading.h"

#include "data/bursting/BurstingFieldRangeTree.h"
#include "data/bursting/BurstingIndexSetting.h"
#include "data/items/DSDataFieldOffsetItem.h"
#include "data/items/DSFieldOffsetItem.h"
#include "data/items/DSFormulaFieldOffsetItem.h"
#include "data/records/DSRecordDataSource.h"
#include "data/records/DSRecurringRecord.h"
#include "data/records/RecordSlots.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "data/parameters/ParameterChangeCount.h"
#include "data/ranges/CompiledSelectionRanges.h"
#include "data/ranges/DataSourceSelectionParameters.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/reading/DSFormulaResultLending.h"
#include "data/sources/reading/DSQueryRowset.h"
#include "data/values/CompareDataValues.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueEvalConversion.h"
#include "database/parameters/DBParameterValueConversions.h"
#include "data/state/DSReportState.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/containers/CSPointerKeyedTable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "formula/interpreter/FLAmountExpression.h"
#include "formula/interpreter/FLEvaluator.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/selection/SelectionFormulaAnalysis.h"
#include "formula/services/FieldManagerFormulaInterface.h"
#include "formula/services/FormulaLanguageServices.h"
#include "formula/interpreter/FLFieldFormulaCatalog.h"
#include "formula/interpreter/FLFormulaResult.h"
#include "formula/interpreter/FLRunnableFormula.h"
#include "formula/interpreter/FLVariableStore.h"
#include "formula/state/FLFormulaVariableState.h"
#include "formula/values/FLEvalValue.h"
#include "formula/values/FLEvalValueList.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/formulas/FLFormulaInterface.h"
#include "report/formulas/FormulaDataSource.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <new>
#include <typeinfo>

namespace {

// Where the row of `record` holds the present value of `item` whole, in a
// slot of `width`, as the record's getValueLocation finds it; false when
// the record must answer: no row, a slot cut at the row's end, an absent
// value (which it may give its type's default).
[[gnu::always_inline]] inline bool wholeRowSlot(const DSRecord& record, const DSFieldOffsetItem& item, uint32_t width, uint8_t*& place,
    uint32_t& size)
{
    uint8_t* buffer = record.getRowBuffer();
    const uint32_t bufferSize = record.getRowSize();
    const uint32_t offset = item.getRecordOffset();
    if (!buffer || !item.getFieldDefinition() || width < 2 || offset >= bufferSize || bufferSize - offset < width
        || !TestPresenceBit(buffer, bufferSize, item.getFieldNumber()))
        return false;
    place = buffer + offset;
    size = width;
    return true;
}

// The plain members of `value` cleared: all a fresh value differs in from
// one that owns no text, bounds or elements.
inline void clearPlainMembers(FLEvalValue& value)
{
    value.kind = FLEvalKind::Free;
    value.start = 0;
    value.end = 0;
    ClearPlainPayload(value);
}

// `value` as a fresh value: the assignment of one when it owns a text,
// bounds or elements.
void clearEvalValue(FLEvalValue& value)
{
    if (value.elements || value.lower || value.upper || !value.text.IsEmpty())
        value = FLEvalValue();
    else
        clearPlainMembers(value);
}

} // namespace

// The formulas of one read: their programs, kept for the whole read, an
// evaluator over this environment, and the values the recurring formulas
// of the current record have had so far, which the formulas after them
// read. Every other field is read from the record's data source.
class DSReportReadingFormulas final : public FLFormulaInterface {
public:
    // Variables keep their values in `state` (none: in a table of its own),
    // which must outlive the formulas.
    DSReportReadingFormulas(bool caseSensitive, FLFormulaVariableState* state)
        : m_caseSensitive(caseSensitive),
          m_stateVariables(state ? new (std::nothrow) FLStateVariables(*state) : nullptr),
          m_evaluator(this, &m_catalog,
              m_stateVariables ? static_cast<FLVariableStore*>(m_stateVariables.get()) : &m_variables)
    {
    }

    bool initialize() { return m_evaluator.initialize(); }
    bool keepsVariablesInState() const { return m_stateVariables != nullptr; }

    // A new record: the values of the last are forgotten. Their places
    // stay, to be refilled by the next record's formulas.
    void beginRecord(DSRecurringRecord& record)
    {
        // Only the recurring formulas' runs make a value current.
        for (const RecurringFormula& recurring : m_recurringFormulas) {
            if (recurring.kept)
                recurring.kept->current = false;
        }
        useRecord(record);
    }

    // The same record for the conditions read after its formulas: the
    // formulas' values stay. Its fields are read from it, not from the
    // data source's current record: a selection applied to a saved record
    // reads that record.
    void useRecord(DSRecord& record)
    {
        m_record = &record;
        // Only a plain recurring record answers its row's values as
        // rowValue reads them.
        m_recurring = typeid(record) == typeid(DSRecurringRecord) ? static_cast<DSRecurringRecord*>(&record) : nullptr;
        // The records read come from one data source: its kinds are found
        // once.
        DSRecordDataSource* source = record.getDataSource();
        if (source == m_recordSource && m_recordSourceKnown)
            return;
        m_dataSource = dynamic_cast<DSDataSource*>(source);
        m_source = m_dataSource ? static_cast<FormulaDataSource*>(m_dataSource) : dynamic_cast<FormulaDataSource*>(source);
        m_recordSource = source;
        m_recordSourceKnown = true;
    }

    // Runs `formula` (compiled first when it is not); `result` is its
    // result, none for a null result.
    [[nodiscard]] uint32_t run(RDFieldDefinitionInterface& formula, const FLFormulaResult*& result)
    {
        result = nullptr;
        if (!formula.isCompiled()) {
            if (const uint32_t status = formula.compile())
                return status;
        }
        FLRunnableFormula* program = m_catalog.findFormula(&formula);
        if (!program)
            return ReportError(Status::NotSupported);
        if (const uint32_t status = m_evaluator.evaluateFormula(*program, m_caseSensitive))
            return status;
        if (program->getResult().hasValue())
            result = &program->getResult();
        return Status::Ok;
    }

    // Runs the boolean `formula`: true unless it yields false, false when
    // it stops on a null field.
    [[nodiscard]] uint32_t runCondition(RDFieldDefinitionInterface& formula, bool& result)
    {
        result = true;
        if (!formula.isCompiled()) {
            if (const uint32_t status = formula.compile())
                return status;
        }
        // The record selection is judged on every record: its program is
        // held, as a program once made stays the formula's.
        if (m_conditionDefinition != &formula) {
            FLRunnableFormula* program = m_catalog.findFormula(&formula);
            if (!program)
                return ReportError(Status::NotSupported);
            m_conditionProgram = program;
            m_conditionDefinition = &formula;
            m_conditionShapeFound = false;
        }
        if (m_conditionShapeFound && m_conditionSerial == m_conditionProgram->getCodeSerial()
            && computedCondition(result))
            return Status::Ok;
        const uint32_t status = m_evaluator.evaluateCondition(*m_conditionProgram, m_caseSensitive, result);
        if (status == Status::Ok && !m_conditionShapeFound)
            findConditionShape();
        return status;
    }

    // Runs the recurring formula `formula`, the layout's `index`th, as run
    // does, and keeps its value for those after it. Its program and its
    // kept value's entry are found at its first run: a program, once made,
    // stays the formula's for as long as the formulas live.
    [[nodiscard]] uint32_t runRecurring(size_t index, RDFieldDefinitionInterface& formula,
        const FLFormulaResult*& result)
    {
        result = nullptr;
        if (!formula.isCompiled()) {
            if (const uint32_t status = formula.compile())
                return status;
        }
        RecurringFormula* recurring = nullptr;
        try {
            if (m_recurringFormulas.size() <= index)
                m_recurringFormulas.resize(index + 1);
            recurring = &m_recurringFormulas[index];
            if (recurring->definition != &formula) {
                FLRunnableFormula* program = m_catalog.findFormula(&formula);
                if (!program)
                    return ReportError(Status::NotSupported);
                FieldEntry& kept = entryFor(&formula);
                if (recurring->kept)
                    recurring->kept->current = false;
                recurring->kept = &kept;
                recurring->program = program;
                recurring->definition = &formula;
                recurring->formAsked = false;
                recurring->literalKept = false;
                recurring->amountSteps.clear();
                recurring->stepEntries.clear();
            }
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        FieldEntry& kept = *recurring->kept;
        // A formula that gives one literal keeps it from its first run,
        // its value kept as it was made then.
        if (recurring->literalKept) {
            kept.current = true;
            result = recurring->literal.hasValue() ? &recurring->literal : nullptr;
            return Status::Ok;
        }
        FLRunnableFormula& program = *recurring->program;
        // An amount expression of the record's amounts is computed on its
        // fields' slots; any other read runs its code.
        if (recurring->amountSteps.empty() || !computedAmount(*recurring, program.getResult())) {
            if (const uint32_t status = m_evaluator.evaluateFormula(program, m_caseSensitive))
                return status;
        }
        if (program.getResult().hasValue())
            result = &program.getResult();
        try {
            kept.current = true;
            // Nothing of the last record's value carries over.
            clearEvalValue(kept.value);
            kept.present = result && result->readValue(kept.value);
            // Asked once: after a run the code is decoded, and stays so.
            if (!recurring->formAsked) {
                recurring->formAsked = true;
                if (m_evaluator.givesOneLiteral(program)) {
                    recurring->literal = program.getResult();
                    recurring->literalKept = true;
                } else if (m_evaluator.copyAmountSteps(program, recurring->amountSteps)) {
                    if (const uint32_t status = takeStepEntries(*recurring))
                        return status;
                }
            }
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        return Status::Ok;
    }

    bool isCaseSensitive() override { return m_caseSensitive; }
    FLFormulaState* getFormulaState() override { return m_source ? m_source->getFormulaState() : nullptr; }
    uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        value = nullptr;
        FieldEntry* entry = nullptr;
        if (field) {
            if (const uint32_t status = entryOf(*field, entry))
                return status;
            if (entry->current) {
                value = entry->present ? &entry->value : nullptr;
                return Status::Ok;
            }
            if (entry->parameter)
                return parameterValue(*field, *entry, value);
            uint8_t* place = nullptr;
            uint32_t size = 0;
            if (!entry->holdsText && presentRowSlot(*entry, place, size)) {
                value = filledRowValue(*entry, place);
                return Status::Ok;
            }
        }
        if (m_record && m_dataSource)
            return recordValue(field, entry, value);
        return m_source ? m_source->getFieldValue(field, value) : Status::Ok;
    }
    uint32_t isFieldValueNull(RDFieldDefinition* field, bool& isNull) override
    {
        isNull = true;
        FieldEntry* entry = nullptr;
        if (field) {
            if (const uint32_t status = entryOf(*field, entry))
                return status;
            if (entry->current) {
                isNull = !entry->present;
                return Status::Ok;
            }
            uint8_t* place = nullptr;
            uint32_t size = 0;
            if (!entry->parameter && presentRowSlot(*entry, place, size)) {
                if (!entry->holdsText) {
                    isNull = filledRowValue(*entry, place) == nullptr;
                    return Status::Ok;
                }
                // A long text lies beside the row: the record finds whether
                // it has one (below).
                if (entry->valueType == DSValueType::String
                    && !(size >= DSRecordSlots::MarkerSize && IsBlockMarker(entry->slotWidth, place))) {
                    isNull = !TerminateTextWithin(place, size);
                    return Status::Ok;
                }
            }
        }
        if (entry && !entry->parameter && m_record && m_dataSource) {
            bool read = false;
            if (const uint32_t status = rowValueIsNull(*field, *entry, isNull, read))
                return status;
            if (read)
                return Status::Ok;
        }
        return FLFormulaInterface::isFieldValueNull(field, isNull);
    }
    // A parameter of several values or of ranges is read as its list.
    uint32_t getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override
    {
        values = nullptr;
        if (!field || !field->isParameterField())
            return Status::Ok;
        return parameterValueList(*field, values);
    }
    // While reading there is neither a record before nor one after.
    uint32_t getPreviousFieldValue(RDFieldDefinition*, FLEvalValue*& value) override
    {
        value = nullptr;
        return Status::Ok;
    }
    uint32_t getNextFieldValue(RDFieldDefinition*, FLEvalValue*& value) override
    {
        value = nullptr;
        return Status::Ok;
    }
    bool isOnFirstRecord() override { return m_source && m_source->isOnFirstRecord(); }
    bool isOnLastRecord() override { return false; }

    // The raw form of a result in a record place of `valueType`; false for
    // a result of no form there.
    static bool rawValue(const FLFormulaResult& result, int32_t valueType, DSRowValue& value);

private:
    // A recurring formula's value: `current` once the formula ran for this
    // record, `present` unless its result was null. And what a read of the
    // field needs to know of it, found at its first read: its kind (the
    // formulas are made again when the report changes), and its item in
    // the data source it was found for, found again for another.
    struct FieldEntry {
        FLEvalValue value;
        bool current = false;
        bool present = false;
        bool kindKnown = false;
        bool parameter = false;
        // A fixed-width or in-slot value of the row: neither a summary, a
        // memo nor a BLOB.
        bool rowField = false;
        bool holdsText = false;
        int32_t valueType = 0;
        // The width of its slot in a recurring record's row.
        uint32_t slotWidth = 0;
        // The last value read from the row, of `valueType` alone.
        FLEvalValue rowValue;
        // A parameter's value as built from the set `givenBy` while the
        // parameter change count was `givenAt`, for the type `givenType`;
        // kept while they stay, since a selection reads it on every record.
        bool givenBuilt = false;
        bool givenPresent = false;
        uint64_t givenAt = 0;
        const DSDataSourceParameters* givenBy = nullptr;
        int32_t givenType = 0;
        FLEvalValue given;
        // Found for the data source `itemFor` while its state's placement
        // stamp was `itemPlacement`.
        DSRecordDataSource* itemFor = nullptr;
        uint64_t itemPlacement = 0;
        DSFieldOffsetItem* item = nullptr;
        // No item, or one read while reading (its value is in the row).
        bool itemInRow = false;
    };

    // The entry of `field`, its kind known.
    [[nodiscard]] uint32_t entryOf(RDFieldDefinition& field, FieldEntry*& entry)
    {
        entry = knownEntry(&field);
        return entry && entry->kindKnown ? Status::Ok : madeEntry(field, entry);
    }
    // The entry of `field` with its kind, found or made.
    [[nodiscard]] uint32_t madeEntry(RDFieldDefinition& field, FieldEntry*& entry);
    // The entry of `field` when it has one.
    FieldEntry* knownEntry(const RDFieldDefinitionInterface* field) const { return m_entryPlaces.find(field); }
    // A parameter's value given to the data source: its one discrete
    // value; none without one.
    [[nodiscard]] uint32_t parameterValue(RDFieldDefinition& field, FieldEntry& entry, FLEvalValue*& value);
    // Every value (or range) given to the parameter; an empty list without.
    [[nodiscard]] uint32_t parameterValueList(RDFieldDefinition& field, const FLEvalValueList*& values);
    [[nodiscard]] uint32_t recordValue(RDFieldDefinition* field, FieldEntry* entry, FLEvalValue*& value);
    // Where the recurring record's loaded row holds the value of the
    // database field `field` (none for no value), found as its
    // getFieldValue finds it, without making the record's value object;
    // `read` false when that takes more than a look at the row (the record
    // answers then): memos, BLOBs, summaries, suppressed values, a row not
    // loaded, a value absent from the row.
    [[nodiscard]] uint32_t rowSlot(RDFieldDefinition& field, FieldEntry& entry, uint8_t*& place, uint32_t& size,
        bool& read);
    // The value of a fixed-width database field from its row slot; `read`
    // false when the record answers.
    [[nodiscard]] uint32_t rowValue(RDFieldDefinition& field, FieldEntry& entry, FLEvalValue*& value, bool& read);
    // Whether a database field has no value, from its row slot; `read`
    // false when the record answers.
    [[nodiscard]] uint32_t rowValueIsNull(RDFieldDefinition& field, FieldEntry& entry, bool& isNull, bool& read);

    bool m_caseSensitive;
    FLFieldFormulaCatalog m_catalog;
    FLVariableValueTable m_variables;
    std::unique_ptr<FLStateVariables> m_stateVariables;
    FLEvaluator m_evaluator;
    FormulaDataSource* m_source = nullptr;
    DSDataSource* m_dataSource = nullptr;
    DSRecord* m_record = nullptr;
    DSRecurringRecord* m_recurring = nullptr;
    std::vector<uint8_t> m_parameterBytes;
    std::unique_ptr<FLEvalValue> m_recordValue;
    FLEvalValueList m_parameterList;
    // Where the current recurring record's row holds the present value of
    // the field of `entry` whole, its item known for the record's data
    // source: a few loads for most reads. False when rowSlot must look
    // (or the record answer).
    bool presentRowSlot(const FieldEntry& entry, uint8_t*& place, uint32_t& size) const
    {
        return presentRowSlotIn(currentRow(), entry, place, size);
    }
    // What a row read checks of the current record, alike for each of its
    // fields: the recurring record whose loaded row holds its values (none
    // when the record must answer), the data source and placement stamp
    // its items are found for, and its value count.
    struct RowView {
        DSRecurringRecord* record = nullptr;
        DSRecordDataSource* source = nullptr;
        uint64_t placement = 0;
        uint16_t valueCount = 0;
    };
    RowView currentRow() const
    {
        DSRecurringRecord* record = m_recurring;
        if (!record || !m_dataSource || record->getValuesSuppressed() || !record->getRowLoaded())
            return {};
        return {record, record->getDataSource(), placementStamp(), record->getValueCount()};
    }
    // presentRowSlot in the row `row`, taken while nothing changed the
    // record.
    static bool presentRowSlotIn(const RowView& row, const FieldEntry& entry, uint8_t*& place, uint32_t& size)
    {
        if (!row.record || !entry.rowField || !entry.itemInRow || !entry.item || entry.itemFor != row.source
            || entry.itemPlacement != row.placement)
            return false;
        const uint16_t index = entry.item->getValueIndex();
        if (index >= row.valueCount || row.record->getValueState(index) == DSRecord::AskedNull)
            return false;
        return wholeRowSlot(*row.record, *entry.item, entry.slotWidth, place, size);
    }
    // The placement stamp of the state of the records' data source; 0
    // without one.
    uint64_t placementStamp() const
    {
        const DSReportState* state = m_dataSource ? m_dataSource->getReportState() : nullptr;
        return state ? state->getPlacementStamp() : 0;
    }
    // The fixed-width value at `place` in the field's own value; none when
    // it has no form.
    static FLEvalValue* filledRowValue(FieldEntry& entry, const uint8_t* place);
    // The entry of `field`, made when it has none; throws bad_alloc.
    FieldEntry& entryFor(const RDFieldDefinitionInterface* field);

    // The entries (an entry stays where it is while others are added) and
    // their places by definition, so that a read finds its field's entry
    // in a probe or two.
    std::deque<FieldEntry> m_entries;
    CSPointerKeyedTable<FieldEntry> m_entryPlaces;
    // The layout's recurring formulas, by their place in it.
    struct RecurringFormula {
        const RDFieldDefinitionInterface* definition = nullptr;
        FLRunnableFormula* program = nullptr;
        FieldEntry* kept = nullptr;
        // Whether its program was asked for the form of its code, after its
        // first run. The result of one that gives one literal, from that
        // run (its kept value stays that run's); or the steps of one that
        // is an amount expression, with the entry of each step's field.
        bool formAsked = false;
        bool literalKept = false;
        FLFormulaResult literal;
        std::vector<FLAmountStep> amountSteps;
        std::vector<FieldEntry*> stepEntries;
    };
    // The entries of the fields `recurring`'s amount steps read; its steps
    // dropped when one cannot be made. Throws bad_alloc.
    [[nodiscard]] uint32_t takeStepEntries(RecurringFormula& recurring);
    // `recurring`'s amount steps computed on its fields' amounts into
    // `slot` (which has an amount's room), as its run would store them;
    // false, `slot` untouched, when a field must be read as a value, or
    // the run has more to do.
    bool computedAmount(const RecurringFormula& recurring, FLFormulaResult& slot);
    // The bare amount the field of `entry` holds on the current record,
    // whose row is `row`: a recurring formula's value of this record, or
    // a number or currency amount in its row slot; false for any other
    // read.
    static bool bareAmount(const RowView& row, const FieldEntry& entry, double& amount, uint32_t& kind);
    std::vector<RecurringFormula> m_recurringFormulas;
    // The condition last judged and its program; whether its code, under
    // the serial `m_conditionSerial`, is a date part comparison, and the
    // entries of the fields it compares.
    const RDFieldDefinitionInterface* m_conditionDefinition = nullptr;
    FLRunnableFormula* m_conditionProgram = nullptr;
    bool m_conditionShapeFound = false;
    uint64_t m_conditionSerial = 0;
    FLDatePartComparison m_conditionShape;
    FieldEntry* m_conditionDateEntry = nullptr;
    FieldEntry* m_conditionOperandEntry = nullptr;
    // After a successful run: the condition's shape asked for, once for its
    // code; its fields' entries made.
    void findConditionShape();
    // The condition computed on the present values of its fields, as its
    // run gives it; false, `result` untouched, when the code must run: a
    // null or any value but one in the row, a recurring formula's of this
    // record or a parameter's kept one, or values the comparison does not
    // take as amounts.
    bool computedCondition(bool& result);
    // The value of the field of `entry` that a read gives when it needs no
    // more than a look (a present row slot, a recurring formula's value of
    // this record, a parameter's value kept for the present parameters);
    // none otherwise, null values included.
    const FLEvalValue* presentValue(const RowView& row, const RDFieldDefinition& field, FieldEntry& entry) const;
    // The data source of the records last used, whose kinds m_dataSource
    // and m_source hold.
    DSRecordDataSource* m_recordSource = nullptr;
    bool m_recordSourceKnown = false;
};

DSReportReadingFormulas::FieldEntry& DSReportReadingFormulas::entryFor(const RDFieldDefinitionInterface* field)
{
    if (FieldEntry* known = knownEntry(field))
        return *known;
    FieldEntry& made = m_entries.emplace_back();
    if (!m_entryPlaces.place(field, &made)) {
        m_entries.pop_back();
        throw std::bad_alloc();
    }
    return made;
}

uint32_t DSReportReadingFormulas::takeStepEntries(RecurringFormula& recurring)
{
    recurring.stepEntries.assign(recurring.amountSteps.size(), nullptr);
    for (size_t i = 0; i < recurring.amountSteps.size(); ++i) {
        RDFieldDefinition* field = recurring.amountSteps[i].definition;
        if (!field)
            continue;
        if (const uint32_t status = entryOf(*field, recurring.stepEntries[i])) {
            recurring.amountSteps.clear();
            recurring.stepEntries.clear();
            return status;
        }
    }
    return Status::Ok;
}

bool DSReportReadingFormulas::computedAmount(const RecurringFormula& recurring, FLFormulaResult& slot)
{
    if (std::endian::native != std::endian::little || slot.block.size() != sizeof(double))
        return false;
    const FLAmountStep* first = recurring.amountSteps.data();
    // The reads change nothing of the record: its row is looked at once.
    const RowView row = currentRow();
    const auto read = [&](const FLAmountStep& step, double& amount, uint32_t& kind) {
        const FieldEntry* entry = recurring.stepEntries[static_cast<size_t>(&step - first)];
        return entry && bareAmount(row, *entry, amount, kind);
    };
    double amount = 0;
    uint32_t kind = 0;
    if (!ComputeAmountSteps(recurring.amountSteps, read, amount, kind))
        return false;
    std::memcpy(slot.block.data(), &amount, sizeof(amount));
    slot.kind = kind;
    return true;
}

bool DSReportReadingFormulas::bareAmount(const RowView& row, const FieldEntry& entry, double& amount, uint32_t& kind)
{
    if (entry.current) {
        const FLEvalValue& value = entry.value;
        if (!entry.present || (value.kind != FLEvalKind::Number && value.kind != FLEvalKind::Currency)
            || (value.rounded | value.boolean | value.integer | value.date | value.time) != 0)
            return false;
        amount = value.amount;
        kind = value.kind;
        return true;
    }
    if (entry.parameter || entry.holdsText)
        return false;
    // The kinds FillEvalValue gives amounts.
    switch (entry.valueType) {
    case DSValueType::Int8:
    case DSValueType::UInt8:
    case DSValueType::Int16:
    case DSValueType::UInt16:
    case DSValueType::Int32:
    case DSValueType::UInt32:
    case DSValueType::Number:
        kind = FLEvalKind::Number;
        break;
    case DSValueType::Currency:
        kind = FLEvalKind::Currency;
        break;
    default:
        return false;
    }
    uint8_t* place = nullptr;
    uint32_t size = 0;
    if (!presentRowSlotIn(row, entry, place, size))
        return false;
    if (entry.valueType == DSValueType::Number || entry.valueType == DSValueType::Currency)
        std::memcpy(&amount, place, sizeof(amount));
    else
        amount = ValueToNumber(entry.valueType, place);
    return true;
}

void DSReportReadingFormulas::findConditionShape()
{
    m_conditionShapeFound = true;
    m_conditionSerial = m_conditionProgram->getCodeSerial();
    m_conditionDateEntry = nullptr;
    m_conditionOperandEntry = nullptr;
    // Without a serial nothing tells that the code stayed the same.
    if (m_conditionSerial == 0 || !FLEvaluator::findDatePartComparison(*m_conditionProgram, m_conditionShape))
        return;
    FieldEntry* dateEntry = nullptr;
    FieldEntry* operandEntry = nullptr;
    if (entryOf(*m_conditionShape.dateField, dateEntry) || entryOf(*m_conditionShape.operandField, operandEntry)) {
        (void)ClearCurrentError();
        return;
    }
    m_conditionDateEntry = dateEntry;
    m_conditionOperandEntry = operandEntry;
}

bool DSReportReadingFormulas::computedCondition(bool& result)
{
    if (!m_conditionDateEntry || !m_conditionOperandEntry)
        return false;
    const RowView row = currentRow();
    const FLEvalValue* date = presentValue(row, *m_conditionShape.dateField, *m_conditionDateEntry);
    const FLEvalValue* operand = date ? presentValue(row, *m_conditionShape.operandField, *m_conditionOperandEntry)
                                      : nullptr;
    bool compared = false;
    if (!operand || !ComputeDatePartComparison(m_conditionShape, *date, *operand, compared))
        return false;
    result = compared;
    return true;
}

const FLEvalValue* DSReportReadingFormulas::presentValue(const RowView& row, const RDFieldDefinition& field,
    FieldEntry& entry) const
{
    if (entry.current)
        return entry.present ? &entry.value : nullptr;
    if (entry.parameter) {
        const DSDataSourceParameters* parameters = m_dataSource ? m_dataSource->getParameters() : nullptr;
        const bool kept = entry.givenBuilt && entry.givenPresent && entry.givenAt == ParameterChangeCount()
            && entry.givenBy == parameters && entry.givenType == field.getValueType();
        return kept ? &entry.given : nullptr;
    }
    uint8_t* place = nullptr;
    uint32_t size = 0;
    if (entry.holdsText || !presentRowSlotIn(row, entry, place, size))
        return nullptr;
    return filledRowValue(entry, place);
}

uint32_t DSReportReadingFormulas::madeEntry(RDFieldDefinition& field, FieldEntry*& entry)
{
    try {
        entry = &entryFor(&field);
    } catch (const std::bad_alloc&) {
        entry = nullptr;
        return ReportError(Status::MemoryFull);
    }
    if (!entry->kindKnown) {
        entry->parameter = field.isParameterField();
        entry->rowField = field.isDatabaseField() && !field.isSummaryField() && !field.isMemoField()
            && !field.isBlobField();
        entry->holdsText = HoldsTextInSlot(&field);
        entry->valueType = field.getValueType();
        entry->slotWidth = RecordSlotWidth(&field, true);
        entry->kindKnown = true;
    }
    return Status::Ok;
}

uint32_t DSReportReadingFormulas::parameterValue(RDFieldDefinition& field, FieldEntry& entry, FLEvalValue*& value)
{
    value = nullptr;
    const DSDataSourceParameters* parameters = m_dataSource ? m_dataSource->getParameters() : nullptr;
    const uint64_t changes = ParameterChangeCount();
    const int32_t type = field.getValueType();
    if (entry.givenBuilt && entry.givenAt == changes && entry.givenBy == parameters && entry.givenType == type) {
        value = entry.givenPresent ? &entry.given : nullptr;
        return Status::Ok;
    }
    entry.givenBuilt = false;
    const auto* parameter = dynamic_cast<const RDPromptingVarFieldDefinition*>(&field);
    const DSPromptingVarValue* given = parameter && parameters ? parameters->findParameter(parameter->getNumber())
                                                               : nullptr;
    const DSPromptingVarValue::Value* first
        = given && given->getNumberOfValues() > 0 ? given->getNthDiscreteValue(0) : nullptr;
    bool present = false;
    if (first && !first->isNull) {
        if (const uint32_t status = FieldValueToBuffer(*first, type, m_parameterBytes))
            return status;
        try {
            entry.given = FLEvalValue();
            present = FillEvalValue(type, m_parameterBytes.data(), entry.given);
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
    }
    entry.givenBuilt = true;
    entry.givenPresent = present;
    entry.givenAt = changes;
    entry.givenBy = parameters;
    entry.givenType = type;
    value = present ? &entry.given : nullptr;
    return Status::Ok;
}

uint32_t DSReportReadingFormulas::rowSlot(RDFieldDefinition& field, FieldEntry& entry, uint8_t*& place,
    uint32_t& size, bool& read)
{
    place = nullptr;
    size = 0;
    read = false;
    DSRecurringRecord* record = m_recurring;
    if (!record || record->getValuesSuppressed() || !record->getRowLoaded() || !entry.rowField)
        return Status::Ok;
    DSRecordDataSource* source = record->getDataSource();
    if (!source)
        return Status::Ok;
    // An item is found again for another data source, and once its state
    // placed or let go of items.
    const uint64_t placement = placementStamp();
    if (entry.itemFor != source || entry.itemPlacement != placement) {
        DSFieldOffsetItem* found = nullptr;
        if (const uint32_t status = source->getFieldOffsetItem(&field, found))
            return status;
        entry.item = found;
        entry.itemInRow = !found || found->getEvaluationTime() == 1;
        entry.itemFor = source;
        entry.itemPlacement = placement;
    }
    if (!entry.itemInRow)
        return Status::Ok;
    DSFieldOffsetItem* item = entry.item;
    read = true;
    // No item, a value index past the record's values, a value already
    // found null: no value.
    if (!item || item->getValueIndex() >= record->getValueCount()
        || record->getValueState(item->getValueIndex()) == DSRecord::AskedNull)
        return Status::Ok;
    if (wholeRowSlot(*record, *item, entry.slotWidth, place, size))
        return Status::Ok;
    bool isNull = true;
    if (const uint32_t status = record->getValueLocation(*item, place, size, isNull))
        return status;
    // The record keeps the state of a value it does not hold.
    if (isNull) {
        place = nullptr;
        read = false;
    }
    return Status::Ok;
}

uint32_t DSReportReadingFormulas::rowValue(RDFieldDefinition& field, FieldEntry& entry, FLEvalValue*& value,
    bool& read)
{
    value = nullptr;
    read = false;
    if (entry.holdsText)
        return Status::Ok;
    uint8_t* place = nullptr;
    uint32_t size = 0;
    if (const uint32_t status = rowSlot(field, entry, place, size, read))
        return status;
    if (!read || !place)
        return Status::Ok;
    value = filledRowValue(entry, place);
    return Status::Ok;
}

inline FLEvalValue* DSReportReadingFormulas::filledRowValue(FieldEntry& entry, const uint8_t* place)
{
    // Filled by fixed-width values alone, it owns nothing.
    FLEvalValue& filled = entry.rowValue;
    clearPlainMembers(filled);
    // The amounts and dates the commonest formulas read are their slots'
    // doubles and words, as FillEvalValue takes them.
    switch (entry.valueType) {
    case DSValueType::Number:
    case DSValueType::Currency:
        filled.kind = entry.valueType == DSValueType::Number ? FLEvalKind::Number : FLEvalKind::Currency;
        std::memcpy(&filled.amount, place, sizeof(filled.amount));
        return &filled;
    case DSValueType::Date:
        filled.kind = FLEvalKind::Date;
        std::memcpy(&filled.date, place, sizeof(filled.date));
        return &filled;
    default:
        return FillEvalValue(entry.valueType, place, filled) ? &filled : nullptr;
    }
}

uint32_t DSReportReadingFormulas::rowValueIsNull(RDFieldDefinition& field, FieldEntry& entry, bool& isNull,
    bool& read)
{
    isNull = true;
    read = false;
    if (!entry.holdsText) {
        FLEvalValue* value = nullptr;
        const uint32_t status = rowValue(field, entry, value, read);
        isNull = value == nullptr;
        return status;
    }
    if (entry.valueType != DSValueType::String)
        return Status::Ok;
    uint8_t* place = nullptr;
    uint32_t size = 0;
    if (const uint32_t status = rowSlot(field, entry, place, size, read))
        return status;
    if (!read || !place)
        return Status::Ok;
    // A long text lies beside the row: the record finds whether it has
    // one. A text in its slot is ended inside it, as the record ends it
    // when it reads it (a recurring record caps its text slots).
    if (size >= DSRecordSlots::MarkerSize && IsBlockMarker(entry.slotWidth, place)) {
        read = false;
        return Status::Ok;
    }
    isNull = !TerminateTextWithin(place, size);
    return Status::Ok;
}

uint32_t DSReportReadingFormulas::recordValue(RDFieldDefinition* field, FieldEntry* entry, FLEvalValue*& value)
{
    value = nullptr;
    bool read = false;
    if (field && entry) {
        if (const uint32_t status = rowValue(*field, *entry, value, read))
            return status;
    }
    if (read)
        return Status::Ok;
    DSFieldDataValue* dataValue = nullptr;
    if (const uint32_t status = m_record->getFieldValue(field, dataValue))
        return status;
    if (!dataValue)
        return Status::Ok;
    return RefillEvalValue(*dataValue, m_recordValue, value);
}

namespace {

// The evaluator's value of one given parameter value; none for null.
uint32_t givenEvalValue(const DSPromptingVarValue::Value* given, int32_t type, std::unique_ptr<FLEvalValue>& made)
{
    made.reset();
    if (!given || given->isNull)
        return Status::Ok;
    std::vector<uint8_t> raw;
    if (const uint32_t status = FieldValueToBuffer(*given, type, raw))
        return status;
    return MakeEvalValue(type, raw.data(), made);
}

} // namespace

uint32_t DSReportReadingFormulas::parameterValueList(RDFieldDefinition& field, const FLEvalValueList*& values)
{
    values = nullptr;
    m_parameterList.removeAll();
    const auto* parameter = dynamic_cast<const RDPromptingVarFieldDefinition*>(&field);
    const DSDataSourceParameters* parameters = m_dataSource ? m_dataSource->getParameters() : nullptr;
    const DSPromptingVarValue* given = parameter && parameters ? parameters->findParameter(parameter->getNumber())
                                                               : nullptr;
    values = &m_parameterList;
    if (!given)
        return Status::Ok;
    const int32_t type = field.getValueType();
    if (given->holdsRanges()) {
        for (int32_t i = 0; i < given->getNumberOfRanges(); ++i) {
            const DSPromptingVarValue::Value* start = nullptr;
            const DSPromptingVarValue::Value* end = nullptr;
            uint8_t flags = 0;
            if (!given->getNthRange(i, start, end, flags))
                break;
            std::unique_ptr<FLEvalValue> lower;
            std::unique_ptr<FLEvalValue> upper;
            if (const uint32_t status = givenEvalValue(start, type, lower))
                return status;
            if (const uint32_t status = givenEvalValue(end, type, upper))
                return status;
            // A bound without a value is open.
            if (!lower)
                flags = static_cast<uint8_t>((flags | FLRangeFlag::NoLowerBound) & ~FLRangeFlag::LowerIncluded);
            if (!upper)
                flags = static_cast<uint8_t>((flags | FLRangeFlag::NoUpperBound) & ~FLRangeFlag::UpperIncluded);
            if (const uint32_t status = m_parameterList.addRange(std::move(lower), std::move(upper), flags))
                return status;
        }
        return Status::Ok;
    }
    for (int32_t i = 0; i < given->getNumberOfValues(); ++i) {
        std::unique_ptr<FLEvalValue> made;
        if (const uint32_t status = givenEvalValue(given->getNthDiscreteValue(i), type, made))
            return status;
        if (const uint32_t status = m_parameterList.addValue(std::move(made)))
            return status;
    }
    return Status::Ok;
}

namespace {

// `row` holds `size` bytes from `bytes`, in the buffers it has.
void fillBytes(DSRowValue& row, const void* bytes, size_t size)
{
    row.isNull = false;
    row.isText = false;
    row.text.clear();
    row.bytes.resize(size);
    std::memcpy(row.bytes.data(), bytes, size);
}

} // namespace

bool DSReportReadingFormulas::rawValue(const FLFormulaResult& result, int32_t valueType, DSRowValue& value)
{
    DSLentValue lent;
    if (LendFormulaResult(result, valueType, lent)) {
        if (lent.kind != DSLentValue::Kind::Raw)
            return false;
        fillBytes(value, lent.raw, lent.count);
        return true;
    }
    switch (valueType) {
    case DSValueType::String:
    case DSValueType::TransientMemo:
    case DSValueType::PersistentMemo:
        if (result.kind != FLEvalKind::String)
            return false;
        value.isNull = false;
        value.isText = true;
        value.text = result.readString().str();
        value.bytes.clear();
        return true;
    default:
        return false;
    }
}

uint32_t BuildReadingLayout(DSReportState& state, DSReadingLayout& layout)
{
    layout = DSReadingLayout();
    const uint32_t length = state.getLengths().databaseRecord;
    if (length < 4)
        return ReportError(Status::NotSupported);
    layout.databaseRecordLength = length;
    DSDatabaseFieldOffsets& fields = state.getDatabaseFields();
    try {
        for (int32_t i = 0; i < fields.getSize(); ++i) {
            DSDataFieldOffsetItem* item = fields.item(i);
            RDFieldDefinition* definition = item ? item->getFieldDefinition() : nullptr;
            if (!definition || item->isBeforeReading())
                continue;
            DSReadingField field;
            field.fieldNumber = item->getFieldNumber();
            field.offset = item->getRecordOffset();
            field.width = RecordSlotWidth(definition, true);
            field.valueType = definition->getValueType();
            field.definition = definition;
            field.valueLength = definition->getValueLength();
            // A place outside the record is the state's fault, not a value's.
            if (field.offset > length - 4 || field.width > length - 4 - field.offset)
                return ReportError(Status::NotSupported);
            layout.databaseFields.push_back(field);
        }
        // The recurring formulas, in the order they are evaluated.
        const uint32_t formulaLength = state.getRecurringOffset();
        layout.formulaRecordLength = formulaLength;
        DSFormulaFieldOffsets& formulas = state.getRecurringFormulas();
        for (int32_t i = 0; i < formulas.getSize(); ++i) {
            DSFormulaFieldOffsetItem* item = formulas.item(i);
            RDFieldDefinition* definition = item ? item->getFieldDefinition() : nullptr;
            if (!definition)
                continue;
            DSReadingField field;
            field.fieldNumber = item->getFieldNumber();
            field.offset = item->getRecordOffset();
            field.width = RecordSlotWidth(definition, true);
            field.valueType = definition->getValueType();
            field.definition = definition;
            field.valueLength = definition->getValueLength();
            if (field.offset > formulaLength || field.width > formulaLength - field.offset)
                return ReportError(Status::NotSupported);
            layout.formulaFields.push_back(field);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

DSReportReading::DSReportReading(DSReportState& state, DBDataInterface* data, DSTempStreamMgr* streams,
    QueryConfiguration configure)
    : m_state(&state), m_data(data), m_streams(streams), m_configure(std::move(configure))
{
}

DSReportReading::~DSReportReading()
{
    m_formulas.reset();
    if (m_formulaState)
        m_formulaState->release();
}

void DSReportReading::useFormulaState(FLFormulaVariableState* state)
{
    if (state)
        state->addRef();
    m_formulas.reset();
    if (m_formulaState)
        m_formulaState->release();
    m_formulaState = state;
}

void DSReportReading::refreshLayout()
{
    m_layoutBuilt = false;
    m_formulas.reset();
}

void DSReportReading::useReportState(DSReportState& state)
{
    m_state = &state;
    refreshLayout();
}

uint32_t DSReportReading::ensureFormulas()
{
    if (m_formulas)
        return Status::Ok;
    const RDReportDefinition* definition = m_state->getDefinition();
    // Strings compare with case unless the report asks otherwise.
    const bool caseSensitive = definition && definition->getStringCompareMode() == 0;
    m_formulas.reset(new (std::nothrow) DSReportReadingFormulas(caseSensitive, m_formulaState));
    if (!m_formulas || !m_formulas->initialize() || (m_formulaState && !m_formulas->keepsVariablesInState())) {
        m_formulas.reset();
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

namespace {

// `value` made null, its buffers kept for the next value.
void makeNull(DSRowValue& value)
{
    value.isNull = true;
    value.isText = false;
    value.text.clear();
    value.bytes.clear();
}

} // namespace

uint32_t DSReportReading::evaluateRecurringFormulas(DSRecurringRecord& record, std::vector<DSRowValue>& values)
{
    std::vector<DSLentValue> lent;
    const uint32_t status = lendRecurringFormulas(record, lent, values);
    for (size_t i = 0; i < lent.size() && i < values.size(); ++i) {
        if (lent[i].kind == DSLentValue::Kind::Null)
            makeNull(values[i]);
        else if (lent[i].kind == DSLentValue::Kind::Raw)
            fillBytes(values[i], lent[i].raw, lent[i].count);
    }
    return status;
}

uint32_t DSReportReading::lendRecurringFormulas(DSRecurringRecord& record, std::vector<DSLentValue>& lent,
    std::vector<DSRowValue>& values)
{
    const DSReadingLayout& layout = getLayout();
    if (layout.formulaFields.empty()) {
        lent.clear();
        values.clear();
        return Status::Ok;
    }
    if (const uint32_t status = ensureFormulas()) {
        lent.clear();
        values.clear();
        return status;
    }
    m_formulas->beginRecord(record);
    try {
        // The values are filled in place: a caller passing the same lists
        // record after record keeps their buffers.
        lent.resize(layout.formulaFields.size());
        values.resize(layout.formulaFields.size());
        for (size_t i = 0; i < layout.formulaFields.size(); ++i) {
            const DSReadingField& field = layout.formulaFields[i];
            DSLentValue& lentValue = lent[i];
            lentValue.kind = DSLentValue::Kind::Null;
            // Only the formulas of these kinds take their values while
            // reading; the others' places stay null.
            switch (field.definition->getUseKind()) {
            case RDFieldDefinitionInterface::ReportFormula:
            case RDFieldDefinitionInterface::GroupOrder:
            case RDFieldDefinitionInterface::RunningTotalCondition:
            case RDFieldDefinitionInterface::GroupNameFormula:
            case RDFieldDefinitionInterface::AlertCondition:
            case RDFieldDefinitionInterface::AlertMessage:
                break;
            default:
                continue;
            }
            const FLFormulaResult* result = nullptr;
            if (const uint32_t status = m_formulas->runRecurring(i, *field.definition, result)) {
                lent.resize(i);
                values.resize(i);
                return status;
            }
            // A result of no form in the formula's place is a null value;
            // a text is copied into its row value.
            if (!result || LendFormulaResult(*result, field.valueType, lentValue))
                continue;
            if (DSReportReadingFormulas::rawValue(*result, field.valueType, values[i]))
                lentValue.kind = DSLentValue::Kind::Unlent;
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DSReportReading::evaluatePrintTimeFormula(RDFieldDefinition& formula, DSRecurringRecord& record,
    DSRowValue& value)
{
    value = DSRowValue::null();
    if (const uint32_t status = ensureFormulas())
        return status;
    // A formula evaluated while another runs (a value it reads asks for
    // it) has an evaluator of its own over the same variables.
    std::unique_ptr<DSReportReadingFormulas> nested;
    DSReportReadingFormulas* formulas = m_formulas.get();
    if (m_evaluatingPrintTime) {
        nested.reset(new (std::nothrow) DSReportReadingFormulas(m_formulas->isCaseSensitive(), m_formulaState));
        if (!nested || !nested->initialize() || (m_formulaState && !nested->keepsVariablesInState()))
            return ReportError(Status::MemoryFull);
        formulas = nested.get();
    }
    // The record's own values, the recurring formulas' among them, are read
    // from the record.
    formulas->beginRecord(record);
    const FLFormulaResult* result = nullptr;
    m_evaluatingPrintTime = true;
    const uint32_t status = formulas->run(formula, result);
    m_evaluatingPrintTime = nested != nullptr;
    if (status)
        return status;
    try {
        if (result && !DSReportReadingFormulas::rawValue(*result, formula.getValueType(), value))
            value = DSRowValue::null();
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DSReportReading::evaluateCondition(RDFieldDefinitionInterface& formula, DSRecord& record,
    bool& result)
{
    result = true;
    if (const uint32_t status = ensureFormulas())
        return status;
    m_formulas->useRecord(record);
    return m_formulas->runCondition(formula, result);
}

const DSReadingLayout& DSReportReading::getLayout()
{
    if (!m_layoutBuilt) {
        if (BuildReadingLayout(*m_state, m_layout) != Status::Ok) {
            (void)ClearCurrentError();
            m_layout = DSReadingLayout();
        }
        m_layoutBuilt = true;
    }
    return m_layout;
}

uint32_t DSReportReading::openQuery(std::unique_ptr<DSDataSourceRowset>& rowset)
{
    rowset.reset();
    // Each read runs the formulas' code as it is now, not a former read's.
    m_formulas.reset();
    if (!m_data)
        return ReportError(Status::NotSupported);
    const DSReadingLayout& layout = getLayout();
    const std::vector<DSReadingField>& fields
        = layout.databaseFields.empty() ? m_listedFields : layout.databaseFields;
    if (fields.empty())
        return Status::Ok;
    std::unique_ptr<DSQueryRowset> made;
    // The query made here has no restriction: the selection is evaluated
    // on each record unless the configuration gives the server all of it.
    bool onServer = false;
    const auto configure = [this, &onServer](DBDatabaseQuery& query) -> uint32_t {
        return m_configure ? m_configure(query, onServer) : Status::Ok;
    };
    if (const uint32_t status = DSQueryRowset::open(*m_data, fields, configure, made))
        return status;
    m_selectionOnServer = onServer;
    m_lastSql = made->getSqlText();
    rowset = std::move(made);
    return Status::Ok;
}

uint32_t DSReportReading::getSqlStatements(std::vector<CString>& statements)
{
    if (!m_data)
        return Status::Ok;
    const DSReadingLayout& layout = getLayout();
    const std::vector<DSReadingField>& fields
        = layout.databaseFields.empty() ? m_listedFields : layout.databaseFields;
    if (fields.empty())
        return Status::Ok;
    bool onServer = false;
    const auto configure = [this, &onServer](DBDatabaseQuery& query) -> uint32_t {
        return m_configure ? m_configure(query, onServer) : Status::Ok;
    };
    return DSQueryRowset::sqlStatements(*m_data, fields, configure, statements);
}

uint32_t DSReportReading::evaluateRecordSelection(DSRecurringRecord& record, bool local, bool& passes)
{
    passes = true;
    // Not local: the server applied the whole selection already.
    if (!local)
        return Status::Ok;
    const RDReportDefinition* definition = m_state->getDefinition();
    RDFieldDefinitionInterface* selection
        = definition ? definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection) : nullptr;
    if (!selection || selection->getFormulaText().IsEmpty())
        return Status::Ok;
    return evaluateCondition(*selection, record, passes);
}

const RDBurstingFieldList* DSReportReading::getBurstingFields()
{
    const RDReportDefinition* definition = m_state->getDefinition();
    if (!definition || definition->getNBurstingFields() == 0 || !AreBurstingIndexesOn())
        return nullptr;
    return &definition->getBurstingFields();
}

uint32_t DSReportReading::buildSelectionRanges(BurstingFieldRangeTree& tree, bool& built)
{
    built = false;
    const RDReportDefinition* definition = m_state->getDefinition();
    RDFieldDefinitionInterface* selection = selectionFormula(RDFieldDefinitionInterface::RecordSelection);
    if (!definition || !selection || !AreBurstingIndexesOn())
        return Status::Ok;
    FieldManagerFormulaInterface fields(definition->getFieldManager());
    FLFormulaInterface* own = FindFormulaEnvironment(*selection);
    FLFormulaParser parser(own ? own : &fields);
    if (!parser.init())
        return ReportError(Status::MemoryFull);
    FLNodePtr parsed;
    if (const uint32_t status
        = parser.parseText(selection->getFormulaText(), selection->getSyntax(), selection, parsed))
        return status;
    // Constant date and time calls, and signs, become the constants the
    // ranges compare with, as for the server's selection.
    if (parsed)
        simplifySelectionTree(parsed, selection);
    bool fully = false;
    if (const uint32_t status = tree.buildFromParseTree(parsed.get(), fully))
        return status;
    // A term the ranges leave out is still tested on the records they hold.
    if (!fully)
        tree.markIncomplete();
    built = true;
    return takeTighterCompiledRanges(tree, selection);
}

uint32_t DSReportReading::takeTighterCompiledRanges(BurstingFieldRangeTree& tree, RDFieldDefinitionInterface* selection)
{
    CompiledSelectionRanges* reader = GetCompiledSelectionRanges();
    // No values: the saved records were selected under the parameter
    // values of their pass, which need not be the ones given now, so a
    // formula naming a parameter keeps its parsed ranges.
    DataSourceSelectionParameters parameters(nullptr);
    if (!reader || !selection->isCompiled() || !parameters.givesEveryParameterOf(*selection))
        return Status::Ok;
    FieldRangeTree compiled(tree.getMode());
    bool ok = false;
    if (const uint32_t status = reader->rangesFromCompiledFormula(selection, &parameters, compiled, ok, false))
        return status;
    if (!ok || !compiled.implies(tree) || tree.implies(compiled))
        return Status::Ok;
    // The reader does not say whether its ranges express the whole
    // selection: the records they hold are still tested.
    FieldRangeNodePtr root;
    if (!compiled.detachRoot(root))
        return Status::Ok;
    tree.setRoot(std::move(root));
    tree.markIncomplete();
    return Status::Ok;
}

RDFieldDefinitionInterface* DSReportReading::selectionFormula(uint32_t kind) const
{
    const RDReportDefinition* definition = m_state->getDefinition();
    RDFieldDefinitionInterface* formula = definition ? definition->getSelectionFormula(kind) : nullptr;
    return formula && !formula->getFormulaText().IsEmpty() ? formula : nullptr;
}

bool DSReportReading::hasViewTimeSelection()
{
    return selectionFormula(RDFieldDefinitionInterface::ViewTimeSelection) != nullptr;
}

uint32_t DSReportReading::evaluateViewTimeSelection(DSRecord& record, bool& passes)
{
    passes = true;
    RDFieldDefinitionInterface* selection = selectionFormula(RDFieldDefinitionInterface::ViewTimeSelection);
    return selection ? evaluateCondition(*selection, record, passes) : Status::Ok;
}

uint32_t DSReportReading::evaluateGroupSelection(DSRecord& record, bool& passes)
{
    passes = true;
    RDFieldDefinitionInterface* selection = selectionFormula(RDFieldDefinitionInterface::GroupSelection);
    return selection ? evaluateCondition(*selection, record, passes) : Status::Ok;
}

std::vector<RDReportAlert*> DSReportReading::getGroupAlerts(uint16_t level)
{
    std::vector<RDReportAlert*> alerts;
    const RDReportDefinition* definition = m_state->getDefinition();
    if (!definition)
        return alerts;
    try {
        for (int32_t i = 0; i < definition->getNReportAlerts(false); ++i) {
            RDReportAlert* alert = definition->getReportAlert(i, false);
            if (alert && alert->getEvaluationLevel() == level && alert->isEnabled() && alert->getConditionFormula())
                alerts.push_back(alert);
        }
    } catch (const std::bad_alloc&) {
        alerts.clear();
    }
    return alerts;
}

std::vector<RDReportAlert*> DSReportReading::getRecordAlerts()
{
    std::vector<RDReportAlert*> alerts;
    const RDReportDefinition* definition = m_state->getDefinition();
    if (!definition)
        return alerts;
    try {
        // The record-level alerts lead the list, which runs from the
        // deepest level down; the group levels' are checked per group.
        const int32_t recordLevel = definition->getNGroups() + 1;
        for (int32_t i = 0; i < definition->getNReportAlerts(false); ++i) {
            RDReportAlert* alert = definition->getReportAlert(i, false);
            if (!alert || alert->getEvaluationLevel() < recordLevel)
                break;
            // A disabled alert is not checked.
            if (alert->isEnabled() && alert->getConditionFormula())
                alerts.push_back(alert);
        }
    } catch (const std::bad_alloc&) {
        alerts.clear();
    }
    return alerts;
}

uint32_t DSReportReading::evaluateAlert(RDReportAlert* alert, DSRecurringRecord& record, bool& triggered,
    bool& hasMessage, CString& message)
{
    triggered = false;
    hasMessage = false;
    message = CString();
    RDFieldDefinitionInterface* condition = alert ? alert->getConditionFormula() : nullptr;
    if (!condition || condition->getFormulaText().IsEmpty())
        return Status::Ok;
    // An alert's condition that yields no value does not trigger it.
    if (const uint32_t status = evaluateCondition(*condition, record, triggered))
        return status;
    RDFieldDefinitionInterface* messageFormula = alert->getMessageFormula();
    if (!triggered || !messageFormula || messageFormula->getFormulaText().IsEmpty())
        return Status::Ok;
    const FLFormulaResult* value = nullptr;
    if (const uint32_t status = m_formulas->run(*messageFormula, value))
        return status;
    if (value && value->kind == FLEvalKind::String) {
        message = value->readString();
        hasMessage = true;
    }
    return Status::Ok;
}
