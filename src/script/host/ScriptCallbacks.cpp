/*
 * Builds one table of callback shapes and registers it with each Lua domain passed to Register.
 * Sig and Conv make the rows: both register the converter of their C++ signature and then describe
 * it, Sig as a plain signature and Conv as a conversion to a named callback type. The table is a
 * static built on the first call of Table(), so the converters are registered once for the
 * process, while the shapes are handed to every domain given to Register. The shapes are shared
 * and const, so domains can hold the same ones.
 */
#include "script/host/ScriptCallbacks.h"

#include "engine/scene/Scene.h"
#include "script/bases/ProtoMessage.h"

namespace Script {
namespace {

using Engine::Value;
using Kind = CallbackShape::Kind;
using Message = std::shared_ptr<IMessage>;
using Node = Engine::Node*;
using Scene = Engine::Scene&;
using Mode = Engine::LoadSceneMode;
using Vector2 = Engine::Vector2;
// Makes a signature row. The parameter count comes from the C++ type, so only the text has to be
// kept in step by hand: int(Message, Message) gives 2 beside "(message, message) -> int".
template <class Signature>
ScriptCallbacks::Row Sig(int number, const char* shape) {
    Shape<Signature>::RegisterConverter();
    return {number,
            std::make_shared<Shape<Signature>>(Kind::Signature, shape, "", ParamCountOf<Signature>())};
}

// Makes a converter row: the same shape class as Sig, but with the converter kind and the name of
// the target callback type. A signature may appear in several rows, as void() does in 15 and 16;
// RegisterConverter is then called again for the same type.
template <class Signature>
ScriptCallbacks::Row Conv(int number, const char* shape, const char* target) {
    Shape<Signature>::RegisterConverter();
    return {number,
            std::make_shared<Shape<Signature>>(Kind::Converter, shape, target, ParamCountOf<Signature>())};
}

}  // namespace

const std::vector<ScriptCallbacks::Row>& ScriptCallbacks::Table() {
    // Building the rows has a side effect, the RegisterConverter calls in Sig and Conv, so a row
    // has to be added through one of those two for its C++ type to be convertible. Rows are
    // registered in the order written here, and the number is stored but takes no part in that
    // order.
    static const std::vector<Row> rows = {
        Sig<int(Message, Message)>(1, "(message, message) -> int"),
        Sig<Message()>(2, "() -> message"),
        Sig<int(int)>(3, "(int) -> int"),
        Sig<void(std::string)>(4, "(text)"),
        Sig<void(std::string, ErrorRecord)>(5, "(text, error)"),
        Sig<ListItem(ListView, int)>(6, "(list view, int) -> list view item"),
        Sig<void(bool)>(7, "(bool)"),
        Sig<void(const Value&)>(8, "(object)"),
        Sig<void(float)>(9, "(float)"),
        Sig<void(HttpPackageRequest, HttpPackageResponse)>(10, "(HTTP request, HTTP response)"),
        Sig<void(int, std::string)>(11, "(int, text)"),
        Sig<void(std::string, std::string)>(12, "(text, text)"),
        Sig<void(bool, bool)>(13, "(bool, bool)"),
        Sig<GridItem(GridView, int)>(14, "(staggered grid view, int) -> staggered grid view item"),
        Conv<void()>(15, "()", "the UI system's parameterless action"),
        Conv<void()>(16, "()", "the tween engine's callback"),
        Conv<void(float)>(17, "(float)", "the tween engine's callback with a float"),
        Sig<void(TrackEntry)>(18, "(track entry)"),
        Conv<void(TrackEntry)>(19, "(track entry)", "the skeletal animation state's track-entry callback"),
        Sig<void(Node)>(20, "(scene node)"),
        Conv<void(Node)>(21, "(scene node)", "RqRawImgRefObj.ClickCallback"),
        Sig<void(Scene, Mode)>(22, "(loaded scene, scene load mode)"),
        Conv<void(Scene, Mode)>(23, "(loaded scene, scene load mode)", "the engine's scene-loaded action"),
        Sig<void(ListView, ListItem)>(24, "(list view, list view item)"),
        Sig<void(Node, PointerEvent)>(25, "(scene node, pointer event data)"),
        Conv<void(Node, PointerEvent)>(26, "(scene node, pointer event data)", "EventListener.VoidDelegate"),
        Conv<void(std::string)>(27, "(text)", "the UI system's action with a text"),
        Conv<void(float)>(28, "(float)", "the tween engine's float setter"),
        Sig<float()>(29, "() -> float"),
        Conv<float()>(30, "() -> float", "the tween engine's float getter"),
        Sig<int(ScriptValue, ScriptValue)>(31, "(script object, script object) -> int"),
        Conv<int(ScriptValue, ScriptValue)>(32, "(script object, script object) -> int",
                                            "the comparison of two script objects"),
        Conv<int(Message, Message)>(33, "(message, message) -> int", "the comparison of two messages"),
        Sig<void(int)>(34, "(int)"),
        Conv<void(int)>(35, "(int)", "the UI system's action with an int"),
        Conv<void(HttpPackageRequest, HttpPackageResponse)>(36, "(HTTP request, HTTP response)",
                                                            "the HTTP package's request-finished callback"),
        Conv<void(bool)>(37, "(bool)", "the UI system's action with a bool"),
        Sig<int(ItemsDefineRow, ItemsDefineRow)>(38, "(ItemsDefine, ItemsDefine) -> int"),
        Conv<int(ItemsDefineRow, ItemsDefineRow)>(39, "(ItemsDefine, ItemsDefine) -> int",
                                                  "the comparison of two ItemsDefine"),
        Sig<void(Vector2)>(40, "(2-D vector)"),
        Conv<void(Vector2)>(41, "(2-D vector)", "the UI system's action with a 2-D vector"),
        Conv<void(bool, bool)>(42, "(bool, bool)", "SdkController.VideoCallback"),
    };
    return rows;
}

void ScriptCallbacks::Register(LuaDomain& domain) {
    for (const Row& row : Table()) {
        // Only the shape goes to the domain; the row's number stays in the table.
        domain.RegisterShape(row.shape);
    }
    // The event buses' listeners take their payload by value: row 8's shape,
    // spelt as their callback type spells it.
    static const std::shared_ptr<const CallbackShape> byValue = [] {
        // void(Value) and void(const Value&) are different C++ types, so the converter registered
        // by row 8 does not serve this one. The static keeps the registration to one per process.
        Shape<void(Value)>::RegisterConverter();
        return std::make_shared<Shape<void(Value)>>(Kind::Signature, "(object)", "", 1);
    }();
    // Comes after the 42 rows, so each call hands the domain 43 shapes.
    domain.RegisterShape(byValue);
}

}  // namespace Script
