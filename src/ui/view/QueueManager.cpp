/*
 * Holds screens that wait to open and runs them one at a time, in the order they were added.
 * Nothing here opens the next screen by itself: a ShowQueueActionScreens call takes one entry, and
 * ChekScreen tells the caller whether a marked screen is already up. A follow-up callback is
 * folded into the entry's action on queuing, so the dequeuing side deals with a single action.
 */
#include "ui/view/QueueManager.h"

#include "engine/scene/Node.h"

namespace {

Engine::Ref<QueueManager> s_instance;

}  // namespace

QueueManager* QueueManager::I() {
    return s_instance ? s_instance.Get() : nullptr;
}

void QueueManager::Awake() {
    s_instance = this;
}

void QueueManager::ShowQueueActionScreens() {
    if (openScreenQueue.empty()) {
        return;
    }
    // The entry leaves the queue before its action runs, so the action may queue more screens or
    // call this method again; the local pointer keeps the entry alive meanwhile.
    std::shared_ptr<QueueOPenScreen> next = std::move(openScreenQueue.front());
    openScreenQueue.pop_front();
    if (next && next->action) {
        next->action();
    }
}

bool QueueManager::ChekScreen() const {
    // A marker whose own flag is set counts even when a parent node is inactive.
    for (const ScreensType* marker : GetNode().GetComponentsInChildren<ScreensType>(true)) {
        if (marker->GetNode().ActiveSelf()) {
            return true;
        }
    }
    return false;
}

void QueueManager::AddQueueOPenScreen(std::shared_ptr<QueueOPenScreen> awakeCallBack,
                                      Engine::Action returnCallBack) {
    if (awakeCallBack && returnCallBack) {
        // The entry may be the caller's own record: the queue keeps a copy.
        auto entry = std::make_shared<QueueOPenScreen>(*awakeCallBack);
        // An entry without an action still gets one here, which runs just the callback. A null
        // entry skips this block, and its callback is dropped.
        entry->action =
            Engine::Action([open = awakeCallBack->action, returnCallBack = std::move(returnCallBack)] {
                if (open) {
                    open();
                }
                returnCallBack();
            });
        awakeCallBack = std::move(entry);
    }
    openScreenQueue.push_back(std::move(awakeCallBack));
}

void QueueManager::AddQueueOPenScreen(std::shared_ptr<QueueOPenScreen> awakeCallBack) {
    openScreenQueue.push_back(std::move(awakeCallBack));
}

void QueueOPenScreen::Describe(Engine::TypeBuilder<QueueOPenScreen>& type) {
    type.Field("_state", &QueueOPenScreen::_state).Field("action", &QueueOPenScreen::action);
}

void ScreensType::Describe(Engine::TypeBuilder<ScreensType>& type) {
    type.Base<Engine::Component>().Field("openScreenState", &ScreensType::openScreenState);
}

void QueueManager::Describe(Engine::TypeBuilder<QueueManager>& type) {
    type.Base<Engine::Component>()
        .Static("I", &QueueManager::I)
        .Method("ShowQueueActionScreens", &QueueManager::ShowQueueActionScreens)
        .Method("ChekScreen", &QueueManager::ChekScreen)
        .Method("AddQueueOPenScreen",
                static_cast<void (QueueManager::*)(std::shared_ptr<QueueOPenScreen>, Engine::Action)>(
                    &QueueManager::AddQueueOPenScreen))
        .Method("AddQueueOPenScreen", static_cast<void (QueueManager::*)(std::shared_ptr<QueueOPenScreen>)>(
                                          &QueueManager::AddQueueOPenScreen));
}
