#pragma once

#include <cstdint>

#include "net/sproto/SprotoTypeBase.h"

namespace Sproto::SprotoType {

/// The header of the request/response convention: tag 0 `type` (the
/// request's tag), tag 1 `session`. Setting a field sets its presence bit.
class Package : public SprotoTypeBase {
public:
    static constexpr int max_field_count = 2;

    Package() : SprotoTypeBase(max_field_count) {}
    explicit Package(const Bytes& buffer) : SprotoTypeBase(max_field_count) { init(buffer, 0); }

    std::int64_t type() const { return m_type; }
    void set_type(std::int64_t value);
    std::int64_t session() const { return m_session; }
    void set_session(std::int64_t value);
    bool HasType() const { return has_field->has_field(kTypeTag); }
    bool HasSession() const { return has_field->has_field(kSessionTag); }

    using SprotoTypeBase::encode;
    int encode(SprotoStream& stream) override;
    void decode() override;
    int Tag() override { return -1; }

    static void Describe(Engine::TypeBuilder<Package>& type);

private:
    static constexpr int kTypeTag = 0;
    static constexpr int kSessionTag = 1;
    std::int64_t m_type = 0;
    std::int64_t m_session = 0;
};

}  // namespace Sproto::SprotoType
