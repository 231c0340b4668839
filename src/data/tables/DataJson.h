#pragma once

#include <any>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/log/Logger.h"
#include "data/tables/IConfig.h"

namespace Oru {

/// The rows of one table: shared, so that tables built while the store stays
/// open share one list and the same row objects.
template <class T>
using RowList = std::shared_ptr<std::vector<std::shared_ptr<T>>>;

/// The JSON table loader and its cache by table name. A table is the packaged
/// text resource "Settings/" + name: one JSON object whose member values are
/// the rows, in text order. Main thread only.
class DataSource {
public:
    static constexpr const char* kFolder = "Settings/";

    template <class T>
    RowList<T> GetData(const std::string& name) {
        if (RowList<T> cached = GetSource<T>(name)) {
            return cached;
        }
        return ParseFromJson<T>(name);
    }
    /// The cached rows, or null; std::bad_any_cast when they were parsed for another row type.
    template <class T>
    RowList<T> GetSource(const std::string& name) const {
        auto found = _sources.find(name);
        return found == _sources.end() ? nullptr : std::any_cast<RowList<T>>(found->second);
    }
    template <class T>
    RowList<T> ParseFromJson(const std::string& name);
    static std::string GetPath(const std::string& file) { return kFolder + file; }
    void Close() { _sources.clear(); }

private:
    /// Reads the rows of a table resource (none when it is missing) and logs the time it took.
    static std::vector<std::shared_ptr<void>> ReadRows(const std::string& name,
                                                       const std::type_info& rowType);

    std::map<std::string, std::any> _sources;
};

/// The shared JSON store: open while DS exists.
class DataJson {
public:
    static inline std::unique_ptr<DataSource> DS;

    static void Init() {
        if (!DS) {
            DS = std::make_unique<DataSource>();
        }
    }
    static void Close() {
        if (DS) {
            DS->Close();
            DS.reset();
        }
    }
};

/// Building a table while the store is closed.
class DataStoreClosed : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <class T>
RowList<T> DataSource::ParseFromJson(const std::string& name) {
    auto rows = std::make_shared<std::vector<std::shared_ptr<T>>>();
    for (std::shared_ptr<void>& row : ReadRows(name, typeid(T))) {
        rows->push_back(std::static_pointer_cast<T>(row));
    }
    _sources[name] = rows;
    return rows;
}

/// The shared half of the JSON tables: the rows in file order and the
/// table's own logger. `Row` has an int `id`.
template <class Row>
class ConfigTable : public IConfig {
public:
    ::Logger TableLogger;  // core's table logger, not the asset logger of this namespace
    RowList<Row> datas = std::make_shared<std::vector<std::shared_ptr<Row>>>();

protected:
    /// Fills the table from the store: the rows, and `byId` by their id; a
    /// second row with an id already present fails the build.
    void Build(const std::string& resourceName, std::map<int, std::shared_ptr<Row>>& byId) {
        if (!DataJson::DS) {
            throw DataStoreClosed("the JSON table store is closed: " + resourceName);
        }
        datas = DataJson::DS->GetData<Row>(resourceName);
        for (const auto& row : *datas) {
            if (!byId.emplace(row->id, row).second) {
                throw std::invalid_argument(resourceName + ": the id " + std::to_string(row->id) +
                                            " appears twice");
            }
        }
    }
    std::shared_ptr<Row> Lookup(const std::map<int, std::shared_ptr<Row>>& byId, int id,
                                const std::shared_ptr<Row>& def, const char* lookupName) const {
        if (auto found = byId.find(id); found != byId.end()) {
            return found->second;
        }
        if (def) {
            return def;
        }
        TableLogger.ErrorLine("{} failed, ID: {}", lookupName, id);
        return nullptr;
    }
};

}  // namespace Oru
