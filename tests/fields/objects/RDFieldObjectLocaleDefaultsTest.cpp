// A field object read with a format that follows the locale takes the
// locale's values on its first use, not as it is read: whatever uses it
// first (a save, the formatting's look-up, a copy) sees the values it would
// have taken at the read, in the locale of the defaults at the read, also
// when the user's locale changes between the two.
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/nls/Locale.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/fields/objects/FieldObjectTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <algorithm>
#include <memory>

using namespace fieldobjecttest;
using Field = RDFieldDefinition;

namespace {

constexpr const char* English = "en_US.UTF-8";
constexpr const char* German = "de_DE.UTF-8";

enum class FirstUse { Save, FormatLookUp, Copy };

struct Case {
    int32_t valueType;
    bool longDate;
    // The numeric or currency sub-format holds a formula: the locale's values
    // are put in as the object is read.
    bool formula;
    // The object shows the name of a group on the field: a fixed currency
    // symbol then floats.
    bool groupName;
};

constexpr Case Cases[] = {{3, false, false, false}, {Field::NumberType, false, false, false},
    {Field::NumberType, false, true, false}, {Field::CurrencyType, false, false, false},
    {Field::CurrencyType, false, true, false}, {Field::CurrencyType, false, false, true},
    {Field::NumberType, false, false, true}, {Field::BooleanType, false, false, false},
    {Field::DateType, false, false, false}, {Field::DateType, true, false, false},
    {Field::DateType, false, false, true}, {Field::TimeType, false, false, false},
    {Field::DateTimeType, false, false, false}, {Field::DateTimeType, true, false, false},
    {Field::StringType, false, false, false}};

// The suppress-if-zero formula of the numeric sub-formats.
constexpr int32_t SuppressIfZeroId = 2;

// The offset of the first byte in which two records differ; -1 for none.
std::ptrdiff_t firstDifference(const Bytes& one, const Bytes& other)
{
    const auto [at, otherAt] = std::mismatch(one.begin(), one.end(), other.begin(), other.end());
    return at == one.end() && otherAt == other.end() ? -1 : at - one.begin();
}

// Whether the locale has a say in a value type's sub-formats.
bool followsLocale(int32_t valueType)
{
    return valueType != Field::BooleanType && valueType != Field::StringType;
}

class FieldObjectLocaleDefaultsTest : public FieldObjectTest {
protected:
    void TearDown() override
    {
        deleteDefaultFieldFormats();
        FieldObjectTest::TearDown();
    }

    // A field object of the case's type whose stored values are none of a
    // locale's, so that taking the locale's shows.
    RDFieldObject* placeCase(const Case& row)
    {
        RDFieldDefinition* field = m_report.addDatabaseField(u"Orders",
            u"Value" + std::u16string(1, static_cast<char16_t>(u'A' + m_fields++)), row.valueType);
        if (row.groupName) {
            const auto index = static_cast<uint16_t>(m_report.definition->getNGroups());
            auto* pair = new RDGroupAreaPair(index, m_report.definition);
            EXPECT_TRUE(m_report.definition->insertGroupAreaPair(pair));
            pair->setGroupOptions(RDGroupOptions(field, 0, RDGroupOptions::Ascending));
            RDGroupNameFieldDefinition* name = nullptr;
            EXPECT_EQ(m_report.fields->getGroupNameField(0, index, name), Status::Ok);
            EXPECT_EQ(name ? name->getValueType() : -1, row.valueType);
            field = name;
        }
        RDFieldObject* object = place(field);
        RDFieldFormat& format = fieldFormatOf(*object);
        EXPECT_NE(format.getCommonFormat().getUseSystemDefaults(), 0) << "a new format follows the locale";
        for (RDNumericFieldFormat* numeric : {&format.getNumericFormat(), &format.getCurrencyFormat()}) {
            numeric->setDecimalSymbol(CString(u"#"));
            numeric->setThousandSymbol(CString(u"'"));
            numeric->setDecimalPlaces(5);
        }
        format.getDateFormat().setMonthType(RDDateFieldFormatInstance::LongMonth);
        format.getTimeFormat().setTimeBase(RDTimeFieldFormatInstance::TwelveHour);
        if (row.longDate)
            format.getDateFormat().setWindowsDefaultType(RDDateFieldFormatInstance::UseWindowsLongDate);
        if (row.formula) {
            RDFormulaFieldDefinition* formula = nullptr;
            EXPECT_EQ(CreateConditionFormulaField(m_report.fields, CString(u"true"), 22, SuppressIfZeroId, nullptr,
                          formula),
                Status::Ok);
            RDNumericFieldFormat& numeric
                = row.valueType == Field::CurrencyType ? format.getCurrencyFormat() : format.getNumericFormat();
            numeric.setConditionFormula(formula, SuppressIfZeroId);
            formula->releaseUse();
            EXPECT_EQ(object->bindFormulasToField(object->getField()), 0u);
        }
        return object;
    }

    // `object` once its format took the values of the defaults of `locale`
    // as the read used to put them in: its records and its format.
    struct Resolved {
        Bytes records;
        std::unique_ptr<RDFieldFormat> format;
    };
    Resolved resolvedAt(RDFieldObject& object, int32_t valueType, const char* locale)
    {
        ScopedEnvironment user("LC_ALL", locale);
        deleteDefaultFieldFormats();
        auto copy = std::make_unique<RDFieldFormat>(fieldFormatOf(object));
        EXPECT_EQ(RDFieldObjectFormatServices::get()->getOrInitTypeFormat(*copy, valueType), 0u);
        if (object.getField()->isGroupNameField()) {
            const bool currency = valueType == Field::CurrencyType;
            if (copy->getCurrencySymbolType(currency) == RDFieldFormatInterface::FixedCurrencySymbol)
                copy->setCurrencySymbolType(currency, RDFieldFormatInterface::FloatingCurrencySymbol);
        }
        const Bytes stored = save(object);
        EXPECT_EQ(object.setFieldFormat(*copy), 0u);
        Resolved resolved{save(object), std::move(copy)};
        EXPECT_EQ(firstDifference(resolved.records, stored) >= 0, followsLocale(valueType))
            << "the locale's values differ from the stored ones";
        // The currency symbol of a group name floats already.
        EXPECT_NE(resolved.format->getCurrencySymbolType(valueType == Field::CurrencyType),
            object.getField()->isGroupNameField() ? RDFieldFormatInterface::FixedCurrencySymbol : -1);
        deleteDefaultFieldFormats();
        return resolved;
    }

    // The read object is what the read used to make of it: the same records
    // but for a format with formulas, whose duplicates are named anew, and
    // the same values in every sub-format.
    void expectResolved(RDFieldObject& read, const Bytes& used, RDFieldObject& original, const Case& row,
        const char* locale)
    {
        const Resolved expected = resolvedAt(original, row.valueType, locale);
        if (!row.formula) {
            EXPECT_EQ(firstDifference(used, expected.records), -1);
        }
        RDFieldFormat& format = fieldFormatOf(read);
        EXPECT_FALSE(format.wouldChange(*expected.format, true));
        EXPECT_FALSE(expected.format->wouldChange(format, true));
        if (row.formula) {
            const RDNumericFieldFormat& numeric
                = row.valueType == Field::CurrencyType ? format.getCurrencyFormat() : format.getNumericFormat();
            EXPECT_NE(numeric.getConditionFormula(SuppressIfZeroId), nullptr);
        }
    }

    // The read object's records after `use` came first.
    Bytes afterFirstUse(RDFieldObject& read, FirstUse use)
    {
        switch (use) {
        case FirstUse::Save:
            break;
        case FirstUse::FormatLookUp: {
            RDUseCountedFormat* effective = nullptr;
            EXPECT_EQ(read.getFieldFormat()->computeEffectiveFieldFormat(nullptr, read.getField()->getValueType(),
                          effective),
                0u);
            if (effective) {
                effective->addUse();
                effective->releaseUse();
            }
            break;
        }
        case FirstUse::Copy: {
            reporttest::LegacyBytes clipboard([&](CSArchive& archive) { return read.storeLegacy(archive); });
            break;
        }
        }
        return save(read);
    }

    int32_t m_fields = 0;
};

TEST_F(FieldObjectLocaleDefaultsTest, FirstUseSeesTheValuesOfTheReadsLocaleForEveryKindOfValue)
{
    for (const FirstUse use : {FirstUse::Save, FirstUse::FormatLookUp, FirstUse::Copy}) {
        for (const Case& row : Cases) {
            SCOPED_TRACE(::testing::Message() << "type " << row.valueType << (row.longDate ? " long date" : "")
                                              << (row.formula ? " with a formula" : "")
                                              << (row.groupName ? " as a group name" : "") << ", first use "
                                              << static_cast<int>(use));
            RDFieldObject* original = placeCase(row);
            const Bytes stored = save(*original);
            std::unique_ptr<RDFieldObject> read;
            {
                // The defaults are not made before the read.
                ScopedEnvironment user("LC_ALL", English);
                deleteDefaultFieldFormats();
                read = load(stored);
                ASSERT_NE(read, nullptr);
                ASSERT_EQ(read->resolveAfterLoad(), 0u);
            }
            Bytes used;
            {
                ScopedEnvironment user("LC_ALL", German);
                used = afterFirstUse(*read, use);
                const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
                ASSERT_NE(settings, nullptr);
                EXPECT_EQ(settings->getUserLocale(), LocaleFromPosixName(English))
                    << "the defaults are made for the locale of the read";
            }
            expectResolved(*read, used, *original, row, English);
        }
    }
}

TEST_F(FieldObjectLocaleDefaultsTest, DefaultsMadeAgainBeforeTheFirstUseLeaveTheReadsLocale)
{
    for (const Case& row : Cases) {
        SCOPED_TRACE(::testing::Message() << "type " << row.valueType << (row.longDate ? " long date" : "")
                                          << (row.formula ? " with a formula" : "")
                                          << (row.groupName ? " as a group name" : ""));
        RDFieldObject* original = placeCase(row);
        const Bytes stored = save(*original);
        Bytes used;
        std::unique_ptr<RDFieldObject> read;
        {
            ScopedEnvironment user("LC_ALL", German);
            deleteDefaultFieldFormats();
            ASSERT_NE(GetDefaultFieldFormatSettings(), nullptr);
            ScopedEnvironment later("LC_ALL", English);
            // The defaults made before hold: their locale is the read's.
            read = load(stored);
            ASSERT_NE(read, nullptr);
            ASSERT_EQ(read->resolveAfterLoad(), 0u);
            deleteDefaultFieldFormats();
            ASSERT_NE(GetDefaultFieldFormatSettings(), nullptr);
            used = save(*read);
        }
        expectResolved(*read, used, *original, row, German);
    }
}

} // namespace
