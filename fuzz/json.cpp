// Stored and downloaded JSON documents.
#include "data/json/Json.h"

#include "FuzzSupport.h"

using namespace Oru;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // DocumentParseError is the one accepted refusal of bad input; an exception of another type
    // escapes and ends the run.
    try {
        std::shared_ptr<Document> document = Document::Parse(FuzzSupport::Text(data, size));
        document->Dispose();
    } catch (const DocumentParseError&) {
    }
    return 0;
}
