#include "designer/formula/SQLExpressionInsertText.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "formatting/values/ValueTextParsing.h"
#include "report/fields/RDFieldDefinitionInterface.h"

namespace {

CString doubledWithin(const CString& text, const CString& quote)
{
    CString doubled = text;
    (void)doubled.Replace(quote.GetString(), (quote + quote).GetString());
    return quote + doubled + quote;
}

} // namespace

CString QuoteSQLIdentifierPart(const CString& part, const CString& quote)
{
    return quote.IsEmpty() ? part : doubledWithin(part, quote);
}

CString GetSQLFieldInsertText(const RDFieldDefinitionInterface& field, const CString& quote)
{
    const auto* column = dynamic_cast<const RDDatabaseFieldDefinition*>(field.asFieldDefinition());
    if (column && !column->getTableName().IsEmpty())
        return QuoteSQLIdentifierPart(column->getTableName(), quote) + CString(u".")
            + QuoteSQLIdentifierPart(column->getFieldName(), quote);
    if (column)
        return QuoteSQLIdentifierPart(column->getFieldName(), quote);
    return QuoteSQLIdentifierPart(field.getFormulaName(), quote);
}

CString GetSQLStringLiteral(const CString& text)
{
    return doubledWithin(text, CString(u"'"));
}

CString GetSQLValueText(int32_t valueType, const void* value)
{
    if (!value)
        return CString();
    if (valueType == RDFieldDefinitionInterface::StringType)
        return GetSQLStringLiteral(StringValueRawText(value));
    // A currency value is held as a number is: written as one, without its symbol.
    const int32_t written =
        valueType == RDFieldDefinitionInterface::CurrencyType ? RDFieldDefinitionInterface::NumberType : valueType;
    CString text;
    (void)FormatValueAsFormulaText(written, value, 0, text);
    return text;
}
