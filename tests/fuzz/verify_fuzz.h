// The verifier's fuzz target and what it shares with its driver.
//
// LLVMFuzzerTestOneInput takes one input (verify_fuzz_target.cpp), checked
// and mended without a ledger and with the demo ledger (verify_fuzz_ledger.cpp).
// The driver (verify_fuzz_driver.cpp) replays a corpus and its crashers, then
// feeds the target seeded mutations of the corpus for a bounded time; a
// fuzzing engine that brings its own driver links the rest without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ClGk13Ledger;
class ClGk13Report;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A fault the target found without a sanitizer's help: says what, and
// aborts (the driver then saves the input, as on a sanitizer's report).
[[noreturn]] void FuzzFail(const std::string& what);

// A ledger of its own for one input: data set 1 of the demo store, loaded,
// its findings going to report.
std::unique_ptr<ClGk13Ledger> FuzzLedger(ClGk13Report& report);
// The asset codes of that data set's rows, in the export's order.
const std::vector<std::string>& FuzzLedgerCodes();
