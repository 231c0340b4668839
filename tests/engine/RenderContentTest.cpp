/*
 * Writes small content files into a temporary folder, loads them through Resources or a scene, and
 * checks the objects that come out or the text of the error. The folder is mounted as a source
 * before the render fixture starts, so tests refer to their files by the same kind of relative
 * path as ordinary content. Model tests assemble a binary buffer by hand, encode it as base64 and
 * place it inside the glTF text, so the byte offsets in the text must match the order in which
 * values were appended. Failure cases run from tables and look for a part of the message, usually
 * together with the path of the file at fault.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/content/Model.h"
#include "engine/render/content/Primitives.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "engine/scene/Scene.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

/// Content files of a test in a temporary folder, searched before the packed content.
class ContentTest : public RenderFixture {
protected:
    void SetUp() override {
        // The process id in the name keeps test programs that run at the same time out of each
        // other's folders.
        m_root = fs::temp_directory_path() / ("folio-render-" + std::to_string(::getpid()));
        fs::create_directories(m_root);
        Resources::Mount(std::make_shared<FolderSource>(m_root.string()));
        RenderFixture::SetUp();
    }
    // The render fixture is shut down while the folder still exists, and only then are the files
    // deleted.
    void TearDown() override {
        RenderFixture::TearDown();
        fs::remove_all(m_root);
    }
    // Folders along the path are made as needed. The stream is a temporary that closes at the end
    // of its statement, so the file is complete before the next line loads it. Binary mode keeps
    // line ends as written.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((m_root / path).parent_path());
        std::ofstream(m_root / path, std::ios::binary) << text;
    }
    // For encoded pictures and other raw data, where a translated line end would damage the
    // content.
    void Write(const std::string& path, const Bytes& bytes) {
        fs::create_directories((m_root / path).parent_path());
        std::ofstream(m_root / path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    /// The message of the ResourceError (or SceneError) that `load` throws.
    template <class F>
    std::string ErrorOf(F load) {
        // A load that succeeds yields "no error", which contains none of the expected messages.
        // The check then fails and prints that text, instead of passing unnoticed.
        try {
            load();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    }

    fs::path m_root;
};

// Takes three bytes at a time as one 24-bit number and writes it as four digits of six bits. When
// one or two bytes are left over, the gap counts as zero and "=" fills the unused digits: the
// single byte 0x4D becomes 0x4D0000, digits 19 and 16, and so "TQ==". Empty input gives an empty
// string.
std::string Base64(const Bytes& bytes) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The bounds are checked before the second and third byte are read, since the last group
        // may be short.
        unsigned n = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                     (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kDigits[n >> 18 & 63];
        out += kDigits[n >> 12 & 63];
        out += i + 1 < bytes.size() ? kDigits[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// Copies the value's bytes as they lie in memory, so T must be a plain number. The type alone sets
// the width: a loop over float adds 4 bytes a turn, one over std::uint16_t 2. glTF buffers are
// little-endian, so this matches on machines of that order.
template <class T>
void Append(Bytes& bytes, const T& value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

}  // namespace

TEST_F(ContentTest, ShaderFileReadsHeaderAndNamesLinesOfErrors) {
    Write("shaders/glow.shader", R"({
    "name": "Glow", "queue": 3100, "blend": "additive", "cull": "off", "depthWrite": false,
    "properties": {"_Tint": {"color": "#ff000080"}, "_Power": {"float": 2}, "_Mask": {"texture": "black"}}
}
#vertex
void main() { gl_Position = folio_ObjectToClip(a_Position); }
#fragment
uniform vec4 _Tint;
void main() { folio_FragColor = _Tint; }
)");
    auto shader = Resources::Load<Shader>("shaders/glow.shader");
    EXPECT_EQ(shader->name, "Glow");
    EXPECT_EQ(shader->state.queue, 3100);
    EXPECT_EQ(shader->state.blend, BlendMode::Additive);
    EXPECT_EQ(shader->state.cull, CullMode::Off);
    EXPECT_FALSE(shader->state.depthWrite);
    ASSERT_EQ(shader->properties.size(), 3u);
    // The last two hex digits are the alpha: 0x80 is 128, or about 0.502. The properties are
    // expected in the order the header lists them, which is why they can be checked by index.
    EXPECT_EQ(shader->properties[0].defaultValue, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(shader->properties[2].defaultTexture, "black");

    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    // The messages are only parts of the full text. The first four cases fail on the file's layout
    // or header, while the last gets as far as the shader code and fails on its contents.
    const Case cases[] = {
        {"shaders/a.shader", "{}\n#vertex\nvoid main() {}\n", "shaders/a.shader: no #fragment section"},
        {"shaders/b.shader", "{\"blend\": \"shiny\"}\n#vertex\n#fragment\n",
         "shaders/b.shader: blend: \"shiny\""},
        {"shaders/c.shader", "{\"queue\": }\n#vertex\n#fragment\n", "shaders/c.shader: line 1"},
        {"shaders/d.shader", "{\"colour\": 1}\n#vertex\n#fragment\n",
         "shaders/d.shader: unknown key \"colour\""},
        // The error names the file's own line: the fragment's third line is line 7.
        {"shaders/e.shader",
         "{}\n#vertex\nvoid main() { gl_Position = vec4(0.0); }\n#fragment\nvoid main() {\n"
         "    folio_FragColor = vec4(1.0);\n    oops;\n}\n",
         "shaders/e.shader:7:"},
    };
    for (const Case& c : cases) {
        Write(c.file, c.text);
        std::string error = ErrorOf([&] { Resources::Load<Shader>(c.file); });
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // A file that doesn't exist must be reported with its path as well.
    EXPECT_NE(ErrorOf([] { Resources::Load<Shader>("shaders/none.shader"); }).find("shaders/none.shader"),
              std::string::npos);
}

TEST_F(ContentTest, MaterialFileSetsValuesTexturesAndQueue) {
    Texture picture(2, 2);
    picture.SetPixel(0, 0, Color(0, 1, 0, 1));
    Write("art/dot.png", picture.ToPng());
    // Settings for a picture sit beside it in a file with the same name plus ".json". The values
    // checked below can come only from there, as a PNG holds none of them.
    Write("art/dot.png.json", R"({"filter": "point", "wrap": "repeat", "mipmaps": false})");
    Write("materials/dot.mat", R"({"shader": "shaders/lit.shader", "queue": 2450,
        "values": {"_Color": [0.5, 0.25, 1]}, "textures": {"_MainTex": "art/dot.png"},
        "textureTransforms": {"_MainTex": [2, 2, 0.5, 0]}})");
    auto material = Resources::Load<Material>("materials/dot.mat");
    EXPECT_EQ(material->RenderQueue(), 2450);
    // The file gives three numbers for the colour, and alpha is filled in as 1.
    EXPECT_EQ(material->color(), Color(0.5f, 0.25f, 1, 1));
    ASSERT_TRUE(material->mainTexture());
    EXPECT_EQ(material->mainTexture()->filter, FilterMode::Point);
    EXPECT_EQ(material->mainTexture()->wrap, WrapMode::Repeat);
    EXPECT_FALSE(material->mainTexture()->mipmaps);
    EXPECT_EQ(material->GetTextureTransform("_MainTex"), Vector4(2, 2, 0.5f, 0));

    struct Case {
        const char* text;
        const char* message;
    };
    // The cases go from a shader that isn't named or can't be found, through a value the shader
    // doesn't have, to a bad texture path, a bad colour and broken JSON.
    const Case cases[] = {
        {R"({"values": {}})", "names its \"shader\""},
        {R"({"shader": "shaders/missing.shader"})", "shaders/missing.shader"},
        {R"({"shader": "shaders/lit.shader", "values": {"_Shine": 1}})",
         "_Shine: the shader shaders/lit.shader"},
        {R"({"shader": "shaders/lit.shader", "textures": {"_MainTex": "art/none.png"}})", "art/none.png"},
        {R"({"shader": "shaders/lit.shader", "values": {"_Color": "#12"}})", "_Color: a colour is"},
        {R"({"shader": "shaders/lit.shader",)", "line 1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string path = "materials/bad" + std::to_string(n++) + ".mat";
        Write(path, c.text);
        std::string error = ErrorOf([&] { Resources::Load<Material>(path); });
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The material's own path must appear even when the fault lies in a shader or texture it
        // refers to. Otherwise nobody could tell which material asked for it.
        EXPECT_NE(error.find("materials/bad"), std::string::npos) << error;
    }
    // A header that claims a giant picture is refused before anything is allocated.
    Bytes huge = Texture(1, 1).ToPng();
    // PNG stores numbers with the highest byte first, so 100000, which is 0x000186A0, is written
    // as 00 01 86 A0.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            huge[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
        }
    };
    put32(16, 100000);  // IHDR width and height follow the 8-byte signature and the chunk head
    put32(20, 100000);
    // The header chunk carries a checksum, which no longer fits once the size has changed. It is
    // worked out anew so that the file is refused for its size and not for a bad checksum.
    std::uint32_t crc = 0xffffffffu;  // over the chunk's type and data
    // Bytes 12 to 28 are the 4 bytes of the chunk's type and its 13 bytes of data. The checksum
    // itself follows at 29.
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= huge[i];
        for (int bit = 0; bit < 8; ++bit) {
            // Subtracting the lowest bit from zero gives a mask of all ones or all zeros, so the
            // polynomial is applied only when that bit was set.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    put32(29, ~crc);
    Write("art/huge.png", huge);
    std::string hugeError = ErrorOf([] { Resources::Load<Texture>("art/huge.png"); });
    EXPECT_NE(hugeError.find("art/huge.png"), std::string::npos) << hugeError;
    // This wording shows that the size check was what stopped the load, and not some later failure
    // in decoding.
    EXPECT_NE(hugeError.find("larger than"), std::string::npos) << hugeError;
    Write("art/broken.png", "not a picture");
    EXPECT_NE(ErrorOf([] { Resources::Load<Texture>("art/broken.png"); }).find("art/broken.png"),
              std::string::npos);
}

TEST_F(ContentTest, SpritesComeWholeOrByNameFromTheSideFile) {
    Write("art/sheet.png", Texture(64, 32).ToPng());
    Write("art/sheet.png.json", R"({"pixelsPerUnit": 32,
        "sprites": {"star": {"rect": [32, 0, 32, 32], "pivot": [0.5, 0], "border": [4, 4, 4, 4]}}})");
    // Without a name after the path, the sprite covers the whole 64 by 32 picture, although the
    // side file also defines a named part.
    auto whole = Resources::Load<Sprite>("art/sheet.png");
    EXPECT_EQ(whole->rect, Vector4(0, 0, 64, 32));
    EXPECT_EQ(whole->pixelsPerUnit, 32);
    auto star = Resources::Load<Sprite>("art/sheet.png#star");
    EXPECT_EQ(star->name, "star");
    EXPECT_EQ(star->rect, Vector4(32, 0, 32, 32));
    EXPECT_EQ(star->pivot, Vector2(0.5f, 0));
    // Both sprites refer to the same texture object, so cutting up a sheet does not load the
    // picture again.
    EXPECT_EQ(star->texture, whole->texture);
    // The rect starts at x = 32 of 64 and is 32 wide, so it runs from 0.5 to 1 across and from 0
    // to 1 in height. The result holds two corners, not a corner and a size.
    EXPECT_EQ(star->UVRect(), Vector4(0.5f, 0, 1, 1));
    EXPECT_NE(ErrorOf([] { Resources::Load<Sprite>("art/sheet.png#moon"); }).find("no sprite \"moon\""),
              std::string::npos);
}

// One case each for an unknown built-in mesh, a model file that doesn't exist and a material file
// that doesn't exist.
TEST_F(ContentTest, SceneNamesTheFileOfAMissingMeshOrMaterial) {
    struct Case {
        const char* component;
        const char* message;
    };
    const Case cases[] = {
        {R"({"type": "MeshFilter", "mesh": "builtin:teapot"})", "builtin:teapot: no such built-in mesh"},
        {R"({"type": "MeshFilter", "mesh": "models/none.gltf#Cube"})", "models/none.gltf"},
        {R"({"type": "MeshRenderer", "materials": ["materials/none.mat"]})", "materials/none.mat"},
    };
    for (const Case& c : cases) {
        std::string scene = std::string(R"({"nodes": [{"name": "A", "components": [)") + c.component + "]}]}";
        std::string error = ErrorOf([&] { SceneManager::LoadSceneFromText("t", scene); });
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The scene is loaded from text under the name "t", and errors refer to it as
        // "scenes/t.json". Both names are needed in the message: the thing not found and the scene
        // that asked for it.
        EXPECT_NE(error.find("scenes/t.json"), std::string::npos) << error;
    }
}

TEST_F(ContentTest, GltfModelTurnsIntoLeftHandedNodesWithRenderers) {
    // One triangle at z = 1 (glTF's right-handed space), indexed 0 1 2.
    Bytes buffer;
    // Nine floats, three for each corner, fill the first 36 bytes. The indices after them take 6
    // more, which is why the second buffer view starts at 36.
    for (float v : {0.f, 0.f, 1.f, 1.f, 0.f, 1.f, 0.f, 1.f, 1.f}) {
        Append(buffer, v);
    }
    for (std::uint16_t i : {0, 1, 2}) {
        Append(buffer, i);
    }
    // 36 + 6 = 42 bytes become 44. The buffer's length is taken after this, so the text and the
    // data agree.
    buffer.resize(buffer.size() + 2);  // to a multiple of four
    std::string gltf = R"({"asset": {"version": "2.0"},
        "buffers": [{"byteLength": )" +
                       std::to_string(buffer.size()) + R"(, "uri": "data:application/octet-stream;base64,)" +
                       Base64(buffer) + R"("}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                        {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                       "min": [0, 0, 1], "max": [1, 1, 1]},
                      {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
        "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
        "meshes": [{"name": "Tri", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
        "nodes": [{"name": "Holder", "translation": [0, 0, 2], "children": [1]},
                  {"name": "Shape", "mesh": 0, "rotation": [0, 0.70710678, 0, 0.70710678]}],
        "scenes": [{"nodes": [0]}], "scene": 0})";
    Write("models/tri.gltf", gltf);
    auto model = Resources::Load<Model>("models/tri.gltf");
    ASSERT_EQ(model->meshes.size(), 1u);
    const Mesh& mesh = *model->meshes[0];
    // Going from right-handed to left-handed space flips the sign of x, so the corner (1, 0, 1)
    // arrives as (-1, 0, 1).
    EXPECT_EQ(mesh.Positions()[1], Vector3(-1, 0, 1));
    // Mirroring turns the triangle's winding round. Swapping its last two indices turns it back,
    // and without that the face would point the wrong way.
    EXPECT_EQ(mesh.Triangles(0), (std::vector<std::uint32_t>{0, 2, 1}));
    // A mesh picked by name is the very object the model holds, not a second copy.
    EXPECT_EQ(Resources::Load<Mesh>("models/tri.gltf#Tri"), model->meshes[0]);

    Node* root = model->Instantiate();
    // The root takes the file's name without folder and extension, and the glTF nodes hang below
    // it.
    EXPECT_EQ(root->Name(), "tri");
    Node* holder = root->FindChild("Holder");
    Node* shape = root->FindChild("Holder/Shape");
    ASSERT_TRUE(holder && shape);
    EXPECT_EQ(holder->LocalPosition(), Vector3(0, 0, 2));
    // +90 degrees about y in a right-handed space takes +z to +x; here it
    // must still take the glTF +z (our +z) to the glTF +x (our -x).
    EXPECT_TRUE(Math::Approximately(shape->LocalRotation() * Vector3(0, 0, 1), Vector3(-1, 0, 0)));
    auto* renderer = shape->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    // The material's base colour factor must come through as the main colour of the material on
    // the renderer.
    EXPECT_EQ(renderer->sharedMaterial()->color(), Color(1, 0, 0, 1));

    // A scene places a model with a ModelInstance; a copy of that node does not place it twice.
    Scene& scene = SceneManager::LoadSceneFromText("model", R"({"nodes": [{"name": "Shelf",
        "components": [{"type": "ModelInstance", "model": "models/tri.gltf"}]}]})");
    Node* shelf = scene.Root(0);
    ASSERT_TRUE(shelf->FindChild("tri/Holder/Shape"));
    Node* copy = Instantiate(*shelf);
    // The copied shelf already contains the placed model as a child. A second child would mean
    // that the copied ModelInstance had placed it again.
    EXPECT_EQ(copy->ChildCount(), 1);

    // Malformed models name the file and what is wrong, and never crash.
    const std::string accessorAt =
        R"("buffers": [{"byteLength": 4, "uri": "data:application/octet-stream;base64,AAAAAA=="}],
        "bufferViews": [{"buffer": 0, "byteLength": 4}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],)";
    struct Case {
        std::string text;
        const char* message;
    };
    // In order: text that breaks off, two nodes that are each other's child, a child index of 5
    // where there is one node, and an accessor that asks for 3 * 12 = 36 bytes from a buffer of 4.
    const Case cases[] = {
        {R"({"asset": {"version": "2.0"}, "nodes": [)", "not a readable glTF model"},
        {R"({"asset": {"version": "2.0"}, "nodes": [{"children": [1]}, {"children": [0]}], "scenes": [{"nodes": [0]}]})",
         "not a tree"},
        {R"({"asset": {"version": "2.0"}, "nodes": [{"children": [5]}]})", "not a node"},
        {R"({"asset": {"version": "2.0"}, )" + accessorAt + R"( "nodes": [{"mesh": 0}]})",
         "does not fit its buffer"},
    };
    Write("secret.bin", "1234");
    int n = 0;
    for (const Case& c : cases) {
        std::string path = "models/bad" + std::to_string(n++) + ".gltf";
        Write(path, c.text);
        std::string error = ErrorOf([&] { Resources::Load<Model>(path); });
        // The path must be in the message along with the reason, so a bad model can be found among
        // many.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Files from other tools: quantized meshes are read, what needs an extension
// the engine does not read is refused with its name, and so are positions
// that are not numbers.
TEST_F(ContentTest, GltfFromOtherToolsIsReadOrRefusedWithTheReason) {
    // A triangle of normalised signed shorts, as a quantizing optimiser writes it.
    Bytes buffer;
    // Nine shorts make three corners. Normalised, 32767 stands for 1, so they read (0, 0, 1), (1,
    // 0, 1) and (0, -1, 1) before x is mirrored.
    for (std::int16_t v : {0, 0, 32767, 32767, 0, 32767, 0, -32768, 32767}) {
        Append(buffer, v);
    }
    // The nine shorts take 18 bytes, and two more bring the buffer to the 20 that the text states.
    buffer.resize(20);
    // Builds the same one-triangle model with a different extension list and number format. The
    // first argument goes in right after the asset entry and must end with a comma, since more
    // keys follow it.
    auto file = [&](const std::string& extra, int componentType, bool normalized) {
        return R"({"asset": {"version": "2.0"}, )" + extra + R"(
            "buffers": [{"byteLength": 20, "uri": "data:application/octet-stream;base64,)" +
               Base64(buffer) + R"("}],
            "bufferViews": [{"buffer": 0, "byteLength": 20}],
            "accessors": [{"bufferView": 0, "componentType": )" +
               std::to_string(componentType) + R"(, "normalized": )" + (normalized ? "true" : "false") +
               R"(, "count": 3, "type": "VEC3"}],
            "meshes": [{"name": "Tri", "primitives": [{"attributes": {"POSITION": 0}}]}],
            "nodes": [{"mesh": 0}]})";
    };
    Write("models/quantized.gltf", file(R"("extensionsUsed": ["KHR_mesh_quantization"],
        "extensionsRequired": ["KHR_mesh_quantization"],)",
                                        5122, true));
    // The model is kept in a variable because the mesh reference below points into it and would
    // dangle if the model were released.
    const std::shared_ptr<Model> quantized = Resources::Load<Model>("models/quantized.gltf");
    const Mesh& mesh = *quantized->meshes[0];
    EXPECT_EQ(mesh.Positions()[1], Vector3(-1, 0, 1));  // x mirrored
    // Dividing -32768 by 32767 gives slightly less than -1, so the value has to be held at -1 to
    // match exactly.
    EXPECT_EQ(mesh.Positions()[2], Vector3(0, -1, 1));  // -32768 reads as -1

    struct Case {
        std::string text;
        const char* message;
    };
    // Only the second corner's x is infinite. The buffer is well formed otherwise, so the refusal
    // has to come from looking at the values.
    Bytes infinite;
    for (float v : {0.f, 0.f, 0.f, std::numeric_limits<float>::infinity(), 0.f, 0.f, 0.f, 1.f, 0.f}) {
        Append(infinite, v);
    }
    std::string notANumber = R"({"asset": {"version": "2.0"},
        "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,)" +
                             Base64(infinite) + R"("}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}], "nodes": [{"mesh": 0}]})";
    // The first two cases hold ordinary data and differ only in the extensions they require, so
    // the list alone must lead to the refusal. In the second, quantization stands first but is
    // supported, and the message has to name the other one.
    const Case cases[] = {
        // Compressed buffers the library cannot make sense of, named before it tries.
        {file(R"("extensionsRequired": ["KHR_draco_mesh_compression"],)", 5126, false),
         "needs KHR_draco_mesh_compression, which Folio does not read"},
        {file(R"("extensionsRequired": ["KHR_mesh_quantization", "EXT_meshopt_compression"],)", 5122, true),
         "needs EXT_meshopt_compression, which Folio does not read"},
        {notANumber, "accessor 0 holds positions that are not finite numbers"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string path = "models/refused" + std::to_string(n++) + ".gltf";
        Write(path, c.text);
        std::string error = ErrorOf([&] { Resources::Load<Model>(path); });
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(ContentTest, SkinnedMeshFollowsItsBonesAndBakes) {
    auto mesh = Primitives::Quad();
    std::vector<BoneWeight> weights(4);
    // Corners 0 and 1 follow bone 0 and corners 2 and 3 follow bone 1, with full weight. No corner
    // mixes two bones, so the expected positions are plain sums.
    weights[0] = weights[1] = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    weights[2] = weights[3] = {{1, 0, 0, 0}, {1, 0, 0, 0}};
    mesh->SetBoneWeights(weights);
    // Identity bind poses mean that the bones rested at the mesh's origin. Whatever a bone's
    // position is now, its corners are moved by exactly that much.
    mesh->SetBindPoses({Matrix4(1.0f), Matrix4(1.0f)});
    Node* body = Node::Create("Body");
    Node* still = Node::Create("Still", body);
    Node* moving = Node::Create("Moving", body);
    auto* skinned = body->AddComponent<SkinnedMeshRenderer>();
    skinned->sharedMesh = mesh;
    skinned->bones = {Ref<Node>(still), Ref<Node>(moving)};
    moving->SetLocalPosition({0, 2, 0});
    Mesh baked;
    skinned->BakeMesh(baked);
    ASSERT_EQ(baked.VertexCount(), 4);
    EXPECT_EQ(baked.Positions()[0], mesh->Positions()[0]);
    // Bone 1 was moved up by 2 and takes its corners along, while corner 0 stays with the bone
    // that didn't move.
    EXPECT_EQ(baked.Positions()[2], mesh->Positions()[2] + Vector3(0, 2, 0));
    // The bend is already in the baked positions. If the weights were kept, a later skinning would
    // apply it a second time.
    EXPECT_TRUE(baked.BoneWeights().empty());
    EXPECT_EQ(baked.Triangles(0), mesh->Triangles(0));
}

TEST_F(ContentTest, GltfSkinBendsItsMeshByItsJoints) {
    // A unit square whose lower edge follows joint "Hip" and upper edge joint "Top" (one up).
    Bytes buffer;
    // The sections follow one another as positions (48 bytes), joints (16), weights (64), bind
    // matrices (128) and indices (12). Their starts at 0, 48, 64, 128 and 256 are what the buffer
    // views state, so a change to one loop shifts those after it.
    for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 1.f, 1.f, 0.f}) {
        Append(buffer, v);
    }
    // Four joint numbers for each corner. They count within the skin's joint list and not among
    // the nodes, so 0 is "Hip" and 1 is "Top".
    for (std::uint8_t j : {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}) {
        Append(buffer, j);
    }
    for (float w : {1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f}) {
        Append(buffer, w);
    }
    // The matrices are stored column by column, so the last four numbers of each hold the shift.
    // The second moves by -1 in y, which cancels the rest position of "Top" one unit up.
    for (float m : {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f,  0.f, 1.f,  //
                    1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, -1.f, 0.f, 1.f}) {
        Append(buffer, m);
    }
    // Two triangles that share the edge between corners 1 and 2 make up the square.
    for (std::uint16_t i : {0, 1, 2, 2, 1, 3}) {
        Append(buffer, i);
    }
    std::string gltf = R"({"asset": {"version": "2.0"},
        "buffers": [{"byteLength": )" +
                       std::to_string(buffer.size()) + R"(, "uri": "data:application/octet-stream;base64,)" +
                       Base64(buffer) + R"("}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 16},
                        {"buffer": 0, "byteOffset": 64, "byteLength": 64}, {"buffer": 0, "byteOffset": 128, "byteLength": 128},
                        {"buffer": 0, "byteOffset": 256, "byteLength": 12}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
                      {"bufferView": 1, "componentType": 5121, "count": 4, "type": "VEC4"},
                      {"bufferView": 2, "componentType": 5126, "count": 4, "type": "VEC4"},
                      {"bufferView": 3, "componentType": 5126, "count": 2, "type": "MAT4"},
                      {"bufferView": 4, "componentType": 5123, "count": 6, "type": "SCALAR"}],
        "meshes": [{"name": "Sheet", "primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2},
                                                     "indices": 4}]}],
        "skins": [{"joints": [1, 2], "inverseBindMatrices": 3, "skeleton": 1}],
        "nodes": [{"name": "Skin", "mesh": 0, "skin": 0}, {"name": "Hip", "children": [2]},
                  {"name": "Top", "translation": [0, 1, 0]}],
        "scenes": [{"nodes": [0, 1]}]})";
    Write("models/sheet.gltf", gltf);
    Node* root = Resources::Load<Model>("models/sheet.gltf")->Instantiate();
    auto* skinned = root->FindChild("Skin")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(skinned);
    ASSERT_EQ(skinned->bones.size(), 2u);
    // The skin's "skeleton" entry is node 1, which is "Hip", and it becomes the renderer's root
    // bone.
    EXPECT_EQ(skinned->rootBone.Get(), root->FindChild("Hip"));
    Mesh rest;
    skinned->BakeMesh(rest);
    // In the rest pose, bind matrix and joint cancel out, so the corner (1, 1, 0) keeps its place
    // apart from the mirrored x.
    EXPECT_TRUE(Math::Approximately(rest.Positions()[3], Vector3(-1, 1, 0)));

    // Moves "Top" by 0.5 along x from its rest position, in the engine's own space, where the mesh
    // is already mirrored.
    root->FindChild("Hip/Top")->SetLocalPosition({0.5f, 1, 0});
    Mesh bent;
    skinned->BakeMesh(bent);
    EXPECT_TRUE(Math::Approximately(bent.Positions()[0], Vector3(0, 0, 0)));
    // The corner at x = -1 follows "Top" to -0.5, while corner 0 belongs to "Hip" and stays at the
    // origin.
    EXPECT_TRUE(Math::Approximately(bent.Positions()[3], Vector3(-0.5f, 1, 0)));
    ASSERT_TRUE(skinned->WorldBounds());
    // The other upper corner goes from x = 0 to 0.5. At rest nothing reached beyond 0, so the
    // bounds must be taken from the bent pose and not from the mesh as loaded.
    EXPECT_NEAR(skinned->WorldBounds()->Max().x, 0.5f, 1e-5);
}

TEST_F(ContentTest, SceneCameraDrawsIntoARenderTextureThatAMaterialShows) {
    Write("textures/mirror.rendertexture", R"({"width": 16, "height": 8, "filter": "point"})");
    Write("materials/mirror.mat",
          R"({"shader": "shaders/unlit.shader", "textures": {"_MainTex": "textures/mirror.rendertexture"}})");
    // With a culling mask of 0 the camera draws no objects, so the green background is all that
    // can reach the texture.
    SceneManager::LoadSceneFromText("mirror", R"({"nodes": [
        {"name": "Eye", "components": [{"type": "Camera", "targetTexture": "textures/mirror.rendertexture",
                                        "backgroundColor": "#00ff00", "cullingMask": 0}]}]})");
    auto target = Resources::Load<RenderTexture>("textures/mirror.rendertexture");
    EXPECT_EQ(target->Width(), 16);
    EXPECT_EQ(target->filter, FilterMode::Point);
    auto material = Resources::Load<Material>("materials/mirror.mat");
    // Camera and material name the same path and must end up with one shared texture object. With
    // two, the camera would fill one while the material showed the other.
    EXPECT_EQ(material->mainTexture(), target);
    Camera* eye = FindNode("Eye")->GetComponent<Camera>();
    Draw(*eye);
    // A pixel away from the edge shows that the picture was cleared to the camera's colour, and
    // not merely that the texture exists.
    EXPECT_EQ(target->GetPixel(3, 3), Color(0, 1, 0, 1));

    // Leaves out the height, which has no default to fall back on, so the load has to fail and
    // name the file.
    Write("textures/bad.rendertexture", R"({"width": 16})");
    std::string error = ErrorOf([] { Resources::Load<RenderTexture>("textures/bad.rendertexture"); });
    EXPECT_NE(error.find("textures/bad.rendertexture: a render texture has"), std::string::npos) << error;
}
