/*
 * Finds the dialog's parts by fixed paths when it wakes, then fills them in Bind. Awake must have
 * run before Bind, because a part not found yet is skipped without notice.
 */
#include "ui/widgets/Alter.h"

#include "engine/scene/Node.h"

namespace {

// Gives null both when the path leads to no node and when the node lacks the component, so a
// template may leave parts out.
template <class T>
T* PartAt(Engine::Node& root, const char* path) {
    Engine::Node* node = root.FindChild(path);
    return node ? node->GetComponent<T>() : nullptr;
}

}  // namespace

void Alter::Awake() {
    m_trans = &GetNode();
    m_btnSure = PartAt<Engine::Button>(GetNode(), kSureButtonPath);
    m_txtSure = PartAt<Engine::Text>(GetNode(), kSureTextPath);
    m_btnCancel = PartAt<Engine::Button>(GetNode(), kCancelButtonPath);
    m_txtCancel = PartAt<Engine::Text>(GetNode(), kCancelTextPath);
    m_txtTitle = PartAt<Engine::Text>(GetNode(), kTitlePath);
    m_txtCtx = PartAt<Engine::Text>(GetNode(), kContentPath);
}

void Alter::Bind(const std::string& title, const std::string& ctx, const Engine::Action& sure,
                 const Engine::Action& cancel, const std::string& txtSure, const std::string& txtCancel) {
    if (m_txtTitle) {
        m_txtTitle->text = title;
    }
    if (m_txtCtx) {
        m_txtCtx->text = ctx;
    }
    BindButton(m_btnSure.Get(), m_txtSure.Get(), sure, txtSure);
    BindButton(m_btnCancel.Get(), m_txtCancel.Get(), cancel, txtCancel);
}

void Alter::BindButton(Engine::Button* button, Engine::Text* caption, const Engine::Action& action,
                       const std::string& text) {
    if (!button) {
        return;
    }
    // The button is only ever hidden here: a later Bind with an action does not show it again.
    if (!action) {
        button->GetNode().SetActive(false);
        return;
    }
    if (caption) {
        caption->text = text;
    }
    // The listener holds its own copy of the action, as the reference passed in may end with Bind.
    // The action runs before Close, while the dialog still exists.
    button->onClick.AddListener(Engine::Delegate<void(const Engine::Value&)>(
        this, "AlterChoice", [this, action](const Engine::Value&) {
            action();
            Close();
        }));
}

void Alter::Close() {
    Engine::Destroy(&GetNode());
}

void Alter::Describe(Engine::TypeBuilder<Alter>& type) {
    type.Base<Engine::Component>().Method("Bind", &Alter::Bind).Method("Close", &Alter::Close);
}
