#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/tables/DataJson.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

/// The item kinds by which the items table is grouped.
enum class ItemType {
    Null = -1,
    TapeWith = 1,
    TapeTexture = 2,
    TapeColor = 3,
    FlowerTexture = 4,
    FoodTexture = 5,
    BuildTexture = 6,
    ItemTexture = 7,
    WordTexture = 8,
    PageItem = 9,
    PageColor = 10,
    Pendant = 11,
    DryFlower = 12,
    SealItem = 13,
    SealColor = 14,
    Knife = 15,
    HoleShape = 16,
    Cover = 17,
    FashionTexture = 18,
    Max = 19,
};

/// A row of the table "func_switch".
struct FuncSwitchDefine {
    int id = 0;
    int enumType = 0;
    std::string module;
    int state = 0;
    static void Describe(Engine::TypeBuilder<FuncSwitchDefine>& type);
};

/// The table "func_switch": its rows in file order and by id.
class FuncSwitchConfig : public Oru::ConfigTable<FuncSwitchDefine> {
public:
    static void Describe(Engine::TypeBuilder<FuncSwitchConfig>& type);
    static constexpr const char* kResourceName = "func_switch";
    std::map<int, std::shared_ptr<FuncSwitchDefine>> m_funcSwitchById;

    /// Builds the table from the open store; fails on a row id listed twice.
    static std::shared_ptr<FuncSwitchConfig> Deserialize();
    /// The row of `id`; else `def` when given; else null, with an error line on the table logger.
    std::shared_ptr<FuncSwitchDefine> GetFuncSwitchByID(
        int id, const std::shared_ptr<FuncSwitchDefine>& def = nullptr) const {
        return Lookup(m_funcSwitchById, id, def, "GetFuncSwitchByID");
    }
};

/// A row of the table "global".
struct GlobalDefine {
    int id = 0;
    std::string value;
    static void Describe(Engine::TypeBuilder<GlobalDefine>& type);
};

/// The table "global": its rows in file order and by id.
class GlobalConfig : public Oru::ConfigTable<GlobalDefine> {
public:
    static void Describe(Engine::TypeBuilder<GlobalConfig>& type);
    static constexpr const char* kResourceName = "global";
    std::map<int, std::shared_ptr<GlobalDefine>> m_globalById;

    /// Builds the table from the open store; fails on a row id listed twice.
    static std::shared_ptr<GlobalConfig> Deserialize();
    /// The row of `id`; else `def` when given; else null, with an error line on the table logger.
    std::shared_ptr<GlobalDefine> GetGlobalByID(int id,
                                                const std::shared_ptr<GlobalDefine>& def = nullptr) const {
        return Lookup(m_globalById, id, def, "GetGlobalByID");
    }
};

/// A row of the table "Improvement".
struct ImprovementDefine {
    int id = 0;
    int type = 0;
    int level = 0;
    int interiorType = 0;
    std::string name;
    int value = 0;
    static void Describe(Engine::TypeBuilder<ImprovementDefine>& type);
};

/// The table "Improvement": its rows in file order and by id.
class ImprovementConfig : public Oru::ConfigTable<ImprovementDefine> {
public:
    static void Describe(Engine::TypeBuilder<ImprovementConfig>& type);
    static constexpr const char* kResourceName = "Improvement";
    std::map<int, std::shared_ptr<ImprovementDefine>> m_improvementById;

    /// Builds the table from the open store; fails on a row id listed twice.
    static std::shared_ptr<ImprovementConfig> Deserialize();
    /// The row of `id`; else `def` when given; else null, with an error line on the table logger.
    std::shared_ptr<ImprovementDefine> GetImprovementByID(
        int id, const std::shared_ptr<ImprovementDefine>& def = nullptr) const {
        return Lookup(m_improvementById, id, def, "GetImprovementByID");
    }
};

/// A row of the table "items".
struct ItemsDefine {
    int id = 0;
    int type = 0;
    std::string name;
    int unlockType = 0;
    int unlock = 0;
    std::string value;
    std::string materials;
    int themeType = 0;
    std::string gridColor;
    int gridType = 0;
    std::string tapeColor;
    int tapeType = 0;
    std::vector<std::string> recommendArray;
    std::string baseRecommend;
    std::string textExchange;
    std::string knife;
    std::string pageMesh;
    std::string pagePic;
    static void Describe(Engine::TypeBuilder<ItemsDefine>& type);
};

/// The table "items": its rows in file order and by id.
class ItemsConfig : public Oru::ConfigTable<ItemsDefine> {
public:
    static void Describe(Engine::TypeBuilder<ItemsConfig>& type);
    static constexpr const char* kResourceName = "items";
    std::map<int, std::shared_ptr<ItemsDefine>> m_itemsById;

    /// Builds the table from the open store; fails on a row id listed twice.
    static std::shared_ptr<ItemsConfig> Deserialize();
    /// The row of `id`; else `def` when given; else null, with an error line on the table logger.
    std::shared_ptr<ItemsDefine> GetItemsByID(int id,
                                              const std::shared_ptr<ItemsDefine>& def = nullptr) const {
        return Lookup(m_itemsById, id, def, "GetItemsByID");
    }
};

/// A row of the table "key".
struct KeyDefine {
    int id = 0;
    int value = 0;
    std::string note;
    static void Describe(Engine::TypeBuilder<KeyDefine>& type);
};

/// The table "key": its rows in file order and by id.
class KeyConfig : public Oru::ConfigTable<KeyDefine> {
public:
    static void Describe(Engine::TypeBuilder<KeyConfig>& type);
    static constexpr const char* kResourceName = "key";
    std::map<int, std::shared_ptr<KeyDefine>> m_keyById;

    /// Builds the table from the open store; fails on a row id listed twice.
    static std::shared_ptr<KeyConfig> Deserialize();
    /// The row of `id`; else `def` when given; else null, with an error line on the table logger.
    std::shared_ptr<KeyDefine> GetKeyByID(int id, const std::shared_ptr<KeyDefine>& def = nullptr) const {
        return Lookup(m_keyById, id, def, "GetKeyByID");
    }
};

/// A row of the table "level".
struct LevelDefine {
    int id = 0;
    std::string level;
    int day = 0;
    int levelType = 0;
    int toolbar = 0;
    int customer = 0;
    int reward = 0;
    int key = 0;
    int vip = 0;
    int sticker = 0;
    std::string themeName;
    std::string themeIcon;
    std::string templateIcon;
    std::string templateDirectory;
    std::string template_;  ///< "template" in the table; the word is taken in C++
    static void Describe(Engine::TypeBuilder<LevelDefine>& type);
};

/// The table "level": its rows in file order and by id.
class LevelConfig : public Oru::ConfigTable<LevelDefine> {
public:
    static void Describe(Engine::TypeBuilder<LevelConfig>& type);
    static constexpr const char* kResourceName = "level";
    std::map<int, std::shared_ptr<LevelDefine>> m_levelById;

    /// Builds the table from the open store; fails on a row id listed twice.
    static std::shared_ptr<LevelConfig> Deserialize();
    /// The row of `id`; else `def` when given; else null, with an error line on the table logger.
    std::shared_ptr<LevelDefine> GetLevelByID(int id,
                                              const std::shared_ptr<LevelDefine>& def = nullptr) const {
        return Lookup(m_levelById, id, def, "GetLevelByID");
    }
};

/// A row of the table "signin".
struct SigninDefine {
    int id = 0;
    int type = 0;
    std::string icon;
    int value = 0;
    static void Describe(Engine::TypeBuilder<SigninDefine>& type);
};

/// The table "signin": its rows in file order and by id.
class SigninConfig : public Oru::ConfigTable<SigninDefine> {
public:
    static void Describe(Engine::TypeBuilder<SigninConfig>& type);
    static constexpr const char* kResourceName = "signin";
    std::map<int, std::shared_ptr<SigninDefine>> m_signinById;

    /// Builds the table from the open store; fails on a row id listed twice.
    static std::shared_ptr<SigninConfig> Deserialize();
    /// The row of `id`; else `def` when given; else null, with an error line on the table logger.
    std::shared_ptr<SigninDefine> GetSigninByID(int id,
                                                const std::shared_ptr<SigninDefine>& def = nullptr) const {
        return Lookup(m_signinById, id, def, "GetSigninByID");
    }
};

/// A row of the table "customer".
struct CustomerDefine {
    int id = 0;
    std::string name;
    int preferenceId1 = 0;
    int preferenceId2 = 0;
    int preferenceId3 = 0;
    int preferenceId4 = 0;
    int preferenceId5 = 0;
    int preferenceId6 = 0;
    int preferenceId7 = 0;
    static void Describe(Engine::TypeBuilder<CustomerDefine>& type);
};

/// The table "customer": its rows in file order and by id.
class CustomerConfig : public Oru::ConfigTable<CustomerDefine> {
public:
    static void Describe(Engine::TypeBuilder<CustomerConfig>& type);
    static constexpr const char* kResourceName = "customer";
    std::map<int, std::shared_ptr<CustomerDefine>> m_customerById;

    /// Builds the table from the open store; fails on a row id listed twice.
    static std::shared_ptr<CustomerConfig> Deserialize();
    /// The row of `id`; else `def` when given; else null, with an error line on the table logger.
    std::shared_ptr<CustomerDefine> GetCustomerByID(
        int id, const std::shared_ptr<CustomerDefine>& def = nullptr) const {
        return Lookup(m_customerById, id, def, "GetCustomerByID");
    }
};

namespace Oru {
/// Describes the JSON tables and their row types.
void RegisterConfigRows();
}  // namespace Oru
