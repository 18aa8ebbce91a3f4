// The ledger tool's refusals in Japanese. Its operations (LedgerAdmin.h,
// LedgerCsv.h) say why they refused as one English text with its values: the
// import file, line and column, the field, the value. On a Japanese desk
// pelk-ledger prints it by one table of patterns (export/GkReasonText.h's
// mechanism); what they carry from the libraries (a field's problem, the
// store's failures) is rendered by the libraries' reason table, and a text no
// pattern covers is printed as it is.
#pragma once

#include <string>

// A refusal (UTF-8) in Japanese (UTF-8).
std::string LedgerJapanese(const std::string& refusal);
