#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <zip.h>

#include "data/files/PathHelper.h"
#include "data/tables/DataSqlite.h"
#include "update/ResManifest.h"
#include "update/UpdateCenter.h"
#include "update/UpdateFixture.h"

/// Drives updates as the script package does, and compares folders.
class UpdateDriverFixture : public UpdateFixture {
protected:
    /// Check, manifest, downloads, installation; true once "unzipFinish" came
    /// (or the diff was empty). A new centre for every update.
    bool DriveUpdate(const std::string& url, EventLog& log) {
        Oru::UpdateCenter::DestroyInstance();
        Oru::UpdateCenter& center = Oru::UpdateCenter::Instance();
        center.InitUpdateCheckData(url);
        center.StartCheckUpdate();
        if (!StepUntil([&] { return log.Count("checkUpdateFinish") > 0; }) ||
            !log.Last("checkUpdateFinish").AsString().empty()) {
            return false;
        }
        center.DownloadMeta();
        if (!StepUntil([&] { return log.Count("metaDownloadFinish") > 0; })) {
            return false;
        }
        auto entity = log.Last("metaDownloadFinish").AsRecord<Oru::UpdateDataEntity>();
        if (!entity || entity->error) {
            return false;
        }
        bool empty = center.CheckData()->GetUpdateContentList().empty();
        center.StartNextDownload();
        if (empty) {
            return true;
        }
        return StepUntil([&] { return log.Has("unzipFinish") || log.Has("updateFailed=record"); }, 240) &&
               log.Has("unzipFinish");
    }

    /// The game's configuration database, which its scripts read at start, with
    /// a table "facts" holding one value that tells the versions apart.
    static void MakeConfigDb(const std::filesystem::path& path, const std::string& value) {
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::copy_file(std::filesystem::path(FOLIO_RES_DIR) / "Settings/config.db", path,
                                   std::filesystem::copy_options::overwrite_existing);
        constexpr int kReadWrite = 0x2;
        Oru::SqliteConnection db(path.string(), kReadWrite);
        db.Execute("CREATE TABLE facts (name TEXT, value TEXT)");
        db.Execute("INSERT INTO facts VALUES ('greeting', ?)", {value});
    }

    /// Bytes that do not compress, the same for the same seed.
    static std::string Noise(std::size_t size, std::uint32_t seed) {
        std::string bytes(size, ' ');
        for (char& c : bytes) {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<char>(seed >> 24);
        }
        return bytes;
    }

    static std::string BundlePath() { return Oru::PathHelper::AssetBundlePath() + "ui.rq"; }

    /// The game's content at a version, written as folio-pack leaves it:
    /// a bundle, the configuration database, an archive, plain files and
    /// "meta.json". Version 1 also has "old.txt", which version 2 removes.
    static void BuildVersion(const std::filesystem::path& folder, int version, std::size_t bulk = 0) {
        std::filesystem::remove_all(folder);
        std::string v = std::to_string(std::min(version, 2));
        MakeArchive(folder / BundlePath(),
                    {{"greeting.txt", "hello v" + v}, {"bulk.bin", Noise(bulk, version >= 2)}},
                    ZipCompression::kStore);
        MakeConfigDb(folder / "Settings/config.db", "value v" + v);
        ZipEntries pages{{"level/page.txt", "page v" + std::to_string(version)}};
        if (version >= 3) {
            pages.emplace_back("level/extra/new.txt", "new in v3");
        }
        pages.emplace_back("level/bulk.bin", Noise(bulk, static_cast<std::uint32_t>(version)));
        MakeArchive(folder / "packs/level.zip", pages, ZipCompression::kStore);
        Write(folder / "same.txt", "unchanged");
        if (version == 1) {
            Write(folder / "old.txt", "removed in v2");
        }
        Oru::ResManifest::Publish(folder.string(), version);
    }

    /// What a data folder holds after installing the served folder: its files,
    /// with every archive replaced by its extracted entries.
    static std::map<std::string, std::string> Installed(const std::filesystem::path& served) {
        std::map<std::string, std::string> files;
        for (const auto& [path, bytes] : Tree(served)) {
            if (!path.ends_with(".zip")) {
                files[path] = bytes;
                continue;
            }
            std::string folder = std::filesystem::path(path).parent_path().generic_string();
            int error = 0;
            zip_t* archive = zip_open((served / path).c_str(), ZIP_RDONLY, &error);
            for (zip_int64_t i = 0; archive && i < zip_get_num_entries(archive, 0); ++i) {
                zip_stat_t stat;
                zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
                std::string text(stat.size, '\0');
                zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
                zip_fread(entry, text.data(), text.size());
                zip_fclose(entry);
                files[(folder.empty() ? "" : folder + "/") + stat.name] = text;
            }
            zip_discard(archive);
        }
        return files;
    }

    /// The paths whose content differs between two trees (or that one lacks).
    static std::vector<std::string> Differences(const std::map<std::string, std::string>& a,
                                                const std::map<std::string, std::string>& b) {
        std::vector<std::string> paths;
        for (const auto& [path, bytes] : a) {
            auto other = b.find(path);
            if (other == b.end() || other->second != bytes) {
                paths.push_back(path);
            }
        }
        for (const auto& [path, bytes] : b) {
            if (!a.contains(path)) {
                paths.push_back(path);
            }
        }
        return paths;
    }

    /// Puts the installed form of a served folder into the data folder, as a
    /// finished release or update leaves it.
    void InstallAsReleased(const std::filesystem::path& served) {
        for (const auto& [path, bytes] : Installed(served)) {
            Write(DataPath() / path, bytes);
        }
    }

    /// Every file below the folder by relative path, with its content.
    static std::map<std::string, std::string> Tree(const std::filesystem::path& folder) {
        std::map<std::string, std::string> files;
        if (!std::filesystem::exists(folder)) {
            return files;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files[std::filesystem::relative(entry.path(), folder).generic_string()] = Read(entry.path());
            }
        }
        return files;
    }
};
