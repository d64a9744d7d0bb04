/*
 * Checks WinZip AES entries of a zip archive without decrypting them. The entry's AES extra block
 * gives the version and key strength. The salt and the stored authentication code are read from
 * around the encrypted data. An HMAC-SHA1 over that data, keyed by a key derived from the
 * password, is compared with the code.
 */
#include "platform/zipengine/WinZipAes.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vek {
namespace {

constexpr uint16_t WinZipAesBlock = 0x9901;
constexpr size_t PasswordCheckLength = 2;
constexpr size_t CodeLength = 10; // the first 10 bytes of an HMAC-SHA1
constexpr int KeyRounds = 1000;
constexpr size_t BlockSize = 64 * 1024;

// The keys of strength 1, 2 and 3: 16, 24 and 32 bytes, salted by half as many; 0 for none.
size_t KeyLength(const std::string &aes)
{
    // Byte 4 of the block is the strength: 1 gives 16, 2 gives 24, 3 gives 32 bytes of key; any
    // other value, or a block shorter than 5 bytes, gives 0.
    return aes.size() >= 5 && aes[4] >= 1 && aes[4] <= 3 ? 8 + 8 * size_t(aes[4]) : 0;
}

} // namespace

bool StoresNoCrc(const CentralEntry &entry)
{
    const std::string aes = ExtraBlock(entry.extra, WinZipAesBlock);
    // The first two bytes are the vendor version, little-endian, so the bytes 2, 0 read as version
    // 2.
    return aes.size() >= 2 && aes[0] == 2 && aes[1] == 0;
}

bool AesCodeHolds(int fd, const CentralEntry &entry, const std::string &password)
{
    const size_t keyLength = KeyLength(ExtraBlock(entry.extra, WinZipAesBlock));
    const size_t saltLength = keyLength / 2;
    LocalHeader local;
    std::string failure, salt, code;
    // The entry must hold at least salt, password check and code, so the subtractions below cannot
    // wrap; the salt is the first part of the entry's data.
    if (keyLength == 0 || entry.compressedSize < saltLength + PasswordCheckLength + CodeLength
        || !ReadLocalHeader(fd, entry.localOffset, local, failure) || !ReadAt(fd, local.dataAt, saltLength, salt))
        return false;
    const uint64_t dataAt = local.dataAt + saltLength + PasswordCheckLength;
    // For strength 3 and a compressed size of 1000: 16 bytes of salt, then 2 of check, then 972
    // bytes of data from offset 18, and the code in the last 10.
    const uint64_t dataLength = entry.compressedSize - saltLength - PasswordCheckLength - CodeLength;
    if (!ReadAt(fd, dataAt + dataLength, CodeLength, code))
        return false;

    // The encryption key, then the key of the code, then the password check.
    std::vector<unsigned char> keys(2 * keyLength + PasswordCheckLength);
    // PBKDF2 with 1000 rounds over the salt yields the three keys at once, 66 bytes for strength
    // 3.
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), int(password.size()), reinterpret_cast<const unsigned char *>(salt.data()),
                               int(saltLength), KeyRounds, int(keys.size()), keys.data())
        != 1)
        return false;
    const std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> hmac(EVP_MAC_fetch(nullptr, "HMAC", nullptr), EVP_MAC_free);
    const std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> context(hmac ? EVP_MAC_CTX_new(hmac.get()) : nullptr,
                                                                           EVP_MAC_CTX_free);
    char digest[] = "SHA1";
    const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                     OSSL_PARAM_construct_end()};
    // The key of the code is the second run of keyLength bytes.
    if (!context || EVP_MAC_init(context.get(), keys.data() + keyLength, keyLength, parameters) != 1)
        return false;
    std::string block;
    // The encrypted data is fed in blocks of at most 64 KiB instead of being read whole.
    for (uint64_t done = 0; done < dataLength; done += block.size()) {
        const size_t count = size_t(std::min<uint64_t>(BlockSize, dataLength - done));
        if (!ReadAt(fd, dataAt + done, count, block)
            || EVP_MAC_update(context.get(), reinterpret_cast<const unsigned char *>(block.data()), count) != 1)
            return false;
    }
    unsigned char computed[EVP_MAX_MD_SIZE];
    size_t computedLength = 0;
    // Only the first 10 bytes of the digest are compared with the stored code.
    return EVP_MAC_final(context.get(), computed, &computedLength, sizeof computed) == 1 && computedLength >= CodeLength
        && std::equal(code.begin(), code.end(), computed, [](char a, unsigned char b) { return uint8_t(a) == b; });
}

} // namespace vek
