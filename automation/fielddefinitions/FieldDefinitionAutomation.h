#pragma once
// Makes every field definition hand out its kind's automation object: the
// plain one for kinds without their own, formulas, SQL expressions, group
// names, special fields, summaries and running totals their own, by
// whatever road a host reaches them (a collection, a field object's field, a
// field named by its formula form). Idempotent; the module's start-up and
// every program that hands out field definitions call it.
void InstallFieldDefinitionAutomation();
