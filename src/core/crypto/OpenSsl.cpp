/*
 * Loads the OpenSSL providers a single time and turns a queued library error into text for
 * exceptions.
 */
#include "core/crypto/OpenSsl.h"

#include <mutex>

#include <openssl/err.h>
#include <openssl/provider.h>

namespace Oru::OpenSsl {

void LoadProviders() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Named explicitly because OpenSSL stops loading the default provider by itself once
        // another one is loaded.
        OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER_load(nullptr, "legacy");
    });
}

std::string LastError(const std::string& what) {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return what;
    }
    char text[256];
    ERR_error_string_n(code, text, sizeof(text));
    return what + ": " + text;
}

}  // namespace Oru::OpenSsl
