#pragma once

// The signing key's file: a 32-byte Ed25519 seed in hex, readable by its owner only. Shared by the
// signing tool and the build's development key, without Qt, so that CMake can build it alone.
#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace updatekey {

using Seed = std::array<unsigned char, crypto_sign_SEEDBYTES>;

struct KeyPair
{
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey {};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey {};
};

inline std::string hex(const unsigned char *bytes, std::size_t size)
{
    std::string text(size * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    text.pop_back();
    return text;
}

// The seed in `path`, or nothing when the file holds no 64-digit hex seed.
inline std::optional<Seed> readSeed(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::string text;
    if (!(in >> text) || text.size() != 2 * crypto_sign_SEEDBYTES)
        return std::nullopt;
    Seed seed {};
    std::size_t length = 0;
    if (sodium_hex2bin(
            seed.data(), seed.size(), text.data(), text.size(), nullptr, &length, nullptr)
            != 0
        || length != seed.size())
        return std::nullopt;
    return seed;
}

inline KeyPair keyPairOf(const Seed &seed)
{
    KeyPair keys;
    crypto_sign_seed_keypair(keys.publicKey.data(), keys.secretKey.data(), seed.data());
    return keys;
}

// Writes a new random seed to `path`, created with owner-only access from its first byte, never
// over an existing file. Empty on success, otherwise why not.
inline std::string writeNewSeed(const std::filesystem::path &path)
{
    Seed seed {};
    randombytes_buf(seed.data(), seed.size());
    const std::string text = hex(seed.data(), seed.size()) + '\n';
    sodium_memzero(seed.data(), seed.size());
#ifdef _WIN32
    int fd = -1;
    _wsopen_s(&fd, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYRW,
        _S_IREAD | _S_IWRITE);
    const auto writeAll = [&] {
        return _write(fd, text.data(), unsigned(text.size())) == int(text.size());
    };
    const auto closeFile = [&] { return _close(fd) == 0; };
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const auto writeAll = [&] {
        return ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    };
    const auto closeFile = [&] { return ::close(fd) == 0; };
#endif
    if (fd < 0)
        return errno == EEXIST ? "it exists already; a key is never overwritten"
                               : std::strerror(errno);
    const bool written = writeAll();
    const int error = errno;
    if (!closeFile() || !written) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return std::strerror(error ? error : EIO);
    }
    return {};
}

} // namespace updatekey
