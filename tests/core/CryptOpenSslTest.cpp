// The framework's own DES and its RSA and DES-CBC calls, checked against the
// crypto library used directly: same blocks, and each side reads the other's.
#include <memory>
#include <random>
#include <regex>
#include <string>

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

constexpr std::uint8_t kMarker = 0x80;
constexpr int kBlock = 8;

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
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    EXPECT_EQ(EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv ? iv->data() : nullptr,
                                encrypt ? 1 : 0),
              1);
    EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0);
    Bytes out(data.size() + kBlock);
    int written = 0;
    int last = 0;
    EXPECT_EQ(
        EVP_CipherUpdate(context.get(), out.data(), &written, data.data(), static_cast<int>(data.size())), 1);
    EXPECT_EQ(EVP_CipherFinal_ex(context.get(), out.data() + written, &last), 1);
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return out;
}

class CryptOpenSslTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER_load(nullptr, "legacy");  // DES lives there
    }
    std::mt19937 random{2024};
};

TEST_F(CryptOpenSslTest, DesAgreesWithTheLibrarysEcbBlocks) {
    for (int round = 0; round < 200; ++round) {
        Bytes key = RandomBytes(random, kBlock);
        Bytes text = RandomBytes(random, random() % 41);
        Bytes padded = text;
        padded.push_back(kMarker);
        padded.resize((text.size() / kBlock + 1) * kBlock, 0);
        Bytes expected = LibraryCipher(EVP_des_ecb(), key, nullptr, padded, true, false);
        ASSERT_EQ(Oru::Crypt::desencode(key, text), expected) << "round " << round;
        if (text.empty() || text.back() != 0) {  // trailing zeros cannot be told from the padding
            EXPECT_EQ(Oru::Crypt::desdecode(key, expected), text) << "round " << round;
        }
    }
}

TEST_F(CryptOpenSslTest, DesCbcIsReadByTheLibraryBothWays) {
    for (int round = 0; round < 50; ++round) {
        Bytes key = RandomBytes(random, kBlock);
        Bytes iv = RandomBytes(random, kBlock);
        Bytes text = RandomBytes(random, random() % 70);
        Bytes ours = Oru::Encrypt::DESEncrypt(text, key, iv);
        EXPECT_EQ(LibraryCipher(EVP_des_cbc(), key, &iv, ours, false, true), text);
        Bytes theirs = LibraryCipher(EVP_des_cbc(), key, &iv, text, true, true);
        EXPECT_EQ(ours, theirs);
        EXPECT_EQ(Oru::Encrypt::DESDecrypt(theirs, key, iv), text);
    }
}

/// The base64 content of one element of the XML key text.
Bytes KeyPart(const std::string& xml, const std::string& tag) {
    std::smatch match;
    EXPECT_TRUE(std::regex_search(xml, match, std::regex("<" + tag + ">([^<]*)</" + tag + ">"))) << tag;
    std::string text = match[1];
    Bytes decoded(text.size());
    int length = EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                 static_cast<int>(text.size()));
    EXPECT_GT(length, 0) << tag;
    decoded.resize(static_cast<std::size_t>(length));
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
        numbers.push_back(BN_bin2bn(part.data(), static_cast<int>(part.size()), nullptr));
        OSSL_PARAM_BLD_push_BN(build, name, numbers.back());
    };
    push(OSSL_PKEY_PARAM_RSA_N, "Modulus");
    push(OSSL_PKEY_PARAM_RSA_E, "Exponent");
    if (withPrivate) {
        push(OSSL_PKEY_PARAM_RSA_D, "D");
        push(OSSL_PKEY_PARAM_RSA_FACTOR1, "P");
        push(OSSL_PKEY_PARAM_RSA_FACTOR2, "Q");
        push(OSSL_PKEY_PARAM_RSA_EXPONENT1, "DP");
        push(OSSL_PKEY_PARAM_RSA_EXPONENT2, "DQ");
        push(OSSL_PKEY_PARAM_RSA_COEFFICIENT1, "InverseQ");
    }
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
    return Key(key, EVP_PKEY_free);
}

Bytes LibraryRsa(EVP_PKEY* key, const Bytes& data, bool encrypt) {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
    EXPECT_EQ(encrypt ? EVP_PKEY_encrypt_init(context) : EVP_PKEY_decrypt_init(context), 1);
    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING);
    std::size_t length = 0;
    auto run = encrypt ? EVP_PKEY_encrypt : EVP_PKEY_decrypt;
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
    for (std::size_t size : {1u, 16u, 117u}) {  // 117 bytes: the most one 1024-bit block carries
        Bytes message = RandomBytes(random, size);
        EXPECT_EQ(LibraryRsa(privateKey.get(), Oru::Encrypt::RSAEncrypt(message, publicXml), false), message);
        EXPECT_EQ(Oru::Encrypt::RSADecrypt(LibraryRsa(publicKey.get(), message, true), privateXml), message);
    }
}

}  // namespace
