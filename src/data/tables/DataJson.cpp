/*
 * Reads one JSON table into type-erased rows, using the registered description of the row type.
 * The rows come back as void pointers, so the caller has to cast them to the type it asked for.
 */
#include "data/tables/DataJson.h"

#include <fmt/format.h>

#include "core/log/Log.h"
#include "data/assets/PackagedResources.h"
#include "data/json/RcJson.h"
#include "engine/scene/Time.h"

namespace Oru {

std::vector<std::shared_ptr<void>> DataSource::ReadRows(const std::string& name,
                                                        const std::type_info& rowType) {
    double start = Engine::Time::RealtimeSinceStartup();
    std::string path = GetPath(name);
    std::vector<std::shared_ptr<void>> rows;
    // A table without text is no error: the result is empty and the timing line is still logged.
    if (auto text = PackagedResources::ReadText(path)) {
        const Engine::TypeInfo* described = Engine::Types::Find(rowType);
        if (!described) {
            throw std::logic_error(path + ": its row type is not described");
        }
        JsonTarget row = JsonTarget::RecordOf(*described);
        std::shared_ptr<Document> document = Document::Parse(*text);
        try {
            if (!document->Root().IsObject()) {
                throw JsonInvalidOperation(path + ": a table is one JSON object");
            }
            auto members = document->Root().GetObject();
            for (const auto& [key, value] : members->Members()) {
                // The member's key serves only the error message, so {"7": {"id": 3}} gives a row
                // with id 3. One member that is not an object fails the whole table.
                Engine::Value read = rcjson::ReadValue(row, value, true);
                if (!read.GetBoxed()) {
                    throw JsonInvalidCast(fmt::format("{}: the row \"{}\" is not an object", path, *key));
                }
                rows.push_back(read.GetBoxed()->object);
            }
            members->Dispose();
        } catch (...) {
            // Disposes of the document on failure too, then passes the same exception on.
            document->Dispose();
            throw;
        }
        document->Dispose();
    }
    Log::Warn(
        fmt::format("Json open data path: {} cost :{} ", path, Engine::Time::RealtimeSinceStartup() - start));
    return rows;
}

}  // namespace Oru
