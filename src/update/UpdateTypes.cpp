#include "update/UpdateTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "update/UpdateCenter.h"
#include "update/http/HttpDownloadTask.h"
#include "update/release/ResRelease.h"

namespace Oru {

void RegisterUpdateTypes() {
    Engine::Types::Register<DownloadManager>("Oru.DownloadManager");
    Engine::Types::Register<ResRelease>("Oru.ResRelease");
    Engine::Types::Register<UpdateCenter>("Oru.UpdateCenter");
}

}  // namespace Oru
