/*
 * Carries out the enumeration and comparison calls whose script results need converting, and
 * builds and registers the collection adaptors. Each call runs through Once or CurrentValue. An
 * empty result, which a missing script method also gives, becomes null, false, 0 or 0.0f before a
 * conversion is tried.
 */
#include "script/adaptors/CollectionAdaptors.h"

namespace Script {

std::shared_ptr<IEnumerator> IEnumerableAdaptor::Adaptor::GetEnumerator() {
    Engine::Value result = Once(m_getEnumerator);
    // Tested before Unbox, so that a script returning none gives a null enumerator and not a type
    // error. Callers must expect null.
    if (result.IsNone()) {
        return nullptr;
    }
    // The engine's cast error is turned into a ScriptError that names the kind of value the script
    // returned.
    try {
        return HostRecords::Unbox<IEnumerator>(result);
    } catch (const Engine::BadValueCast&) {
        throw ScriptError(std::string("type error: GetEnumerator returned ") + result.KindName() +
                          ", not an enumerator");
    }
}

bool IEqualityComparerAdaptor::Adaptor::Equals(const Engine::Value& x, const Engine::Value& y) {
    Engine::Value args[] = {x, y};
    Engine::Value result = Once(m_equals, args);
    // Without a script Equals the answer is false even when x and y are the same object.
    return result.IsNone() ? false : ResultAs<bool>(result, "Equals");
}

int IEqualityComparerAdaptor::Adaptor::GetHashCode(const Engine::Value& obj) {
    Engine::Value args[] = {obj};
    Engine::Value result = Once(m_getHashCode, args);
    // Without a script GetHashCode each object hashes to 0.
    return result.IsNone() ? 0 : ResultAs<int>(result, "GetHashCode");
}

float SingleAdapter::Adaptor::CurrentFloat() {
    Engine::Value result = CurrentValue();
    // A result of 0.0f can mean an empty value as well as a script value of zero.
    return result.IsNone() ? 0.0f : ResultAs<float>(result, "get_Current");
}

std::shared_ptr<CrossBindingAdaptor> IEnumerableAdaptor::Create() {
    return std::make_shared<RecordAdaptor<Adaptor>>("IEnumerableAdaptor",
                                                    std::vector<std::string>{"IEnumerable"});
}

std::shared_ptr<CrossBindingAdaptor> IEqualityComparerAdaptor::Create() {
    return std::make_shared<RecordAdaptor<Adaptor>>("IEqualityComparerAdaptor",
                                                    std::vector<std::string>{"IEqualityComparer"});
}

std::shared_ptr<CrossBindingAdaptor> SingleAdapter::Create() {
    return std::make_shared<RecordAdaptor<Adaptor>>("SingleAdapter",
                                                    std::vector<std::string>{"IFloatEnumerator"});
}

std::shared_ptr<CrossBindingAdaptor> FiberAdapter::Create() {
    return std::make_shared<RecordAdaptor<Adaptor>>("FiberAdapter", std::vector<std::string>{"IEnumerator"});
}

void RegisterCollectionAdaptorTypes() {
    Engine::Types::Register<IEnumerableAdaptor::Adaptor>("IEnumerableAdaptor.Adaptor");
    Engine::Types::Register<IEqualityComparerAdaptor::Adaptor>("IEqualityComparerAdaptor.Adaptor");
    Engine::Types::Register<SingleAdapter::Adaptor>("SingleAdapter.Adaptor");
    Engine::Types::Register<FiberAdapter::Adaptor>("FiberAdapter.Adaptor");
    // These are all record halves, so each one is declared as well as registered.
    HostRecords::Declare<IEnumerableAdaptor::Adaptor>();
    HostRecords::Declare<IEqualityComparerAdaptor::Adaptor>();
    HostRecords::Declare<SingleAdapter::Adaptor>();
    HostRecords::Declare<FiberAdapter::Adaptor>();
}

}  // namespace Script
