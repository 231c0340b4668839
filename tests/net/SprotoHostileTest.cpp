/*
 * Feeds the sproto decoder and unpacker with cut, damaged and random bytes and accepts only two
 * outcomes: a normal result or SprotoError. One valid message with each kind of field is the
 * starting point, and ReadAll walks it with the matching typed readers. Other exceptions are not
 * caught on the way, so they fail the test that caused them.
 */
#include <random>

#include <gtest/gtest.h>

#include "net/sproto/SprotoCodec.h"

using namespace Sproto;
using Engine::Bytes;

namespace {

/// A message with a field of each kind, tags 0 to 6.
Bytes FullMessage() {
    // The nested message is encoded first, because write_message takes its finished bytes.
    SprotoStream inner;
    SprotoTypeSerialize nested(1);
    nested.open(inner);
    nested.write_integer(0, 5);
    nested.close();
    SprotoStream stream;
    SprotoTypeSerialize s(7);
    s.open(stream);
    s.write_integer(0, 1LL << 40);
    s.write_string(1, "a string of some length");
    // The last element does not fit in 32 bits, while its neighbours would.
    s.write_integer_list(2, {1, -2, 1LL << 35});
    s.write_string_list(3, {"x", "", "yz"});
    s.write_message(4, inner.Written());
    s.write_double(5, 2.5);
    s.write_boolean_list(6, {true, false});
    s.close();
    return stream.Written();
}

/// Reads every field as the full message's reader would.
void ReadAll(const Bytes& data) {
    SprotoTypeDeserialize d(data);
    for (int tag = d.read_tag(); tag != -1; tag = d.read_tag()) {
        switch (tag) {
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
                // The nested bytes go through the same reader, where the inner tag 0 is again an
                // integer.
                ReadAll(d.read_message());
                break;
            case 5:
                d.read_double();
                break;
            case 6:
                d.read_boolean_list();
                break;
            default:
                d.read_unknow_data();
        }
    }
}

/// Decoding either succeeds or raises the codec's error; nothing else escapes.
bool DecodesOrRaises(const Bytes& data) {
    // The result is true whenever the function returns at all. The real check is that only
    // SprotoError is caught, so another exception type escapes to gtest.
    try {
        ReadAll(data);
    } catch (const SprotoError&) {
    }
    return true;
}

TEST(SprotoHostile, EveryTruncationAndDamagedByteRaisesOrReadsInBounds) {
    const Bytes full = FullMessage();
    // The undamaged message has to decode first; otherwise the errors expected below could have
    // another cause.
    ASSERT_NO_THROW(ReadAll(full));
    // Covers lengths from zero to one byte short. Each cut must raise, since even the last byte
    // belongs to a field.
    for (std::size_t length = 0; length < full.size(); ++length) {
        Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        cut.shrink_to_fit();  // no spare capacity to hide a read past the end
        EXPECT_THROW(ReadAll(cut), SprotoError) << "cut at " << length;
    }
    for (std::size_t at = 0; at < full.size(); ++at) {
        // Covers zero, one, both sides of the sign bit and the two highest values. A value may
        // equal the byte already there or still form a valid message, so success is allowed here,
        // unlike for cuts.
        for (std::uint8_t damage : {0x00, 0x01, 0x7f, 0x80, 0xfe, 0xff}) {
            Bytes hostile = full;
            hostile[at] = damage;
            EXPECT_TRUE(DecodesOrRaises(hostile)) << "byte " << at;
        }
    }
}

TEST(SprotoHostile, RandomBytesNeitherUnpackNorDecodeOutOfBounds) {
    // A fixed seed, used without a distribution, gives the same bytes in each run, so a failing
    // round can be repeated.
    std::mt19937 random(7);
    SprotoPack pack;
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 63, so empty input is included.
        Bytes noise(random() % 64);
        for (std::uint8_t& byte : noise) {
            byte = static_cast<std::uint8_t>(random());
        }
        EXPECT_TRUE(DecodesOrRaises(noise));
        // unpack can raise before there is anything to decode, outside the catch in
        // DecodesOrRaises, so it needs its own.
        try {
            EXPECT_TRUE(DecodesOrRaises(pack.unpack(noise)));
        } catch (const SprotoError&) {
        }
    }
}

}  // namespace
