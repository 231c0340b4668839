#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/reflect/TypeBuilder.h"
#include "net/sproto/SprotoTypeBase.h"
#include "script/bases/HostRecord.h"
#include "script/host/HotfixManager.h"

namespace Sproto {

/// Which message types belong to which tag, for requests and responses, and
/// the factories that make and decode them.
class ProtocolFunctionDictionary {
public:
    using typeFunc = std::function<std::shared_ptr<SprotoTypeBase>(const Bytes& buffer, int offset)>;

    /// One side of a tag: the registered host type, the message type's full name, its factory.
    struct Entry {
        const std::type_info* type = nullptr;
        std::string fullname;
        typeFunc factory;
    };
    struct MetaInfo {
        const std::type_info* ProtocolType = nullptr;  ///< nothing sets it
        Entry Request;
        Entry Response;
    };

    /// Registers the request (or response) message type of a tag: `T` is the
    /// host type of the created objects, `fullname` the script message type.
    template <class T>
    void SetRequest(int tag, const std::string& fullname) {
        Meta(tag).Request = MakeEntry<T>(fullname);
    }
    template <class T>
    void SetResponse(int tag, const std::string& fullname) {
        Meta(tag).Response = MakeEntry<T>(fullname);
    }

    /// Makes and decodes the request (response) of a tag; null when the side
    /// has no factory or the host made no object. Throws std::out_of_range for
    /// an unregistered tag and SprotoError for an object of another type.
    std::shared_ptr<SprotoTypeBase> GenRequest(int tag, const Bytes& buffer, int offset);
    std::shared_ptr<SprotoTypeBase> GenResponse(int tag, const Bytes& buffer, int offset);
    /// Whether a response is registered; makes an empty entry for a new tag.
    bool HasResponse(int tag);
    /// The tag's entry; std::out_of_range when there is none.
    MetaInfo& Item(int tag);

    std::map<int, MetaInfo> MetaDictionary;

    /// Raises "sproto type: ... not is expected" unless `message` is of the entry's type.
    static void CheckType(const SprotoTypeBase& message, const Entry& entry, const char* format);

private:
    MetaInfo& Meta(int tag) { return MetaDictionary[tag]; }
    template <class T>
    static Entry MakeEntry(const std::string& fullname) {
        return {&typeid(T), fullname,
                [fullname](const Bytes& buffer, int offset) { return Make<T>(fullname, buffer, offset); }};
    }
    template <class T>
    static std::shared_ptr<SprotoTypeBase> Make(const std::string& fullname, const Bytes& buffer, int offset);
    std::shared_ptr<SprotoTypeBase> Generate(const Entry& entry, const Bytes& buffer, int offset);
};

/// Describes the dictionary for scripts, which register their own message classes.
void DescribeProtocolDictionary(Engine::TypeBuilder<ProtocolFunctionDictionary>& type);

/// The base of a protocol definition; its constructor creates the dictionary it owns.
class ProtocolBase : public Script::HostRecord {
public:
    ProtocolBase() : m_protocol(std::make_shared<ProtocolFunctionDictionary>()) {}
    const std::shared_ptr<ProtocolFunctionDictionary>& Protocol() const { return m_protocol; }

    static void Describe(Engine::TypeBuilder<ProtocolBase>& type);

private:
    std::shared_ptr<ProtocolFunctionDictionary> m_protocol;
};

template <class T>
std::shared_ptr<SprotoTypeBase> ProtocolFunctionDictionary::Make(const std::string& fullname,
                                                                 const Bytes& buffer, int offset) {
    Script::HotfixManager& host = Script::HotfixManager::Instance();
    std::shared_ptr<SprotoTypeBase> message;
    if (host.IsHotfixDebugMode()) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            message = std::make_shared<T>();
        }
    } else {
        message = host.Instantiate<T>(fullname, {});
    }
    if (!message) {
        return nullptr;  // the host made no object of that name
    }
    message->init(buffer, offset);
    return message;
}

}  // namespace Sproto
