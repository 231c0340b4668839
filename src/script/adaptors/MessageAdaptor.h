#pragma once

#include <memory>
#include <vector>

#include "script/adaptors/AdaptHelper.h"
#include "script/adaptors/CrossBindingAdaptor.h"
#include "script/adaptors/HalfKinds.h"
#include "script/bases/ProtoMessage.h"

namespace Script {

/// Base of table-driven host halves: operations call entries of a method
/// table by index; a missing script method is an error, never a fallback.
template <class Self>
class MyAdaptor : public RecordHalf<Self> {
public:
    virtual std::vector<AdaptHelper::AdaptMethod> GetAdaptMethods() const = 0;

    Engine::Value Invoke(std::size_t index, std::span<const Engine::Value> p) {
        if (_methods.empty()) {
            _methods = GetAdaptMethods();
        }
        ScriptObject instance = this->Instance();
        std::shared_ptr<LuaDomain> domain = this->Domain();
        if (!instance || !domain) {
            throw ScriptError("the script object of this message is gone");
        }
        ScriptObject method = AdaptHelper::GetMethod(*domain, *instance, _methods.at(index));
        return domain->Call(*method, instance.get(), p);
    }

private:
    std::vector<AdaptHelper::AdaptMethod> _methods;
};

/// The adaptor through which script classes implement protobuf messages.
class Adapt_IMessage {
public:
    class Adaptor : public IMessage, public MyAdaptor<Adaptor> {
    public:
        static constexpr std::size_t kMergeFrom = 0;
        static constexpr std::size_t kWriteTo = 1;
        static constexpr std::size_t kCalculateSize = 2;

        std::vector<AdaptHelper::AdaptMethod> GetAdaptMethods() const override;
        void MergeFrom(ProtoInput& input) override;
        void WriteTo(ProtoOutput& output) override;
        int CalculateSize() override;

        static void Describe(Engine::TypeBuilder<Adaptor>& type) { type.Base<IMessage>(); }
    };
    static std::shared_ptr<CrossBindingAdaptor> Create();
};

void RegisterMessageAdaptorTypes();

}  // namespace Script
