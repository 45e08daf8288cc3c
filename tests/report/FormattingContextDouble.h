#pragma once
// A formatting context for tests: the answers are fields the test sets,
// and the formatted objects it makes record what they were made from.
#include "report/objects/PFFormattingInterfaces.h"

#include <cstdint>
#include <new>

namespace formattingtest {

// A formatted picture or subreport object and what it was made for.
class FormattedObjectDouble : public PFFormattedSubreportObject {
public:
    enum class Kind : uint8_t { Ole, BlobField, Subreport };
    FormattedObjectDouble(Kind made, RDReportObject& from, DSFieldDataValue* shown)
        : kind(made), object(&from), value(shown)
    {
    }
    void clearFirstFlag() override { firstFlag = false; }

    Kind kind;
    RDReportObject* object;
    DSFieldDataValue* value;
    bool firstFlag = true;
};

class FormattingContextDouble : public PFFormattingContext {
public:
    FormulaDataSource* getFormulaDataSource() override { return nullptr; }
    uint16_t getValueSourceSetting() const override { return 0; }
    uint32_t getValueSource(RDFieldDefinitionInterface*, uint16_t, const RDUseCountedFormat*,
        PFFieldValueSource*& source) override
    {
        source = nullptr;
        return 0;
    }
    bool isDuplicateTestDisabled() const override { return false; }
    uint32_t isDuplicate(RDFieldDefinitionInterface*, bool& duplicate) override
    {
        duplicate = false;
        return 0;
    }
    PFFormattedFieldObject* makeFormattedFieldObject(PFFormattedFieldObject::Kind, RDReportObject&) override
    {
        return nullptr;
    }
    uint32_t fetchFieldValue(RDFieldDefinitionInterface* field, DSFieldDataValue*& value) override
    {
        fetchedField = field;
        value = fetchedValue;
        return fetchStatus;
    }
    bool asksForRecordLevelLinks() const override { return recordLevelLinks; }
    bool answersSubreportTest() const override { return subreportTest; }
    PFFormattedReportObject* makeFormattedOleObject(RDReportObject& object) override
    {
        return make(FormattedObjectDouble::Kind::Ole, object, nullptr);
    }
    PFFormattedReportObject* makeFormattedBlobFieldObject(RDReportObject& object, DSFieldDataValue* value) override
    {
        return make(FormattedObjectDouble::Kind::BlobField, object, value);
    }
    PFFormattedSubreportObject* makeFormattedSubreportObject(RDReportObject& object) override
    {
        return make(FormattedObjectDouble::Kind::Subreport, object, nullptr);
    }

    // The fetch's answer and what it was asked.
    DSFieldDataValue* fetchedValue = nullptr;
    uint32_t fetchStatus = 0;
    RDFieldDefinitionInterface* fetchedField = nullptr;
    bool recordLevelLinks = false;
    bool subreportTest = false;
    // False: every maker answers none, as when memory is short.
    bool makes = true;

private:
    FormattedObjectDouble* make(FormattedObjectDouble::Kind kind, RDReportObject& object, DSFieldDataValue* value)
    {
        return makes ? new (std::nothrow) FormattedObjectDouble(kind, object, value) : nullptr;
    }
};

} // namespace formattingtest
