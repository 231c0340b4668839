// The host surface under random calls: a seeded script, run inside the booted
// game, calls every member that the script host binds (operations, statics,
// constructors, fields read and written) with random arguments, and publishes
// random payloads on the finger buses, with frames stepped in between. Whatever
// it passes, the worst outcome allowed is a Lua error its pcall catches or a
// reported fault; a crash, a hang or a sanitizer report fails the run.
//
// Built into test_play. `make test` runs a few short seeds; the long run goes
// through fuzz/host-surface.sh, one seed per process (FOLIO_FUZZ_SEED and
// FOLIO_FUZZ_CALLS).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/reflect/Type.h"
#include "engine/scene/Component.h"
#include "play/LevelSession.h"
#include "script/host/HotfixManager.h"
#include "support/TestSupport.h"

namespace {

using Engine::Value;
using Engine::ValueList;

// At 50 calls per frame this makes 60 batches, with one Step after each.
constexpr int kShortRunCalls = 3000;
// Seeds count from 1, so two of them cover one odd and one even seed, and with them both values of
// the flag that SetUp passes to Boot.
constexpr unsigned kShortRunSeeds = 2;
/// Calls between two frames.
constexpr int kCallsPerFrame = 50;

/// Members left out because their job is the world outside the process or the
/// process itself: they would reach real hosts or end the run, and the readers
/// of what comes back have fuzz targets of their own.
const std::set<std::string> kLeftOut = {
    "HttpDefaultRequest.StartGet", "HttpDefaultRequest.StartPostJson", "UpdateCenter.StartCheckUpdate",
    "UpdateCenter.DownloadMeta",   "UpdateCenter.StartNextDownload",   "AnalysisMgr.SendDataToServer",
};

// Setup turns the host's rows into `members`, and Run draws from them. Objects that instance()
// makes, and about a third of the objects and tables that calls return, go into `objects` and
// `byType`, where later calls find receivers and arguments. A result is filed under the type of
// the member called, not its own, so a receiver can be of the wrong type. Past 300 objects the
// oldest is destroyed and put among at most 20 dead ones, which are still passed now and then.
// Members are called inside pcall, so an error there is counted and the run goes on.
constexpr const char* kSurface = R"(
local Surface = class("Fuzz.Surface")

local members, objects, dead, byType = {}, {}, {}, {}
local unreachable, errors, cross = 0, 0, nil
local fingerEvents = {"FingersDrag", "FingersPinch", "FingersTwist"}
local numbers = {0, 1, -1, 2, 3, 7, 100, 1e308, -1e308, 0 / 0, math.huge, -math.huge, math.maxinteger,
                 math.mininteger, 2 ^ 31, -2 ^ 31 - 1, 2 ^ 53 + 1, 0.5, -0.0, 1e-300, 4294967296}
local strings = {"", "x", "Canvas", "level", "FingersDrag", "../../x", "%s%s%n", "a\0b", "图书",
                 string.rep("long", 20000), "Oru.RqTimer", "Node", "null", "[[[", "{}", "Fuzz.Surface"}

local function find(name)
    for _, full in ipairs({name, "Oru." .. name}) do
        local scope = _ENV
        for part in full:gmatch("[^%.]+") do
            local kind = type(scope)
            if kind ~= "table" and kind ~= "userdata" then scope = nil break end
            local ok, found = pcall(function() return scope[part] end)
            scope = ok and found or nil
            if scope == nil then break end
        end
        if scope ~= nil then return scope end
    end
end

local function nest(depth)
    local t = {}
    for _ = 2, depth do t = {t} end
    return t
end

local function pick(list) return list[math.random(#list)] end

local value
local function anyObject()
    if #dead > 0 and math.random(8) == 1 then return pick(dead) end
    if #objects == 0 then return nil end
    return pick(objects)
end
local function table_(depth)
    local r = math.random(6)
    if r == 1 then return nest(math.random(1, 260)) end
    if r == 2 then local t = {} t[1] = t return t end
    if r == 3 then local t = {} t.self = t t[1] = {t} return t end
    if r == 4 then return {a = value(depth + 1), [2] = value(depth + 1), [-1] = 0} end
    local t = {}
    for i = 1, math.random(0, 5) do t[i] = value(depth + 1) end
    return t
end
value = function(depth)
    depth = depth or 0
    local r = math.random(26)
    if r == 1 then return nil end
    if r == 2 then return math.random(2) == 1 end
    if r <= 6 then return pick(numbers) end
    if r == 7 then return math.random(-1000, 1000) end
    if r == 8 then return math.random() * 2000 - 1000 end
    if r <= 11 then return pick(strings) end
    if r <= 13 then return depth < 3 and table_(depth) or {} end
    if r == 14 then return function(...) return value(3) end end
    if r == 15 then return function() error("a fuzzed callback fails") end end
    if r <= 21 then return anyObject() end
    if r == 22 then return Vector3(pick(numbers), pick(numbers), pick(numbers)) end
    if r == 23 then return Vector2(math.random() * 1000, pick(numbers)) end
    if r == 24 then local m = pick(members) return m and m.scope end
    if r == 25 then return Surface end
    return pick(fingerEvents)
end

local function keep(object, typeName)
    if object == nil then return end
    objects[#objects + 1] = object
    local list = byType[typeName] or {}
    byType[typeName] = list
    list[#list + 1] = object
    if #list > 8 then table.remove(list, 1) end
    if #objects > 300 then
        local old = table.remove(objects, 1)
        pcall(Destroy, old)
        dead[#dead % 20 + 1] = old  -- destroyed, still called and passed
    end
end

local function instance(m)
    local list = byType[m.type]
    if list and #list > 0 and math.random(4) > 1 then return pick(list) end
    local made
    if m.component then
        local node = Node.Create("fuzz")
        keep(node, "Node")
        local ok, component = pcall(function() return node:AddComponent(m.type) end)
        made = ok and component or nil
    elseif m.record then
        local ok, record = pcall(m.scope)
        made = ok and record or nil
    end
    keep(made, m.type)
    return made or anyObject()
end

local function args(m)
    local n = m.arity
    if n < 0 or math.random(10) == 1 then n = math.random(0, 5) end
    local list = {}
    for i = 1, n do list[i] = value() end
    return list, n
end

local function callOne(m)
    local list, n = args(m)
    local ok, result
    if m.kind == "static" then
        ok, result = pcall(function() return m.scope[m.name](table.unpack(list, 1, n)) end)
    elseif m.kind == "new" then
        ok, result = pcall(function() return m.scope(table.unpack(list, 1, n)) end)
    elseif m.kind == "method" then
        local object = instance(m)
        ok, result = pcall(function() return object[m.name](object, table.unpack(list, 1, n)) end)
    else
        local object = instance(m)
        if math.random(2) == 1 then
            ok, result = pcall(function() return object[m.name] end)
        else
            ok, result = pcall(function() object[m.name] = list[1] end)
        end
    end
    if not ok then errors = errors + 1 end
    if ok and (type(result) == "userdata" or type(result) == "table") and math.random(3) == 1 then
        keep(result, m.type)
    end
end

-- The members as the host describes them: {type, name, kind, arity, component, record}.
function Surface.Setup(seed, list)
    math.randomseed(seed)
    cross = find("CrossCtxEvtManager")
    for _, row in ipairs(list) do
        local scope = find(row[1])
        if scope == nil then
            unreachable = unreachable + 1
        else
            members[#members + 1] = {type = row[1], name = row[2], kind = row[3], arity = row[4],
                                     component = row[5], record = row[6], scope = scope}
        end
    end
    return #members
end

function Surface.Run(count)
    for _ = 1, count do
        if math.random(20) == 1 then
            if not pcall(cross.PubEvt, pick(fingerEvents), value()) then errors = errors + 1 end
        elseif math.random(40) == 1 then
            pcall(Destroy, anyObject())
        else
            callOne(pick(members))
        end
    end
    return errors
end

function Surface.Unreachable() return unreachable end
function Surface.Alive() return "alive" end
)";

/// Every member the script host binds, as rows for the script.
ValueList BoundMembers() {
    // Each row describes one member by position, and Surface.Setup reads the columns as row[1] to
    // row[6], so a change in their order or number has to be made on both sides.
    ValueList rows;
    const Engine::TypeInfo& component = Engine::Types::Of<Engine::Component>();
    for (const Engine::TypeInfo* type : Engine::Types::All()) {
        // The script makes a missing receiver with AddComponent when this flag is set, so it takes
        // both: a type that can be created and one that derives from Component.
        bool isComponent = type->createObject && type->IsA(component);
        bool isRecord = static_cast<bool>(type->createRecord);
        // The filter compares the type and member name joined by a dot, the same form as the
        // entries of kLeftOut, so a member of that name on another type stays in.
        auto add = [&](const std::string& name, const char* kind, int arity) {
            if (!kLeftOut.contains(type->name + "." + name)) {
                rows.push_back(ValueList{type->name, name, kind, arity, isComponent, isRecord});
            }
        };
        for (const Engine::MethodInfo& method : type->methods) {
            // A method called "new" gets its own kind because the script constructs by calling the
            // type itself, not by looking up a member on it.
            bool made = method.name == "new";
            // An arity of -1 tells args() in the script to choose 0 to 5 arguments at random. A
            // fixed arity is usually kept, but about one call in ten replaces it the same way, so
            // wrong argument counts are tried too.
            add(method.name,
                made              ? "new"
                : method.isStatic ? "static"
                                  : "method",
                method.arity == Engine::kAnyArity ? -1 : method.arity);
        }
        for (const Engine::FieldInfo& field : type->fields) {
            // The single argument is the value for a write; the script reads or writes the field
            // with even odds.
            add(field.name, "field", 1);
        }
        // A record type can be made without listing a constructor among its methods, so it gets a
        // row here. With arity 0 it is mostly called without arguments.
        if (isRecord) {
            add("new", "new", 0);
        }
    }
    return rows;
}

// One test case. The seed decides both the Boot flag and the script's random sequence. The calls
// are made in whole batches of 50, so a value of 120 runs three batches and makes 150 calls.
struct FuzzRun {
    unsigned seed;
    int calls;
};

// A seed in the environment replaces the short seeds with a single case. Without one, the cases
// are seeds 1 and 2 with 3000 calls each.
std::vector<FuzzRun> Runs() {
    if (const char* seed = std::getenv("FOLIO_FUZZ_SEED")) {
        // The call count is looked up only when a seed is given; on its own it changes nothing.
        // Text that atoi reads as 0 leaves the batch loop empty, while Setup and the final check
        // still run.
        const char* calls = std::getenv("FOLIO_FUZZ_CALLS");
        return {{static_cast<unsigned>(std::strtoul(seed, nullptr, 10)),
                 calls ? std::atoi(calls) : kShortRunCalls}};
    }
    std::vector<FuzzRun> runs;
    for (unsigned seed = 1; seed <= kShortRunSeeds; ++seed) {
        runs.push_back({seed, kShortRunCalls});
    }
    return runs;
}

// SetUp boots the level and loads the script, then the test drives the script by method name
// through Call. gtest builds a new fixture for each case, so the domain and the fault record are
// not shared between seeds.
class HostSurface : public PlayTest::LevelSession, public testing::WithParamInterface<FuzzRun> {
protected:
    void SetUp() override {
        // Odd seeds pass true and even seeds false.
        Boot(GetParam().seed % 2 == 1, 1);
        // Held here: a fuzzed call may start the script package again, and the
        // fuzzing goes on in the domain it began in.
        m_domain =
            std::static_pointer_cast<Script::HotfixApp_SCVM>(Script::HotfixManager::Instance().GetApp())
                ->Domain();
        // This defines the class Fuzz.Surface, which Call looks up by that name, so it has to run
        // before the first Call.
        m_domain->Run("Fuzz/Surface.lua", kSurface);
    }
    // When Invoke gives no value, the caller gets a text instead. The Alive check then fails by
    // comparing "no such method" with "alive".
    Value Call(const char* method, ValueList args = {}) {
        return m_domain->Invoke("Fuzz.Surface", method, nullptr, args).value_or(Value("no such method"));
    }

    // Null until SetUp has booted the game. Sharing ownership keeps this domain alive even if the
    // app lets go of it during the run.
    std::shared_ptr<Script::LuaDomain> m_domain;
    /// Faults are an allowed outcome, also those of the fuzzed objects' end with the scene.
    std::optional<TestSupport::ExpectFaults> m_faults;
};

TEST_P(HostSurface, RandomCallsEndAsScriptErrorsOrReportedFaults) {
    auto started = std::chrono::steady_clock::now();
    ValueList rows = BoundMembers();
    // Setup returns how many rows had a type the script could find. It counts the others as
    // unreachable, so the two numbers add up to rows.size().
    int members = static_cast<int>(Call("Setup", {static_cast<std::int64_t>(GetParam().seed), rows}).AsInt());
    // This lives in the fixture and not in a local variable, so it still exists after the test
    // body returns and teardown begins. It starts after Setup, just before the random calls.
    m_faults.emplace();
    std::int64_t errors = 0;
    for (int done = 0; done < GetParam().calls; done += kCallsPerFrame) {
        // The script keeps a running total, so the value is overwritten, not added up: the last
        // batch returns the errors of the whole run.
        errors = Call("Run", {kCallsPerFrame}).AsInt();
        // The frame lets the engine work with whatever the last 50 calls created, changed or
        // destroyed before the next batch starts.
        Step();
    }
    // The domain must still answer after the last batch. The number of script errors is printed
    // below but not checked, since such errors are an allowed outcome.
    EXPECT_EQ(Call("Alive").AsString(), "alive");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "host surface seed %u: %d calls over %d of %zu members (%lld unreachable), %lld script errors, "
        "%d reported faults, %.1f s\n",
        GetParam().seed, GetParam().calls, members, rows.size(),
        static_cast<long long>(Call("Unreachable").AsInt()), static_cast<long long>(errors),
        m_faults->Count(), seconds);
}

// Runs() is evaluated when gtest registers the cases, not when a case starts, so both environment
// variables must be set before the program is launched.
INSTANTIATE_TEST_SUITE_P(Seeds, HostSurface, testing::ValuesIn(Runs()),
                         [](const testing::TestParamInfo<FuzzRun>& info) {
                             // gtest allows only letters, digits and underscores here. Seed 1
                             // gives a case name ending in "/Seed1", which a test filter can
                             // select.
                             return "Seed" + std::to_string(info.param.seed);
                         });

}  // namespace
