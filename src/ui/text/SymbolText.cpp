/*
 * Shows sprites inside a line of text by putting a wide blank in the text and laying an image node
 * over it. Refresh turns content into the shown string and creates one node for each known symbol,
 * noting which character it covers. LateUpdate then asks the Text for its layout and moves the
 * nodes to the matching carets, also choosing the animation frame. Symbols come from one registry
 * shared by all instances, which is loaded on the first lookup that finds it empty.
 */
#include "ui/text/SymbolText.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "data/assets/AssetBundleManager.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/gui/graphics/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Required.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"

namespace {

/// One shown character that the symbol covers: an ideographic space, as wide as a Chinese character.
constexpr const char* kPlaceholder = "\u3000";
constexpr const char* kSymbolNodeName = "symbol";

struct Registry {
    std::map<std::string, std::shared_ptr<Engine::Font>> fonts;
    std::map<std::string, SymbolSprite> sprites;
    std::map<std::string, SymbolSprite> emoticons;
    bool Empty() const { return fonts.empty() && sprites.empty() && emoticons.empty(); }
};

/// The frame shown at `now`: a rate of content's making may be zero, negative or not a number.
std::size_t FrameAt(double now, float frameRate, std::size_t frames) {
    // At 1.3 seconds and 8 frames a second the step is floor(10.4) = 10, and with 4 frames that
    // shows frame 10 mod 4 = 2. The caller must make sure that frames is not 0.
    double step = std::floor(now * frameRate);
    if (!std::isfinite(step) || step < 0) {
        return 0;
    }
    // The remainder is taken as a double, so a step too large for size_t is brought into range
    // before the cast.
    return static_cast<std::size_t>(std::fmod(step, static_cast<double>(frames)));
}

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

Registry& LoadedRegistry() {
    // If loading brings nothing, the tables stay empty and the next lookup tries again. One entry
    // in any table is enough to count as loaded.
    if (TheRegistry().Empty()) {
        SymbolText::InitRegistry();
    }
    return TheRegistry();
}

template <class Table>
const SymbolSprite* Lookup(const Table& table, const std::string& name) {
    auto it = table.find(name);
    // The pointer leads into the table itself and is good only until the entry is removed, as by
    // ClearRegistry. Refresh therefore keeps a copy of the symbol.
    return it == table.end() ? nullptr : &it->second;
}

/// The number of characters (not bytes) the text shows: its markup left out.
int ShownCharacterCount(const std::string& text) {
    static const std::regex kMarkup("</?(color|size|b|i)(=[^>]*)?>");
    std::string plain = std::regex_replace(text, kMarkup, "");
    // Counts the bytes that do not continue a UTF-8 character, those not of the form 10xxxxxx. The
    // placeholder has three bytes but counts as one.
    return static_cast<int>(
        std::count_if(plain.begin(), plain.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

void SymbolText::Register(const SymbolTextInit& init) {
    Registry& registry = TheRegistry();
    for (const auto& font : init.fonts) {
        if (font && font->font) {
            registry.fonts[font->name] = font->font;
        }
    }
    // Entries without frames are left out, because Refresh takes the first frame unchecked. A name
    // that comes twice keeps the later entry.
    for (const auto& sprite : init.sprites) {
        if (sprite && !sprite->frames.empty()) {
            registry.sprites[sprite->name] = *sprite;
        }
    }
    for (const auto& emoticon : init.emoticons) {
        if (emoticon && !emoticon->frames.empty()) {
            registry.emoticons[emoticon->name] = *emoticon;
        }
    }
}

void SymbolText::InitRegistry() {
    std::shared_ptr<Oru::Asset> asset =
        Oru::AssetBundleManager::LoadResource<Engine::Template>(kInitGroup, kInitAsset);
    if (!asset) {
        return;
    }
    Engine::Node* carrier = std::static_pointer_cast<Engine::Template>(asset->asset)->Instantiate();
    if (auto* init = carrier->GetComponentInChildren<SymbolTextInit>(true)) {
        Register(*init);
    }
    // The instance served just to read its lists; Register has copied the entries, so it can go at
    // once.
    Engine::DestroyImmediate(carrier);
}

std::shared_ptr<Engine::Font> SymbolText::FindFont(const std::string& name) {
    auto& fonts = LoadedRegistry().fonts;
    auto it = fonts.find(name);
    return it == fonts.end() ? nullptr : it->second;
}

const SymbolSprite* SymbolText::FindSprite(const std::string& name) {
    return Lookup(LoadedRegistry().sprites, name);
}

const SymbolSprite* SymbolText::FindEmoticon(const std::string& name) {
    return Lookup(LoadedRegistry().emoticons, name);
}

void SymbolText::ClearRegistry() {
    TheRegistry() = {};
}

void SymbolText::Refresh() {
    static const std::regex kSymbolTag("<sprite=([^>]+)>");
    ClearSymbols();
    std::string shown;
    std::size_t copied = 0;
    for (auto it = std::sregex_iterator(content.begin(), content.end(), kSymbolTag);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        const SymbolSprite* symbol = FindSprite(name);
        symbol = symbol ? symbol : FindEmoticon(name);
        // copied stays where it was, so the unknown tag is carried over as plain text by the next
        // append.
        if (!symbol) {
            continue;
        }
        shown.append(content, copied, static_cast<std::size_t>(it->position()) - copied);
        copied = static_cast<std::size_t>(it->position() + it->length());
        Engine::Node* node = Engine::Node::Create(kSymbolNodeName, &GetNode());
        node->AddComponent<Engine::RectTransform>()->SetPivot({0, 0});
        node->AddComponent<Engine::Image>()->sprite = symbol->frames.front();
        // The count is taken before the placeholder is added, which makes it the placeholder's own
        // index. With "Hi " in front of the tag, three characters are shown, so the symbol covers
        // character 3.
        m_symbols.push_back({node, *symbol, ShownCharacterCount(shown)});
        shown += kPlaceholder;
    }
    shown.append(content, copied);
    // Holds the source text, not the converted one, since LateUpdate compares it with content to
    // notice a change.
    m_shown = content;
    if (auto* text = GetComponent<Engine::Text>()) {
        text->text = shown;
    }
}

void SymbolText::LateUpdate() {
    if (m_shown != content) {
        Refresh();
    }
    auto* text = GetComponent<Engine::Text>();
    auto* own = GetComponent<Engine::RectTransform>();
    if (!text || !own || m_symbols.empty()) {
        return;
    }
    PlaceSymbols(*own, text->Layout());
}

void SymbolText::PlaceSymbols(const Engine::RectTransform& own, const Engine::TextLayout& layout) {
    // One reading of the clock serves all symbols, so those with equal rates and frame counts stay
    // in step.
    double now = Engine::Time::UnscaledTime();
    for (const Symbol& symbol : m_symbols) {
        // A symbol whose node is gone, or whose character has no caret in this layout, is passed
        // over and keeps its last place.
        if (!symbol.node || symbol.character < 0 ||
            symbol.character >= static_cast<int>(layout.carets.size())) {
            continue;
        }
        const Engine::TextLayout::Caret& caret = layout.carets[symbol.character];
        auto& rect = Engine::RequireComponent<Engine::RectTransform>(*symbol.node);
        // Carets are in the text's local space, whose origin is its pivot.
        rect.SetAnchors(own.pivot(), own.pivot());
        rect.SetAnchoredPosition(caret.position);
        rect.SetSizeDelta(Engine::Vector2(caret.height));
        const auto& frames = symbol.symbol.frames;
        if (frames.empty()) {
            continue;
        }
        Engine::RequireComponent<Engine::Image>(*symbol.node).sprite =
            frames[FrameAt(now, symbol.symbol.frameRate, frames.size())];
    }
}

void SymbolText::ClearSymbols() {
    for (const Symbol& symbol : m_symbols) {
        if (symbol.node) {
            Engine::Destroy(symbol.node.Get());
        }
    }
    m_symbols.clear();
}

void SymbolFont::Describe(Engine::TypeBuilder<SymbolFont>& type) {
    type.Field("name", &SymbolFont::name).Field("font", &SymbolFont::font);
}

void SymbolSprite::Describe(Engine::TypeBuilder<SymbolSprite>& type) {
    type.Field("name", &SymbolSprite::name)
        .Field("frames", &SymbolSprite::frames)
        .Field("frameRate", &SymbolSprite::frameRate);
}

void SymbolTextInit::Describe(Engine::TypeBuilder<SymbolTextInit>& type) {
    type.Base<Engine::Component>()
        .Field("fonts", &SymbolTextInit::fonts)
        .Field("sprites", &SymbolTextInit::sprites)
        .Field("emoticons", &SymbolTextInit::emoticons);
}

void SymbolText::Describe(Engine::TypeBuilder<SymbolText>& type) {
    type.Base<Engine::Component>()
        .Field("content", &SymbolText::content)
        .Method("Refresh", &SymbolText::Refresh);
}
