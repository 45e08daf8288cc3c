#pragma once
// Makes every field definition hand out its kind's automation object: the
// plain one for kinds without their own, formulas, SQL expressions, group
// names and special fields their own. Idempotent; the module's start-up and
// every program that hands out field definitions call it.
void InstallFieldDefinitionAutomation();
