#include "script/bases/CompLikeEntity.h"

namespace Script {

void CompLikeEntity::Describe(Engine::TypeBuilder<CompLikeEntity>& type) {
    // Start and OnDestroy are abstract: a script class has no base version to call.
    type.Field("enable", &CompLikeEntity::enable)
        .Field("needUpdate", &CompLikeEntity::needUpdate)
        .Field("transform", &CompLikeEntity::transform)
        .Method("OnEnable", &CompLikeEntity::OnEnable)
        .Method("Update", &CompLikeEntity::Update)
        .Method("OnDisable", &CompLikeEntity::OnDisable)
        .Method("LateUpdate", &CompLikeEntity::LateUpdate)
        .Method("FixedUpdate", &CompLikeEntity::FixedUpdate);
}

}  // namespace Script
