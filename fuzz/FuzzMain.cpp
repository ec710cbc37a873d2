// The libFuzzer entry of one target; KORVAN_FUZZ_ENTRY names its function (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return KORVAN_FUZZ_ENTRY(data, size);
}
