/*
 * Generates RSA keys as XML text, and encrypts and decrypts with RSA or DES in CBC mode through
 * OpenSSL. The tables of `KeyPart` drive both directions: `XmlPart` writes each number as base64
 * between tags, and `KeyFromXml` reads the same tags back into a library key for `RsaCipher`.
 * OpenSSL objects are held in `unique_ptr` aliases, so they are released when a step throws.
 * Failures are reported as `CryptoError`.
 */
#include "core/crypto/Encrypt.h"

#include <memory>
#include <optional>
#include <string_view>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include "core/crypto/OpenSsl.h"

namespace Oru {
namespace {

constexpr std::size_t kDesBlock = 8;

template <class T, void (*Free)(T*)>
struct Deleter {
    // The free function is a template argument, so the smart pointers carry no function pointer
    // and can be built from the raw pointer alone.
    void operator()(T* p) const { Free(p); }
};
using PKey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using PKeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using Number = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, Deleter<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;
using Cipher = std::unique_ptr<EVP_CIPHER, Deleter<EVP_CIPHER, EVP_CIPHER_free>>;

// One element of the XML key text, with the library's parameter name and the
// width its value is written with (0: as short as it goes; otherwise a
// fraction of the modulus length).
struct KeyPart {
    std::string_view tag;
    const char* param;
    int widthDivisor;
};

// These parts go into both key texts, and `KeyFromXml` requires them for either kind of key.
constexpr KeyPart kPublicParts[] = {{"Modulus", OSSL_PKEY_PARAM_RSA_N, 1},
                                    {"Exponent", OSSL_PKEY_PARAM_RSA_E, 0}};
// The factors and their helper values are half the modulus wide, while `D` takes the full width;
// for a 128-byte modulus that is 64 and 128 bytes.
constexpr KeyPart kPrivateParts[] = {
    {"P", OSSL_PKEY_PARAM_RSA_FACTOR1, 2},
    {"Q", OSSL_PKEY_PARAM_RSA_FACTOR2, 2},
    {"DP", OSSL_PKEY_PARAM_RSA_EXPONENT1, 2},
    {"DQ", OSSL_PKEY_PARAM_RSA_EXPONENT2, 2},
    {"InverseQ", OSSL_PKEY_PARAM_RSA_COEFFICIENT1, 2},
    {"D", OSSL_PKEY_PARAM_RSA_D, 1},
};

[[noreturn]] void Fail(const std::string& what) {
    // Used after an OpenSSL call has failed, to add the library's last error. Malformed key text
    // is reported with a plain `CryptoError` instead.
    throw CryptoError(OpenSsl::LastError(what));
}

std::string Base64(const Bytes& bytes) {
    // Each started group of 3 bytes takes 4 characters, so 128 bytes take 172. `EVP_EncodeBlock`
    // also writes a terminating zero, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

Bytes FromBase64(std::string_view text) {
    std::string clean;
    for (char c : text) {
        // Line breaks and indentation inside an element are dropped first, so that the length test
        // below sees only base64 characters.
        if (!std::isspace(static_cast<unsigned char>(c))) {
            clean.push_back(c);
        }
    }
    if (clean.empty() || clean.size() % 4 != 0) {
        throw CryptoError("malformed base64 in the key text");
    }
    Bytes out(clean.size() / 4 * 3);
    int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    if (written < 0) {
        throw CryptoError("malformed base64 in the key text");
    }
    // `EVP_DecodeBlock` counts padding as decoded zero bytes. "AQ==" reports 3 bytes, of which 2
    // are padding, leaving the single byte 01.
    std::size_t padding = clean.ends_with("==") ? 2 : clean.ends_with("=") ? 1 : 0;
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

std::optional<std::string_view> Element(std::string_view xml, std::string_view tag) {
    // The search includes the angle brackets, so looking for "D" does not stop at "<DP>". A tag
    // with attributes would not match.
    std::string open = "<" + std::string(tag) + ">";
    std::string close = "</" + std::string(tag) + ">";
    std::size_t begin = xml.find(open);
    if (begin == std::string_view::npos) {
        return std::nullopt;
    }
    begin += open.size();
    std::size_t end = xml.find(close, begin);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    // The result is a view into `xml` and is valid only as long as that text lives.
    return xml.substr(begin, end - begin);
}

PKey KeyFromXml(const std::string& xml, bool withPrivate) {
    OpenSsl::LoadProviders();
    ParamBuilder builder(OSSL_PARAM_BLD_new());
    // The builder keeps only pointers to the numbers pushed into it, so they must all stay alive
    // until `OSSL_PARAM_BLD_to_param` has copied them.
    std::vector<Number> numbers;
    auto add = [&](const KeyPart& part) {
        auto text = Element(xml, part.tag);
        if (!text) {
            throw CryptoError("the key text has no <" + std::string(part.tag) + ">");
        }
        Bytes bytes = FromBase64(*text);
        numbers.emplace_back(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
        if (!numbers.back() || OSSL_PARAM_BLD_push_BN(builder.get(), part.param, numbers.back().get()) != 1) {
            Fail("cannot read the key text");
        }
    };
    for (const KeyPart& part : kPublicParts) {
        add(part);
    }
    if (withPrivate) {
        for (const KeyPart& part : kPrivateParts) {
            add(part);
        }
    }
    Params params(OSSL_PARAM_BLD_to_param(builder.get()));
    PKeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
        EVP_PKEY_fromdata(context.get(), &key, withPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY,
                          params.get()) != 1) {
        Fail("cannot build the RSA key");
    }
    return PKey(key);
}

std::string XmlPart(const EVP_PKEY* key, const KeyPart& part, int modulusBytes) {
    BIGNUM* raw = nullptr;
    if (EVP_PKEY_get_bn_param(key, part.param, &raw) != 1) {
        Fail("cannot read the RSA key");
    }
    // `EVP_PKEY_get_bn_param` allocates the number when given a null pointer, so it is owned and
    // freed here.
    Number number(raw);
    int width = part.widthDivisor == 0 ? BN_num_bytes(raw) : modulusBytes / part.widthDivisor;
    Bytes bytes(static_cast<std::size_t>(width));
    // Pads with zeros on the left, so a value with a leading zero byte keeps its fixed width. The
    // exponent has no fixed width: 65537 takes 3 bytes and is written as "AQAB".
    if (BN_bn2binpad(raw, bytes.data(), width) < 0) {
        Fail("cannot write the RSA key");
    }
    return "<" + std::string(part.tag) + ">" + Base64(bytes) + "</" + std::string(part.tag) + ">";
}

Bytes RsaCipher(const Bytes& data, const PKey& key, bool encrypt) {
    PKeyContext context(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    int ready = encrypt ? EVP_PKEY_encrypt_init(context.get()) : EVP_PKEY_decrypt_init(context.get());
    if (!context || ready != 1 || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1) {
        Fail("cannot start RSA");
    }
    auto run = encrypt ? EVP_PKEY_encrypt : EVP_PKEY_decrypt;
    std::size_t length = 0;
    // With no output buffer the call only reports the largest possible length. The data goes
    // through as one block: PKCS#1 padding takes at least 11 bytes, so a 128-byte modulus encrypts
    // at most 117, and longer data fails.
    if (run(context.get(), nullptr, &length, data.data(), data.size()) != 1) {
        Fail(encrypt ? "RSA encryption failed" : "RSA decryption failed");
    }
    Bytes out(length);
    if (run(context.get(), out.data(), &length, data.data(), data.size()) != 1) {
        Fail(encrypt ? "RSA encryption failed" : "RSA decryption failed");
    }
    // Decryption strips the padding, so the second call sets `length` to the real size, usually
    // below the buffer's.
    out.resize(length);
    return out;
}

Bytes DesCbc(const Bytes& data, const Bytes& key, const Bytes& iv, bool encrypt) {
    if (key.size() != kDesBlock || iv.size() != kDesBlock) {
        throw CryptoError("DES takes an 8-byte key and an 8-byte initialisation vector");
    }
    OpenSsl::LoadProviders();
    Cipher cipher(EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr));
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!cipher || !context ||
        EVP_CipherInit_ex(context.get(), cipher.get(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) !=
            1) {
        Fail("DES is not available");
    }
    // The library's default padding is on and adds 1 to 8 bytes: 5 bytes become 8, and 8 become
    // 16. One spare block is therefore enough.
    Bytes out(data.size() + kDesBlock);
    int written = 0;
    int final = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) !=
            1 ||
        EVP_CipherFinal_ex(context.get(), out.data() + written, &final) != 1) {
        Fail(encrypt ? "DES encryption failed" : "DES decryption failed: bad data or padding");
    }
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(final));
    return out;
}

}  // namespace

void Encrypt::RSAGenerateKey(std::string& privateKey, std::string& publicKey) {
    OpenSsl::LoadProviders();
    PKeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* raw = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), kRsaBits) != 1 ||
        EVP_PKEY_generate(context.get(), &raw) != 1) {
        Fail("cannot generate an RSA key");
    }
    // Takes ownership right after generation, so that an exception from `XmlPart` still frees the
    // key.
    PKey key(raw);
    int modulusBytes = EVP_PKEY_get_size(key.get());
    std::string shared;
    for (const KeyPart& part : kPublicParts) {
        shared += XmlPart(key.get(), part, modulusBytes);
    }
    std::string secret;
    for (const KeyPart& part : kPrivateParts) {
        secret += XmlPart(key.get(), part, modulusBytes);
    }
    // Both results are assigned only after every part has been written, so a failure leaves the
    // caller's strings unchanged. The private text repeats the public parts because `KeyFromXml`
    // reads both lists from one text.
    publicKey = "<RSAKeyValue>" + shared + "</RSAKeyValue>";
    privateKey = "<RSAKeyValue>" + shared + secret + "</RSAKeyValue>";
}

Bytes Encrypt::RSAEncrypt(const Bytes& data, const std::string& publicKey) {
    // Only the public elements are looked up, so a private key text works here as well.
    return RsaCipher(data, KeyFromXml(publicKey, false), true);
}

Bytes Encrypt::RSADecrypt(const Bytes& data, const std::string& privateKey) {
    // A public key text fails here with the message that `<P>` is missing.
    return RsaCipher(data, KeyFromXml(privateKey, true), false);
}

Bytes Encrypt::DESEncrypt(const Bytes& data, const Bytes& desrgbKey, const Bytes& desrgbIV) {
    return DesCbc(data, desrgbKey, desrgbIV, true);
}

Bytes Encrypt::DESDecrypt(const Bytes& data, const Bytes& desrgbKey, const Bytes& desrgbIV) {
    // Needs the key and initialisation vector used for encryption. The padding differs from the
    // marker padding of `Crypt::desencode`, so the two formats cannot be mixed.
    return DesCbc(data, desrgbKey, desrgbIV, false);
}

}  // namespace Oru
