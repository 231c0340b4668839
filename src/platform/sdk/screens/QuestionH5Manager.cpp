/*
 * Offers the survey and records its outcome. Awake asks the channel for the survey's resources,
 * and Start attaches the buttons and asks for the window configuration. The survey opens only when
 * the resources are loaded, the configuration has arrived and the player record does not say it
 * was completed. Completing it shows the follow-up panel and retires the button; an uncompleted
 * survey makes the button visible for another try. The two flags in the player record steer this
 * together with the channel's survey state.
 */
#include "platform/sdk/screens/QuestionH5Manager.h"

#include "core/log/Console.h"
#include "data/saves/AppData.h"
#include "engine/scene/Node.h"
#include "platform/sdk/ChannelSdk.h"
#include "ui/view/QueueManager.h"

namespace Oru {
namespace {

constexpr const char* kSurveyWindowId = "1";

Tallowick::AppData& Record() {
    return Tallowick::AppData::Instance();
}

}  // namespace

void QuestionH5Manager::Awake() {
    // The latest component to wake becomes the instance; there is no check for an earlier one.
    s_instance = Engine::Ref<QuestionH5Manager>(this);
    // The answer sets no state here: whether the survey can open is asked from SurveyState() each
    // time.
    ChannelSdk::Current().FetchSurveyResources(
        [](bool, const std::string&) { Console::Info("问卷调查资源下载成功！"); });
}

void QuestionH5Manager::Start() {
    if (QuestionH5Btn) {
        QuestionH5Btn->onClick.AddListener(Engine::Delegate<void(const Engine::Value&)>(
            this, "QuestionH5Manager.open", [this](const Engine::Value&) { openQuestionH5(); }));
    }
    if (closeButton) {
        closeButton->onClick.AddListener(Engine::Delegate<void(const Engine::Value&)>(
            this, "QuestionH5Manager.close", [this](const Engine::Value&) { closeQuestionH5Panel(); }));
    }
    GetQuestionH5Id();
}

void QuestionH5Manager::GetQuestionH5Id() {
    // The completion may outlive this component, so it holds a Ref and tests it instead of
    // capturing this.
    Engine::Ref<QuestionH5Manager> self(this);
    ChannelSdk::Current().FetchSurveyWindowConfig([self](bool ok, const std::string& info) {
        Console::Info("获取窗口id = " + info);
        if (!self) {
            return;
        }
        if (ok) {
            self->GetSuveryIdSuccess = true;
            // The id is the constant above; the text the channel answers with is only logged.
            self->GetSuveryId = kSurveyWindowId;
        } else {
            self->GetSuveryIdSuccess = false;
            Console::Info("获取窗口id配置失败");
        }
    });
}

bool QuestionH5Manager::GetIsOpenQuestionH5() {
    switch (ChannelSdk::Current().SurveyState()) {
        case SurveyResState::Loaded:
            Console::Info("问卷调查加载成功");
            return true;
        case SurveyResState::UnLoad:
            Console::Info("问卷调查未开始加载");
            return false;
        case SurveyResState::Loading:
            Console::Info("问卷调查加载中");
            return false;
        case SurveyResState::LoadFail:
            Console::Info("问卷调查加载失败");
            return false;
    }
    // Reached only by a value outside the four enumerators, which counts as not loaded.
    return false;
}

void QuestionH5Manager::openQuestionH5() {
    // Checked at each press, so a press before the window configuration arrives does nothing and a
    // later one can succeed.
    if (!GetIsOpenQuestionH5() || !GetSuveryIdSuccess || Record().isQuestionH5Sucess) {
        return;
    }
    Engine::Ref<QuestionH5Manager> self(this);
    ChannelSdk::Current().OpenSurvey(GetSuveryId, [self](bool completed, const std::string&) {
        if (!self) {
            return;
        }
        if (completed) {
            self->showQuestionH5();
            return;
        }
        if (QueueManager* queue = QueueManager::I()) {
            queue->ShowQueueActionScreens();
        }
        // Must be set before the next call, which returns without touching the button while this
        // flag is false.
        Record().isShowQuestionH5 = true;
        self->setQuestionH5BtnVis(true);
    });
}

void QuestionH5Manager::showQuestionH5() {
    if (QuestionH5BtnPanel) {
        QuestionH5BtnPanel->SetActive(true);
    }
    // Has to come before the two record changes: either of them makes setQuestionH5BtnVis return
    // early, and the button would stay visible.
    setQuestionH5BtnVis(false);
    Record().isQuestionH5Sucess = true;
    Record().isShowQuestionH5 = false;
}

// The conditions guard hiding as well as showing; when one fails, the button keeps the state it
// had.
void QuestionH5Manager::setQuestionH5BtnVis(bool isshow) {
    if (!Record().isShowQuestionH5 || !GetIsOpenQuestionH5() || Record().isQuestionH5Sucess ||
        !GetSuveryIdSuccess) {
        return;
    }
    if (QuestionH5Btn) {
        QuestionH5Btn->GetNode().SetActive(isshow);
    }
}

void QuestionH5Manager::closeQuestionH5Panel() {
    if (QuestionH5BtnPanel) {
        QuestionH5BtnPanel->SetActive(false);
    }
}

void QuestionH5Manager::Describe(Engine::TypeBuilder<QuestionH5Manager>& type) {
    type.Field("closeButton", &QuestionH5Manager::closeButton)
        .Field("QuestionH5Btn", &QuestionH5Manager::QuestionH5Btn)
        .Field("QuestionH5BtnPanel", &QuestionH5Manager::QuestionH5BtnPanel)
        .Field("GetSuveryIdSuccess", &QuestionH5Manager::GetSuveryIdSuccess)
        .Field("GetSuveryId", &QuestionH5Manager::GetSuveryId)
        .Static("Instance", &QuestionH5Manager::Instance)
        .Method("openQuestionH5", &QuestionH5Manager::openQuestionH5)
        .Method("closeQuestionH5Panel", &QuestionH5Manager::closeQuestionH5Panel)
        .Method("showQuestionH5", &QuestionH5Manager::showQuestionH5)
        .Method("setQuestionH5BtnVis", &QuestionH5Manager::setQuestionH5BtnVis)
        .Method("GetIsOpenQuestionH5", &QuestionH5Manager::GetIsOpenQuestionH5)
        .Method("GetQuestionH5Id", &QuestionH5Manager::GetQuestionH5Id)
        .Method("getVerForNet", &QuestionH5Manager::getVerForNet)
        .Method("AddResources", &QuestionH5Manager::AddResources);
}

}  // namespace Oru
