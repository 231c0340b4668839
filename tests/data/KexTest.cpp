/*
 * Checks DataReader and the I18nConfig table against byte strings built by hand. Bytes appends
 * little-endian numbers and length-prefixed text, and a reader over a string stream takes them
 * back in the same order. Several tests also check the reader's position, because what a failed
 * read has consumed is part of its contract. Counts that the data cannot satisfy have to end in
 * DataBoundError. The last tests build a whole table body and check its columns, key lookup and
 * the refusal of broken bodies.
 */
#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/tables/DataReader.h"
#include "data/tables/I18nConfig.h"

namespace {

/// Little-endian bytes of a KEX table, written by hand.
class Bytes {
public:
    // The cast to unsigned keeps the bit pattern: -2 becomes 0xFFFFFFFE and is written as FE FF FF
    // FF.
    Bytes& Int(std::int32_t v) { return Little(static_cast<std::uint32_t>(v), 4); }
    Bytes& Long(std::int64_t v) { return Little(static_cast<std::uint64_t>(v), 8); }
    Bytes& Float(float v) {
        // Copies the bits of the float; a numeric conversion would turn 1.5 into 1.
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return Little(bits, 4);
    }
    Bytes& Byte(std::uint8_t v) {
        m_text.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& Raw(const std::string& raw) {
        m_text += raw;
        return *this;
    }
    // The prefix counts bytes and not characters, so a single three-byte UTF-8 character is
    // written with the count 3.
    Bytes& Str(const std::string& text) { return Int(static_cast<std::int32_t>(text.size())).Raw(text); }
    std::string Text() const { return m_text; }

private:
    // Shifting puts the lowest byte first whatever the byte order of the host: 9 at width 4 gives
    // 09 00 00 00.
    Bytes& Little(std::uint64_t v, int width) {
        for (int i = 0; i < width; ++i) {
            m_text.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    std::string m_text;
};

// Two four-byte fields, so a complete record takes 8 bytes, which is the count written ahead of it
// in the data.
struct Record {
    std::int32_t a = 0;
    std::int32_t b = 0;
};

TEST(KexTest, ScalarsReadLittleEndianWithinTheBound) {
    std::istringstream stream(Bytes()
                                  .Int(-2)
                                  .Long(1LL << 40)
                                  .Int(-1)
                                  .Float(1.5f)
                                  .Byte(7)
                                  .Byte(0)
                                  .Str("")
                                  .Str("\xE4\xBD\xA0")
                                  .Text());
    DataReader reader(stream);
    EXPECT_EQ(reader.ReadInt32(), -2);
    EXPECT_EQ(reader.ReadInt64(), 1LL << 40);
    EXPECT_EQ(reader.ReadUInt32(), 0xFFFFFFFFu);
    EXPECT_EQ(reader.ReadFloat(), 1.5f);
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_FALSE(reader.ReadBool());
    EXPECT_EQ(reader.ReadString(), "");
    EXPECT_EQ(reader.ReadString(), "\xE4\xBD\xA0");
    // The stream is used up here: an array of length zero needs no bytes, and a tag read at the
    // end answers -1 instead of throwing.
    EXPECT_TRUE(reader.ReadInt32Array(0).empty());
    EXPECT_EQ(reader.ReadTag(), -1);
}

TEST(KexTest, InvalidUtf8DecodesToTheReplacementCharacter) {
    // The literals are split before the b because a hex escape swallows every hex digit after it,
    // and b is one.
    std::istringstream stream(Bytes()
                                  .Str("a\xFF"
                                       "b\xE4\xBD")
                                  .Text());
    DataReader reader(stream);
    // One replacement character, EF BF BD, stands for each bad byte here: one for FF, and two for
    // the cut-off sequence E4 BD.
    EXPECT_EQ(reader.ReadString(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(KexTest, EmptyStreamAndTags) {
    std::istringstream empty("");
    DataReader reader(empty);
    EXPECT_EQ(reader.ReadTag(), -1);
    try {
        reader.ReadInt32();
        FAIL();
    } catch (const DataBoundError& e) {
        EXPECT_STREQ(e.what(), "Out of struct bound pos:0/0 need size:4");
    }
    std::istringstream four(Bytes().Int(9).Text());
    DataReader exact(four);
    EXPECT_EQ(exact.ReadTag(), 9);
    std::istringstream three("abc");
    DataReader shortReader(three);
    // Three bytes are too few for a four-byte tag, so this counts as the end and leaves the
    // position where it was.
    EXPECT_EQ(shortReader.ReadTag(), -1);
    EXPECT_EQ(shortReader.Position(), 0);
}

TEST(KexTest, HeaderChecksMagicThenVersion) {
    struct Case {
        std::string bytes;
        bool ok;
        // Position after the header check. The magic takes 4 + 3 = 7 bytes and the version 4 more,
        // so a wrong version stops at 11, while a wrong magic stops at 7 with the version unread.
        std::int64_t after;
    };
    for (const Case& c :
         {Case{Bytes().Str("KEX").Int(2).Text(), true, 11}, Case{Bytes().Str("KEX").Int(3).Text(), false, 11},
          Case{Bytes().Str("kex").Int(2).Text(), false, 7}}) {
        std::istringstream stream(c.bytes);
        DataReader reader(stream);
        EXPECT_EQ(reader.ReadHeader(), c.ok);
        EXPECT_EQ(reader.Position(), c.after);
    }
}

// Every malformed input raises the bound fault and allocates nothing from a
// count the data cannot hold.
TEST(KexTest, MalformedInputsRaiseTheBoundFault) {
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(DataReader&)> read;
    };
    // The large counts also probe the arithmetic of the bound: 1 << 30 strings with a four-byte
    // count each need 4294967296 bytes, which wraps to 0 in 32 bits and would then seem to fit.
    const std::vector<Case> cases = {
        {"string longer than the data", Bytes().Int(10).Raw("abc").Text(),
         [](DataReader& r) { r.ReadString(); }},
        {"negative string count", Bytes().Int(-5).Raw("abcdefgh").Text(),
         [](DataReader& r) { r.ReadString(); }},
        {"string array bytes beyond the bound", Bytes().Str("ok").Int(100).Raw("xy").Text(),
         [](DataReader& r) { r.ReadStringArray(2); }},
        {"string array count beyond the data", Bytes().Str("a").Text(),
         [](DataReader& r) { r.ReadStringArray(1 << 30); }},
        {"negative array length", Bytes().Int(1).Int(2).Text(), [](DataReader& r) { r.ReadInt32Array(-1); }},
        {"negative string array length", Bytes().Str("a").Text(),
         [](DataReader& r) { r.ReadStringArray(-1); }},
        {"array longer than the data", Bytes().Int(1).Text(), [](DataReader& r) { r.ReadInt64Array(1); }},
        {"huge array length", Bytes().Int(1).Text(), [](DataReader& r) { r.ReadFloatArray(0x7FFFFFFF); }},
        {"negative inner count", Bytes().Int(-1).Text(), [](DataReader& r) { r.ReadInt32Array2(1); }},
        {"huge inner count", Bytes().Int(0x7FFFFFFF).Int(1).Text(),
         [](DataReader& r) { r.ReadBoolArray2(1); }},
        {"outer count beyond the data", Bytes().Int(0).Text(),
         [](DataReader& r) { r.ReadStringArray2(1 << 29); }},
        {"record count beyond the bound", Bytes().Int(64).Int(1).Text(),
         [](DataReader& r) { r.ReadStruct<Record>([](Record&, DataReader&) {}); }},
        {"negative record count", Bytes().Int(-8).Int(1).Int(2).Text(),
         [](DataReader& r) { r.ReadStruct<Record>([](Record&, DataReader&) {}); }},
        {"record read past its own count", Bytes().Int(4).Int(1).Int(2).Text(),
         [](DataReader& r) {
             // The record declares 4 bytes although 8 follow. The second read must fail at the
             // record's own bound, as the stream still has data for it.
             r.ReadStruct<Record>([](Record& record, DataReader& nested) {
                 record.a = nested.ReadInt32();
                 record.b = nested.ReadInt32();
             });
         }},
    };
    for (const Case& c : cases) {
        std::istringstream stream(c.bytes);
        DataReader reader(stream);
        // The cases share this line, so the name tells which one failed.
        EXPECT_THROW(c.read(reader), DataBoundError) << c.name;
    }
    // A failed array read moves nothing; a failed text has consumed its count
    // and names the position after it.
    std::istringstream array(Bytes().Int(1).Text());
    DataReader arrayReader(array);
    // One 64-bit element needs 8 bytes and only 4 are there; the length is checked before anything
    // is consumed.
    EXPECT_THROW(arrayReader.ReadInt64Array(1), DataBoundError);
    EXPECT_EQ(arrayReader.Position(), 0);
    std::istringstream stream(Bytes().Int(10).Raw("abc").Text());
    DataReader reader(stream);
    try {
        reader.ReadString();
        ADD_FAILURE() << "read past the data";
    } catch (const DataBoundError& e) {
        // The count took 4 of the 7 bytes, and the text it announces needs 10 where 3 are left.
        EXPECT_STREQ(e.what(), "Out of struct bound pos:4/7 need size:10");
    }
    EXPECT_EQ(reader.Position(), 4);
}

TEST(KexTest, RecordsAndJaggedArrays) {
    std::istringstream stream(Bytes()
                                  .Int(8)
                                  .Int(1)
                                  .Int(2)  // a record of two ints, of which the handler reads one
                                  .Int(2)
                                  .Int(5)
                                  .Int(6)
                                  .Int(0)  // two inner arrays: {5, 6} and {}
                                  .Int(1)
                                  .Str("x")
                                  .Int(7)
                                  .Text());
    DataReader reader(stream);
    // The handler takes only a, the first 4 of the record's 8 bytes. The record's count limits the
    // handler but skips nothing afterwards, so a handler that leaves fields unread shifts all
    // later reads.
    Record record =
        reader.ReadStruct<Record>([](Record& ins, DataReader& nested) { ins.a = nested.ReadInt32(); });
    EXPECT_EQ(record.a, 1);
    EXPECT_EQ(reader.ReadInt32(), 2) << "the reader goes on where the handler stopped";
    // Each inner array carries its own count, while the outer length comes from the caller: 2, 5,
    // 6 and then 0.
    auto jagged = reader.ReadInt32Array2(2);
    EXPECT_EQ(jagged, (std::vector<std::vector<std::int32_t>>{{5, 6}, {}}));
    EXPECT_EQ(reader.ReadStringArray2(1), (std::vector<std::vector<std::string>>{{"x"}}));
    // The number is taken as it is, without a check that the enum has a name for it.
    EXPECT_EQ(reader.ReadEnum<FieldType>(), static_cast<FieldType>(7));
}

// Builds a table body column by column: the row count once, the keys, then 17 further columns with
// one text per row. Two keys therefore give one count and 36 texts.
std::string I18nBody(const std::vector<std::string>& keys) {
    Bytes bytes;
    bytes.Int(static_cast<std::int32_t>(keys.size()));
    for (const std::string& key : keys) {
        bytes.Str(key);
    }
    for (int column = 1; column < 18; ++column) {
        for (std::size_t row = 0; row < keys.size(); ++row) {
            // The columns get different contents so that a shifted or swapped column shows up:
            // column 4 repeats its row's key, column 17 is empty and the others hold their own
            // number.
            bytes.Str(column == 4 ? "en:" + keys[row] : (column == 17 ? "" : std::to_string(column)));
        }
    }
    return bytes.Text();
}

TEST(KexTest, I18nTableReadsColumnsAndLooksUpKeys) {
    std::istringstream stream(Bytes().Str("KEX").Int(2).Raw(I18nBody({"hello", ""})).Text());
    DataReader reader(stream);
    ASSERT_TRUE(reader.ReadHeader());
    auto table = I18nConfig::Deserialize(reader);
    ASSERT_EQ(table->datas.size(), 2u);
    EXPECT_EQ(table->GetI18nByID("hello")->en, "en:hello");
    EXPECT_EQ(table->GetI18nByID("hello")->ara, "1");
    EXPECT_EQ(table->GetI18nByID("hello")->zh_ch, "");
    EXPECT_EQ(table->GetI18nByID("")->en, "en:") << "the empty key is an ordinary key";

    auto sink = std::make_shared<LineSink>();
    table->TableLogger.AddTarget(sink);
    auto fallback = std::make_shared<I18nDefine>();
    // With a fallback, a missing key returns that same object and logs nothing. Without one, the
    // lookup gives null and logs a line.
    EXPECT_EQ(table->GetI18nByID("missing", fallback), fallback);
    EXPECT_TRUE(sink->lines.empty());
    EXPECT_EQ(table->GetI18nByID("missing"), nullptr);
    EXPECT_EQ(sink->lines, std::vector<std::string>{"GetI18nByID failed, ID: missing"});
}

TEST(KexTest, I18nTableFailsWhole) {
    // Deserialize starts at the row count, so the body goes in without the header that ReadHeader
    // would take first.
    std::istringstream duplicate(I18nBody({"a", "a"}));
    DataReader reader(duplicate);
    EXPECT_THROW(I18nConfig::Deserialize(reader), std::invalid_argument);
    std::string body = I18nBody({"a", "b"});
    // The body ends with two empty texts, each just a four-byte count of zero. Cutting 3 bytes
    // leaves 1 byte of the very last count, so the fault has to come from the final read.
    std::istringstream cut(body.substr(0, body.size() - 3));
    DataReader cutReader(cut);
    EXPECT_THROW(I18nConfig::Deserialize(cutReader), DataBoundError);
}

}  // namespace
