#pragma once

#include <string>

#include "core/crypto/Crypt.h"

namespace Oru {

/// Thin calls of the crypto library: 1024-bit RSA with keys as XML key text
/// (<RSAKeyValue> with base64 <Modulus>, <Exponent> and, for private keys,
/// <P>, <Q>, <DP>, <DQ>, <InverseQ>, <D>) and PKCS #1 v1.5 padding, and DES in
/// CBC mode with PKCS #7 padding. Failures of the library (bad key text, bad
/// padding, wrong key size) throw CryptoError. Any thread.
class Encrypt {
public:
    static constexpr int kRsaBits = 1024;

    static void RSAGenerateKey(std::string& privateKey, std::string& publicKey);
    static Bytes RSAEncrypt(const Bytes& data, const std::string& publicKey);
    static Bytes RSADecrypt(const Bytes& data, const std::string& privateKey);
    static Bytes DESEncrypt(const Bytes& data, const Bytes& desrgbKey, const Bytes& desrgbIV);
    static Bytes DESDecrypt(const Bytes& data, const Bytes& desrgbKey, const Bytes& desrgbIV);
};

}  // namespace Oru
