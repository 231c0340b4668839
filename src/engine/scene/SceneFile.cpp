// Scene and template files, Instantiate and the scene manager.
//
// A scene file is {"nodes": [node, ...]}; a template file is one node. A node is
// {"name", "active", "layer", "tag", "position", "rotation" (Euler degrees or a
// quaternion x, y, z, w), "scale", "components": [{"type": T, field: value}],
// "children": [node]}; or {"template": path, "overrides": {path: {node keys,
// "components": {T: {field: value}}}}} with node keys of its own. References are
// "@path/of/node" or "@path/of/node:Type" from the file's root; resources are
// content paths.

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/base/Fault.h"
#include "engine/reflect/Type.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneEvent.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace Engine {

// Owns the parsed JSON of one file. Fields waiting to be set point into this document, so it has
// to stay alive until ApplyFields has run for the build that reads it.
class SceneAsset {
public:
    std::string path;
    rapidjson::Document document;
};

namespace {

using Json = rapidjson::Value;

// Turns file text into a SceneAsset or throws a SceneError that names the file and line. Parse
// copies the strings into the document, so the text may be a temporary, as it is in LoadScene.
std::shared_ptr<SceneAsset> ParseAsset(std::string_view path, std::string_view text) {
    auto asset = std::make_shared<SceneAsset>();
    asset->path = path;
    asset->document.Parse(text.data(), text.size());
    if (asset->document.HasParseError()) {
        std::size_t offset = asset->document.GetErrorOffset();
        int line = 1 + static_cast<int>(
                           std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
        throw SceneError(fmt::format("{}:{}: {}", path, line,
                                     rapidjson::GetParseError_En(asset->document.GetParseError())));
    }
    return asset;
}

// A field value read but not yet set. All three pointers are borrowed: the component from the tree
// being built, the field from its type, the JSON from the asset's document.
struct PendingField {
    Component* component;
    const FieldInfo* field;
    const Json* json;
};

/// One file being built: its nodes by path and the fields still to set.
struct BuildContext {
    std::string file;
    // Does not own the nodes. Keys are paths as written in the file: in a template the root is ""
    // and its child "Bulb", while in a scene the paths begin with the root's name, as in
    // "House/Door".
    std::unordered_map<std::string, Node*> nodes;
    std::vector<PendingField> fields;
};

// An empty parent adds no slash: "" and "Door" give "Door", "House" and "Door" give "House/Door".
std::string Join(const std::string& parent, std::string_view name) {
    return parent.empty() ? std::string(name) : parent + "/" + std::string(name);
}

// Ends the build with a SceneError reading "file: where: what". The readers below throw plain
// invalid_argument without a place, and ApplyFields or ApplyNodeKeys catches that and passes it
// here with the place added.
[[noreturn]] void Fail(const BuildContext& ctx, const std::string& where, const std::string& what) {
    throw SceneError(fmt::format("{}: {}: {}", ctx.file, where, what));
}

// The caller has to know that the value is a number. Whole numbers work too, since GetDouble
// converts them.
float Number(const Json& json) {
    return static_cast<float>(json.GetDouble());
}

// Wants exactly N entries, so a short or long array is an error and is neither padded nor cut.
template <int N>
glm::vec<N, float> ReadVector(const Json& json, const char* what) {
    if (!json.IsArray() || json.Size() != N) {
        throw std::invalid_argument(fmt::format("{} wants an array of {} numbers", what, N));
    }
    glm::vec<N, float> v(0.0f);
    for (int i = 0; i < N; ++i) {
        if (!json[i].IsNumber()) {
            throw std::invalid_argument(fmt::format("{} wants numbers", what));
        }
        v[i] = Number(json[i]);
    }
    return v;
}

Vector4 ReadColor(const Json& json) {
    if (json.IsString()) {
        std::string text = json.GetString();
        if (text.size() != 7 && text.size() != 9) {
            throw std::invalid_argument("a colour is #rrggbb or #rrggbbaa");
        }
        // For "#ff8000" the digits give 0xff8000. The shift below makes room for an opaque alpha,
        // 0xff8000ff, and the bytes then come out as 1, 0.502, 0 and 1.
        unsigned value = static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16));
        if (text.size() == 7) {
            value = (value << 8) | 0xff;
        }
        return {((value >> 24) & 0xff) / 255.0f, ((value >> 16) & 0xff) / 255.0f,
                ((value >> 8) & 0xff) / 255.0f, (value & 0xff) / 255.0f};
    }
    // Anything but a text is read as four numbers, taken as they are, without a division by 255.
    return ReadVector<4>(json, "a colour");
}

// The length of the array picks the form: four numbers are a quaternion, anything else has to be
// three Euler angles.
Quaternion ReadRotation(const Json& json) {
    if (json.IsArray() && json.Size() == 4) {
        Vector4 q = ReadVector<4>(json, "a quaternion");
        // The file order is x, y, z, w, but the constructor takes w first. Normalizing lets
        // hand-written, rounded numbers still give a pure rotation.
        return glm::normalize(Quaternion(q.w, q.x, q.y, q.z));
    }
    return Math::Euler(ReadVector<3>(json, "a rotation"));
}

// Converts JSON by its own shape, for places where no field type says what to expect: event
// arguments and custom fields.
Value GenericValue(const Json& json) {
    if (json.IsNull()) {
        return {};
    }
    if (json.IsBool()) {
        return json.GetBool();
    }
    // Tested before IsNumber, which is true for integers as well; in the other order each whole
    // number would become a double. An integer too large for 64 signed bits falls through to the
    // double.
    if (json.IsInt64()) {
        return json.GetInt64();
    }
    if (json.IsNumber()) {
        return json.GetDouble();
    }
    if (json.IsString()) {
        return std::string(json.GetString(), json.GetStringLength());
    }
    ValueList list;
    if (json.IsArray()) {
        for (const Json& item : json.GetArray()) {
            list.push_back(GenericValue(item));
        }
    } else {
        for (const auto& member : json.GetObject()) {
            // An object becomes a list of name and value pairs in file order: {"a": 1, "b": 2}
            // gives [["a", 1], ["b", 2]].
            list.push_back(ValueList{std::string(member.name.GetString()), GenericValue(member.value)});
        }
    }
    return list;
}

// Finds what "@path" or "@path:Type" stands for among the nodes of ctx. A type written in the text
// goes before the type the field asks for. Works only for nodes already entered in ctx.nodes,
// which is why fields are set after the whole file is built.
Object* ResolveReference(const BuildContext& ctx, const std::string& text, const std::type_info* target) {
    if (text.empty() || text[0] != '@') {
        throw std::invalid_argument("a reference is \"@path\" or \"@path:Type\", not \"" + text + "\"");
    }
    std::string path = text.substr(1);
    std::string typeName;
    // The last colon splits the text, so "@House/Door:Lock" gives the path "House/Door" and the
    // type "Lock".
    if (std::size_t colon = path.rfind(':'); colon != std::string::npos) {
        typeName = path.substr(colon + 1);
        path.resize(colon);
    }
    auto it = ctx.nodes.find(path);
    if (it == ctx.nodes.end()) {
        throw std::invalid_argument("no node " + path);
    }
    Node* node = it->second;
    // Node is not a component type, so a field that wants a node gets it here, before the
    // component lookup.
    if (typeName.empty() && target && *target == typeid(Node)) {
        return node;
    }
    const TypeInfo* type =
        typeName.empty() ? (target ? Types::Find(*target) : nullptr) : Types::Find(typeName);
    if (!type) {
        // With no type written and none known for the field, the reference means the node itself.
        // WireEvent relies on this, as it passes no target type.
        if (typeName.empty()) {
            return node;
        }
        throw std::invalid_argument("no type " + typeName);
    }
    Component* component = node->GetComponent(*type);
    if (!component) {
        throw std::invalid_argument("node " + path + " has no " + type->name);
    }
    return component;
}

// Declared ahead because the three call each other: a record holds fields, a field may be a
// record, and a record may hold events.
Value FieldValue(const BuildContext& ctx, const Json& json, const FieldType& type);
void WireEvent(const BuildContext& ctx, SceneEvent& event, const Json& json);

// Builds a fresh record object and fills in the members the JSON names; the others keep what
// createRecord gave them. Records may nest, since the members go through FieldValue again.
Value RecordValue(const BuildContext& ctx, const Json& json, const std::type_info* target) {
    const TypeInfo* type = target ? Types::Find(*target) : nullptr;
    if (!type || !type->createRecord) {
        throw std::invalid_argument("record type is not described");
    }
    if (!json.IsObject()) {
        throw std::invalid_argument(type->name + " wants an object");
    }
    Value record = type->createRecord();
    // Points into the object boxed in record, so what is set through it is in the value returned
    // below.
    void* object = record.GetBoxed()->object.get();
    for (const auto& member : json.GetObject()) {
        const FieldInfo* field = type->FindField(member.name.GetString());
        // An event is wired in place through its address, as it cannot be assigned from a value.
        // This has to come before the test for a setter.
        if (field && field->type.kind == FieldKind::Event && field->address) {
            WireEvent(ctx, *static_cast<SceneEvent*>(field->address(object)), member.value);
            continue;
        }
        if (!field || !field->set) {
            throw std::invalid_argument(type->name + " has no field " + member.name.GetString());
        }
        field->set(object, FieldValue(ctx, member.value, field->type));
    }
    return record;
}

// Reads JSON as the kind the field was described with, and refuses a mismatch instead of
// converting it. The messages carry no place, since ApplyFields adds the file, node and field.
Value FieldValue(const BuildContext& ctx, const Json& json, const FieldType& type) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!json.IsBool()) {
                throw std::invalid_argument("wants true or false");
            }
            return json.GetBool();
        case FieldKind::Int:
        case FieldKind::Enum:
            // A number written as 2.0 is a double to the parser and is refused here, while a Float
            // field accepts a plain 2.
            if (!json.IsInt64()) {
                throw std::invalid_argument("wants a whole number");
            }
            return json.GetInt64();
        case FieldKind::Float:
            if (!json.IsNumber()) {
                throw std::invalid_argument("wants a number");
            }
            return json.GetDouble();
        case FieldKind::String:
            if (!json.IsString()) {
                throw std::invalid_argument("wants a text");
            }
            // The explicit length keeps a text whole even when it holds an escaped zero character.
            return std::string(json.GetString(), json.GetStringLength());
        case FieldKind::Vector2:
            return ReadVector<2>(json, "a 2D vector");
        case FieldKind::Vector3:
            return ReadVector<3>(json, "a 3D vector");
        case FieldKind::Vector4:
            return ReadColor(json);
        case FieldKind::Quaternion:
            return ReadRotation(json);
        case FieldKind::ObjectRef:
            if (json.IsNull()) {
                // A null reference is passed on as an object value holding a null pointer, not as
                // an empty Value.
                return Value(static_cast<Object*>(nullptr));
            }
            if (!json.IsString()) {
                throw std::invalid_argument("wants a reference \"@path\"");
            }
            return Value(ResolveReference(ctx, json.GetString(), type.target));
        case FieldKind::Resource: {
            if (json.IsNull()) {
                return {};
            }
            if (!json.IsString()) {
                throw std::invalid_argument("wants a content path");
            }
            std::shared_ptr<Resource> resource = Resources::Load(*type.target, json.GetString());
            // The box shares ownership of the loaded resource, so it stays alive while the value
            // is handed to the field's setter.
            return Value(Boxed{resource, type.target});
        }
        case FieldKind::Record:
            return json.IsNull() ? Value() : RecordValue(ctx, json, type.target);
        case FieldKind::List: {
            if (!json.IsArray()) {
                throw std::invalid_argument("wants an array");
            }
            // The items are read as fields of the list's element kind, so the same checks hold for
            // them, and one bad item fails the whole list.
            FieldType element{type.element, type.target, type.target};
            ValueList list;
            for (const Json& item : json.GetArray()) {
                list.push_back(FieldValue(ctx, item, element));
            }
            return list;
        }
        case FieldKind::Event:
        case FieldKind::Custom:
            return GenericValue(json);
    }
    return {};
}

// Appends one wired listener for each array item. Nothing is cleared first, so an event wired by a
// template and again by an override keeps both sets of listeners.
void WireEvent(const BuildContext& ctx, SceneEvent& event, const Json& json) {
    if (!json.IsArray()) {
        throw std::invalid_argument("an event wants an array of {\"target\", \"method\"}");
    }
    for (const Json& item : json.GetArray()) {
        if (!item.IsObject() || !item.HasMember("target") || !item.HasMember("method") ||
            !item["method"].IsString() || !item["target"].IsString()) {
            throw std::invalid_argument("an event listener wants \"target\" and \"method\"");
        }
        SceneEvent::Wired wired;
        wired.target = Ref<Object>(ResolveReference(ctx, item["target"].GetString(), nullptr));
        wired.method = item["method"].GetString();
        // Without this key the argument stays empty, and the operation is then looked up as one
        // that takes none, unless the event is raised with a value.
        if (item.HasMember("argument")) {
            wired.argument = GenericValue(item["argument"]);
        }
        const TypeInfo* type = Types::Of(*wired.target);
        // Looks the operation up while loading, so that a misspelt name fails the build with its
        // place instead of showing up when the event is raised. Invoke repeats the lookup with the
        // number of arguments.
        if (!type || !type->FindMethod(wired.method)) {
            throw std::invalid_argument("no operation " + wired.method + " on " + item["target"].GetString());
        }
        event.Wire(std::move(wired));
    }
}

// Checks the field names at once but leaves the values for ApplyFields, because a reference may
// name a node further down the file that is not built yet.
void QueueFields(BuildContext& ctx, Component& component, const TypeInfo& type, const Json& json,
                 const std::string& where) {
    for (const auto& member : json.GetObject()) {
        std::string name = member.name.GetString();
        // Already used by AddComponent to choose the component type; it is not a field.
        if (name == "type") {
            continue;
        }
        const FieldInfo* field = type.FindField(name);
        if (!field || !field->set) {
            // Event fields may have no setter: ApplyFields wires them in place.
            if (field && field->type.kind == FieldKind::Event) {
                ctx.fields.push_back({&component, field, &member.value});
                continue;
            }
            Fail(ctx, where, type.name + " has no field " + name);
        }
        ctx.fields.push_back({&component, field, &member.value});
    }
}

// Sets the queued values in queue order, so when a field is queued twice the later value stands.
// Call it once all nodes of the context are built, and before the tree goes into a scene, so that
// components have their values when the tree is activated.
void ApplyFields(BuildContext& ctx) {
    for (const PendingField& pending : ctx.fields) {
        const TypeInfo* type = Types::Of(*pending.component);
        try {
            // Field setters take an untyped pointer to the described type, which need not be the
            // same address as the Component pointer; fromObject makes the conversion.
            void* self = type->fromObject(pending.component);
            if (pending.field->type.kind == FieldKind::Event) {
                WireEvent(ctx, *static_cast<SceneEvent*>(pending.field->address(self)), *pending.json);
            } else {
                pending.field->set(self, FieldValue(ctx, *pending.json, pending.field->type));
            }
        } catch (const SceneError&) {
            throw;
        } catch (const std::exception& e) {
            Fail(ctx, "node " + pending.component->GetNode().Path(),
                 type->name + "." + pending.field->name + ": " + e.what());
        }
    }
    // Emptied so that a second call could not wire the events twice.
    ctx.fields.clear();
}

}  // namespace

/// Builds nodes from files, detached until the whole tree is ready.
class SceneBuilder {
public:
    static std::unique_ptr<Node> MakeNode(std::string name) {
        return std::unique_ptr<Node>(new Node(std::move(name), nullptr));
    }

    // Links parent and child and nothing more. Scene, placement and active state are left to
    // PlaceInScene, which handles the whole tree at once.
    static void Adopt(Node& parent, std::unique_ptr<Node> child) {
        child->m_parent = &parent;
        parent.m_children.push_back(std::move(child));
    }

    // Puts a finished tree into the world. With a parent, the tree goes into the parent's scene
    // and the scene argument is not used. The parent or the scene owns the root afterwards.
    static void PlaceInScene(Scene& scene, std::unique_ptr<Node> root, Node* parent) {
        // Taken before root is moved from, as the steps below still need the node.
        Node* node = root.get();
        if (parent) {
            node->SetSceneRecursive(parent->m_scene);
            Adopt(*parent, std::move(root));
            node->MarkWorldDirtyForce();
            // Activation is the last step, when the tree has its scene, its owner and a placement
            // marked for recomputing. A tree under an inactive parent stays inactive.
            node->UpdateActiveInHierarchy(parent->m_activeInHierarchy);
        } else {
            node->SetSceneRecursive(&scene);
            scene.m_roots.push_back(std::move(root));
            node->MarkWorldDirtyForce();
            node->UpdateActiveInHierarchy(true);
        }
    }

    // Builds one node and, by recursion, its children, without touching any scene. Component
    // fields are only queued in ctx, so the caller has to run ApplyFields afterwards. On an error
    // the exception drops the part of the tree built so far.
    static std::unique_ptr<Node> Build(const Json& json, BuildContext& ctx, const std::string& path) {
        if (!json.IsObject()) {
            Fail(ctx, path.empty() ? "root" : "node " + path, "a node is a JSON object");
        }
        std::unique_ptr<Node> node;
        if (json.HasMember("template")) {
            node = BuildTemplate(json, ctx, path);
        } else {
            std::string name =
                json.HasMember("name") && json["name"].IsString() ? json["name"].GetString() : "Node";
            node = MakeNode(name);
        }
        // Entered under its path before children and components are read. When two siblings share
        // a name, the later one takes the path, and references reach that one.
        ctx.nodes[path] = node.get();
        // Runs after the template is built, so keys written on the node itself win over those from
        // the template and its overrides.
        ApplyNodeKeys(json, *node, ctx, path);
        if (json.HasMember("components")) {
            const Json& components = json["components"];
            if (!components.IsArray()) {
                Fail(ctx, "node " + path, "\"components\" is an array");
            }
            for (const Json& item : components.GetArray()) {
                AddComponent(*node, item, ctx, path);
            }
        }
        if (json.HasMember("children")) {
            const Json& children = json["children"];
            if (!children.IsArray()) {
                Fail(ctx, "node " + path, "\"children\" is an array");
            }
            for (const Json& child : children.GetArray()) {
                // The path is made of the name in the JSON, or "Node" without one, since the child
                // does not exist yet at this point.
                std::string name = child.IsObject() && child.HasMember("name") && child["name"].IsString()
                                       ? child["name"].GetString()
                                       : "Node";
                Adopt(*node, Build(child, ctx, Join(path, name)));
            }
        }
        return node;
    }

private:
    static void AddComponent(Node& node, const Json& item, BuildContext& ctx, const std::string& path) {
        // The root of a template has an empty path, so messages use the node's name instead.
        std::string where = "node " + (path.empty() ? node.Name() : path);
        if (!item.IsObject() || !item.HasMember("type") || !item["type"].IsString()) {
            Fail(ctx, where, "a component is {\"type\": name, fields...}");
        }
        const TypeInfo* type = Types::Find(item["type"].GetString());
        if (!type || !type->createObject) {
            Fail(ctx, where, std::string("no component type ") + item["type"].GetString());
        }
        // Added while the node is still detached; the field values follow in ApplyFields.
        Component* component = node.AddComponent(*type);
        QueueFields(ctx, *component, *type, item, where);
    }

    // Applies the keys that belong to the node itself. Shared by Build and OverrideNode, so an
    // override accepts the same keys as a node. Placement is written straight to the members, as
    // PlaceInScene later marks the whole tree for recomputing.
    static void ApplyNodeKeys(const Json& json, Node& node, BuildContext& ctx, const std::string& path) {
        std::string where = "node " + (path.empty() ? node.Name() : path);
        try {
            for (const auto& member : json.GetObject()) {
                std::string_view key = member.name.GetString();
                const Json& value = member.value;
                if (key == "name") {
                    node.SetName(value.GetString());
                } else if (key == "active") {
                    node.m_activeSelf = value.GetBool();
                } else if (key == "layer") {
                    int layer = value.IsString() ? Layers::NameToLayer(value.GetString()) : value.GetInt();
                    // NameToLayer gives -1 for an unknown name, so this one test catches bad names
                    // as well as bad numbers.
                    if (layer < 0 || layer > 31) {
                        throw std::invalid_argument("no layer " +
                                                    std::string(value.IsString() ? value.GetString() : ""));
                    }
                    node.SetLayer(layer);
                } else if (key == "tag") {
                    node.SetTag(value.GetString());
                } else if (key == "position") {
                    node.m_localPosition = ReadVector<3>(value, "position");
                } else if (key == "rotation") {
                    node.m_localRotation = ReadRotation(value);
                } else if (key == "scale") {
                    // A single number scales all axes alike: 2 gives (2, 2, 2).
                    node.m_localScale =
                        value.IsNumber() ? Vector3(Number(value)) : ReadVector<3>(value, "scale");
                } else if (key != "components" && key != "children" && key != "template" &&
                           key != "overrides") {
                    throw std::invalid_argument("unknown key \"" + std::string(key) + "\"");
                }
            }
        } catch (const SceneError&) {
            throw;
        } catch (const std::exception& e) {
            Fail(ctx, where, e.what());
        }
    }

    // Builds the template's tree in a context of its own and then applies the overrides from the
    // outer file. The overridden fields are queued in the outer context, so they are set after the
    // template's own values and replace them.
    static std::unique_ptr<Node> BuildTemplate(const Json& json, BuildContext& ctx, const std::string& path) {
        if (!json["template"].IsString()) {
            Fail(ctx, "node " + path, "\"template\" is a content path");
        }
        std::shared_ptr<Template> source;
        try {
            source = Resources::Load<Template>(json["template"].GetString());
        } catch (const std::exception& e) {
            Fail(ctx, "node " + path, e.what());
        }
        // A separate context lets references inside the template start at the template's root,
        // wherever the template is used.
        BuildContext inner{source->Path(), {}, {}};
        std::unique_ptr<Node> node = Build(source->Asset().document, inner, "");
        // Has to happen here: the queued fields belong to inner, and their references resolve
        // against its nodes.
        ApplyFields(inner);
        for (const auto& [innerPath, innerNode] : inner.nodes) {
            // Makes the template's nodes reachable from the outer file. With the node at "Lamp"
            // and an inner "Bulb", the outer file can write "@Lamp/Bulb".
            ctx.nodes[Join(path, innerPath)] = innerNode;
        }
        if (json.HasMember("overrides")) {
            const Json& overrides = json["overrides"];
            if (!overrides.IsObject()) {
                Fail(ctx, "node " + path, "\"overrides\" is an object of paths");
            }
            for (const auto& entry : overrides.GetObject()) {
                std::string target = entry.name.GetString();
                // Looked up by the paths of the template file, so an override that renames a node
                // does not change the path for the entries after it.
                auto it = inner.nodes.find(target);
                if (it == inner.nodes.end()) {
                    Fail(ctx, "node " + path, "template " + source->Path() + " has no node " + target);
                }
                OverrideNode(*it->second, entry.value, ctx, Join(path, target));
            }
        }
        return node;
    }

    // Changes a node that the template has already built. Components are keyed by type here, not
    // listed as in a node, because the entry has to find an existing component.
    static void OverrideNode(Node& node, const Json& json, BuildContext& ctx, const std::string& path) {
        if (!json.IsObject()) {
            Fail(ctx, "node " + path, "an override is an object");
        }
        ApplyNodeKeys(json, node, ctx, path);
        if (!json.HasMember("components")) {
            return;
        }
        const Json& components = json["components"];
        if (!components.IsObject()) {
            Fail(ctx, "node " + path, "overridden \"components\" is an object of types");
        }
        for (const auto& entry : components.GetObject()) {
            const TypeInfo* type = Types::Find(entry.name.GetString());
            if (!type || !type->createObject) {
                Fail(ctx, "node " + path, std::string("no component type ") + entry.name.GetString());
            }
            Component* component = node.GetComponent(*type);
            if (!component) {
                // A type the node does not have yet is added, so an override can extend a template
                // as well as change it.
                component = node.AddComponent(*type);
            }
            if (!entry.value.IsObject()) {
                Fail(ctx, "node " + path, "overridden fields are an object");
            }
            // Queued in the outer context, so references in an override use the outer file's
            // paths, not the template's.
            QueueFields(ctx, *component, *type, entry.value, "node " + path);
        }
    }
};

// Node helper used by SceneBuilder: a freshly built tree must compute its
// placement from scratch once attached.
void Node::MarkWorldDirtyForce() {
    // Set on each node without looking at the flag it already has, so no part of the tree is
    // skipped.
    m_worldDirty = true;
    for (auto& child : m_children) {
        child->MarkWorldDirtyForce();
    }
}

// Checks only that the text is JSON with an object at its root. Unknown keys, types and fields
// come to light when a tree is built from it.
std::shared_ptr<Template> Template::Parse(std::string_view path, std::string_view json) {
    auto result = std::make_shared<Template>();
    result->m_asset = ParseAsset(path, json);
    if (!result->m_asset->document.IsObject()) {
        throw SceneError(std::string(path) + ": a template is one node object");
    }
    return result;
}

// Builds a new tree from the JSON on each call. Nothing enters a scene until the build and all
// fields have succeeded, so a failure leaves the scene as it was. The returned node is owned by
// its parent or by the active scene.
Node* Template::Instantiate(Node* parent) const {
    // The path is used in error messages; one without a path of its own falls back to the one it
    // was parsed with.
    BuildContext ctx{Path().empty() ? m_asset->path : Path(), {}, {}};
    std::unique_ptr<Node> root = SceneBuilder::Build(m_asset->document, ctx, "");
    ApplyFields(ctx);
    Node* node = root.get();
    SceneBuilder::PlaceInScene(SceneManager::GetActiveScene(), std::move(root), parent);
    return node;
}

namespace {

// Copies a live tree in two passes: CopyTree makes the nodes and components, then CopyFields
// copies the values. With one pass, a reference to a part not yet copied could not be redirected
// to its copy.
struct Copier {
    std::unordered_map<std::uint32_t, Handle> map;  // by source index
    // Source and copy of each component, collected by CopyTree and worked through by CopyFields.
    std::vector<std::pair<const Component*, Component*>> components;

    std::unique_ptr<Node> CopyTree(const Node& source) {
        std::unique_ptr<Node> copy = SceneBuilder::MakeNode(source.Name());
        // Entered in the map so that references to this node can later be sent to the copy.
        Remember(source, *copy);
        copy->SetLocalPlacement(source.LocalPosition(), source.LocalRotation(), source.LocalScale());
        copy->SetLayer(source.Layer());
        copy->SetTag(source.Tag());
        CopyActive(source, *copy);
        for (const auto& component : source.Components()) {
            // Components and children already marked for destruction are left out of the copy.
            if (component->IsDestroying()) {
                continue;
            }
            const TypeInfo* type = Types::Of(*component);
            if (!type || !type->createObject) {
                // Thrown while the copy is still detached, so no scene has been changed.
                throw std::logic_error("cannot copy " + component->DebugName() +
                                       ": its type is not described");
            }
            Component* made = copy->AddComponent(*type);
            made->SetEnabled(component->Enabled());
            Remember(*component, *made);
            components.emplace_back(component.get(), made);
        }
        for (int i = 0; i < source.ChildCount(); ++i) {
            const Node& child = *source.Child(i);
            if (!child.IsDestroying()) {
                SceneBuilder::Adopt(*copy, CopyTree(child));
            }
        }
        return copy;
    }

    void CopyFields() {
        // Handles of copied objects become handles of their copies; others come back unchanged. If
        // a door with index 12 was copied to index 40, a field pointing at 12 gets 40, and one
        // pointing at an object outside the tree stays as it is.
        HandleMap remap = [this](Handle handle) {
            auto it = map.find(handle.index);
            // The map knows only the index. Resolving the whole handle as well keeps an old handle
            // from matching an entry that merely has the same index.
            return it != map.end() && Object::Resolve(handle) ? it->second : handle;
        };
        for (auto [from, to] : components) {
            // The copy was created from this same type, so its field list fits both sides.
            const TypeInfo* type = Types::Of(*from);
            const void* source = type->fromObject(const_cast<Component*>(from));
            void* target = type->fromObject(to);
            for (const FieldInfo& field : type->fields) {
                // A field without a copy function keeps the value the new component started with.
                if (field.copy) {
                    field.copy(target, source);
                    if (field.remap) {
                        // Runs on the copy alone and after the copying, as it rewrites the
                        // references that were just copied.
                        field.remap(target, remap);
                    }
                }
            }
        }
    }

    void Remember(const Object& from, const Object& to) { map[from.GetHandle().index] = to.GetHandle(); }
    // Copies the node's own flag, not its state in the hierarchy; that one follows from the new
    // parent in PlaceInScene.
    static void CopyActive(const Node& from, Node& to) { to.SetActive(from.ActiveSelf()); }
};

}  // namespace

// Copies a node with everything under it. The copy is complete before it is attached, so parent
// may even be the original or a node below it.
Node* Instantiate(const Node& original, Node* parent, bool worldPositionStays) {
    Copier copier;
    std::unique_ptr<Node> root = copier.CopyTree(original);
    copier.CopyFields();
    Node* node = root.get();
    // A given parent has to be in a scene already, since its scene is dereferenced here.
    Scene& scene = parent ? *parent->GetScene() : SceneManager::GetActiveScene();
    SceneBuilder::PlaceInScene(scene, std::move(root), parent);
    // Without this, the copied local placement counts from the new parent: local x 5 under a
    // parent at x 10, unrotated and unscaled, ends at 15. With it, an original standing at world x
    // 5 gives a copy at 5. Scale stays local either way.
    if (worldPositionStays) {
        node->SetPosition(original.Position());
        node->SetRotation(original.Rotation());
    }
    return node;
}

// The scene manager.

namespace {

// One queued request, handled over several calls of UpdateOperations. The operation is shared with
// the caller, who watches its progress there.
struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> operation;
    // Null until the file has been read and parsed; UpdateOperations tells the two steps of a load
    // apart by this.
    std::shared_ptr<SceneAsset> asset;
    bool unload = false;
};

// The state shared by the scene manager functions. The persistent scene and the graveyard are kept
// outside scenes, so they are neither counted nor unloaded with the others.
struct Manager {
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> graveyard;
    // Does not own the scene. Unload moves it on when the active scene goes away.
    Scene* active = nullptr;
    SceneManager::SceneSource source;
    std::vector<PendingLoad> pending;
    std::vector<Delegate<void(Scene&, LoadSceneMode)>> loaded;
    std::vector<Delegate<void(const std::string&)>> unloaded;
};

Manager& GetManager() {
    // Never destroyed, like the world: scenes left at exit are simply left.
    static Manager* manager = new Manager;
    return *manager;
}

std::string ReadSceneText(std::string_view name) {
    Manager& manager = GetManager();
    std::optional<std::string> text;
    // A source that has been set replaces the content tree completely: when it returns nothing,
    // the content files are not tried.
    if (manager.source) {
        text = manager.source(name);
    } else {
        // A scene is "NAME.json" in the content tree, "NAME.stage" once packed into a bundle.
        text = Resources::ReadText("scenes/" + std::string(name) + ".json");
        if (!text) {
            text = Resources::ReadText("scenes/" + std::string(name) + ".stage");
        }
    }
    if (!text) {
        throw SceneError("scene " + std::string(name) + ": not found (scenes/" + std::string(name) +
                         ".json)");
    }
    return *text;
}

std::string ScenePath(std::string_view name) {
    return "scenes/" + std::string(name) + ".json";
}

void CallLoaded(Scene& scene, LoadSceneMode mode) {
    // Works on a copy, so a listener may add or remove listeners meanwhile; one that is added is
    // first called for the next load.
    auto listeners = GetManager().loaded;
    for (const auto& listener : listeners) {
        Fault::Guard("scene loaded listener", [&] { listener(scene, mode); });
    }
    // Cleans the live list, not the copy, of listeners whose owner is gone.
    std::erase_if(GetManager().loaded, [](const auto& d) { return !d.IsAlive(); });
}

}  // namespace

// Moves the roots to the graveyard, deletes the scene and then tells the listeners. The scene has
// to be one of manager.scenes, and no reference to it may be used after this call.
void SceneManager::Unload(Scene& scene) {
    Manager& manager = GetManager();
    // The nodes stop now and go at the end of the frame, so that the code
    // that asked for the load can finish its call.
    std::string name = scene.Name();
    while (!scene.m_roots.empty()) {
        std::unique_ptr<Node> root = std::move(scene.m_roots.front());
        scene.m_roots.erase(scene.m_roots.begin());
        Node* node = root.get();
        // The nodes outlive their scene until the end of the frame, so they are given the
        // graveyard as theirs first; otherwise they would point to a deleted scene.
        node->SetSceneRecursive(manager.graveyard.get());
        manager.graveyard->m_roots.push_back(std::move(root));
        node->UpdateActiveInHierarchy(false);
        Destroy(node);
    }
    scene.m_loaded = false;
    auto it = std::find_if(manager.scenes.begin(), manager.scenes.end(),
                           [&](const auto& s) { return s.get() == &scene; });
    if (manager.active == &scene) {
        manager.active = nullptr;
    }
    manager.scenes.erase(it);
    // The first remaining scene takes over: of A, B and C with A active, unloading A makes B
    // active. With none left, GetActiveScene creates one when asked.
    if (!manager.active && !manager.scenes.empty()) {
        manager.active = manager.scenes.front().get();
    }
    auto listeners = manager.unloaded;
    for (const auto& listener : listeners) {
        Fault::Guard("scene unloaded listener", [&] { listener(name); });
    }
}

// The common end of all loads: builds the scene from its asset, swaps or adds it, and then calls
// the listeners. Throws before any old scene is touched if the content is bad.
Scene& SceneManager::Activate(std::string_view name, const SceneAsset& asset, LoadSceneMode mode) {
    Manager& manager = GetManager();
    // Creates the graveyard along with the persistent scene; Unload needs it.
    PersistentScene();
    const Json& document = asset.document;
    if (!document.IsObject() || !document.HasMember("nodes") || !document["nodes"].IsArray()) {
        throw SceneError(asset.path + ": a scene is {\"nodes\": [...]}");
    }
    // Build everything before anything of the old scenes goes, so that a
    // broken scene leaves the running one alone.
    BuildContext ctx{asset.path, {}, {}};
    std::vector<std::unique_ptr<Node>> roots;
    for (const Json& json : document["nodes"].GetArray()) {
        std::string rootName = json.IsObject() && json.HasMember("name") && json["name"].IsString()
                                   ? json["name"].GetString()
                                   : "Node";
        // All roots share one context, so a reference may lead from one root into another. That is
        // also why the fields are applied only after the last root is built.
        roots.push_back(SceneBuilder::Build(json, ctx, rootName));
    }
    ApplyFields(ctx);

    if (mode == LoadSceneMode::Single) {
        // The new scene joins the list after this loop, or it would be unloaded together with the
        // old ones.
        while (!manager.scenes.empty()) {
            Unload(*manager.scenes.back());
        }
    }
    auto scene = std::make_unique<Scene>();
    scene->m_name = name;
    scene->m_loaded = true;
    // The scene lives on the heap, so this reference stays good when the vector grows.
    Scene& result = *scene;
    manager.scenes.push_back(std::move(scene));
    // A scene loaded additively becomes active only if there is no active one.
    if (mode == LoadSceneMode::Single || !manager.active) {
        manager.active = &result;
    }
    for (auto& root : roots) {
        SceneBuilder::PlaceInScene(result, std::move(root), nullptr);
    }
    CallLoaded(result, mode);
    return result;
}

void SceneManager::SetSceneSource(SceneSource source) {
    GetManager().source = std::move(source);
}

// Loads within the call and throws on failure, unlike LoadSceneAsync. Reading and parsing come
// before Activate, so a missing or broken file leaves the running scenes alone.
Scene& SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto asset = ParseAsset(ScenePath(name), ReadSceneText(name));
    return Activate(name, *asset, mode);
}

Scene& SceneManager::LoadSceneFromText(std::string_view name, std::string_view json, LoadSceneMode mode) {
    // Nothing is read from this path; it only gives error messages a name.
    auto asset = ParseAsset(ScenePath(name), json);
    return Activate(name, *asset, mode);
}

// Only queues the request; UpdateOperations does the work. A scene that cannot be found therefore
// shows as the operation's error, not as an exception here.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    GetManager().pending.push_back({std::string(name), mode, operation, nullptr, false});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    // The mode is not looked at when unloading.
    GetManager().pending.push_back({std::string(name), LoadSceneMode::Additive, operation, nullptr, true});
    return operation;
}

// A callback added after the end is called at once, so it makes no difference whether the caller
// registers before or after completion.
void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (m_done) {
        callback(*this);
    } else {
        m_completed.push_back(std::move(callback));
    }
}

// Advances the first queued operation by one step. A load takes at least two calls: the first
// parses the file and sets the progress to 0.9, a later one activates the scene and sets it to 1.
// An unload is done in one call.
void SceneManager::UpdateOperations() {
    Manager& manager = GetManager();
    // One operation at a time, in the order they were asked for.
    if (manager.pending.empty()) {
        return;
    }
    PendingLoad& load = manager.pending.front();
    std::shared_ptr<AsyncOperation> operation = load.operation;
    bool finished = false;
    try {
        if (load.unload) {
            if (Scene* scene = GetSceneByName(load.name)) {
                Unload(*scene);
            } else {
                // Unloading a scene that is not there still completes, with the error set, so that
                // its callbacks are called.
                operation->m_error = "scene " + load.name + " is not loaded";
            }
            finished = true;
        } else if (!load.asset) {
            load.asset = ParseAsset(ScenePath(load.name), ReadSceneText(load.name));
            operation->m_progress = 0.9f;
        } else if (operation->allowSceneActivation) {
            // Copied out because load refers to the queue entry that is erased before activation.
            // The shared pointer keeps the document alive while Activate reads it.
            std::shared_ptr<SceneAsset> asset = load.asset;
            std::string name = load.name;
            LoadSceneMode mode = load.mode;
            manager.pending.erase(manager.pending.begin());
            Activate(name, *asset, mode);
            operation->m_progress = 1;
            operation->m_done = true;
            // The list is taken out before the calls. With m_done already set, a callback that
            // registers another one has it called directly and does not change the list being
            // walked.
            for (auto& callback : std::exchange(operation->m_completed, {})) {
                Fault::Guard("scene load completion", [&] { callback(*operation); });
            }
            return;
        }
    } catch (const std::exception& e) {
        operation->m_error = e.what();
        Fault::Report("loading scene " + load.name, e.what());
        finished = true;
    }
    if (finished) {
        manager.pending.erase(manager.pending.begin());
        operation->m_progress = 1;
        operation->m_done = true;
        for (auto& callback : std::exchange(operation->m_completed, {})) {
            Fault::Guard("scene operation completion", [&] { callback(*operation); });
        }
    }
}

// Makes an empty scene and always makes it the active one. The loaded listeners are not called,
// and the name is not checked against other scenes.
Scene& SceneManager::CreateScene(std::string_view name) {
    Manager& manager = GetManager();
    PersistentScene();
    auto scene = std::make_unique<Scene>();
    scene->m_name = name;
    scene->m_loaded = true;
    Scene& result = *scene;
    manager.scenes.push_back(std::move(scene));
    manager.active = &result;
    return result;
}

// Never comes back empty-handed: without an active scene it creates one, so code can instantiate
// nodes before any scene is loaded.
Scene& SceneManager::GetActiveScene() {
    Manager& manager = GetManager();
    if (!manager.active) {
        return CreateScene("Untitled");
    }
    return *manager.active;
}

// Keeps only a pointer, so the scene has to stay alive while it is the active one.
void SceneManager::SetActiveScene(Scene& scene) {
    GetManager().active = &scene;
}

// With several scenes of one name, the one loaded first is found. The persistent scene is not
// searched.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& scene : GetManager().scenes) {
        if (scene->Name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

int SceneManager::SceneCount() {
    return static_cast<int>(GetManager().scenes.size());
}

Scene& SceneManager::GetSceneAt(int index) {
    // The at call throws out_of_range for a bad index, a negative one included, since it turns
    // into a very large unsigned number.
    return *GetManager().scenes.at(index);
}

// Creates the persistent scene and the graveyard together on first use. Activate and CreateScene
// call it before adding a scene, so the graveyard exists by the time Unload can be given one.
Scene& SceneManager::PersistentScene() {
    Manager& manager = GetManager();
    if (!manager.persistent) {
        manager.persistent = std::make_unique<Scene>();
        manager.persistent->m_name = "DontDestroyOnLoad";
        manager.persistent->m_loaded = true;
        manager.persistent->m_persistent = true;
        manager.graveyard = std::make_unique<Scene>();
        manager.graveyard->m_name = "(unloaded)";
    }
    return *manager.persistent;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    Manager& manager = GetManager();
    std::vector<Scene*> scenes;
    for (const auto& scene : manager.scenes) {
        scenes.push_back(scene.get());
    }
    // The persistent scene comes last, so the result is one longer than SceneCount: two loaded
    // scenes give three entries.
    scenes.push_back(&PersistentScene());
    return scenes;
}

// Gives out the live list, to which callers add and from which they remove. CallLoaded walks a
// copy of it, so changes during a call are allowed.
std::vector<Delegate<void(Scene&, LoadSceneMode)>>& SceneManager::SceneLoaded() {
    return GetManager().loaded;
}
std::vector<Delegate<void(const std::string&)>>& SceneManager::SceneUnloaded() {
    return GetManager().unloaded;
}

// Empties the queue first, without calling the completion callbacks of what was waiting, then
// unloads the scenes and marks the persistent roots for destruction.
void SceneManager::Shutdown() {
    Manager& manager = GetManager();
    manager.pending.clear();
    while (!manager.scenes.empty()) {
        Unload(*manager.scenes.back());
    }
    if (manager.persistent) {
        for (Node* root : manager.persistent->Roots()) {
            Destroy(root);
        }
    }
    // Destroy only marks nodes, and no end of frame may follow, so the destruction is run here.
    World::Get().RunDestruction();
}

// A snapshot of plain pointers; the scene keeps the ownership. Callers may change the scene's
// roots while they go through it.
std::vector<Node*> Scene::Roots() const {
    std::vector<Node*> roots;
    roots.reserve(m_roots.size());
    for (const auto& root : m_roots) {
        roots.push_back(root.get());
    }
    return roots;
}

// Layers.

namespace {
// An empty name marks a free layer, such as 3 here. There are 32 entries so that each layer has
// one bit in the masks made by Mask.
std::string g_layerNames[32] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
}

int Layers::NameToLayer(std::string_view name) {
    for (int i = 0; i < 32; ++i) {
        // Free layers are skipped, so an empty name gives -1 and not the first free layer.
        if (!g_layerNames[i].empty() && g_layerNames[i] == name) {
            return i;
        }
    }
    return -1;
}

// Gives an empty text both for a free layer and for a number out of range.
std::string_view Layers::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? g_layerNames[layer] : "";
}

void Layers::Define(int layer, std::string name) {
    if (layer < 0 || layer >= 32) {
        throw std::out_of_range(fmt::format("layer {} of \"{}\" is not one of 0 to 31", layer, name));
    }
    // Defining a layer again with the same name is allowed, so setup code may run twice. Another
    // name is refused, since a used layer would otherwise change its meaning.
    if (!g_layerNames[layer].empty() && g_layerNames[layer] != name) {
        throw std::logic_error(
            fmt::format("layer {} is \"{}\" already, not \"{}\"", layer, g_layerNames[layer], name));
    }
    g_layerNames[layer] = std::move(name);
}

// Sets one bit per named layer: "Default" and "UI" are layers 0 and 5, which gives 1 + 32 = 33.
// Unknown names add nothing, so a mask of unknown names alone is 0.
unsigned Layers::Mask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer >= 0) {
            mask |= 1u << layer;
        }
    }
    return mask;
}

}  // namespace Engine
