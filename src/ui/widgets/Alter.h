#pragma once

#include <string>

#include "engine/base/Delegate.h"
#include "engine/gui/graphics/Text.h"
#include "engine/gui/widgets/Button.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

/// The two-button confirmation dialog on the root of its template, which the
/// script package fills with Bind and closes with Close.
class Alter : public Engine::Component {
public:
    static constexpr const char* kSureButtonPath = "goBg/horizontal/btnSure";
    static constexpr const char* kSureTextPath = "goBg/horizontal/btnSure/sureText";
    static constexpr const char* kCancelButtonPath = "goBg/horizontal/btnCancel";
    static constexpr const char* kCancelTextPath = "goBg/horizontal/btnCancel/cancelText";
    static constexpr const char* kTitlePath = "goBg/txtTitle";
    static constexpr const char* kContentPath = "goBg/txtContent";

    /// Sets title and content; each given action gets its button, captioned,
    /// whose click runs the action and then closes the dialog; a button
    /// without an action is hidden. Listeners add up: binding twice makes a
    /// click run both bindings' actions.
    void Bind(const std::string& title, const std::string& ctx, const Engine::Action& sure,
              const Engine::Action& cancel, const std::string& txtSure, const std::string& txtCancel);
    /// Destroys the dialog's node.
    void Close();

    static void Describe(Engine::TypeBuilder<Alter>& type);

private:
    void Awake() override;
    void BindButton(Engine::Button* button, Engine::Text* caption, const Engine::Action& action,
                    const std::string& text);

    Engine::Ref<Engine::Text> m_txtSure;
    Engine::Ref<Engine::Text> m_txtCancel;
    Engine::Ref<Engine::Button> m_btnSure;
    Engine::Ref<Engine::Button> m_btnCancel;
    Engine::Ref<Engine::Node> m_trans;
    Engine::Ref<Engine::Text> m_txtTitle;
    Engine::Ref<Engine::Text> m_txtCtx;
};
