// A sproto message read field by field, as a generated reader does.
#include "FuzzSupport.h"
#include "net/sproto/SprotoCodec.h"

using namespace Sproto;

namespace {

// The input itself chooses the reads: each tag modulo 7 picks a reader until the tag is -1. Tag 9,
// for example, gives 2 and reads an integer list.
void ReadAll(const Engine::Bytes& data, int depth) {
    SprotoTypeDeserialize d(data);
    for (int tag = d.read_tag(); tag != -1; tag = d.read_tag()) {
        switch (tag % 7) {
            case 0:
                d.read_integer();
                break;
            case 1:
                d.read_string();
                break;
            case 2:
                d.read_integer_list();
                break;
            case 3:
                d.read_string_list();
                break;
            case 4:
                // Messages nest only as deep as the input says, up to depth 8. There a nested
                // message is skipped as unknown data, which bounds the recursion.
                if (depth < 8) {
                    ReadAll(d.read_message(), depth + 1);
                } else {
                    d.read_unknow_data();
                }
                break;
            case 5:
                d.read_double();
                break;
            default:
                d.read_boolean_list();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // ReadAll catches nothing, so an error at any depth ends the whole read here.
    try {
        ReadAll(FuzzSupport::Bytes(data, size), 0);
    } catch (const SprotoError&) {
    }
    return 0;
}
