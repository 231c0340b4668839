/*
 * Enters six classes of the hot update into the engine's type registry, each under its "Oru."
 * name; the headers are included because registering a class needs its full definition, not just a
 * forward declaration.
 */
#include "update/UpdateTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "update/ResManifest.h"
#include "update/UpdateCenter.h"
#include "update/http/HttpDataTask.h"
#include "update/http/HttpDownloadTask.h"
#include "update/release/ResRelease.h"

namespace Oru {

void RegisterUpdateTypes() {
    Engine::Types::Register<DownloadManager>("Oru.DownloadManager");
    Engine::Types::Register<ResRelease>("Oru.ResRelease");
    Engine::Types::Register<UpdateCenter>("Oru.UpdateCenter");
    Engine::Types::Register<UpdateDataEntity>("Oru.UpdateDataEntity");
    Engine::Types::Register<HttpDefaultRequest>("Oru.HttpDefaultRequest");
    Engine::Types::Register<ResManifest>("Oru.ResManifest");
}

}  // namespace Oru
