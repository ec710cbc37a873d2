// Run by CMake when a development build is configured: makes the build folder's own update key
// (once; later runs reuse it) and prints its public key, which that build then trusts.
#include "UpdateKey.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2 || sodium_init() < 0)
        return 2;
    const std::filesystem::path path(argv[1]);
    if (!std::filesystem::exists(path)) {
        if (const std::string why = updatekey::writeNewSeed(path); !why.empty()) {
            std::fprintf(stderr, "cannot write %s: %s\n", argv[1], why.c_str());
            return 1;
        }
    }
    const auto seed = updatekey::readSeed(path);
    if (!seed) {
        std::fprintf(stderr, "%s holds no 64-digit hex seed\n", argv[1]);
        return 1;
    }
    const auto keys = updatekey::keyPairOf(*seed);
    std::printf("%s", updatekey::hex(keys.publicKey.data(), keys.publicKey.size()).c_str());
    return 0;
}
