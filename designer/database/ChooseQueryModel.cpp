#include "designer/database/ChooseQueryModel.h"

#include "designer/database/PromptValueText.h"

#include <utility>

namespace {

constexpr UINT chooseQueryMissingId = 40005;

} // namespace

ChooseQueryModel::ChooseQueryModel(const CString& missing, bool useCachedQuery, FileTest fileExists)
    : m_message(PromptString(chooseQueryMissingId) + missing), m_useCachedQuery(useCachedQuery),
      m_fileExists(std::move(fileExists))
{
}

bool ChooseQueryModel::isQueryFile(const CString& path) const
{
    return path.GetLength() >= 4 && path.Right(4).CompareNoCase(u".qry") == 0 && m_fileExists && m_fileExists(path);
}

bool ChooseQueryModel::isOkEnabled() const
{
    return isQueryFile(m_path) || m_useCachedQuery;
}

void ChooseQueryModel::setPath(const CString& path)
{
    m_path = path;
    if (isQueryFile(path) && m_useCachedQuery)
        m_useCachedQuery = false;
}

void ChooseQueryModel::toggleUseCachedQuery()
{
    m_useCachedQuery = !m_useCachedQuery;
    m_pathEnabled = !m_useCachedQuery;
}

void ChooseQueryModel::browsed(const CString& path)
{
    m_pathEnabled = true;
    setPath(path);
}

bool ChooseQueryModel::confirm()
{
    if (m_useCachedQuery || (m_fileExists && !m_path.IsEmpty() && m_fileExists(m_path)))
        return true;
    m_message = PromptString(chooseQueryMissingId) + m_path;
    m_path.Empty();
    return false;
}
