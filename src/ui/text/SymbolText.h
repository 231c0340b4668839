#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/core/RectTransform.h"
#include "engine/gui/graphics/Font.h"
#include "engine/gui/graphics/Text.h"
#include "engine/gui/graphics/TextLayout.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

/// A named font of the rich-text registry.
struct SymbolFont {
    std::string name;
    std::shared_ptr<Engine::Font> font;
    static void Describe(Engine::TypeBuilder<SymbolFont>& type);
};

/// A named inline sprite; an emoticon has several frames shown in turn.
struct SymbolSprite {
    std::string name;
    std::vector<std::shared_ptr<Engine::Sprite>> frames;
    float frameRate = 8;  ///< frames a second, for emoticons
    static void Describe(Engine::TypeBuilder<SymbolSprite>& type);
};

/// The lists a template carries into the registry ("SymbolTextInit" of group "Emoji").
class SymbolTextInit : public Engine::Component {
public:
    std::vector<std::shared_ptr<SymbolFont>> fonts;
    std::vector<std::shared_ptr<SymbolSprite>> sprites;
    std::vector<std::shared_ptr<SymbolSprite>> emoticons;

    static void Describe(Engine::TypeBuilder<SymbolTextInit>& type);
};

/// Rich text with inline symbols: `<sprite=name>` in `content` shows the
/// registry's sprite or emoticon of that name in the line, one character wide
/// and a line high; an unknown name is shown as it is. The Text on the node
/// shows the rest, markup included.
class SymbolText : public Engine::Component {
public:
    static constexpr const char* kInitGroup = "Emoji";
    static constexpr const char* kInitAsset = "SymbolTextInit";

    std::string content;

    /// Fills the registry's tables from the template's lists.
    static void Register(const SymbolTextInit& init);
    /// Loads the registry's template through the asset system and registers it;
    /// nothing when it does not load. Run before the first lookup while the
    /// tables are empty.
    static void InitRegistry();
    static std::shared_ptr<Engine::Font> FindFont(const std::string& name);
    static const SymbolSprite* FindSprite(const std::string& name);
    static const SymbolSprite* FindEmoticon(const std::string& name);
    /// Empties the tables, so that the next lookup loads them again.
    static void ClearRegistry();

    /// Places the symbols of `content` now.
    void Refresh();

    static void Describe(Engine::TypeBuilder<SymbolText>& type);

private:
    void LateUpdate() override;
    void ClearSymbols();
    void PlaceSymbols(const Engine::RectTransform& own, const Engine::TextLayout& layout);

    struct Symbol {
        Engine::Ref<Engine::Node> node;
        SymbolSprite symbol;
        int character = 0;  ///< the shown character it covers
    };
    std::string m_shown;
    std::vector<Symbol> m_symbols;
};
