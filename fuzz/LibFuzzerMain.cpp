// The libFuzzer entry of one target, chosen at build time (ARPG_FUZZ_TARGET).

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::ARPG_FUZZ_TARGET(data, size);
}
