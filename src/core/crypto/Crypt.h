#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Oru {

using Bytes = std::vector<std::uint8_t>;

/// Thrown by the cipher primitives: bad keys, bad padding, zero exponents.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The system's own cipher primitives over byte strings: DES of whole texts
/// in ECB mode with a one-byte marker padding, a 64-bit string hash, a keyed
/// 64-bit mix, a 64-bit Diffie-Hellman exchange and random keys. 64-bit values
/// travel as 8 bytes, least significant first. Stateless; any thread.
class Crypt {
public:
    /// The exchange's modulus, 2^64 - 59.
    static constexpr std::uint64_t P = 0xFFFFFFFFFFFFFFC5ull;

    /// DES-ECB of the text followed by 0x80 and zeros up to a whole block (a
    /// whole extra block when the text fills its last one). A key that is not 8
    /// bytes long encrypts exactly like the all-zero 8-byte key: stored script
    /// packages were enciphered that way and must keep deciphering.
    static Bytes desencode(const Bytes& key, const Bytes& text);
    /// The inverse. A text whose length is 0 or not a multiple of 8 gives the
    /// single byte 00; a last block without the marker gives every decrypted byte.
    static Bytes desdecode(const Bytes& key, const Bytes& text);

    /// The 8-byte hash of the text's characters (low byte of each UTF-16 unit).
    static Bytes hashkey(std::string_view key);
    /// Writes the hash of the first `sz` characters into `key` (at least 8 bytes).
    static void Hash(std::string_view str, int sz, Bytes& key);
    /// The 64-bit keyed mix of two 8-byte values; other lengths count as zeros.
    static Bytes hmac64(const Bytes& src, const Bytes& key);
    /// 5^x mod P; none when x is not 8 bytes. Throws CryptoError("Can't be 0") for 0.
    static std::optional<Bytes> dhexchange(const Bytes& x);
    /// prikey^pubkey mod P. Throws CryptoError("Can't be 0") when either is 0.
    static Bytes dhsecret(const Bytes& prikey, const Bytes& pubkey);
    /// 8 random bytes from the system's secure generator; their XOR is never 0.
    static Bytes randomkey();

private:
    static std::uint64_t powmodp(std::uint64_t a, std::uint64_t b);
    static std::uint64_t pow_mod_p(std::uint64_t a, std::uint64_t b);
    static std::uint64_t mul_mod_p(std::uint64_t a, std::uint64_t b);
};

}  // namespace Oru
