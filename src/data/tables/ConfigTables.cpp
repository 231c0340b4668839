/*
 * Builds the game's configuration tables and describes them and their rows to the type registry.
 * Each table follows one pattern: a row type lists its fields, Deserialize has Build fill a new
 * table and its map by id, and DescribeTable exposes the table to scripts. RegisterConfigRows ties
 * this together by registering the rows and tables under their names. It has to run before tables
 * are read, since the JSON reader looks up the row type's description and throws when there is
 * none.
 */
#include "data/tables/ConfigTables.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Required.h"

namespace {

/// What scripts reach of a table: building it from the store, its rows and
/// the lookup by id (with or without a default row).
template <auto Lookup, class Config>
void DescribeTable(Engine::TypeBuilder<Config>& type, const char* lookupName) {
    // The lookup goes in twice under one name. A member pointer does not carry the C++ default
    // argument, so the method form takes both id and default row, and the static form takes the
    // table and an id and passes null as the default. Lookup is a template argument and needs no
    // capture, which lets the plus sign turn the lambda into a plain function pointer. The lambda
    // behind "datas" returns by value, so a script gets a copy of the container; datas must not be
    // null by then.
    type.Static("Deserialize", &Config::Deserialize)
        .Method(lookupName, Lookup)
        .Static(
            lookupName, +[](std::shared_ptr<Config> table,
                            int id) { return (Engine::Require(table, "the table").*Lookup)(id, nullptr); })
        .Property("datas", [](const Config& table) { return *table.datas; });
}

}  // namespace

// The strings are the names the registry knows the fields by. They are separate from the C++
// names, so renaming a member does not rename its described field.
void FuncSwitchDefine::Describe(Engine::TypeBuilder<FuncSwitchDefine>& type) {
    type.Constructor()
        .Field("id", &FuncSwitchDefine::id)
        .Field("enumType", &FuncSwitchDefine::enumType)
        .Field("module", &FuncSwitchDefine::module)
        .Field("state", &FuncSwitchDefine::state);
}

// Each call builds a new table; nothing is cached here, so a caller that wants to look up rows
// repeatedly should keep the result. The map is handed to Build as the place for the index that
// GetFuncSwitchByID later searches.
std::shared_ptr<FuncSwitchConfig> FuncSwitchConfig::Deserialize() {
    auto table = std::make_shared<FuncSwitchConfig>();
    table->Build(kResourceName, table->m_funcSwitchById);
    return table;
}

// The value is text for every row, so a caller that needs a number converts it.
void GlobalDefine::Describe(Engine::TypeBuilder<GlobalDefine>& type) {
    type.Constructor().Field("id", &GlobalDefine::id).Field("value", &GlobalDefine::value);
}

std::shared_ptr<GlobalConfig> GlobalConfig::Deserialize() {
    auto table = std::make_shared<GlobalConfig>();
    table->Build(kResourceName, table->m_globalById);
    return table;
}

// Here type, level and interiorType are plain ints beside the id; the table is indexed by id
// alone, so finding a row by one of them means going through the rows.
void ImprovementDefine::Describe(Engine::TypeBuilder<ImprovementDefine>& type) {
    type.Constructor()
        .Field("id", &ImprovementDefine::id)
        .Field("type", &ImprovementDefine::type)
        .Field("level", &ImprovementDefine::level)
        .Field("interiorType", &ImprovementDefine::interiorType)
        .Field("name", &ImprovementDefine::name)
        .Field("value", &ImprovementDefine::value);
}

// The resource name is passed on as written, and this one starts with a capital, unlike the other
// tables' names.
std::shared_ptr<ImprovementConfig> ImprovementConfig::Deserialize() {
    auto table = std::make_shared<ImprovementConfig>();
    table->Build(kResourceName, table->m_improvementById);
    return table;
}

// recommendArray is the one list in this row, a vector of strings; the remaining fields are single
// ints or texts. The type is a plain int too, not an ItemType, so comparing it with that enum
// takes a cast.
void ItemsDefine::Describe(Engine::TypeBuilder<ItemsDefine>& type) {
    type.Constructor()
        .Field("id", &ItemsDefine::id)
        .Field("type", &ItemsDefine::type)
        .Field("name", &ItemsDefine::name)
        .Field("unlockType", &ItemsDefine::unlockType)
        .Field("unlock", &ItemsDefine::unlock)
        .Field("value", &ItemsDefine::value)
        .Field("materials", &ItemsDefine::materials)
        .Field("themeType", &ItemsDefine::themeType)
        .Field("gridColor", &ItemsDefine::gridColor)
        .Field("gridType", &ItemsDefine::gridType)
        .Field("tapeColor", &ItemsDefine::tapeColor)
        .Field("tapeType", &ItemsDefine::tapeType)
        .Field("recommendArray", &ItemsDefine::recommendArray)
        .Field("baseRecommend", &ItemsDefine::baseRecommend)
        .Field("textExchange", &ItemsDefine::textExchange)
        .Field("knife", &ItemsDefine::knife)
        .Field("pageMesh", &ItemsDefine::pageMesh)
        .Field("pagePic", &ItemsDefine::pagePic);
}

// The index is by id only; it does not group the rows by their type.
std::shared_ptr<ItemsConfig> ItemsConfig::Deserialize() {
    auto table = std::make_shared<ItemsConfig>();
    table->Build(kResourceName, table->m_itemsById);
    return table;
}

// Unlike the rows of "global", the value is an int here, with a text note beside it.
void KeyDefine::Describe(Engine::TypeBuilder<KeyDefine>& type) {
    type.Constructor()
        .Field("id", &KeyDefine::id)
        .Field("value", &KeyDefine::value)
        .Field("note", &KeyDefine::note);
}

std::shared_ptr<KeyConfig> KeyConfig::Deserialize() {
    auto table = std::make_shared<KeyConfig>();
    table->Build(kResourceName, table->m_keyById);
    return table;
}

// The id is an int but level is text, and GetLevelByID searches by the id. The last entry shows
// why names are given as strings: the member template_ is described as "template", which C++ does
// not allow as an identifier.
void LevelDefine::Describe(Engine::TypeBuilder<LevelDefine>& type) {
    type.Constructor()
        .Field("id", &LevelDefine::id)
        .Field("level", &LevelDefine::level)
        .Field("day", &LevelDefine::day)
        .Field("levelType", &LevelDefine::levelType)
        .Field("toolbar", &LevelDefine::toolbar)
        .Field("customer", &LevelDefine::customer)
        .Field("reward", &LevelDefine::reward)
        .Field("key", &LevelDefine::key)
        .Field("vip", &LevelDefine::vip)
        .Field("sticker", &LevelDefine::sticker)
        .Field("themeName", &LevelDefine::themeName)
        .Field("themeIcon", &LevelDefine::themeIcon)
        .Field("templateIcon", &LevelDefine::templateIcon)
        .Field("templateDirectory", &LevelDefine::templateDirectory)
        .Field("template", &LevelDefine::template_);
}

std::shared_ptr<LevelConfig> LevelConfig::Deserialize() {
    auto table = std::make_shared<LevelConfig>();
    table->Build(kResourceName, table->m_levelById);
    return table;
}

void SigninDefine::Describe(Engine::TypeBuilder<SigninDefine>& type) {
    type.Constructor()
        .Field("id", &SigninDefine::id)
        .Field("type", &SigninDefine::type)
        .Field("icon", &SigninDefine::icon)
        .Field("value", &SigninDefine::value);
}

std::shared_ptr<SigninConfig> SigninConfig::Deserialize() {
    auto table = std::make_shared<SigninConfig>();
    table->Build(kResourceName, table->m_signinById);
    return table;
}

// The preferences are seven separate fields, not a list. An eighth would need a member in the
// struct and a line here.
void CustomerDefine::Describe(Engine::TypeBuilder<CustomerDefine>& type) {
    type.Constructor()
        .Field("id", &CustomerDefine::id)
        .Field("name", &CustomerDefine::name)
        .Field("preferenceId1", &CustomerDefine::preferenceId1)
        .Field("preferenceId2", &CustomerDefine::preferenceId2)
        .Field("preferenceId3", &CustomerDefine::preferenceId3)
        .Field("preferenceId4", &CustomerDefine::preferenceId4)
        .Field("preferenceId5", &CustomerDefine::preferenceId5)
        .Field("preferenceId6", &CustomerDefine::preferenceId6)
        .Field("preferenceId7", &CustomerDefine::preferenceId7);
}

std::shared_ptr<CustomerConfig> CustomerConfig::Deserialize() {
    auto table = std::make_shared<CustomerConfig>();
    table->Build(kResourceName, table->m_customerById);
    return table;
}

// The method is named twice, as a pointer and as text. The compiler checks only the pointer, so a
// slip in the text would just give scripts another name. The same holds for the tables below.
void FuncSwitchConfig::Describe(Engine::TypeBuilder<FuncSwitchConfig>& type) {
    DescribeTable<&FuncSwitchConfig::GetFuncSwitchByID>(type, "GetFuncSwitchByID");
}

void GlobalConfig::Describe(Engine::TypeBuilder<GlobalConfig>& type) {
    DescribeTable<&GlobalConfig::GetGlobalByID>(type, "GetGlobalByID");
}

void ImprovementConfig::Describe(Engine::TypeBuilder<ImprovementConfig>& type) {
    DescribeTable<&ImprovementConfig::GetImprovementByID>(type, "GetImprovementByID");
}

void ItemsConfig::Describe(Engine::TypeBuilder<ItemsConfig>& type) {
    DescribeTable<&ItemsConfig::GetItemsByID>(type, "GetItemsByID");
}

void KeyConfig::Describe(Engine::TypeBuilder<KeyConfig>& type) {
    DescribeTable<&KeyConfig::GetKeyByID>(type, "GetKeyByID");
}

void LevelConfig::Describe(Engine::TypeBuilder<LevelConfig>& type) {
    DescribeTable<&LevelConfig::GetLevelByID>(type, "GetLevelByID");
}

void SigninConfig::Describe(Engine::TypeBuilder<SigninConfig>& type) {
    DescribeTable<&SigninConfig::GetSigninByID>(type, "GetSigninByID");
}

void CustomerConfig::Describe(Engine::TypeBuilder<CustomerConfig>& type) {
    DescribeTable<&CustomerConfig::GetCustomerByID>(type, "GetCustomerByID");
}

namespace Oru {

// A new table needs two lines here, one for its row type and one for the table itself. The rows
// are what ReadRows looks up; the tables are what scripts reach.
void RegisterConfigRows() {
    Engine::Types::Register<FuncSwitchDefine>("FuncSwitchDefine");
    Engine::Types::Register<GlobalDefine>("GlobalDefine");
    Engine::Types::Register<ImprovementDefine>("ImprovementDefine");
    Engine::Types::Register<ItemsDefine>("ItemsDefine");
    Engine::Types::Register<KeyDefine>("KeyDefine");
    Engine::Types::Register<LevelDefine>("LevelDefine");
    Engine::Types::Register<SigninDefine>("SigninDefine");
    Engine::Types::Register<CustomerDefine>("CustomerDefine");
    Engine::Types::Register<FuncSwitchConfig>("FuncSwitchConfig");
    Engine::Types::Register<GlobalConfig>("GlobalConfig");
    Engine::Types::Register<ImprovementConfig>("ImprovementConfig");
    Engine::Types::Register<ItemsConfig>("ItemsConfig");
    Engine::Types::Register<KeyConfig>("KeyConfig");
    Engine::Types::Register<LevelConfig>("LevelConfig");
    Engine::Types::Register<SigninConfig>("SigninConfig");
    Engine::Types::Register<CustomerConfig>("CustomerConfig");
}

}  // namespace Oru
