#include "data/assets/ResLoadRecorder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "data/files/PathHelper.h"
#include "engine/reflect/TypeBuilder.h"

namespace {

/// A script's path, resolved inside the data folder.
std::string ScriptPath(const std::string& path) {
    std::filesystem::path relative(path);
    bool climbs =
        std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
    if (path.empty() || relative.is_absolute() || climbs) {
        throw std::invalid_argument("the recorder writes inside the data folder only, not to \"" + path +
                                    "\"");
    }
    return Oru::PathHelper::DataPath() + path;
}

std::ofstream OpenOrFail(const std::string& path, std::ios::openmode mode) {
    std::ofstream file(path, mode);
    if (!file) {
        throw std::ios_base::failure("cannot write " + path);
    }
    return file;
}

}  // namespace

void ResLoadRecorder::AppendLineToFile(const std::string& path, const std::string& ctx) {
    if (!s_recorde) {
        return;
    }
    std::error_code code;
    if (!std::filesystem::exists(path, code)) {
        OpenOrFail(path, std::ios::out);
    }
    if (std::find(s_curCtxs.begin(), s_curCtxs.end(), ctx) != s_curCtxs.end()) {
        return;
    }
    OpenOrFail(path, std::ios::app) << ctx << "\n";
    s_curCtxs.push_back(ctx);
}

void ResLoadRecorder::ClearFileCtx(const std::string& path) {
    if (s_recorde) {
        OpenOrFail(path, std::ios::out | std::ios::trunc);
    }
}

void ResLoadRecorder::Describe(Engine::TypeBuilder<ResLoadRecorder>& type) {
    type.Static("SetRecordToggle", &ResLoadRecorder::SetRecordToggle)
        .Static(
            "AppendLineToFile",
            +[](const std::string& path, const std::string& ctx) { AppendLineToFile(ScriptPath(path), ctx); })
        .Static(
            "ClearFileCtx", +[](const std::string& path) { ClearFileCtx(ScriptPath(path)); });
}
