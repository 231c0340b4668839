/*
 * Implements small cipher primitives on 8-byte values and whole texts. The DES pair shares
 * `DesEcb` and adds or strips its own marker padding around it. The hash and the keyed mix work on
 * 32-bit words that wrap on overflow, and the key exchange runs through `powmodp`, which reduces
 * the base before `pow_mod_p` and `mul_mod_p` do the 64-bit arithmetic. No state is kept between
 * calls, and failures of the OpenSSL calls surface as `CryptoError`.
 */
#include "core/crypto/Crypt.h"

#include <array>
#include <memory>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "core/crypto/OpenSsl.h"
#include "core/text/Utf8.h"

namespace Oru {
namespace {

constexpr std::size_t kBlock = 8;
constexpr std::uint8_t kMarker = 0x80;
constexpr std::size_t kHashSize = 8;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// DES in ECB mode over whole blocks, without padding.
Bytes DesEcb(const Bytes& key, const Bytes& blocks, bool encrypt) {
    // OpenSSL keeps single DES in its legacy provider, so the providers have to be loaded before
    // the fetch below.
    OpenSsl::LoadProviders();
    std::array<std::uint8_t, kBlock> schedule{};  // any key that is not 8 bytes acts as zeros
    if (key.size() == kBlock) {
        std::copy(key.begin(), key.end(), schedule.begin());
    }
    std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
        EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr), &EVP_CIPHER_free);
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!cipher || !context ||
        EVP_CipherInit_ex(context.get(), cipher.get(), nullptr, schedule.data(), nullptr, encrypt ? 1 : 0) !=
            1) {
        throw CryptoError(OpenSsl::LastError("DES is not available"));
    }
    // The callers pass whole blocks. With the library's padding left on, encryption would add to
    // the marker padding and decryption would hold back the last block. With it off, the update
    // call yields everything and no final call is needed.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    Bytes out(blocks.size());
    int written = 0;
    if (!blocks.empty() && EVP_CipherUpdate(context.get(), out.data(), &written, blocks.data(),
                                            static_cast<int>(blocks.size())) != 1) {
        throw CryptoError(OpenSsl::LastError("DES failed"));
    }
    return out;
}

std::uint32_t ReadLittle32(const Bytes& bytes, std::size_t at) {
    // The bytes 78 56 34 12 read as 0x12345678. Each byte is widened before its shift, since
    // shifting a promoted `int` by 24 could reach the sign bit.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint64_t ReadLittle64(const Bytes& bytes) {
    return static_cast<std::uint64_t>(ReadLittle32(bytes, 0)) |
           static_cast<std::uint64_t>(ReadLittle32(bytes, 4)) << 32;
}

void PutLittle32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

Bytes push64(std::uint64_t value) {
    Bytes out(kHashSize);
    PutLittle32(out, 0, static_cast<std::uint32_t>(value));
    PutLittle32(out, 4, static_cast<std::uint32_t>(value >> 32));
    return out;
}

std::uint32_t LEFTROTATE(std::uint32_t x, int c) {
    // `c` must lie between 1 and 31, as a shift by 32 is undefined; the table `r` holds 4 to 23.
    return (x << c) | (x >> (32 - c));
}

// The additive constants and rotations of the MD5 steps.
constexpr std::array<std::uint32_t, 64> k = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr std::array<int, 64> r = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                   5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                   4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                   6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// The 64 MD5 steps over one block, without padding or the final addition.
void hmac(const std::array<std::uint32_t, 2>& x, const std::array<std::uint32_t, 2>& y,
          std::array<std::uint32_t, 2>& result) {
    std::array<std::uint32_t, 16> w{};
    for (int i = 0; i < 16; i += 4) {
        // The two 8-byte inputs fill four words, high word first, and are repeated four times to
        // make the 16-word block.
        w[i] = x[1];
        w[i + 1] = x[0];
        w[i + 2] = y[1];
        w[i + 3] = y[0];
    }
    std::uint32_t a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // Each round reads the words in another order: this one starts at word 1 (5 * 16 + 1 =
            // 81, mod 16), the third at word 5 and the fourth at word 0.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The old `d` is saved because the shift below overwrites it, while `a` must keep its old
        // value until the new `b` is computed.
        std::uint32_t next = d;
        d = c;
        c = b;
        b = b + LEFTROTATE(a + f + k[i] + w[g], r[i]);
        a = next;
    }
    // Folds the 128-bit state into 64 bits.
    result[0] = c ^ d;
    result[1] = a ^ b;
}

}  // namespace

Bytes Crypt::desencode(const Bytes& key, const Bytes& text) {
    Bytes padded(text);
    padded.push_back(kMarker);
    // The size rounds up past the marker, so the marker is never cut off: 5 bytes become 8 (marker
    // and two zeros), 8 become 16 (marker and seven zeros).
    padded.resize((text.size() + kBlock) & ~(kBlock - 1), 0);
    return DesEcb(key, padded, true);
}

Bytes Crypt::desdecode(const Bytes& key, const Bytes& text) {
    if (text.empty() || text.size() % kBlock != 0) {
        return Bytes{0};
    }
    Bytes plain = DesEcb(key, text, false);
    // Searches backward through the last block only. For a block ending in 80 00 00 it skips the
    // zeros and cuts at the marker, leaving 5 bytes of that block. A text that itself ends in 80
    // keeps that byte, as only the last marker goes.
    for (std::size_t i = plain.size(); i > plain.size() - kBlock; --i) {
        std::uint8_t byte = plain[i - 1];
        if (byte == 0) {
            continue;
        }
        if (byte == kMarker) {
            plain.resize(i - 1);
        }
        // Any non-zero byte ends the search. The loop condition reads `plain.size()`, which the
        // resize has changed, so the loop must not go on after it.
        break;
    }
    return plain;
}

Bytes Crypt::hashkey(std::string_view key) {
    Bytes out(kHashSize);
    // The length is counted in UTF-16 units, as `Hash` counts it, so the whole text is hashed even
    // when it holds multi-byte characters.
    Hash(key, static_cast<int>(Utf8::ToUtf16(key).size()), out);
    return out;
}

void Crypt::Hash(std::string_view str, int sz, Bytes& key) {
    std::u16string units = Utf8::ToUtf16(str);
    std::uint32_t h1 = 5381;
    std::uint32_t h2 = 1315423911;
    // A `sz` beyond the text stops at its end; zero or less leaves the two starting values as the
    // hash.
    for (int i = 0; i < sz && i < static_cast<int>(units.size()); ++i) {
        // Characters that differ only in the high byte hash alike: U+0141 counts as 0x41, the
        // letter A.
        std::uint32_t c = units[i] & 0xFF;
        h1 = h1 * 33 + c;
        h2 ^= (h2 << 5) + c + (h2 >> 2);
    }
    // A longer buffer keeps its size and its bytes from index 8 on.
    if (key.size() < kHashSize) {
        key.resize(kHashSize);
    }
    PutLittle32(key, 0, h1);
    PutLittle32(key, 4, h2);
}

Bytes Crypt::hmac64(const Bytes& src, const Bytes& key) {
    std::array<std::uint32_t, 2> x{}, y{};
    // One wrong length is enough to leave both values at zero, even if the other has 8 bytes.
    if (src.size() == kHashSize && key.size() == kHashSize) {
        x = {ReadLittle32(src, 0), ReadLittle32(src, 4)};
        y = {ReadLittle32(key, 0), ReadLittle32(key, 4)};
    }
    std::array<std::uint32_t, 2> result{};
    hmac(x, y, result);
    Bytes out(kHashSize);
    PutLittle32(out, 0, result[0]);
    PutLittle32(out, 4, result[1]);
    return out;
}

std::optional<Bytes> Crypt::dhexchange(const Bytes& x) {
    if (x.size() != kHashSize) {
        return std::nullopt;
    }
    std::uint64_t value = ReadLittle64(x);
    if (value == 0) {
        throw CryptoError("Can't be 0");
    }
    return push64(powmodp(5, value));
}

Bytes Crypt::dhsecret(const Bytes& prikey, const Bytes& pubkey) {
    bool sized = prikey.size() == kHashSize && pubkey.size() == kHashSize;
    // A wrong length is turned into zero so that it ends in the same exception as a zero value.
    std::uint64_t base = sized ? ReadLittle64(prikey) : 0;
    std::uint64_t exponent = sized ? ReadLittle64(pubkey) : 0;
    if (base == 0 || exponent == 0) {
        throw CryptoError("Can't be 0");
    }
    // The first argument is the base, so the result of the other side's `dhexchange` goes first
    // and one's own exponent second. With exponents 2 and 3, 25^3 and 125^2 both give 5^6 = 15625.
    return push64(powmodp(base, exponent));
}

Bytes Crypt::randomkey() {
    Bytes key(kHashSize);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        throw CryptoError(OpenSsl::LastError("no secure random bytes"));
    }
    std::uint8_t x = 0;
    for (std::uint8_t byte : key) {
        x ^= byte;
    }
    // A non-zero XOR implies at least one non-zero byte, so `dhexchange` accepts the key as an
    // exponent.
    if (x == 0) {
        key[0] ^= 1;  // flipping (not setting) the bit always makes the XOR 1
    }
    return key;
}

std::uint64_t Crypt::powmodp(std::uint64_t a, std::uint64_t b) {
    if (a > P) {
        // `mul_mod_p` computes `P - a`, which would wrap for a larger `a`. The largest 64-bit
        // value reduces to 58.
        a %= P;
    }
    return pow_mod_p(a, b);
}

std::uint64_t Crypt::pow_mod_p(std::uint64_t a, std::uint64_t b) {
    // The recursion ends at 1, so `b` must not be 0; both exchange methods reject that first. For
    // `b` = 5 it goes down through 2 to 1, then builds a^2, a^4 and, for the odd bit, a^5.
    if (b == 1) {
        return a;
    }
    std::uint64_t t = pow_mod_p(a, b >> 1);
    t = mul_mod_p(t, t);
    if (b % 2 == 1) {
        t = mul_mod_p(t, a);
    }
    return t;
}

std::uint64_t Crypt::mul_mod_p(std::uint64_t a, std::uint64_t b) {
    std::uint64_t m = 0;
    // Adds and doubles bit by bit, because the full product would not fit in 64 bits. With a
    // modulus of 13, 9 * 3 runs: m = 9, a = 18 - 13 = 5, then m = 9 - (13 - 5) = 1, which is 27
    // mod 13.
    while (b != 0) {
        if (b & 1) {
            std::uint64_t t = P - a;
            if (m >= t) {
                m -= t;
            } else {
                m += a;
            }
        }
        if (a >= P - a) {
            // The doubling may pass 2^64, but unsigned wraparound and the subtraction of P
            // together give the right remainder.
            a = a * 2 - P;
        } else {
            a = a * 2;
        }
        b >>= 1;
    }
    return m;
}

}  // namespace Oru
