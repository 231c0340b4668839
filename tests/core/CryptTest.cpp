/*
 * Checks the DES, hash, key exchange and RSA helpers against fixed answers, by round trips and
 * with unusable input. The two classes report trouble differently: the DES calls of Crypt answer a
 * wrong size in their result, while Encrypt throws CryptoError. The small hex and text helpers
 * turn literals into Bytes and back so that the answers stay readable.
 */
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/crypto/Crypt.h"
#include "core/crypto/Encrypt.h"

namespace {

using Oru::Bytes;
using Oru::Crypt;
using Oru::Encrypt;

Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

std::string Hex(const Bytes& bytes) {
    std::string hex;
    for (auto b : bytes) {
        // Two digits with a leading zero, so byte 5 becomes "05" and each byte takes exactly two
        // characters.
        hex += fmt::format("{:02x}", b);
    }
    return hex;
}

Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Known answers from the openssl command line (des-ecb / des-cbc, legacy provider).
constexpr std::string_view kZeroKeyMarkerBlock = "95f8a5e5dd31d900";

TEST(CryptTest, DesEncodeMatchesStandardDesWithTheMarkerPadding) {
    EXPECT_EQ(Hex(Crypt::desencode(Bytes(8, 0), {})), kZeroKeyMarkerBlock);
    // Eight characters fill a block, so the padding becomes a second one, equal to the result for
    // the empty text because ECB encrypts each block alone.
    EXPECT_EQ(Hex(Crypt::desencode(Bytes(8, 0), Text("abcdefgh"))),
              "a844348fa6fd9360" + std::string(kZeroKeyMarkerBlock));
    EXPECT_EQ(Hex(Crypt::desencode(FromHex("133457799BBCDFF1"), Text("hello"))), "bddd7e10cdaf90a2");
}

TEST(CryptTest, KeysThatAreNotEightBytesActAsTheZeroKey) {
    Bytes text = Text("the script package");
    Bytes zero = Crypt::desencode(Bytes(8, 0), text);
    for (std::size_t length : {0u, 7u, 9u, 40u}) {
        EXPECT_EQ(Crypt::desencode(Bytes(length, 0x61), text), zero) << length;
    }
}

TEST(CryptTest, DesDecodeInvertsAndReportsBadInputsInItsResult) {
    Bytes key = Text("0123456789abcdef0123456789abcdef01234567");
    // The texts try to confuse the removal of the padding. Bytes 1, 2, 0x80 are padded to 01 02 80
    // 80 00 00 00 00, and only the last 0x80 may go; the full block ending in 0x80 is followed by
    // a marker block of its own.
    for (const Bytes& text : {Bytes{}, Text("a"), Text("12345678"), Bytes{1, 2, 0x80}, Bytes{1, 0, 0},
                              Bytes{1, 2, 3, 4, 5, 6, 7, 0x80}}) {
        Bytes cipher = Crypt::desencode(key, text);
        // Three bytes give 3 + 8 - 3 = 8, and eight bytes give 8 + 8 - 0 = 16.
        EXPECT_EQ(cipher.size(), text.size() + 8 - text.size() % 8);
        EXPECT_EQ(Crypt::desdecode(key, cipher), text);
    }
    // Input that is empty or not a multiple of eight bytes comes back as a single zero byte, not
    // as an exception.
    EXPECT_EQ(Crypt::desdecode(key, {}), Bytes{0});
    EXPECT_EQ(Crypt::desdecode(key, Bytes(12, 1)), Bytes{0});

    // A last block without the marker: every byte, trailing zeros included.
    Bytes plain = {9, 9, 9, 9, 9, 5, 0, 0};
    Bytes raw = Crypt::desencode(Bytes(8, 0), plain);
    raw.resize(8);  // drop the padding block: the first block alone has no marker
    EXPECT_EQ(Crypt::desdecode(Bytes(8, 0), raw), plain);
    Bytes zeros = Crypt::desencode(Bytes(8, 0), Bytes(8, 0));
    zeros.resize(8);
    EXPECT_EQ(Crypt::desdecode(Bytes(8, 0), zeros), Bytes(8, 0));
}

TEST(CryptTest, HashesAndMixesMatchKnownAnswers) {
    EXPECT_EQ(Hex(Crypt::hashkey("")), "05150000a7c6674e");
    EXPECT_EQ(Hex(Crypt::hashkey("abc")), "8b5c880ba1179b1a");
    EXPECT_EQ(Crypt::hashkey("\xC5\xA1"), Crypt::hashkey("a"));  // U+0161: low byte 0x61
    Bytes partial(8);
    // Only the first three characters count, so the result equals the hash of "abc" above.
    Crypt::Hash("abcdef", 3, partial);
    EXPECT_EQ(Hex(partial), "8b5c880ba1179b1a");

    Bytes src = FromHex("0001020304050607");
    Bytes key = FromHex("08090a0b0c0d0e0f");
    EXPECT_EQ(Hex(Crypt::hmac64(src, key)), "76146c9b591e7047");
    EXPECT_EQ(Hex(Crypt::hmac64(Bytes(3, 1), key)), "a2a90fe5ec190ee5");  // wrong sizes mix zeros
}

TEST(CryptTest, DiffieHellmanOverTheLargest64BitPrime) {
    EXPECT_EQ(Hex(*Crypt::dhexchange(FromHex("0102030405060708"))), "984e1418283235ed");
    // Bytes are read lowest first, so this is the exponent 1 and the answer is the base itself, 5.
    EXPECT_EQ(Hex(*Crypt::dhexchange(FromHex("0100000000000000"))), "0500000000000000");
    EXPECT_EQ(Hex(Crypt::dhsecret(FromHex("8877665544332211"), FromHex("0807060504030201"))),
              "79aa460beb602317");
    // A wrong length gives an empty optional, so callers must test the result before they
    // dereference it.
    EXPECT_FALSE(Crypt::dhexchange(Bytes(7, 1)).has_value());
    EXPECT_THROW(Crypt::dhexchange(Bytes(8, 0)), Oru::CryptoError);
    EXPECT_THROW(Crypt::dhsecret(Bytes(8, 1), Bytes(8, 0)), Oru::CryptoError);

    // Both sides reach the same secret.
    Bytes a = Crypt::randomkey();
    Bytes b = Crypt::randomkey();
    // Raising 5 to a and then to b gives the same as b first and then a, so this holds for
    // whatever keys were drawn.
    EXPECT_EQ(Crypt::dhsecret(*Crypt::dhexchange(a), b), Crypt::dhsecret(*Crypt::dhexchange(b), a));
}

TEST(CryptTest, RandomKeysNeverXorToZero) {
    std::set<Bytes> seen;
    for (int i = 0; i < 2000; ++i) {
        Bytes key = Crypt::randomkey();
        std::uint8_t x = 0;
        for (auto byte : key) {
            x ^= byte;
        }
        EXPECT_NE(x, 0);
        seen.insert(key);
    }
    // Among 2000 keys of 64 bits a chance repeat is practically impossible, so a smaller set would
    // point to the generator.
    EXPECT_EQ(seen.size(), 2000u);
}

TEST(EncryptTest, DesCbcMatchesTheCommandLineAndRejectsBadKeys) {
    Bytes key = FromHex("133457799BBCDFF1");
    Bytes iv = FromHex("0102030405060708");
    Bytes cipher = Encrypt::DESEncrypt(Text("0123456789abcdef"), key, iv);
    EXPECT_EQ(Hex(cipher), "8445fec6c0f4e6119f49c6d032030c45b3842ae25e0b3311");
    EXPECT_EQ(Encrypt::DESDecrypt(cipher, key, iv), Text("0123456789abcdef"));
    // Crypt::desencode takes a key of any length, but this call insists on eight bytes.
    EXPECT_THROW(Encrypt::DESEncrypt(Text("x"), Bytes(7, 0), iv), Oru::CryptoError);
    Bytes broken = cipher;
    // Changing one byte of the last block garbles that whole block on decryption, so its padding
    // no longer checks out. With fixed inputs the outcome is the same on each run.
    broken.back() ^= 0xFF;
    EXPECT_THROW(Encrypt::DESDecrypt(broken, key, iv), Oru::CryptoError);
}

TEST(EncryptTest, RsaRoundTripsThroughXmlKeys) {
    std::string privateKey;
    std::string publicKey;
    Encrypt::RSAGenerateKey(privateKey, publicKey);
    EXPECT_TRUE(publicKey.starts_with("<RSAKeyValue><Modulus>"));
    // The private exponent must not appear in the text that is handed out.
    EXPECT_EQ(publicKey.find("<D>"), std::string::npos);
    EXPECT_NE(privateKey.find("<InverseQ>"), std::string::npos);
    Bytes message = Text("page one");
    Bytes cipher = Encrypt::RSAEncrypt(message, publicKey);
    // RSA output is as long as the modulus, 128 bytes here, even for a message of eight bytes.
    EXPECT_EQ(cipher.size(), 128u);  // 1024 bits
    EXPECT_EQ(Encrypt::RSADecrypt(cipher, privateKey), message);
    EXPECT_THROW(Encrypt::RSAEncrypt(message, "<RSAKeyValue></RSAKeyValue>"), Oru::CryptoError);
    // Decryption needs the private numbers, which the public text does not carry.
    EXPECT_THROW(Encrypt::RSADecrypt(cipher, publicKey), Oru::CryptoError);
}

}  // namespace
