// The verifier's fuzz target and what it shares with its driver.
//
// LLVMFuzzerTestOneInput takes one input (verify_fuzz_target.cpp). The
// driver (verify_fuzz_driver.cpp) replays a corpus and its crashers, then
// feeds the target seeded mutations of the corpus for a bounded time; with
// a fuzzing engine that brings its own driver the target links alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A fault the target found without a sanitizer's help: says what, and
// aborts (the driver then saves the input, as on a sanitizer's report).
[[noreturn]] void FuzzFail(const std::string& what);
