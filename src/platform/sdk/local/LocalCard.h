#pragma once

#include <functional>
#include <string>

#include "engine/base/Object.h"
#include "engine/gui/graphics/Text.h"
#include "engine/gui/widgets/Button.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Oru {

/// What a card says: a title, a few lines, and its two buttons.
struct CardText {
    std::string title;
    std::string body;
    std::string accept;   ///< the button that finishes (watched, read, sent)
    std::string decline;  ///< the button that dismisses; empty for none
};

/// A plain full-screen card over everything: the stand-in for what the
/// publisher's SDK and the ad networks would show (an ad, a page, the
/// survey). It blocks the pointer below it and answers once: accepted,
/// declined, or not at all when it is closed by code. It is kept across scene
/// loads, so an ad that is showing cannot lose its answer. Main thread only.
class LocalCard : public Engine::Component {
public:
    using Answer = std::function<void(bool accepted)>;

    static constexpr int kSortingOrder = 30000;  ///< above every game layer

    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> body;
    Engine::Ref<Engine::Button> acceptButton;
    Engine::Ref<Engine::Button> declineButton;

    /// Builds and shows a card on a canvas of its own.
    static LocalCard* Open(const CardText& text, Answer answer);
    /// The card opened last that is still showing, or null.
    static LocalCard* Top();

    /// As the player's press: answers and removes the card.
    void Accept() { Finish(true); }
    void Decline() { Finish(false); }
    /// Removes the card without an answer.
    void Close();
    bool Closed() const { return m_closed; }

    static void Describe(Engine::TypeBuilder<LocalCard>& type);

private:
    void Finish(bool accepted);
    void Build(const CardText& text);

    Answer m_answer;
    bool m_closed = false;
};

}  // namespace Oru
