#include "core/crypto/OpenSsl.h"

#include <openssl/err.h>
#include <openssl/provider.h>

namespace Oru::OpenSsl {

namespace {

// Unloaded at exit, before the library's own clean-up.
struct Providers {
    Providers()
        : standard(OSSL_PROVIDER_load(nullptr, "default")), legacy(OSSL_PROVIDER_load(nullptr, "legacy")) {}
    ~Providers() {
        if (legacy) {
            OSSL_PROVIDER_unload(legacy);
        }
        if (standard) {
            OSSL_PROVIDER_unload(standard);
        }
    }
    Providers(const Providers&) = delete;
    Providers& operator=(const Providers&) = delete;

    OSSL_PROVIDER* standard;
    OSSL_PROVIDER* legacy;
};

}  // namespace

void LoadProviders() {
    static Providers providers;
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
