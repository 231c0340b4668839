// KEX tables: a header, then the text table read column by column.
#include <sstream>

#include "FuzzSupport.h"
#include "data/tables/DataReader.h"
#include "data/tables/I18nConfig.h"

using namespace Oru;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream stream(FuzzSupport::Text(data, size));
    DataReader reader(stream);
    try {
        if (reader.ReadHeader()) {
            I18nConfig::Deserialize(reader);
        }
    } catch (const DataBoundError&) {
    } catch (const std::invalid_argument&) {  // a key twice
    }
    return 0;
}
