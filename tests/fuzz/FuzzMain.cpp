#include "FuzzEntries.h"

// One libFuzzer binary per entry function, chosen at compile time.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return fuzzentries::RUTAVO_FUZZ_ENTRY(data, size);
}
