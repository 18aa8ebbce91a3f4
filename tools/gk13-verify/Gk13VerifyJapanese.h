// gk13-verify's findings in Japanese. A finding is built as one English
// sentence with its values (the field's text in quotes, counts, codes,
// amounts); on a Japanese desk the report prints it by one table of patterns
// (export/GkReasonText.h's mechanism), the values as they are.
//
// 1. Every finding the checks, the comparison with the ledger and the mend
//    can report has its pattern; the tests print every finding they provoke
//    in Japanese and find no English sentence left.
// 2. A finding no pattern covers is printed as it is, never lost.
#pragma once

#include <string>

// A finding's text (UTF-8) in Japanese (UTF-8).
std::string Gk13FindingJapanese(const std::string& what);
