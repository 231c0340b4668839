#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "data/assets/AssetBundleManager.h"
#include "data/files/PathHelper.h"
#include "engine/os/Application.h"
#include "engine/os/Preferences.h"
#include "engine/os/SaveStore.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace BookTest {

/// A packaged content folder and a data folder of the test's own under the
/// temp folder; textures written into it are found by the asset door as
/// (group, name).
class ContentFolder {
public:
    ContentFolder() {
        m_root = std::filesystem::temp_directory_path() /
                 ("folio-level-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(Content());
        std::filesystem::create_directories(m_root / "data");
        Engine::Application::SetDataFolder((m_root / "data").string());
        Engine::Application::SetContentFolder(Content().string());
        Engine::Preferences::Reload();
        Engine::SaveStore::Forget();
        Engine::Resources::UnmountAll();
        Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(Content().string()));
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
    }
    ~ContentFolder() {
        Engine::Resources::UnmountAll();
        std::filesystem::remove_all(m_root);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    /// Writes `texture` as GROUP/NAME.png and lists it; call Publish when done.
    void AddTexture(const std::string& group, const std::string& name,
                    const std::shared_ptr<Engine::Texture>& texture) {
        std::filesystem::path file = Content() / group / (name + ".png");
        std::filesystem::create_directories(file.parent_path());
        Engine::Bytes png = texture->ToPng();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        m_entries[Lower(group) + "@" + Lower(name)] = "Assets/Resources/" + group + "/" + name + ".png";
    }
    /// Writes a text file GROUP/FILE and lists it under the file's stem.
    void AddText(const std::string& group, const std::string& file, const std::string& text) {
        std::filesystem::path path = Content() / group / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        m_entries[Lower(group) + "@" + Lower(path.stem().string())] =
            "Assets/Resources/" + group + "/" + file;
    }
    /// Writes the asset map and has the asset door read it.
    void Publish() {
        std::ofstream info(Content() / "buildInfo.json");
        info << "{";
        const char* separator = "";
        for (const auto& [key, path] : m_entries) {
            info << separator << "\"" << key << "\": [\"" << path << "\"]";
            separator = ", ";
        }
        info << "}";
        info.close();
        Oru::AssetBundleManager::Initialize();
    }

private:
    std::filesystem::path Content() const { return m_root / "content"; }
    static std::string Lower(std::string text) {
        for (char& c : text) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    }

    std::filesystem::path m_root;
    std::map<std::string, std::string> m_entries;
};

}  // namespace BookTest
