// The game's models, generated from content/models into a temp folder and read
// back through the engine: every file loads, the clips and the nodes that the
// book, the tools, the customers and the shop play and find by name are there,
// and the clips drive those nodes.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ContentGenerators.h"
#include "engine/anim/Animator.h"
#include "engine/anim/GltfClips.h"
#include "engine/resources/GltfLibrary.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "support/TestSupport.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// The root comes from a macro set at build time, so the tests find the sources whatever the
// working directory is.
const fs::path kContent = fs::path(FOLIO_SOURCE_DIR) / "content";

// Binary mode keeps the bytes as they are, which the byte comparison of two generator runs relies
// on. A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Stands in for tinygltf's image decoder. The tests look at nodes, meshes and skins, so pictures
// need no decoding, but the answer must be true or the whole model would fail to load.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    return true;
}

// Generates all content afresh for each test and mounts the result, so that a test can look at a
// file in two ways: raw through tinygltf (Read, NodePaths) or as the engine sees it through
// Resources.
class ModelContentTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folders.
        m_out = fs::temp_directory_path() / ("folio-models-" + std::to_string(::getpid()));
        auto errors = Folio::RunContentGenerators(kContent, m_out);
        // Each generator error is a failure of its own but does not stop the test, so one run
        // lists them all.
        for (const std::string& error : errors) {
            ADD_FAILURE() << error;
        }
        // Resource names are relative to this mount: "models/book.gltf#open_book" is looked up
        // below m_out.
        Resources::Mount(std::make_shared<FolderSource>(m_out.string()));
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Resources::UnmountAll();
        Resources::Sweep();
        // The folders go last, when no source is mounted on them any more.
        fs::remove_all(m_out);
        // Only the test that generates twice makes this folder; for the others remove_all finds
        // nothing and does no harm.
        fs::remove_all(m_out.string() + "-again");
    }

    // Parses the generated file without the engine, so a check sees what was written and not what
    // the engine made of it. A parse error is recorded as a failure and the model is returned as
    // far as it was filled.
    tinygltf::Model Read(const std::string& name) {
        tinygltf::TinyGLTF loader;
        loader.SetImageLoader(&SkipImage, nullptr);
        tinygltf::Model model;
        std::string error, warning;
        std::string text = ReadAll(m_out / "models" / (name + ".gltf"));
        // The base directory is empty, so a buffer kept in a separate file would not be looked for
        // beside the model.
        EXPECT_TRUE(loader.LoadASCIIFromString(&model, &error, &warning, text.data(),
                                               static_cast<unsigned>(text.size()), ""))
            << name << ": " << error;
        return model;
    }

    /// Every node as the path of names from its file's top node down.
    std::set<std::string> NodePaths(const std::string& name) {
        tinygltf::Model model = Read(name);
        // glTF lists only the children of a node, so the links are turned round here to walk
        // upwards. A top node gets no entry, which is what ends the walk below.
        std::map<int, int> parent;
        for (std::size_t i = 0; i < model.nodes.size(); ++i) {
            for (int child : model.nodes[i].children) {
                parent[child] = static_cast<int>(i);
            }
        }
        std::set<std::string> paths;
        for (std::size_t i = 0; i < model.nodes.size(); ++i) {
            std::string path = model.nodes[i].name;
            // Climbs to the top node and puts each parent's name in front: "cover_front" becomes
            // "spine/cover_front" and then "book_root/spine/cover_front".
            for (auto up = parent.find(static_cast<int>(i)); up != parent.end();
                 up = parent.find(up->second)) {
                path.insert(0, "/").insert(0, model.nodes[up->second].name);
            }
            // Siblings with equal names give the same path and count once.
            paths.insert(path);
        }
        return paths;
    }

    fs::path m_out;
};

TEST_F(ModelContentTest, EveryModelLoadsAndGeneratesTheSameBytesTwice) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(m_out / "models")) {
        files.push_back(entry.path());
    }
    // Without a lower bound an empty folder would pass, since the loop below would check nothing.
    ASSERT_GE(files.size(), 40u);
    std::string readme = ReadAll(kContent / "models" / "README.md");
    const fs::path again = m_out.string() + "-again";
    // The second run needs a folder of its own, or it would overwrite the files it is compared
    // with.
    ASSERT_TRUE(Folio::RunContentGenerators(kContent, again).empty());
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        ASSERT_EQ(file.extension(), ".gltf") << file;
        EXPECT_NO_THROW(GltfClips::Read("models/" + file.filename().string())) << name;
        tinygltf::Model model = Read(name);
        EXPECT_FALSE(model.nodes.empty()) << name;
        for (const tinygltf::Mesh& mesh : model.meshes) {
            for (const tinygltf::Primitive& primitive : mesh.primitives) {
                // Each primitive must carry all three, even one whose material has no picture.
                for (const char* attribute : {"POSITION", "NORMAL", "TEXCOORD_0"}) {
                    EXPECT_TRUE(primitive.attributes.count(attribute))
                        << name << " " << mesh.name << " " << attribute;
                }
                // tinygltf leaves the index at -1 when a primitive names no material.
                EXPECT_GE(primitive.material, 0) << name << " " << mesh.name;
            }
        }
        // The backquotes are part of the search, so a longer file name that merely ends in this
        // one does not count as a listing.
        EXPECT_NE(readme.find("`" + file.filename().string() + "`"), std::string::npos)
            << name << " is not listed in content/models/README.md";
        // Whole files are compared, so anything that varies from run to run, such as a time stamp
        // or an unordered container's order, shows up here.
        EXPECT_EQ(ReadAll(file), ReadAll(again / "models" / file.filename()))
            << name << " is not deterministic";
    }
}

TEST_F(ModelContentTest, ClipsThePlayedStatesNeedDriveNodesOfTheirModel) {
    const std::vector<std::string> book = {"open_idle",  "open_button", "open_book",   "open_loop",
                                           "close_loop", "close_book",  "close_button"};
    const std::vector<std::string> customer = {"come_in", "come_in_sad", "idle",    "idle_sad", "happy01",
                                               "happy02", "happy03",     "get_out", "lose_out"};
    const std::vector<std::string> face = {"idle", "happy01", "happy02", "happy03", "get_out"};
    const std::vector<std::string> tool = {"attack", "idle"};
    // One animated file with its expected clips. The clips may drive nodes of another file, as
    // those of the heads do, so the two files are named apart.
    struct Case {
        std::string file;
        std::vector<std::string> clips;
        std::string nodes;  ///< the file whose nodes the clips drive
        std::string below;  ///< the path below which those tracks start there
    };
    std::vector<Case> cases = {
        {"book", book, "book", ""},
        {"printer", {"ready", "work", "tear", "show", "show_idle"}, "printer", ""},
        {"seal", {"stamp", "hover"}, "seal", ""},
    };
    for (const char* name : {"customer_01", "customer_02", "customer_03"}) {
        // A customer's body clips start at the top of its own file, hence the empty prefix.
        cases.push_back({name, customer, name, ""});
        // the face's animator sits on "Heand_piont"
        cases.push_back({std::string(name) + "_head", face, name,
                         "customer_root/hips/spine/chest/neck/head/Heand_piont/"});
    }
    for (const char* name :
         {"puncher_circle", "puncher_heart", "puncher_star", "knife_cutter", "knife_roller", "knife_pen"}) {
        cases.push_back({name, tool, name, ""});
    }
    for (const Case& c : cases) {
        std::set<std::string> paths = NodePaths(c.nodes);
        for (const std::string& clipName : c.clips) {
            // The part after "#" picks one clip out of the file, as in "models/seal.gltf#stamp".
            auto clip = Resources::Load<AnimationClip>("models/" + c.file + ".gltf#" + clipName);
            ASSERT_TRUE(clip) << c.file << "#" << clipName;
            // A clip of no real length would end as soon as it starts, so its state would not be
            // seen.
            EXPECT_GT(clip->length, 0.1f) << c.file << "#" << clipName;
            EXPECT_FALSE(clip->tracks.empty()) << c.file << "#" << clipName;
            for (const ClipTrack& track : clip->tracks) {
                // The prefix is joined to the track's path as it stands, which is why a prefix
                // that is not empty must end in a slash.
                EXPECT_TRUE(paths.count(c.below + track.path))
                    << c.file << "#" << clipName << ": " << track.path;
            }
        }
    }
}

/// The elements of an accessor of floats or unsigned shorts, as floats.
std::vector<float> Numbers(const tinygltf::Model& model, int index) {
    const tinygltf::Accessor& accessor = model.accessors.at(index);
    const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
    // The start is the sum of the view's offset in the buffer and the accessor's offset in the
    // view. The elements are then read as tightly packed; the view's stride is not consulted.
    const unsigned char* at =
        model.buffers.at(view.buffer).data.data() + view.byteOffset + accessor.byteOffset;
    // Counts single numbers, not elements: 10 elements of type VEC4 give 40.
    const std::size_t count = accessor.count * tinygltf::GetNumComponentsInType(accessor.type);
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
            // Copying avoids a read through a float pointer that may not be aligned.
            std::memcpy(&out[i], at + 4 * i, 4);
        } else {
            std::uint16_t value;
            std::memcpy(&value, at + 2 * i, 2);
            out[i] = value;
        }
    }
    return out;
}

// Weights that do not add up to one pull a vertex towards or away from the origin, and a joint
// number out of range has no matrix, so both are checked for each skinned primitive.
TEST_F(ModelContentTest, EverySkinnedVertexFollowsJointsOfItsSkinWithWholeWeight) {
    int skinned = 0;
    for (const auto& entry : fs::directory_iterator(m_out / "models")) {
        const std::string name = entry.path().stem().string();
        tinygltf::Model model = Read(name);
        for (const tinygltf::Node& node : model.nodes) {
            // Both indices are -1 when absent; a node needs a skin and a mesh to be deformed.
            if (node.skin < 0 || node.mesh < 0) {
                continue;
            }
            const tinygltf::Skin& skin = model.skins[node.skin];
            // The matrices are matched to the joints by position, so there must be one for each.
            EXPECT_EQ(model.accessors.at(skin.inverseBindMatrices).count, skin.joints.size()) << name;
            for (const tinygltf::Primitive& primitive : model.meshes[node.mesh].primitives) {
                ++skinned;
                std::vector<float> joints = Numbers(model, primitive.attributes.at("JOINTS_0"));
                std::vector<float> weights = Numbers(model, primitive.attributes.at("WEIGHTS_0"));
                ASSERT_EQ(joints.size(), weights.size()) << name;
                // Joints and weights come in fours, so v is the first number of a vertex and v / 4
                // the vertex itself.
                for (std::size_t v = 0; v < weights.size(); v += 4) {
                    EXPECT_NEAR(weights[v] + weights[v + 1] + weights[v + 2] + weights[v + 3], 1.0f, 1e-4f)
                        << name << " " << node.name << " vertex " << v / 4;
                    for (int k = 0; k < 4; ++k) {
                        // The numbers index the skin's joint list, not the file's nodes. Slots
                        // with zero weight must be in range too.
                        EXPECT_LT(joints[v + k], skin.joints.size()) << name << " " << node.name;
                    }
                }
            }
        }
    }
    EXPECT_GE(skinned, 8);  // the book's cover, the printer's label and the customers' bodies
}

/// The node tree of a glTF file as scene nodes, under one node named after the file.
Node* Instantiate(const tinygltf::Model& model, const std::string& name) {
    // Only names, parents and rotations are carried over, since the test that uses this tree
    // compares nothing but rotations.
    Node* root = Node::Create(name);
    std::vector<Node*> made(model.nodes.size(), nullptr);
    // A std::function, because a lambda held in auto could not call itself by name.
    std::function<void(int, Node*)> build = [&](int index, Node* parent) {
        const tinygltf::Node& source = model.nodes[index];
        made[index] = Node::Create(source.name, parent);
        // The rotation is an empty list when the file gives none, and the new node then keeps the
        // one it was created with.
        if (source.rotation.size() == 4) {
            // glTF stores x, y, z, w while this constructor takes w first. Negating y and z
            // mirrors the turn along the x axis, as the game's +x is glTF's -x: a quarter turn
            // about y, (0, 0.707, 0, 0.707) in the file, becomes Quaternion(0.707, 0, -0.707, 0).
            made[index]->SetLocalRotation(
                Quaternion(static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
                           -static_cast<float>(source.rotation[1]), -static_cast<float>(source.rotation[2])));
        }
        for (int child : source.children) {
            build(child, made[index]);
        }
    };
    for (int top : model.scenes[0].nodes) {
        build(top, root);
    }
    return root;
}

/// The angle between two rotations, whichever sign their quaternions have.
float TurnDegrees(Quaternion from, Quaternion to) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. Rounding can lift
    // it just above 1, where acos gives NaN, hence the cap. A dot product of 0 gives 2 * 90 = 180
    // degrees, the largest result.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(from, to)))));
}

TEST_F(ModelContentTest, TheBookOpensAboutItsSpineAndClosesAgain) {
    Node* book = Instantiate(Read("book"), "book");
    auto* animator = book->AddComponent<Animator>();
    // Collects one JSON object per state, with a comma before each but the first. The state and
    // its clip share a name.
    std::string states;
    for (const char* state : {"open_book", "close_book"}) {
        states += std::string(states.empty() ? "" : ",") + R"({"name": ")" + state +
                  R"(", "clip": "models/book.gltf#)" + state + R"("})";
    }
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(m_out / "book.controller.json") << R"({"states": [)" + states + "]}";
    animator->controller = Resources::Load<AnimatorController>("book.controller.json");
    Node* spine = book->FindChild("book_root/spine");
    Node* cover = book->FindChild("book_root/spine/cover_front");
    ASSERT_TRUE(spine && cover);
    // The pose before anything plays is the measure for both halves of the test.
    const Quaternion closed = cover->Rotation();

    animator->Play("open_book");
    animator->Advance(0);
    // The extra hundredth of a second carries the clip past its last key despite rounding.
    animator->Advance(animator->ClipLength("open_book") + 0.01f);
    // the front cover lies face down beside the book: half a turn
    EXPECT_NEAR(TurnDegrees(closed, cover->Rotation()), 180.0f, 1.0f);

    animator->Play("close_book");
    animator->Advance(0);
    animator->Advance(animator->ClipLength("close_book") + 0.01f);
    // Measured against the first pose again, so closing must undo the whole turn and not just move
    // the cover.
    EXPECT_NEAR(TurnDegrees(closed, cover->Rotation()), 0.0f, 1.0f);
}

TEST_F(ModelContentTest, NodesFoundByNameAndTheShapesTheToolsRelyOn) {
    // Full paths from the top node, so a node that keeps its name but moves to another parent
    // fails too.
    const std::map<std::string, std::vector<std::string>> needed = {
        {"book", {"book_root/book_cover", "book_root/spine/pendant_point", "book_root/page_point"}},
        {"book_covers", {"book_covers/cover_flower", "book_covers/cover_heart", "book_covers/cover_star"}},
        {"customer_01",
         {"customer_root/hips/spine/chest/book", "customer_root/hips/spine/chest/neck/head/Heand_piont"}},
        {"printer", {"printer/text_plane_002", "printer/Bone001/Bone002/plane/canvas/text"}},
        {"seal",
         {"seal_prop/seal_arm/seal_round", "seal_prop/seal_arm/seal_heart", "seal_prop/seal_arm/seal_square",
          "seal_prop/seal_preview"}},
        {"seal_stamp", {"seal_stamp/tags_plane_001"}},
        {"tape_dispenser",
         {"tape_dispenser/tape_roll_01", "tape_dispenser/tape_roll_02", "tape_dispenser/tape_roll_03"}},
        {"binding_hole",
         {"binding_hole/circle", "binding_hole/heart", "binding_hole/star", "binding_hole/tip_circle",
          "binding_hole/tip_heart", "binding_hole/tip_star"}},
        {"pendant", {"pendant/pendant_bell", "pendant/pendant_heart", "pendant/pendant_star"}},
        {"page", {"page_mesh/hole_1", "page_mesh/hole_4"}},
    };
    for (const auto& [file, nodes] : needed) {
        std::set<std::string> paths = NodePaths(file);
        for (const std::string& node : nodes) {
            EXPECT_TRUE(paths.count(node)) << file << ": " << node;
        }
    }

    // The cover is the book's skinned mesh, and its outside is the second material.
    tinygltf::Model book = Read("book");
    auto cover =
        std::find_if(book.nodes.begin(), book.nodes.end(), [](auto& n) { return n.name == "book_cover"; });
    // Checked before the iterator is used; end() must not be dereferenced.
    ASSERT_NE(cover, book.nodes.end());
    ASSERT_GE(cover->skin, 0);
    const tinygltf::Mesh& coverMesh = book.meshes[cover->mesh];
    // The order of the primitives counts, because the outside is picked by its index, 1.
    ASSERT_EQ(coverMesh.primitives.size(), 2u);
    EXPECT_EQ(book.materials[coverMesh.primitives[1].material].name, "terracotta");
    EXPECT_TRUE(coverMesh.primitives[1].attributes.count("JOINTS_0"));

    // A tape strip starts at its pivot and runs along the game's +x, which is
    // glTF's -x; it is made at the level's scale, four of its widths long.
    for (const char* strip :
         {"packaging_tape_plane_001", "packaging_tape_plane_002", "packaging_tape_plane_003"}) {
        tinygltf::Model tape = Read(strip);
        const tinygltf::Accessor& positions =
            tape.accessors[tape.meshes.at(0).primitives.at(0).attributes.at("POSITION")];
        // The bounds are those the accessor declares, so no vertex is read. A length of 0.54 at
        // four widths makes the strip 0.135 wide, and a maximum of 0 puts the pivot at its end.
        EXPECT_NEAR(positions.minValues[0], -0.54, 1e-5) << strip;
        EXPECT_NEAR(positions.maxValues[0], 0.0, 1e-5) << strip;
    }

    // The page lies inside the fold's range and has vertices enough to curl.
    tinygltf::Model page = Read("page");
    const tinygltf::Accessor& sheet =
        page.accessors[page.meshes.at(0).primitives.at(0).attributes.at("POSITION")];
    EXPECT_GT(sheet.minValues[0], -1.18);
    EXPECT_LT(sheet.maxValues[0], 1.18);
    EXPECT_GE(sheet.count, 1000u);

    // A decoration's top node has its name, so that the node grows in place.
    for (const char* line : {"wall", "floor", "shelf", "plant", "counter", "ceiling_lamp", "seat"}) {
        for (int grade = 1; grade <= 3; ++grade) {
            std::string name = std::string(line) + "_" + std::to_string(grade);
            // A path without a slash can only be a top node, so this checks the place as well as
            // the name: "wall_2.gltf" must have a top node "wall_2".
            EXPECT_TRUE(NodePaths(name).count(name)) << name;
        }
    }
}

}  // namespace
