/*
 * Lets script objects stand in for host enumerables, enumerators and equality comparers. A host
 * call on a half runs the script method held in a ForwardedMethod, and the result is converted to
 * the host type. The two enumerator halves share EnumeratorHalf, which does the lookups and calls,
 * while they only map their host interface onto its protected operations.
 */
#pragma once

// Adaptors of the enumeration and comparison interfaces. Their halves look
// each script method up once; a missing one gives the operation's default.

#include <memory>

#include "script/adaptors/CrossBindingAdaptor.h"
#include "script/adaptors/HalfKinds.h"
#include "script/bases/HostInterfaces.h"

namespace Script {

class IEnumerableAdaptor {
public:
    class Adaptor : public IEnumerable, public RecordHalf<Adaptor> {
    public:
        /// A script result that is not an enumerator is a type error; none stays none.
        std::shared_ptr<IEnumerator> GetEnumerator() override;
        static void Describe(Engine::TypeBuilder<Adaptor>& type) { type.Base<IEnumerable>(); }

    private:
        ForwardedMethod m_getEnumerator{"GetEnumerator", 0};
    };
    static std::shared_ptr<CrossBindingAdaptor> Create();
};

// Both operations are forwarded separately, so a script that supplies one should supply the other:
// equal objects need equal hash codes for hashed containers to find them.
class IEqualityComparerAdaptor {
public:
    class Adaptor : public IEqualityComparer, public RecordHalf<Adaptor> {
    public:
        bool Equals(const Engine::Value& x, const Engine::Value& y) override;
        int GetHashCode(const Engine::Value& obj) override;
        static void Describe(Engine::TypeBuilder<Adaptor>& type) { type.Base<IEqualityComparer>(); }

    private:
        ForwardedMethod m_equals{"Equals", 2};
        ForwardedMethod m_getHashCode{"GetHashCode", 1};
    };
    static std::shared_ptr<CrossBindingAdaptor> Create();
};

/// Shared by the two enumerator adaptors: each of the current-value and
/// dispose operations tries the plain name, then the interface-qualified one.
template <class Self>
class EnumeratorHalf : public RecordHalf<Self> {
protected:
    Engine::Value CurrentValue() { return OnceEither(m_current, m_qualifiedCurrent); }
    // An empty result also ends the enumeration, since it is tested before the conversion to bool.
    bool Next() {
        Engine::Value result = this->Once(m_moveNext);
        return !result.IsNone() && ResultAs<bool>(result, "MoveNext");  // no MoveNext: false
    }
    void Rewind() { this->Once(m_reset); }
    void Finish() { OnceEither(m_dispose, m_qualifiedDispose); }

private:
    // Runs the plain method if the script has one, and otherwise the qualified one. The choice
    // rests on whether the plain name resolves, not on its result: a get_Current that returns none
    // is final, and the qualified getter is not tried after it.
    Engine::Value OnceEither(ForwardedMethod& plain, ForwardedMethod& qualified) {
        if (this->Resolve(plain, true)) {
            return this->Run(plain, {});
        }
        return this->Once(qualified);
    }
    ForwardedMethod m_current{"get_Current", 0};
    // In .NET, an explicitly implemented interface member carries the full name of its interface,
    // which is the form used here and for Dispose.
    ForwardedMethod m_qualifiedCurrent{"System.Collections.IEnumerator.get_Current", 0};
    ForwardedMethod m_moveNext{"MoveNext", 0};
    ForwardedMethod m_reset{"Reset", 0};
    ForwardedMethod m_dispose{"Dispose", 0};
    ForwardedMethod m_qualifiedDispose{"System.IDisposable.Dispose", 0};
};

// Enumerates floats: the script's current value reaches the host through CurrentFloat, which
// converts it.
class SingleAdapter {
public:
    class Adaptor : public IFloatEnumerator, public IDisposable, public EnumeratorHalf<Adaptor> {
    public:
        float CurrentFloat() override;
        // The untyped value stays empty in this half and no script method is run for it.
        Engine::Value Current() override { return {}; }
        bool MoveNext() override { return Next(); }
        void Reset() override { Rewind(); }
        void Dispose() override { Finish(); }
        std::string ToString() const override { return ScriptText(); }
        static void Describe(Engine::TypeBuilder<Adaptor>& type) { type.Base<IFloatEnumerator>(); }
    };
    static std::shared_ptr<CrossBindingAdaptor> Create();
};

// The untyped counterpart of SingleAdapter, made for scripts that implement IEnumerator; the
// current value is passed on as the script gave it, without conversion.
class FiberAdapter {
public:
    class Adaptor : public IEnumerator, public IDisposable, public EnumeratorHalf<Adaptor> {
    public:
        Engine::Value Current() override { return CurrentValue(); }
        bool MoveNext() override { return Next(); }
        void Reset() override { Rewind(); }
        void Dispose() override { Finish(); }
        std::string ToString() const override { return ScriptText(); }
        // IDisposable is implemented by the half but not named in its description.
        static void Describe(Engine::TypeBuilder<Adaptor>& type) { type.Base<IEnumerator>(); }
    };
    static std::shared_ptr<CrossBindingAdaptor> Create();
};

void RegisterCollectionAdaptorTypes();

}  // namespace Script
