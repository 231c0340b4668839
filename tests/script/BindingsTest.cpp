/*
 * Checks that Lua scripts can reach the host types and members they depend on, and that a few host
 * statics behave properly when called from Lua. The first test walks a table of names, lets a Lua
 * probe report which members it could not settle from its side, and asks the host's type registry
 * about those. The second runs a module of typical calls and compares its results with fixed
 * strings. Both register the types before they start the shared hotfix manager, and both reload it
 * when they finish.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/reflect/Type.h"
#include "script/host/HotfixManager.h"
#include "support/TestSupport.h"

using namespace Engine;
using namespace Script;

namespace {

/// The host members scripts rely on, by type: operations, fields and
/// properties alike; "new" stands for a constructor.
const std::pair<const char*, const char*> kHostMembers[] = {
    {"UIRoot2d",
     "GetLayerByIndex GenSortingOrderList RemoveSortingOrder SetOrder Reload Canvas uiCam Instance"},
    // Listeners with an object argument are added under their own names: a script function has no
    // type to choose an overload by.
    {"GameCtxEvtManager", "AddEvtListener RemoveEvtListener AddObjEvtListener RemoveObjEvtListener PubEvt"},
    {"CrossCtxEvtManager",
     "PubEvt AddEvtListener AddNoArgEvtListener RemoveEvtListener RemoveNoArgEvtListener"},
    {"StringHelper", "Camel Snake"},
    {"SceneNodeExtention", "CustomSetActive"},
    {"GameUtil", "RandomLevelNum IsMobile GetCurrentPlatform HexRGBToColor GetLineCount Shuffle"},
    {"Log", "Info Warn KT MPQ OLA DAK LVE"},
    {"CompIniter", "GAMEKEY"},
    {"CoordinateHelper", "WorldToPanelPos"},
    {"RqTimer", "In"},
    {"RqTimer.Handle", "new Cancel"},
    {"PoolManager", "SpawnObject Instance"},
    {"AniWrapper", "GetCurAniName Play"},
    {"StageSdkCenter", "Instance analysisMgr adMgr"},
    {"SoundMgr",
     "Instance SetBackgroundEffect SetSoundEffect PlayAudio PlayBackgroundMusic TurnBgAudio Pause Resume"},
    {"ShakeMgr", "Instance isShake"},
    {"SaveCtrl",
     "Instance GetCustomizeTextList GetPrinterTexTextList curLevel selectPageLevel selectKnifeLevel "
     "selectHoleLevel selectCoverLevel"},
    {"AnalysisMgr", "Instance AddEvtListenerEvent SendDataToServer"},
    {"LvMgr", "Instance ShowInterstitialAd HideTutorial ShowTutorial OpenBoxVantrelShake photoCamera"},
    {"SaveLevel", "Instance LoadItems Save GetLevelItem SharePhoto LoadPhoto UnloadPhoto"},
    {"AssetBundleManager", "LoadResource LoadSprite LoadResourceAsync"},
    {"Asset", "asset"},
    {"PathHelper", "DataPath AppContentPath"},
    {"SaveLevelItem", "photoPath"},
    {"LevelConfig", "GetLevelByID datas"},
    {"ItemsConfig", "GetItemsByID datas"},
    {"GlobalConfig", "GetGlobalByID"},
    {"FuncSwitchConfig", "GetFuncSwitchByID datas"},
    {"CustomerConfig", "GetCustomerByID"},
    {"KeyConfig", "GetKeyByID"},
    {"ImprovementConfig", "datas"},
    {"SigninConfig", "datas"},
    {"LevelDefine",
     "level day id levelType customer themeName templateDirectory sticker key template templateIcon toolbar "
     "themeIcon reward"},
    {"ItemsDefine",
     "new unlockType id type unlock value gridColor materials knife pageMesh pagePic textExchange"},
    {"GlobalDefine", "value"},
    {"FuncSwitchDefine", "enumType state"},
    {"CustomerDefine", "name"},
    {"KeyDefine", "value"},
    {"ImprovementDefine", "type level interiorType name value"},
    {"SigninDefine", "id value"},
    {"ViewBinder",
     "OnWinClose SetSortingArg OnWinFocus RunDefaultAni Create openAniEndCallback onWinFocusCallback "
     "onWinCloseCallback onPrewarmCallback"},
    {"Alter", "Bind Close"},
    {"CRendererOrder", "order isUI"},
    {"RqGrey", "GetIsGrey SetGrey"},
    {"RqImageCountDown", "CountDown"},
    {"RqRawImgRefObj", "bindObj"},
    {"UICurrencyCollect", "PlayCurrencyFly startTarget collectTarget minTimeToCollect"},
    {"StepLevel01", "printerCtrl isShowAllTemplate"},
    {"HierarchyCtrl", "templateRecordDic"},
    {"PhotoCamera", "InitPhoto UsePopBgSprite TakePhoto UsePourBgSprite"},
    {"LoginCtl", "StartAction Skip io type customer"},
    {"DecorationlData", "new type level interiorType name value"},
    {"DecorationlLevel", "new wall floor interior"},
    {"PaperInfo", "new isLock isSelect materialName"},
    {"CutInfo", "new value knife pageMesh pagePic"},
    {"TemplateInfo", "new nameList direction"},
    {"TapeSelectInfo", "new icon shape"},
    {"HoleInfo", "new holeName puncherName"},
    {"SealInfo", "new sealObj sealItem"},
    {"TexTureInfo", "new commonTex changeTex"},
    {"SceneNodeExtension", "RemoveHotFixComponent RemoveHotFixViewComponent DestroyChildren"},
    {"BehaviourBinder", "updateCallback fixedUpdateCallback lateUpdateCallback startCallback"},
    {"GameView", "Start BindSingleUI vb data sceneNode"},
    {"HttpDefaultRequest", "new StartGet"},
    {"ResManifest", "new Parse AppVersionCode"},
    {"UpdateCenter", "Instance InitUpdateCheckData StartCheckUpdate DownloadMeta StartNextDownload"},
    {"UpdateDataEntity", "error data"},
    {"AdManager", "adSdk"},
    {"AdSdk", "startLv interstitialTime interstitialNum"},
    {"AnalysisManager", "ToggleLevelRandom"},
    {"OstraneAnalysis",
     "StartVIP StartMission LastMissionId MissionId RewardAdDone FinishVIP FinishMission FinishLevel "
     "InterstitialAdDone LevelId"},
    {"AnalyzeMgr", "VersionUpdateProxy UpdateBaseMediator"},
};

/// Finds a type the way a script names it: as written, or in the framework's namespace.
constexpr const char* kProbe = R"(
    local Probe = class("Game.Probe")
    local function find(name)
        for _, full in ipairs({name, "Oru." .. name}) do
            local scope = _ENV
            for part in full:gmatch("[^%.]+") do
                local kind = type(scope)
                scope = (kind == "table" or kind == "userdata") and scope[part] or nil
                if scope == nil then break end
            end
            if scope ~= nil then return scope, full end
        end
    end
    -- The full name when scripts reach the type, with its members that are
    -- not operations (fields, properties, constructors) for the host to check.
    function Probe.Reach(name, members)
        local found, full = find(name)
        if found == nil then return "" end
        local rest = {}
        for member in members:gmatch("%S+") do
            if member == "new" or found[member] == nil then rest[#rest + 1] = member end
        end
        return full .. " " .. table.concat(rest, " ")
    end
)";

// Each table row costs one script call. The probe answers with the type's full name, followed by
// the members it did not find as operations, or with an empty string when it cannot reach the
// type. For "RqTimer.Handle", with Cancel visible as an operation, the answer is
// "Oru.RqTimer.Handle new", and only "new" is left for the host to check.
TEST(BindingsTest, EveryMemberScriptsRelyOnIsReachable) {
    // Has to come first: both the script's view of the host and Types::Find below depend on the
    // registered types.
    Folio::RegisterAllTypes();
    ModuleImage image;
    image.Add("Game/Probe.lua", kProbe);
    HotfixManager& host = HotfixManager::Instance();
    host.Initialize();
    host.InitApp(image.Serialize(), std::nullopt);
    // Gaps are collected and not asserted one at a time, so a single run lists everything that is
    // missing.
    std::vector<std::string> unreachable;
    for (const auto& [typeName, members] : kHostMembers) {
        // The members travel as one space-separated string, which the probe splits again. A member
        // name therefore must not contain a space.
        Value args[] = {Value(typeName), Value(members)};
        std::istringstream reached(host.InvokeStatic("Game.Probe", "Reach", args).AsString());
        std::string full;
        // Takes the first word, the full name, and leaves the stream standing at the leftover
        // members for the loop below. With an empty answer nothing is read and full stays empty.
        reached >> full;
        // Null covers two cases: the script did not find the type, or it found something under
        // that name which the registry does not know.
        const TypeInfo* type = full.empty() ? nullptr : Types::Find(full);
        if (!type) {
            unreachable.push_back(std::string(typeName) + " (the type)");
            // Without a type there is nothing to look members up in, so the row is reported once
            // and its members are not listed separately.
            continue;
        }
        // If the probe settled every member, only a trailing space is left after the name and the
        // body never runs.
        for (std::string member; reached >> member;) {
            // The probe always hands "new" back, because a constructor is not something it can
            // look up as a member. Any of three things counts as one: a way to create a record, a
            // way to create an object, or a method registered under the name "new".
            bool made =
                member == "new" && (type->createRecord || type->createObject || type->FindMethod("new"));
            // Fields and properties are both looked up with FindField, so a leftover that is
            // neither made nor found there is out of reach for scripts.
            if (!made && !type->FindField(member)) {
                unreachable.push_back(std::string(typeName) + "." + member);
            }
        }
    }
    // Comparing with an empty list, and not just testing for emptiness, makes a failure print the
    // names that are missing.
    EXPECT_EQ(unreachable, std::vector<std::string>{});
    host.Reload();
}

}  // namespace

namespace {

/// A few of the described statics called the way scripts call them: any
/// number of values to a log channel, also one kept as a value, a timer
/// cancelled through its handle, and a record handed over as ordered pairs.
TEST(BindingsTest, DescribedStaticsAnswerScripts) {
    // Repeated here because this test may also be run on its own.
    Folio::RegisterAllTypes();
    ModuleImage image;
    // Run keeps a log channel in a local before calling it, so the channel must be a value that
    // works without the Log table in front. ShuffleRows passes lists of two element kinds through
    // the same function, and the last two functions exist only to fail.
    image.Add("Game/Uses.lua", R"(
        local Uses = class("Game.Uses")
        function Uses.Run()
            Log.Info("several", 2, true)
            Log.Warn()
            local channel = Log.KT
            channel("kept", 3)
            local handle = Oru.RqTimer.Handle()
            Oru.RqTimer.In(5, function() end, handle)
            local scheduled = handle.Active
            handle:Cancel()
            return tostring(scheduled) .. " " .. tostring(handle.Active) .. " " .. type(Oru.PathHelper.DataPath())
        end
        function Uses.ShuffleRows()
            local rows = {}
            for id = 1, 5 do
                local row = ItemsDefine()
                row.id = id
                rows[#rows + 1] = row
            end
            local ids = {}
            for _, row in ipairs(GameUtil.Shuffle(rows)) do ids[#ids + 1] = row.id end
            table.sort(ids)
            local numbers = GameUtil.Shuffle({3, 1, 2})
            table.sort(numbers)
            return table.concat(ids, " ") .. " / " .. table.concat(numbers, " ")
        end
        function Uses.BadRecord() AnalysisMgr.SendDataToServer(nil, {{"only a key"}}) end
        function Uses.NoManager() AnalysisMgr.SendDataToServer(nil, {{"key", "value"}}) end
    )");
    HotfixManager& host = HotfixManager::Instance();
    host.Initialize();
    host.InitApp(image.Serialize(), std::nullopt);
    // The handle is active once the timer is set and inactive after Cancel. No frame is stepped in
    // this test, so the change cannot come from the five seconds running out. The last word is the
    // Lua type of the path, which keeps the check independent of the machine.
    EXPECT_EQ(host.InvokeStatic("Game.Uses", "Run", {}).AsString(), "true false string");
    // The order after a shuffle is not predictable, so the script sorts before joining. What the
    // strings prove is that no element was lost, doubled or changed on the way to the host and
    // back.
    EXPECT_EQ(host.InvokeStatic("Game.Uses", "ShuffleRows", {}).AsString(), "1 2 3 4 5 / 1 2 3")
        << "lists of table rows and of numbers";
    // The inner list holds one value where a key and a value are expected. Arguments that do not
    // fit have to reach the caller as a ScriptError.
    EXPECT_THROW(host.InvokeStatic("Game.Uses", "BadRecord", {}), ScriptError);
    // The pair is complete this time, which leaves the nil passed as the first argument as the
    // thing that is refused.
    EXPECT_THROW(host.InvokeStatic("Game.Uses", "NoManager", {}), ScriptError);
    // There is no fixture here to clean up, so the test does it itself, in the same order as
    // AdaptorTest: the script side first, then the world.
    host.Reload();
    TestSupport::ResetWorld();
}

}  // namespace
