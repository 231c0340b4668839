// The cipher calls checked from outside: DES against known answers (worked
// out beforehand with the openssl command line, not with the calls under
// test), DES-CBC and RSA against the crypto library used directly, each side
// reading the other's.
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>

#include "core/crypto/Crypt.h"
#include "core/crypto/Encrypt.h"

namespace {

using Oru::Bytes;

// The DES block size in bytes, which is also the length of a DES key and of a CBC start vector.
constexpr int kBlock = 8;

// Takes one draw per byte and keeps its low eight bits, so the same generator state gives the same
// bytes.
Bytes RandomBytes(std::mt19937& random, std::size_t count) {
    Bytes bytes(count);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

/// Runs a cipher of the library over the data.
Bytes LibraryCipher(const EVP_CIPHER* cipher, const Bytes& key, const Bytes* iv, const Bytes& data,
                    bool encrypt, bool padding) {
    // The smart pointer frees the context when the function returns.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    EXPECT_EQ(EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv ? iv->data() : nullptr,
                                encrypt ? 1 : 0),
              1);
    // Padding is a setting of the prepared context, so it comes after the init call and before any
    // data. Without padding the data must be whole blocks, or the final call fails.
    EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0);
    // Padding adds at most one block, for example 16 bytes become 24, so one extra block is always
    // room enough.
    Bytes out(data.size() + kBlock);
    int written = 0;
    int last = 0;
    EXPECT_EQ(
        EVP_CipherUpdate(context.get(), out.data(), &written, data.data(), static_cast<int>(data.size())), 1);
    // The last block goes right behind what the update call wrote. When decrypting with padding
    // on, this call also checks the padding and fails if it is malformed.
    EXPECT_EQ(EVP_CipherFinal_ex(context.get(), out.data() + written, &last), 1);
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return out;
}

class CryptOpenSslTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Loading any provider by name stops the library from loading the default one by itself,
        // so both have to be named here.
        OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER_load(nullptr, "legacy");  // DES lives there
    }
    // The fixed seed repeats the same keys and texts on every run. Each test gets a new fixture
    // and so starts at the beginning of the sequence.
    std::mt19937 random{2024};
};

// Reads two digits per byte; a single digit left over at the end is ignored.
Bytes Hex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST_F(CryptOpenSslTest, DesMatchesKnownAnswers) {
    // Each answer is DES-ECB of the text padded with 0x80 and zeros to whole
    // blocks, e.g. printf 68656c6c6f800000 | xxd -p -r |
    //   openssl enc -des-ecb -K 133457799BBCDFF1 -nopad -provider legacy -provider default
    struct Case {
        const char* name;
        Bytes key;
        Bytes text;
        const char* cipher;
    };
    // ECB encrypts each block on its own. The marker block alone and the one after "Now is t" are
    // the same bytes under the same key, so both rows contain caee534c523e1e79.
    const Case cases[] = {
        {"a short text", Hex("133457799BBCDFF1"), Text("hello"), "bddd7e10cdaf90a2"},
        {"nothing: the marker block alone", Hex("0123456789abcdef"), {}, "caee534c523e1e79"},
        {"a whole block, then the marker block", Hex("0123456789abcdef"), Text("Now is t"),
         "3fa40e8a984d4815caee534c523e1e79"},
        {"a text that ends in zero bytes", Hex("133457799BBCDFF1"), Bytes{'a', 'b', 0, 0},
         "ce97deddb2473ff8"},
        {"a key that is not 8 bytes acts as zeros", Text("abc"), Text("hello"), "e61a0f3e7ff30da2"},
        {"so does an empty one", {}, {}, "95f8a5e5dd31d900"},
        {"and a long one", Text("0123456789abcdef"), Text("hello"), "e61a0f3e7ff30da2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes cipher = Oru::Crypt::desencode(c.key, c.text);
        EXPECT_EQ(cipher, Hex(c.cipher));
        EXPECT_EQ(Oru::Crypt::desdecode(c.key, cipher), c.text);
    }
    // Round trips of random texts, trailing zero bytes included.
    for (int round = 0; round < 200; ++round) {
        Bytes key = RandomBytes(random, kBlock);
        Bytes text = RandomBytes(random, random() % 41);
        // Every fourth round adds 1 to 9 zero bytes, so the zeros of the text can fill a whole
        // block and still must not be taken for padding.
        if (round % 4 == 0) {
            text.insert(text.end(), 1 + round % 9, 0);
        }
        Bytes cipher = Oru::Crypt::desencode(key, text);
        // At least the marker byte is always added, so a text of whole blocks grows by one more: 8
        // bytes give (8 / 8 + 1) * 8 = 16.
        ASSERT_EQ(cipher.size(), (text.size() / kBlock + 1) * kBlock) << "round " << round;
        EXPECT_EQ(Oru::Crypt::desdecode(key, cipher), text) << "round " << round;
    }
}

TEST_F(CryptOpenSslTest, DesCbcIsReadByTheLibraryBothWays) {
    // The classic text under the classic key and vector (openssl enc -des-cbc
    // -K 0123456789abcdef -iv 1234567890abcdef), with its padding block.
    Bytes key = Hex("0123456789abcdef");
    Bytes iv = Hex("1234567890abcdef");
    Bytes classic = Oru::Encrypt::DESEncrypt(Text("Now is the time for all "), key, iv);
    // The text is 24 bytes, exactly three blocks, so the 32 bytes of output end in a block that is
    // padding alone.
    EXPECT_EQ(classic, Hex("e5c7cdde872bf27c43e934008c389c0f683788499a7c05f662c16a27e4fcf277"));
    // An empty text still yields one block, again padding alone.
    EXPECT_EQ(Oru::Encrypt::DESEncrypt({}, key, iv), Hex("c21106448c1e13c5"));
    for (int round = 0; round < 50; ++round) {
        Bytes key = RandomBytes(random, kBlock);
        Bytes iv = RandomBytes(random, kBlock);
        Bytes text = RandomBytes(random, random() % 70);
        Bytes ours = Oru::Encrypt::DESEncrypt(text, key, iv);
        EXPECT_EQ(LibraryCipher(EVP_des_cbc(), key, &iv, ours, false, true), text);
        Bytes theirs = LibraryCipher(EVP_des_cbc(), key, &iv, text, true, true);
        // With the same key, vector and text DES-CBC has only one possible output, so the two
        // ciphertexts can be compared byte for byte.
        EXPECT_EQ(ours, theirs);
        EXPECT_EQ(Oru::Encrypt::DESDecrypt(theirs, key, iv), text);
    }
}

/// The base64 content of one element of the XML key text.
Bytes KeyPart(const std::string& xml, const std::string& tag) {
    std::smatch match;
    // The brackets are part of the pattern, so asking for "D" does not find "<DP>" and asking for
    // "P" does not find it either.
    EXPECT_TRUE(std::regex_search(xml, match, std::regex("<" + tag + ">([^<]*)</" + tag + ">"))) << tag;
    std::string text = match[1];
    // Four base64 characters decode to three bytes, so a buffer as long as the text is large
    // enough.
    Bytes decoded(text.size());
    int length = EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                 static_cast<int>(text.size()));
    EXPECT_GT(length, 0) << tag;
    decoded.resize(static_cast<std::size_t>(length));
    // A 128-byte modulus is 172 characters with one '=' at the end. The decoder reports 129 bytes
    // for it, and dropping one restores 128.
    for (std::size_t pad = text.size(); pad > 0 && text[pad - 1] == '='; --pad) {
        decoded.pop_back();  // DecodeBlock counts the padding as zero bytes
    }
    return decoded;
}

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

/// The library's own key made from the XML key text, with its own parser.
Key LibraryKey(const std::string& xml, bool withPrivate) {
    OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
    std::vector<BIGNUM*> numbers;
    auto push = [&](const char* name, const char* tag) {
        Bytes part = KeyPart(xml, tag);
        // The builder keeps only a pointer to the number, so each one is held in the list until
        // the parameters have been built.
        numbers.push_back(BN_bin2bn(part.data(), static_cast<int>(part.size()), nullptr));
        OSSL_PARAM_BLD_push_BN(build, name, numbers.back());
    };
    push(OSSL_PKEY_PARAM_RSA_N, "Modulus");
    push(OSSL_PKEY_PARAM_RSA_E, "Exponent");
    // The public key text has none of these elements, and KeyPart would report each as a failure.
    if (withPrivate) {
        push(OSSL_PKEY_PARAM_RSA_D, "D");
        push(OSSL_PKEY_PARAM_RSA_FACTOR1, "P");
        push(OSSL_PKEY_PARAM_RSA_FACTOR2, "Q");
        push(OSSL_PKEY_PARAM_RSA_EXPONENT1, "DP");
        push(OSSL_PKEY_PARAM_RSA_EXPONENT2, "DQ");
        push(OSSL_PKEY_PARAM_RSA_COEFFICIENT1, "InverseQ");
    }
    // This copies the numbers into the parameter array; the builder and the numbers may be freed
    // only after it.
    OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(build);
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    EVP_PKEY* key = nullptr;
    EVP_PKEY_fromdata_init(context);
    EXPECT_EQ(EVP_PKEY_fromdata(context, &key, withPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params),
              1);
    EVP_PKEY_CTX_free(context);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(build);
    for (BIGNUM* number : numbers) {
        BN_free(number);
    }
    // The caller owns the key. It is null if the library refused the numbers, which the RSA test
    // checks before using it.
    return Key(key, EVP_PKEY_free);
}

Bytes LibraryRsa(EVP_PKEY* key, const Bytes& data, bool encrypt) {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
    EXPECT_EQ(encrypt ? EVP_PKEY_encrypt_init(context) : EVP_PKEY_decrypt_init(context), 1);
    // Both sides must use the same padding scheme, and it can be set only after the init call has
    // chosen the operation.
    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING);
    std::size_t length = 0;
    auto run = encrypt ? EVP_PKEY_encrypt : EVP_PKEY_decrypt;
    // With no output buffer the call only reports how much room is needed. The second call stores
    // the real length, which is shorter when decrypting, hence the resize.
    EXPECT_EQ(run(context, nullptr, &length, data.data(), data.size()), 1);
    Bytes out(length);
    EXPECT_EQ(run(context, out.data(), &length, data.data(), data.size()), 1);
    out.resize(length);
    EVP_PKEY_CTX_free(context);
    return out;
}

TEST_F(CryptOpenSslTest, RsaIsReadByTheLibraryBothWays) {
    std::string privateXml;
    std::string publicXml;
    Oru::Encrypt::RSAGenerateKey(privateXml, publicXml);
    Key privateKey = LibraryKey(privateXml, true);
    Key publicKey = LibraryKey(publicXml, false);
    ASSERT_TRUE(privateKey && publicKey);
    EXPECT_EQ(EVP_PKEY_get_bits(publicKey.get()), Oru::Encrypt::kRsaBits);
    // The padding takes at least 11 bytes of the 128-byte block, which leaves 117 for the message.
    for (std::size_t size : {1u, 16u, 117u}) {  // 117 bytes: the most one 1024-bit block carries
        Bytes message = RandomBytes(random, size);
        // This padding contains random bytes, so two ciphertexts of one message differ and cannot
        // be compared. Each side has to decrypt what the other encrypted.
        EXPECT_EQ(LibraryRsa(privateKey.get(), Oru::Encrypt::RSAEncrypt(message, publicXml), false), message);
        EXPECT_EQ(Oru::Encrypt::RSADecrypt(LibraryRsa(publicKey.get(), message, true), privateXml), message);
    }
}

}  // namespace
