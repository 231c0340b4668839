#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/gui/widgets/Button.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Oru {

/// The in-game survey page: offered by its button until the player completes
/// it once, which the player record remembers. Lives with its scene.
class QuestionH5Manager : public Engine::Component {
public:
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> QuestionH5Btn;
    Engine::Ref<Engine::Node> QuestionH5BtnPanel;  ///< shown after the survey
    bool GetSuveryIdSuccess = false;
    std::string GetSuveryId = "0";

    static QuestionH5Manager* Instance() { return s_instance.Get(); }

    void openQuestionH5();
    void closeQuestionH5Panel();
    void showQuestionH5();
    void setQuestionH5BtnVis(bool isshow);
    bool GetIsOpenQuestionH5();
    void GetQuestionH5Id();
    void getVerForNet() {}
    void AddResources() {}

    static void Describe(Engine::TypeBuilder<QuestionH5Manager>& type);

private:
    void Awake() override;
    void Start() override;

    static inline Engine::Ref<QuestionH5Manager> s_instance;
};

}  // namespace Oru
