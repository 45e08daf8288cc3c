/*
 * Flattens a table definition or its index list into one string of fields found by position. A
 * table's text takes in that of its fields, and the index list that of each index. All of it is
 * appended to the caller's string, so text already there stays in front, and an unused field is
 * still written, empty or zero, to keep later ones in place.
 */
#include "database/legacy/LegacyModelTexts.h"

#include "foundation/errors/StatusCodes.h"

#include <string>

namespace {

// Only the low 16 bits are written: 65537 gives "1;".
void appendNumber(CString& text, uint32_t value)
{
    const std::string digits = std::to_string(static_cast<uint16_t>(value));
    for (const char digit : digits)
        text += static_cast<char16_t>(digit);
    text += u';';
}

void appendText(CString& text, const CString& value)
{
    text += EscapeDescriptorField(value);
    text += u';';
}

void appendZeros(CString& text, int count)
{
    for (int index = 0; index < count; ++index)
        text += u"0;";
}

} // namespace

CString EscapeDescriptorField(const CString& value)
{
    CString escaped;
    for (int index = 0; index < value.GetLength(); ++index) {
        const char16_t unit = value[index];
        if (unit == u';' || unit == u'\\')
            escaped += u'\\';
        escaped += unit;
    }
    return escaped;
}

void DescribePreQEField(const LegacyField& field, CString& text)
{
    appendText(text, field.name);
    appendNumber(text, field.valueType);
    appendNumber(text, field.length);
    // An empty fourth field; without it the words after it would each move up one place.
    text += u';';
    appendNumber(text, field.storedWords[1]);
    appendNumber(text, field.storedWords[2]);
    appendNumber(text, field.nativeType);
    appendNumber(text, field.storedWords[3]);
    appendNumber(text, field.storedWords[4]);
    appendNumber(text, field.storedWords[5]);
    appendZeros(text, 4);
}

uint32_t DescribePreQETable(const LegacyTable* table, CString& text)
{
    // Checked before anything is appended, so a failure leaves the text as it was.
    if (!table)
        return Status::NotSupported;
    appendNumber(text, table->kind);
    appendText(text, table->tableName);
    appendNumber(text, table->secondWord);
    appendNumber(text, static_cast<uint32_t>(table->fields.size()));
    for (const LegacyField& field : table->fields)
        DescribePreQEField(field, text);
    appendZeros(text, 4);
    return Status::Ok;
}

void DescribePreQEIndex(const LegacyIndex& index, CString& text)
{
    appendNumber(text, index.number);
    appendNumber(text, static_cast<uint32_t>(index.keyFields.size()));
    for (const uint16_t key : index.keyFields)
        appendNumber(text, key);
    // Key fields win over the expression, which is written only when there are none.
    appendText(text, index.keyFields.empty() ? index.expression : CString());
    appendNumber(text, index.expressionWord);
    appendNumber(text, index.kind);
    appendNumber(text, index.firstFlag);
    appendNumber(text, index.secondFlag);
    // A nonzero flag replaces its text with an empty field, here and for the second text.
    appendText(text, index.firstFlag == 0 ? index.firstText : CString());
    appendText(text, index.secondFlag == 0 ? index.secondText : CString());
    appendNumber(text, index.firstWord);
    appendNumber(text, index.secondWord);
}

uint32_t DescribePreQEIndexes(const std::vector<LegacyIndex>& indexes, CString& text)
{
    appendNumber(text, static_cast<uint32_t>(indexes.size()));
    for (const LegacyIndex& index : indexes)
        DescribePreQEIndex(index, text);
    // The zeros follow even an empty list, which gives 258 zeros in all.
    appendZeros(text, 257);
    return Status::Ok;
}
