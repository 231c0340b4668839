/*
 * Builds a modal card out of UI nodes and reports the player's choice through a callback. Open
 * makes a root with its own canvas, Build fills it, and the buttons lead through Accept or Decline
 * to Finish, which closes the card and then answers. Open cards are kept in one list in the order
 * of opening; Top reads it from the end and drops those that have ended. Close can also be called
 * directly, and then nobody is answered.
 */
#include "platform/sdk/local/LocalCard.h"

#include <vector>

#include "engine/gui/core/Canvas.h"
#include "engine/gui/core/CanvasScaler.h"
#include "engine/gui/events/GraphicRaycaster.h"
#include "engine/gui/graphics/Image.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace Oru {
namespace {

using Engine::Vector2;

constexpr const char* kPanelSprite = "art/ui/panel.png";
constexpr const char* kAcceptSprite = "art/ui/button_green.png";
constexpr const char* kDeclineSprite = "art/ui/button_grey.png";
const Engine::Color kDim{0.16f, 0.11f, 0.09f, 0.78f};
const Engine::Color kPaper{0.965f, 0.922f, 0.851f, 1};
const Engine::Color kInk{0.353f, 0.251f, 0.2f, 1};
const Engine::Color kWhite{1, 1, 1, 1};
constexpr Vector2 kPanelSize{620, 560};
constexpr Vector2 kButtonSize{240, 84};
constexpr float kButtonsY = -190;
constexpr float kButtonsGap = 140;
constexpr int kTitleSize = 40;
constexpr int kBodySize = 26;
constexpr int kButtonTextSize = 28;

// Closing a card does not take it off this list. Top removes ended cards from the end only, so one
// that closed below an open card stays listed until that one has gone.
std::vector<Engine::Ref<LocalCard>>& OpenCards() {
    static std::vector<Engine::Ref<LocalCard>> cards;
    return cards;
}

/// The kit's art when the content has it; a plain colour otherwise.
std::shared_ptr<Engine::Sprite> KitSprite(const char* path) {
    if (!Engine::Resources::Exists(path)) {
        return nullptr;
    }
    return Engine::Resources::Load<Engine::Sprite>(path);
}

// Anchors to the middle of the parent, so position is an offset from the parent's centre.
Engine::RectTransform* Place(Engine::Node* parent, const std::string& name, Vector2 position, Vector2 size) {
    Engine::Node* node = Engine::Node::Create(name, parent);
    auto* rect = node->AddComponent<Engine::RectTransform>();
    rect->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

Engine::RectTransform* Stretch(Engine::Node* parent, const std::string& name) {
    // The zero size matters: with the anchors at opposite corners the size is what is added to the
    // parent's, so zero fills it exactly.
    Engine::RectTransform* rect = Place(parent, name, {0, 0}, {0, 0});
    rect->SetAnchors({0, 0}, {1, 1});
    return rect;
}

Engine::Image* Panel(Engine::RectTransform* rect, const char* sprite, Engine::Color color) {
    auto* image = rect->GetNode().AddComponent<Engine::Image>();
    image->sprite = KitSprite(sprite);
    image->type = Engine::Image::Type::Sliced;
    // The colour tints the sprite, so white shows the art unchanged; the given colour is used only
    // when there is no art.
    image->color = image->sprite ? kWhite : color;
    return image;
}

Engine::Text* Label(Engine::RectTransform* rect, const std::string& text, int size, Engine::Color color) {
    auto* label = rect->GetNode().AddComponent<Engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = Engine::TextAnchor::MiddleCenter;
    // Labels lie over their buttons and would otherwise take the pointer themselves.
    label->raycastTarget = false;
    return label;
}

Engine::Button* MakeButton(Engine::Node* parent, const std::string& name, const std::string& text, float x,
                           const char* sprite, Engine::Color color) {
    Engine::RectTransform* rect = Place(parent, name, {x, kButtonsY}, kButtonSize);
    Panel(rect, sprite, color);
    Label(Stretch(&rect->GetNode(), "Label"), text, kButtonTextSize, kWhite);
    return rect->GetNode().AddComponent<Engine::Button>();
}

}  // namespace

// The caller gets a plain pointer to a node that the engine owns and that goes away after Close,
// so keep it in a Ref if it is held longer.
LocalCard* LocalCard::Open(const CardText& text, Answer answer) {
    Engine::Node* root = Engine::Node::Create("LocalCard");
    Engine::DontDestroyOnLoad(root);
    root->AddComponent<Engine::RectTransform>();
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    root->AddComponent<Engine::CanvasScaler>();
    root->AddComponent<Engine::GraphicRaycaster>();
    auto* card = root->AddComponent<LocalCard>();
    card->m_answer = std::move(answer);
    card->Build(text);
    OpenCards().emplace_back(card);
    return card;
}

LocalCard* LocalCard::Top() {
    auto& cards = OpenCards();
    // An entry may be a card already destroyed, so the Ref is tested before m_closed is read.
    while (!cards.empty() && (!cards.back() || cards.back()->m_closed)) {
        cards.pop_back();
    }
    return cards.empty() ? nullptr : cards.back().Get();
}

void LocalCard::Build(const CardText& text) {
    Engine::Node* root = &GetNode();
    Stretch(root, "Dim")->GetNode().AddComponent<Engine::Image>()->color = kDim;
    Engine::RectTransform* panel = Place(root, "Panel", {0, 0}, kPanelSize);
    Panel(panel, kPanelSprite, kPaper);
    Engine::Node* inside = &panel->GetNode();
    title = Label(Place(inside, "Title", {0, 200}, {540, 70}), text.title, kTitleSize, kInk);
    title->fontStyle = Engine::Text::FontStyle::Bold;
    body = Label(Place(inside, "Body", {0, 20}, {540, 260}), text.body, kBodySize, kInk);
    // With two buttons accept sits at x 140 and decline at -140; being 240 wide they cover 20 to
    // 260 and -260 to -20, inside the panel's half width of 310. A lone accept button is centred,
    // and declineButton stays null.
    bool two = !text.decline.empty();
    acceptButton = MakeButton(inside, "Accept", text.accept, two ? kButtonsGap : 0, kAcceptSprite,
                              {0.42f, 0.66f, 0.36f, 1});
    acceptButton->onClick.AddListener(Engine::Delegate<void(const Engine::Value&)>(
        this, "LocalCard.Accept", [this](const auto&) { Accept(); }));
    if (two) {
        declineButton = MakeButton(inside, "Decline", text.decline, -kButtonsGap, kDeclineSprite,
                                   {0.62f, 0.6f, 0.58f, 1});
        declineButton->onClick.AddListener(Engine::Delegate<void(const Engine::Value&)>(
            this, "LocalCard.Decline", [this](const auto&) { Decline(); }));
    }
}

void LocalCard::Finish(bool accepted) {
    // A second press before the node is removed ends here, which keeps the answer to one.
    if (m_closed) {
        return;
    }
    // Close clears m_answer, so the answer is moved out first. It runs last, when the card already
    // counts as closed and Top passes over it, so the answer may open another card.
    Answer answer = std::move(m_answer);
    m_answer = nullptr;
    Close();
    if (answer) {
        answer(accepted);
    }
}

void LocalCard::Close() {
    // Dropping the answer also frees whatever its captures hold, without waiting for the node to
    // be destroyed.
    m_answer = nullptr;
    if (m_closed) {
        return;
    }
    m_closed = true;
    GetNode().SetActive(false);  // gone for the pointer at once; removed at the end of the frame
    Engine::Destroy(&GetNode());
}

void LocalCard::Describe(Engine::TypeBuilder<LocalCard>& type) {
    type.Field("title", &LocalCard::title)
        .Field("body", &LocalCard::body)
        .Field("acceptButton", &LocalCard::acceptButton)
        .Field("declineButton", &LocalCard::declineButton)
        .Method("Accept", &LocalCard::Accept)
        .Method("Decline", &LocalCard::Decline)
        .Method("Close", &LocalCard::Close);
}

}  // namespace Oru
