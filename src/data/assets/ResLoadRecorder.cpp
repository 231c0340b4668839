#include "data/assets/ResLoadRecorder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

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
