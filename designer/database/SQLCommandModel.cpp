/*
 * Keeps the command text and the parameter descriptions while the dialog is open. open() copies
 * the caller's descriptions from m_parameters into m_listed, the sorted list the dialog edits;
 * accept() or cancel() moves the wanted ones back and empties m_listed. The inUse flag decides
 * which are wanted: accept() works it out anew from the text, cancel() takes it as it stands.
 */
#include "designer/database/SQLCommandModel.h"

#include "database/dialogs/CSQLParameter.h"
#include "database/parameters/CommandParameterMarks.h"
#include "designer/database/DbShowSQLQueryDialog.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextComparison.h"

#include <iterator>
#include <new>

namespace {

// The engine's value types of the parameter dialog's list: Boolean,
// Currency, Date, DateTime, Number, String, Time.
constexpr int32_t ListedValueTypes[] = {8, 7, 9, 15, 6, 11, 10};

} // namespace

SQLCommandModel::SQLCommandModel(int32_t mode) : m_mode(mode) {}

void SQLCommandModel::setCommandText(const CString& text)
{
    m_commandText = DbShowSQLQueryDialog::withLineBreaks(text);
}

uint32_t SQLCommandModel::open()
{
    uint32_t status = Status::Ok;
    for (int32_t index = 0; index < m_parameters.getSize() && status == Status::Ok; ++index) {
        std::unique_ptr<PromptParameterValue> copy(copyParameter(*m_parameters.getValue(index)));
        if (!copy)
            status = ReportError(Status::MemoryFull);
        else
            insertSorted(std::move(copy));
    }
    // The originals go even when copying stopped early. handBackInUse() skips names it finds in
    // m_parameters, so they must not stay there.
    deleteAllParameters(m_parameters);
    return status;
}

bool SQLCommandModel::isOkEnabled() const
{
    return m_mode == ViewMode || !m_commandText.IsEmpty();
}

void SQLCommandModel::takenNames(CSStringArray& names, int32_t except) const
{
    for (int32_t index = 0; index < getListedCount(); ++index)
        if (index != except)
            (void)names.add(getListed(index).name);
}

void SQLCommandModel::fillParameterDialog(int32_t index, CSQLParameter& dialog) const
{
    // The index must be in range, as getListed() does not check it.
    const PromptParameterValue& value = getListed(index);
    dialog.m_name = value.name;
    dialog.m_promptingText = value.promptText;
    // The flag travels through the dialog and back, so a modified parameter that came with the
    // command is still handed back on Cancel.
    dialog.m_carried = value.inUse ? 1 : 0;
    dialog.m_valueType = indexOfValueType(value.valueType);
    dialog.m_defaultValue = value.hasDefault ? value.defaultText : CString();
    takenNames(dialog.m_takenNames, index);
}

int32_t SQLCommandModel::storeParameterDialog(const CSQLParameter& dialog, int32_t replacing)
{
    auto value = std::unique_ptr<PromptParameterValue>(new (std::nothrow) PromptParameterValue);
    if (!value)
        return -1;
    value->name = dialog.m_name;
    value->promptText = dialog.m_promptingText;
    value->inUse = dialog.m_carried != 0;
    value->valueType = valueTypeOfIndex(dialog.m_valueType);
    // An empty text means no default, matching fillParameterDialog(), which shows a missing
    // default as an empty text.
    if (!dialog.m_defaultValue.IsEmpty()) {
        value->hasDefault = true;
        value->setDefaultText(dialog.m_defaultValue);
    }
    // The old entry goes only once the new one exists, so running out of memory leaves the list
    // unchanged. Renaming A to Z in A, M, N leaves M, N and puts Z at index 2.
    if (replacing >= 0 && replacing < getListedCount())
        removeListed(replacing);
    return insertSorted(std::move(value));
}

void SQLCommandModel::removeListed(int32_t index)
{
    if (index >= 0 && index < getListedCount())
        m_listed.erase(m_listed.begin() + index);
}

CString SQLCommandModel::markOf(int32_t index) const
{
    return u"{?" + getListed(index).name + u"}";
}

void SQLCommandModel::handBackInUse()
{
    // Ownership passes only when add() succeeds; a parameter that is not in use, has a name
    // already handed back or fails to be added stays owned here and is deleted by the clear below.
    for (auto& value : m_listed)
        if (value->inUse && findParameterByName(value->name, m_parameters) < 0 && m_parameters.add(value.get()))
            (void)value.release();
    m_listed.clear();
}

void SQLCommandModel::accept()
{
    PromptParameterValueList marked;
    for (auto& value : m_listed) {
        // Old flags are wiped so that the text alone decides. With A and B listed and only {?A} in
        // the text, A is handed back and B is deleted.
        value->inUse = false;
        (void)marked.add(value.get());
    }
    markReferencedParameters(m_commandText, marked);
    // The list only borrowed them.
    while (marked.getSize() > 0)
        marked.removeAt(marked.getSize() - 1);
    handBackInUse();
}

void SQLCommandModel::cancel()
{
    if (m_mode == ModifyMode)
        handBackInUse();
    m_listed.clear();
}

int32_t SQLCommandModel::valueTypeOfIndex(int32_t index)
{
    // Index 0 gives 8 and index 5 gives 11; an index outside the table also gives 11, the string
    // type.
    return index >= 0 && index < static_cast<int32_t>(std::size(ListedValueTypes)) ? ListedValueTypes[index] : 11;
}

int32_t SQLCommandModel::indexOfValueType(int32_t valueType)
{
    for (int32_t index = 0; index < static_cast<int32_t>(std::size(ListedValueTypes)); ++index)
        if (ListedValueTypes[index] == valueType)
            return index;
    return CSQLParameter::String;
}

int32_t SQLCommandModel::insertSorted(std::unique_ptr<PromptParameterValue> value)
{
    auto place = m_listed.begin();
    // Names that compare equal without regard to case are passed over, so a new one lands after
    // them. Putting B into a, c stops at c and returns 1.
    while (place != m_listed.end() && CompareStringsNoCase((*place)->name.GetString(), value->name.GetString()) <= 0)
        ++place;
    const auto index = static_cast<int32_t>(place - m_listed.begin());
    m_listed.insert(place, std::move(value));
    return index;
}
