/*
 * Makes the host's types known to the script side by name, in a single call. The engine and data
 * descriptions go first, then the script base types, the database and configuration entries, the
 * bare interfaces, the host records and finally three groups of adaptors that register themselves
 * through their own functions.
 */
#include "script/ScriptTypes.h"

#include "data/tables/DataSqlite.h"
#include "data/tables/IConfig.h"
#include "script/adaptors/BehaviourAdaptors.h"
#include "script/adaptors/CollectionAdaptors.h"
#include "script/adaptors/LayerAdaptors.h"
#include "script/adaptors/MessageAdaptor.h"
#include "script/bases/BaseCreature.h"
#include "script/bases/BehaviourBinder.h"
#include "script/bases/GameView.h"
#include "script/bases/HostInterfaces.h"
#include "script/bases/ProtoMessage.h"
#include "script/bases/SceneNodeExtension.h"
#include "script/host/DataBindings.h"
#include "script/host/EngineBindings.h"
#include "script/host/HotfixApp.h"
#include "script/host/ScriptCallbacks.h"
#include "script/redirect/SqlConnection.h"

namespace Script {
namespace {

using IConfigAdaptor = IConfigAdaptorOf<Oru::IConfig>;

}  // namespace

void RegisterScriptTypes() {
    DescribeEngineForScripts();
    DescribeDataForScripts();
    ScriptCallbacks::Table();  // lets host code read script functions as callbacks of the table's types
    // The string is the name the type is registered under, separate from the C++ name: renaming
    // the class does not change it, and a new type needs its own line here.
    Engine::Types::Register<CompLikeEntity>("CompLikeEntity");
    Engine::Types::Register<BaseCreature>("BaseCreature");
    Engine::Types::Register<BehaviourBinder>("BehaviourBinder");
    Engine::Types::Register<GameView>("GameView");
    Engine::Types::Register<SceneNodeExtension>("SceneNodeExtension");
    Engine::Types::Register<IEnumerator>("IEnumerator");
    Engine::Types::Register<IFloatEnumerator>("IFloatEnumerator");
    Engine::Types::Register<IEnumerable>("IEnumerable");
    Engine::Types::Register<IEqualityComparer>("IEqualityComparer");
    Engine::Types::Register<ProtoInput>("ProtoInput");
    Engine::Types::Register<ProtoOutput>("ProtoOutput");
    Engine::Types::Register<IMessage>("IMessage");
    Engine::Types::Register<SqlConnection>("SqlConnection");
    // DataSqlite is described in place with a single static member, so DataSqlite.DB is answered
    // by SqlConnection::ConfigDatabase.
    Engine::TypeBuilder<Oru::DataSqlite>(Engine::Types::Declare("DataSqlite", typeid(Oru::DataSqlite)))
        .Static("DB", &SqlConnection::ConfigDatabase);
    Engine::Types::Register<IConfigAdaptor::Adaptor>("IConfigAdaptor.Adaptor");
    // The factory goes under the plain name, while the type it belongs with is registered above as
    // "IConfigAdaptor.Adaptor"; the two strings are not interchangeable.
    ScriptvmHelper::Provide("IConfigAdaptor", &IConfigAdaptor::Create);
    // Interfaces of the creature and behaviour bases, for the unregistered adaptors.
    Engine::Types::Declare("ICompLike", typeid(ICompLike));
    // Declared by name and type identity only; no members are described here.
    Engine::Types::Declare("ICreature", typeid(ICreature));
    Engine::Types::Declare("IAttackable", typeid(IAttackable));
    Engine::Types::Declare("IHitable", typeid(IHitable));
    Engine::Types::Declare("IRecable", typeid(IRecable));
    // Not every type registered above gets a host record: BehaviourBinder, SceneNodeExtension and
    // IFloatEnumerator have none in this list.
    HostRecords::Declare<CompLikeEntity>();
    HostRecords::Declare<BaseCreature>();
    HostRecords::Declare<GameView>();
    HostRecords::Declare<IEnumerator>();
    HostRecords::Declare<IEnumerable>();
    HostRecords::Declare<IEqualityComparer>();
    HostRecords::Declare<IMessage>();
    HostRecords::Declare<ProtoInput>();
    HostRecords::Declare<ProtoOutput>();
    HostRecords::Declare<SqlConnection>();
    RegisterBehaviourAdaptorTypes();
    RegisterCollectionAdaptorTypes();
    RegisterMessageAdaptorTypes();
}

}  // namespace Script
