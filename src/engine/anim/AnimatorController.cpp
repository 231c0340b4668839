/*
 * Turns the JSON text of a controller into an AnimatorController and looks up its states,
 * parameters and clips. Parse passes one Reader, which holds the path for error messages, to a
 * helper for each kind of entry; the helpers pull typed values out of the JSON and throw
 * ResourceError at the first that does not fit. Parameters and states are read before transitions,
 * since a transition is checked against both. Reading a state also loads its clip through
 * Resources.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace Engine {
namespace {

using Json = rapidjson::Value;

// Checked access to JSON members. Text demands its member, while Number and Array accept its
// absence; a member of the wrong kind fails in each of them instead of falling back quietly.
class Reader {
public:
    explicit Reader(std::string_view path) : m_path(path) {}

    [[noreturn]] void Fail(const std::string& what) const { throw ResourceError(m_path + ": " + what); }

    const Json& Require(const Json& object, const char* name) const {
        // The object test comes first because rapidjson's HasMember may only be called on an
        // object. An entry such as 5 among the states ends here with a message.
        if (!object.IsObject() || !object.HasMember(name)) {
            Fail(std::string("wants \"") + name + "\"");
        }
        return object[name];
    }
    std::string Text(const Json& object, const char* name) const {
        const Json& json = Require(object, name);
        if (!json.IsString()) {
            Fail(std::string("\"") + name + "\" wants a text");
        }
        return json.GetString();
    }
    float Number(const Json& object, const char* name, float fallback) const {
        if (!object.HasMember(name)) {
            return fallback;
        }
        // A bool counts as 1 or 0, so "default": true starts a parameter at 1 and "loop": false
        // compares equal to 0.
        if (object[name].IsBool()) {
            return object[name].GetBool() ? 1.0f : 0.0f;
        }
        if (!object[name].IsNumber()) {
            Fail(std::string("\"") + name + "\" wants a number");
        }
        return object[name].GetFloat();
    }
    const Json& Array(const Json& object, const char* name) const {
        // Static, because the function returns a reference and an absent member has no array to
        // refer to.
        static const Json empty(rapidjson::kArrayType);
        if (!object.HasMember(name)) {
            return empty;
        }
        if (!object[name].IsArray()) {
            Fail(std::string("\"") + name + "\" wants an array");
        }
        return object[name];
    }

private:
    std::string m_path;
};

AnimatorParameter ReadParameter(const Reader& read, const Json& json) {
    AnimatorParameter parameter;
    parameter.name = read.Text(json, "name");
    std::string kind = read.Text(json, "type");
    if (kind == "float") {
        parameter.kind = AnimatorParameter::Kind::Float;
    } else if (kind == "int") {
        parameter.kind = AnimatorParameter::Kind::Int;
    } else if (kind == "bool") {
        parameter.kind = AnimatorParameter::Kind::Bool;
    } else if (kind == "trigger") {
        parameter.kind = AnimatorParameter::Kind::Trigger;
    } else {
        read.Fail("a parameter is a float, int, bool or trigger, not \"" + kind + "\"");
    }
    parameter.initial = read.Number(json, "default", 0);
    return parameter;
}

AnimatorState ReadState(const Reader& read, const Json& json) {
    AnimatorState state;
    state.name = read.Text(json, "name");
    state.clip = Resources::Load<AnimationClip>(read.Text(json, "clip"));
    state.speed = read.Number(json, "speed", 1);
    state.loop = json.HasMember("loop") ? read.Number(json, "loop", 0) != 0 : state.clip->loop;
    for (const Json& event : read.Array(json, "events").GetArray()) {
        ClipEvent added{read.Number(event, "time", 0), read.Text(event, "name")};
        if (event.HasMember("argument")) {
            const Json& argument = event["argument"];
            // IsInt64 is asked first since IsNumber is true of integers too: 3 arrives as an
            // integer, 3.5 as a double. A bool, null, array or object gives an empty Value.
            added.argument = argument.IsInt64()    ? Value(argument.GetInt64())
                             : argument.IsNumber() ? Value(argument.GetDouble())
                             : argument.IsString() ? Value(std::string(argument.GetString()))
                                                   : Value();
        }
        state.events.push_back(std::move(added));
    }
    // The file may list events in any order. A stable sort leaves events that share a time in file
    // order.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return state;
}

TransitionCondition ReadCondition(const Reader& read, const Json& json) {
    TransitionCondition condition;
    condition.parameter = read.Text(json, "parameter");
    // The first member found decides, in the order greater, less, equals, is. {"greater": 0.1,
    // "less": 5} tests only for above 0.1; a range takes two conditions.
    if (json.HasMember("greater")) {
        condition.test = TransitionCondition::Test::Greater;
        condition.threshold = read.Number(json, "greater", 0);
    } else if (json.HasMember("less")) {
        condition.test = TransitionCondition::Test::Less;
        condition.threshold = read.Number(json, "less", 0);
    } else if (json.HasMember("equals")) {
        condition.test = TransitionCondition::Test::Equals;
        // An "equals": true becomes the threshold 1, by way of Number.
        condition.threshold = read.Number(json, "equals", 0);
    } else if (json.HasMember("is") && read.Number(json, "is", 1) == 0) {
        // Only "is" with false or 0 gets here. With "is": true, or with no test at all, the
        // condition keeps its default, IsSet.
        condition.test = TransitionCondition::Test::IsNotSet;
    }
    return condition;
}

AnimatorTransition ReadTransition(const Reader& read, const Json& json,
                                  const AnimatorController& controller) {
    AnimatorTransition transition;
    if (json.HasMember("from")) {
        transition.from = read.Text(json, "from");
        if (transition.from == "*") {
            // An absent "from" and "*" both end as the empty name, the mark for any state, which
            // the check below passes over.
            transition.from.clear();
        }
    }
    transition.to = read.Text(json, "to");
    for (const std::string& name : {transition.from, transition.to}) {
        if (!name.empty() && controller.FindState(name) < 0) {
            read.Fail("a transition names no state \"" + name + "\"");
        }
    }
    transition.duration = read.Number(json, "duration", 0);
    transition.exitTime = read.Number(json, "exitTime", -1);
    transition.offset = read.Number(json, "offset", 0);
    for (const Json& condition : read.Array(json, "when").GetArray()) {
        transition.conditions.push_back(ReadCondition(read, condition));
        if (!controller.FindParameter(transition.conditions.back().parameter)) {
            read.Fail("a transition tests no parameter \"" + transition.conditions.back().parameter + "\"");
        }
    }
    return transition;
}

}  // namespace

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into the parameters vector, so adding or removing parameters may leave it
// dangling. It is null when no name matches.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const AnimatorParameter& parameter : parameters) {
        if (parameter.name == name) {
            return &parameter;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::Clips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (const AnimatorState& state : states) {
        // Pointers are compared, not names: two states sharing one clip object yield it once,
        // while separate clips of the same name both appear.
        if (state.clip && std::find(clips.begin(), clips.end(), state.clip) == clips.end()) {
            clips.push_back(state.clip);
        }
    }
    return clips;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view path, std::string_view text) {
    Reader read(path);
    rapidjson::Document document;
    // The length goes along because a string_view need not end in a null character.
    document.Parse(text.data(), text.size());
    if (document.HasParseError()) {
        read.Fail(std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError()));
    }
    if (!document.IsObject()) {
        read.Fail("a controller is an object");
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->SetPath(std::string(path));
    for (const Json& parameter : read.Array(document, "parameters").GetArray()) {
        controller->parameters.push_back(ReadParameter(read, parameter));
    }
    for (const Json& state : read.Array(document, "states").GetArray()) {
        controller->states.push_back(ReadState(read, state));
        // FindState gives the first match, so a new state that finds an index other than its own
        // is a duplicate: with "run" at 0 and again at 2, the lookup gives 0, not 2.
        if (controller->FindState(controller->states.back().name) !=
            static_cast<int>(controller->states.size()) - 1) {
            read.Fail("two states are named \"" + controller->states.back().name + "\"");
        }
    }
    // The lookup needs the states in place. Without this member defaultState stays 0, the first
    // state.
    if (document.HasMember("default")) {
        controller->defaultState = controller->FindState(read.Text(document, "default"));
        if (controller->defaultState < 0) {
            read.Fail("the default state is not one of the states");
        }
    }
    for (const Json& transition : read.Array(document, "transitions").GetArray()) {
        controller->transitions.push_back(ReadTransition(read, transition, *controller));
    }
    return controller;
}

}  // namespace Engine
