#include "engines/queryengine/common/QENamedFileRule.h"

#include <atomic>

namespace {

std::atomic<QENamedFileRule> namedFileRule{nullptr};

} // namespace

void SetQENamedFileRule(QENamedFileRule rule)
{
    namedFileRule.store(rule);
}

bool QENamedFileAllowed(const std::u16string& reportFolder, const std::u16string& path, std::u16string& failure)
{
    const QENamedFileRule rule = namedFileRule.load();
    return !rule || rule(reportFolder, path, failure);
}
