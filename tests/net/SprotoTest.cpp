/*
 * Checks the sproto stack from the bottom up: field encoding and zero packing against known bytes,
 * the package header, and then the protocol registry and RPC sessions with messages defined in
 * Lua. The codec tests build input through Encode or Hex and read fields back in tag order. The
 * RPC tests load the script messages into the shared host for each test and reload it afterwards.
 * There a request travels from Invoke to Dispatch on a second SprotoRpc, and its answer comes back
 * the same way.
 */
#include <gtest/gtest.h>

#include "net/ScriptMessages.h"
#include "net/sproto/Package.h"
#include "net/sproto/SprotoAdaptors.h"
#include "net/sproto/SprotoRpc.h"
#include "script/host/HotfixManager.h"

using namespace Sproto;
using Engine::Value;

namespace {

// Reads two hex digits and skips one separator, hence the step of 3. "6f 6b" has five characters:
// pairs are read at 0 and 3, and the loop stops at 6.
Bytes Hex(const std::string& text) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 3) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// `fields` must cover the tags that the callback writes; the default of 8 allows 0 to 7. The bytes
// are taken only after close has completed the message.
Bytes Encode(const std::function<void(SprotoTypeSerialize&)>& write, int fields = 8) {
    SprotoStream stream;
    SprotoTypeSerialize serializer(fields);
    serializer.open(stream);
    write(serializer);
    serializer.close();
    return stream.Written();
}

TEST(SprotoCodec, KnownAnswerFromTheWireFormat) {
    Bytes encoded = Encode([](SprotoTypeSerialize& s) {
        s.write_integer(0, 5);
        s.write_string(2, "ok");
    });
    // Three field words follow the count 03 00. The integer 5 is stored inline as (5 + 1) * 2 =
    // 0x0c, the odd word 01 skips the unused tag 1, and the zero word says that tag 2 has its
    // value in the data part: length 2, then "ok".
    EXPECT_EQ(encoded, Hex("03 00 0c 00 01 00 00 00 02 00 00 00 6f 6b"));
    SprotoPack pack;
    // Each group of eight bytes becomes a mask of its non-zero bytes followed by those bytes. In
    // the first group, bytes 0, 2 and 4 are set: 1 + 4 + 16 = 0x15. The second is padded with
    // zeros to eight and has bytes 0, 4 and 5: 1 + 16 + 32 = 0x31.
    EXPECT_EQ(pack.pack(encoded), Hex("15 03 0c 01 31 02 6f 6b"));

    SprotoTypeDeserialize reader(pack.unpack(Hex("15 03 0c 01 31 02 6f 6b")));
    EXPECT_EQ(reader.read_tag(), 0);
    EXPECT_EQ(reader.read_integer(), 5);
    EXPECT_EQ(reader.read_tag(), 2);
    EXPECT_EQ(reader.read_string(), "ok");
    EXPECT_EQ(reader.read_tag(), -1);
    // Unpacking gives 16 bytes because of the padding, but the message itself is 2 + 6 + 4 + 2 =
    // 14 bytes long.
    EXPECT_EQ(reader.size(), 14);
}

TEST(SprotoCodec, ValuesOfEveryKindRoundTrip) {
    Bytes encoded = Encode([](SprotoTypeSerialize& s) {
        s.write_integer(0, -1);
        // An inline value is stored as (n + 1) * 2 in 16 bits. For 32766 that is 65534, which
        // fits; 32767 would need 65536.
        s.write_integer(1, 32766);         // the largest inline value
        s.write_integer(2, 32767);         // the first in a 4-byte block
        s.write_integer(3, 5000000000LL);  // 8 bytes
        s.write_boolean(4, true);
        s.write_double(5, 2.5);
        s.write_integer_list(6, {1, -2, 1LL << 40});
        s.write_string_list(7, {"a", "", "bc"});
    });
    SprotoTypeDeserialize reader(encoded);
    std::vector<std::int64_t> integers;
    for (int tag = 0; tag < 4; ++tag) {
        ASSERT_EQ(reader.read_tag(), tag);
        integers.push_back(reader.read_integer());
    }
    EXPECT_EQ(integers, (std::vector<std::int64_t>{-1, 32766, 32767, 5000000000LL}));
    // read_tag also moves the reader to the next field, so it is called here even though its
    // result is not checked.
    reader.read_tag();
    EXPECT_TRUE(reader.read_boolean());
    reader.read_tag();
    EXPECT_EQ(reader.read_double(), 2.5);
    reader.read_tag();
    EXPECT_EQ(reader.read_integer_list(), (std::vector<std::int64_t>{1, -2, 1LL << 40}));
    reader.read_tag();
    EXPECT_EQ(reader.read_string_list(), (std::vector<std::string>{"a", "", "bc"}));
    EXPECT_EQ(reader.read_tag(), -1);
}

TEST(SprotoCodec, ZeroPackingRunsAndTruncation) {
    SprotoPack pack;
    // A full group starts a run; one with six non-zero bytes joins it; a sparse one ends it.
    Bytes input = Hex("01 02 03 04 05 06 07 08 01 02 03 04 05 06 00 00 09 00 00 00 00 00 00 00");
    Bytes packed = pack.pack(input);
    // ff opens a run of raw groups and 01 is their number less one, so 16 bytes follow unchanged,
    // including the two zeros of the second group. The last group has only byte 0 set, which gives
    // mask 01 and the byte 09.
    EXPECT_EQ(packed, Hex("ff 01 01 02 03 04 05 06 07 08 01 02 03 04 05 06 00 00 01 09"));
    EXPECT_EQ(pack.unpack(packed), input);
    // The final mask still announces one byte, which is now gone.
    packed.pop_back();
    EXPECT_THROW(pack.unpack(packed), SprotoError);
    // The count promises five field words, ten bytes, but only one word follows. The constructor
    // already raises this, before any tag is read.
    EXPECT_THROW(SprotoTypeDeserialize(Hex("05 00 02 00")), SprotoError);
}

TEST(SprotoPackage, HeaderFieldsPresenceAndUnknownTags) {
    SprotoType::Package only;
    only.set_type(9);
    Bytes encoded = only.encode();
    // The word is (9 + 1) * 2 = 20, which is 0x14. The unset session takes no space, since nothing
    // follows the last field used.
    EXPECT_EQ(encoded, Hex("01 00 14 00"));  // one field word: 9
    SprotoType::Package decoded(encoded);
    EXPECT_TRUE(decoded.HasType());
    EXPECT_FALSE(decoded.HasSession());
    EXPECT_EQ(decoded.Tag(), -1);

    Bytes withExtra = Encode([](SprotoTypeSerialize& s) {
        s.write_integer(0, 3);
        s.write_integer(1, 70000);
        // Tag 2 is unknown to the header. init has to step over it and still count its bytes, or
        // the body would be read from the wrong place.
        s.write_string(2, "ignored");
    });
    Bytes body = Encode([](SprotoTypeSerialize& s) { s.write_integer(0, 42); });
    Bytes packet = withExtra;
    packet.insert(packet.end(), body.begin(), body.end());
    SprotoType::Package header;
    int consumed = header.init(packet, 0);
    EXPECT_EQ(header.type(), 3);
    EXPECT_EQ(header.session(), 70000);
    // The length covers the 70000 stored outside its field word and the unknown string as well, so
    // the body starts exactly here.
    EXPECT_EQ(consumed, static_cast<int>(withExtra.size()));
    SprotoTypeDeserialize rest(packet, static_cast<std::size_t>(consumed));
    rest.read_tag();
    EXPECT_EQ(rest.read_integer(), 42);
}

/// Script messages: requests "Game.Hello" and responses "Game.Reply" of tag 5.
class SprotoRpcTest : public testing::Test {
protected:
    void SetUp() override {
        Script::ModuleImage image;
        image.Add("Game/Messages.lua", NetTest::kScriptMessages);
        auto& host = Script::HotfixManager::Instance();
        host.Initialize();
        host.InitApp(image.Serialize(), std::nullopt);
        // Makes the Lua class and hands it back as a host ProtocolBase. Its constructor registers
        // tag 5 for request and response.
        protocol = host.Instantiate<ProtocolBase>("Game.Protocol", {});
        ASSERT_NE(protocol, nullptr);
    }
    void TearDown() override { Script::HotfixManager::Instance().Reload(); }

    // `make` names a static Lua function: "Make" builds a Game.Hello with id and text, "Make2" a
    // Game.Reply with only an id.
    std::shared_ptr<SprotoTypeBase> Message(const char* make, std::vector<Value> args) {
        Value made = Script::HotfixManager::Instance().InvokeStatic("Game.Hello", make, args);
        return Engine::ValueTraits<std::shared_ptr<SprotoTypeBase>>::From(made);
    }
    // Formats the message in Lua as "id:text", so a text that was never set reads as "nil".
    std::string Read(const std::shared_ptr<SprotoTypeBase>& message) {
        Value args[] = {Engine::ValueTraits<std::shared_ptr<SprotoTypeBase>>::To(message)};
        return Script::HotfixManager::Instance().InvokeStatic("Game.Hello", "Read", args).AsString();
    }

    std::shared_ptr<ProtocolBase> protocol;
};

TEST_F(SprotoRpcTest, RegistryMakesAndChecksScriptMessages) {
    ProtocolFunctionDictionary& registry = *protocol->Protocol();
    Bytes body = Encode([](SprotoTypeSerialize& s) {
        s.write_integer(0, 7);
        s.write_string(1, "hi");
    });
    auto request = registry.GenRequest(5, body, 0);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Read(request), "7:hi");
    EXPECT_EQ(MessageTypeName(*request), "Game.Hello");
    // The order matters: tag 6 has no entry yet, so this call throws. After HasResponse has
    // created an empty one, the same call returns null instead.
    EXPECT_THROW(registry.GenRequest(6, body, 0), std::out_of_range);
    EXPECT_FALSE(registry.HasResponse(6));  // makes an empty entry
    EXPECT_EQ(registry.GenRequest(6, body, 0), nullptr);

    ProtocolFunctionDictionary requestsOnly;
    requestsOnly.SetRequest<SprotoTypeBaseAdaptor::Adaptor>(5, "Game.Hello");
    // Tag 5 has an entry because of its request, so the absent response gives null and not an
    // exception.
    EXPECT_EQ(requestsOnly.GenResponse(5, body, 0), nullptr);
    EXPECT_FALSE(requestsOnly.HasResponse(5));

    ProtocolFunctionDictionary wrong;
    wrong.SetRequest<SprotoTypeBaseAdaptor::Adaptor>(5, "Game.Missing");
    EXPECT_EQ(wrong.GenRequest(5, body, 0), nullptr);  // the host made no object
}

TEST_F(SprotoRpcTest, RequestAndResponseRoundTripThroughSessions) {
    // Each side keeps its own sessions. The client remembers what it sent, so its answer must go
    // back to this same object.
    SprotoRpc client(*protocol);
    SprotoRpc server(*protocol);
    SprotoRpc::RpcRequest outgoing = client.Attach(*protocol);
    Bytes packet = outgoing.Invoke(*Message("Make", {11, "ping"}), 4);
    // Session 4 is still waiting for its answer, so it cannot be used for a second request.
    EXPECT_THROW(outgoing.Invoke(*Message("Make", {1, "again"}), 4), SprotoError);

    SprotoRpc::RpcInfo incoming = server.Dispatch(packet, 0);
    EXPECT_EQ(incoming.type, SprotoRpc::RpcType::REQUEST);
    EXPECT_EQ(incoming.tag, 5);
    EXPECT_EQ(incoming.session, 4);
    EXPECT_EQ(Read(incoming.requestObj), "11:ping");
    ASSERT_TRUE(incoming.Response);
    // Tag 5 expects a Game.Reply, so answering with a Game.Hello raises. The rejected attempt does
    // not use up the responder, as the next call shows.
    EXPECT_THROW(incoming.Response(*Message("Make", {1, "not a reply"})), SprotoError);
    Bytes answer = incoming.Response(*Message("Make2", {12}));

    SprotoRpc::RpcInfo response = client.Dispatch(answer, 0);
    EXPECT_EQ(response.type, SprotoRpc::RpcType::RESPONSE);
    EXPECT_EQ(response.session, 4);
    // Make2 sets no text, so the field is not written and arrives as nil.
    EXPECT_EQ(Read(response.responseObj), "12:nil");
    EXPECT_THROW(client.Dispatch(answer, 0), SprotoError);  // the session is done: "Unknown session: 4"
}

TEST_F(SprotoRpcTest, DispatchReadsFromTheOffset) {
    SprotoRpc client(*protocol);
    // Invoked without a session, so the server's info has none either.
    Bytes packet = client.Attach(*protocol).Invoke(*Message("Make", {3, "offset"}));
    // Three filler bytes put the packet at offset 3, where Dispatch is told to start.
    Bytes framed = {0xde, 0xad, 0xbe};
    framed.insert(framed.end(), packet.begin(), packet.end());
    SprotoRpc server(*protocol);
    SprotoRpc::RpcInfo info = server.Dispatch(framed, 3);
    EXPECT_EQ(info.tag, 5);
    EXPECT_FALSE(info.session);
    EXPECT_EQ(Read(info.requestObj), "3:offset");
    // An offset past the end of the buffer raises the codec's own error.
    EXPECT_THROW(server.Dispatch(framed, 99), SprotoError);
}

}  // namespace
