/*
 * Keeps one check pointer for the whole program and calls it on each query, with the component
 * check standing in while it is null.
 */
#include "database/olap/OlapFeature.h"

#include "database/olap/OlapConnectionTexts.h"

namespace {

OlapFeatureCheck installedCheck = nullptr;

} // namespace

OlapFeatureCheck SetOlapFeatureCheck(OlapFeatureCheck check)
{
    const OlapFeatureCheck previous = installedCheck;
    installedCheck = check;
    return previous;
}

uint32_t EnsureOlapFeature()
{
    return installedCheck ? installedCheck() : EnsureOlapComponentInstalled();
}
