#pragma once
// The platform's negative currency forms, "$" the symbol and "1.1" the
// amount, by code (0 to 15).
constexpr const char* NegativeCurrencyForms[16] = {"($1.1)", "-$1.1", "$-1.1", "$1.1-", "(1.1$)", "-1.1$", "1.1-$",
    "1.1$-", "-1.1 $", "-$ 1.1", "1.1 $-", "$ 1.1-", "$ -1.1", "1.1- $", "($ 1.1)", "(1.1 $)"};
