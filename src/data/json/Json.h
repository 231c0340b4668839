#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/text/UniqueString.h"

namespace Oru {

/// The kind of a JSON value, with the native library's codes.
enum class JsonType : std::int32_t {
    Null = 0,
    False = 1,
    True = 2,
    Object = 3,
    Array = 4,
    String = 5,
    Number = 6
};

/// The text is not valid JSON, or the file cannot be read.
class DocumentParseError : public std::runtime_error {
public:
    DocumentParseError() : std::runtime_error("") {}
};
/// A document, or a value taken from it, was used after Dispose.
class AlreadyDisposedDocumentError : public std::logic_error {
public:
    AlreadyDisposedDocumentError() : std::logic_error("") {}
};
/// The text is not a JSON Pointer; the message is that text.
class InvalidPointerError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};
/// Member access on a non-object ("Not Object Type."), element access on a non-array ("Not Array Type.").
class JsonInvalidOperation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
/// A value read as a kind it cannot be read as.
class JsonInvalidCast : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
class JsonKeyNotFound : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};
class JsonIndexOutOfRange : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};
/// An object holds the same member name twice.
class JsonDuplicateKey : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// Free lists of the wrapper objects, one per type; the most recently freed
/// is handed out first. Main thread only.
template <class T>
class PoolJson {
public:
    static std::shared_ptr<T> Get() {
        if (bufs.empty()) {
            return std::make_shared<T>();
        }
        std::shared_ptr<T> object = std::move(bufs.back());
        bufs.pop_back();
        return object;
    }
    static void Free(std::shared_ptr<T> object) { bufs.push_back(std::move(object)); }
    template <class Action>
    static void FreeList(std::vector<std::shared_ptr<T>>& list, Action action) {
        for (auto& object : list) {
            action(*object);
            bufs.push_back(std::move(object));
        }
        list.clear();
    }

    static inline std::vector<std::shared_ptr<T>> bufs;
};

/// Helpers over the native entry points.
struct DLL {
    static constexpr const char* LIBNAME = "rapidjson";

    /// The member's handle; false with a null handle when there is none.
    /// Throws JsonInvalidOperation when `value` is not an object.
    static bool TryGet(void* value, const std::string& name, void*& member);
    static void* Get(void* value, const std::string& name);
    static void* Get(void* value, std::uint32_t index);
};

class Document;
class JsonArray;
class JsonObject;

/// A handle to one value of a live document. Copied freely; it keeps its
/// document object alive, and refuses use once the document was disposed
/// (even when the pooled document object has been handed to a new parse).
class JsonValue {
public:
    JsonValue() = default;
    JsonValue(std::shared_ptr<Document> doc, void* ptr);

    bool IsObject() const;
    bool IsArray() const;
    bool IsNumber() const;
    bool IsInt() const;
    bool IsUInt() const;
    bool IsLong() const;
    bool IsULong() const;
    bool IsFloat() const;
    bool IsDouble() const;
    bool IsBool() const;
    bool IsString() const;
    /// True for the empty value without asking the document.
    bool IsNull() const;

    std::int32_t ToInt() const;
    std::uint32_t ToUInt() const;
    std::int64_t ToLong() const;
    std::uint64_t ToULong() const;
    float ToFloat() const;
    double ToDouble() const;
    bool ToBool() const;
    std::string ToString() const;
    explicit operator std::int32_t() const { return ToInt(); }
    explicit operator std::uint32_t() const { return ToUInt(); }
    explicit operator std::int64_t() const { return ToLong(); }
    explicit operator std::uint64_t() const { return ToULong(); }
    explicit operator float() const { return ToFloat(); }
    explicit operator double() const { return ToDouble(); }
    explicit operator bool() const { return ToBool(); }
    explicit operator std::string() const { return ToString(); }
    JsonType GetValueType() const;

    JsonValue operator[](const std::string& name) const;
    JsonValue operator[](const char* name) const { return (*this)[std::string(name)]; }
    JsonValue operator[](std::int32_t index) const;
    bool HasMember(const std::string& name) const;
    /// The element count of an array, 0 for anything else.
    int Size() const;
    /// Views from their pools; Dispose them when done to recycle them.
    std::shared_ptr<JsonObject> GetObject() const;
    std::shared_ptr<JsonArray> GetArray() const;

    /// Resolves a JSON Pointer from this value; InvalidPointerError for a bad pointer.
    bool TryGetValueByPointer(const std::string& pointer, JsonValue& value) const;
    std::int32_t GetValueByPointer(const std::string& pointer, std::int32_t fallback) const;
    std::uint32_t GetValueByPointer(const std::string& pointer, std::uint32_t fallback) const;
    std::int64_t GetValueByPointer(const std::string& pointer, std::int64_t fallback) const;
    std::uint64_t GetValueByPointer(const std::string& pointer, std::uint64_t fallback) const;
    float GetValueByPointer(const std::string& pointer, float fallback) const;
    double GetValueByPointer(const std::string& pointer, double fallback) const;
    bool GetValueByPointer(const std::string& pointer, bool fallback) const;
    std::string GetValueByPointer(const std::string& pointer, const std::string& fallback) const;
    std::string GetValueByPointer(const std::string& pointer, const char* fallback) const {
        return GetValueByPointer(pointer, std::string(fallback));
    }

    const std::shared_ptr<Document>& Doc() const { return m_doc; }
    void* Ptr() const { return m_ptr; }

private:
    void CheckDisposed() const;
    template <class T, class Test, class Read>
    T ByPointer(const std::string& pointer, T fallback, Test test, Read read) const;

    std::shared_ptr<Document> m_doc;
    void* m_ptr = nullptr;
    std::uint64_t m_generation = 0;
};

/// A parsed JSON document, held on the native side. Live from a successful
/// parse to Dispose; values, arrays and objects taken from it are valid only
/// while it is live. Disposed documents go back to their pool, and the next
/// parse reuses the most recently disposed one. Main thread only.
class Document : public std::enable_shared_from_this<Document> {
public:
    Document() = default;
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    static std::shared_ptr<Document> Parse(const std::vector<std::uint8_t>& bytes);
    static std::shared_ptr<Document> Parse(const std::string& text);
    static std::shared_ptr<Document> ParseFromFile(const std::string& path);

    std::shared_ptr<Document> SetPtr(void* handle);
    void CheckDisposed() const;
    void Dispose();
    bool Disposed() const { return m_ptr == nullptr; }

    /// The root value; made on each call, so that the document does not hold itself.
    JsonValue Root() const;
    void* Ptr() const { return m_ptr; }
    /// Counts disposals, so that values of an earlier parse are refused.
    std::uint64_t Generation() const { return m_generation; }

private:
    static std::shared_ptr<Document> Adopt(bool parsed, void* handle);

    void* m_ptr = nullptr;
    std::uint64_t m_generation = 1;
};

/// The elements of an array, walked by address over the native element block.
class JsonArray : public std::enable_shared_from_this<JsonArray> {
public:
    class Iterator {
    public:
        Iterator(const JsonArray* array, std::uint32_t index) : m_array(array), m_index(index) {}
        JsonValue operator*() const;
        Iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }

    private:
        const JsonArray* m_array;
        std::uint32_t m_index;
    };

    JsonArray& SetPrt(std::shared_ptr<Document> doc, void* ptr);
    int Length() const { return static_cast<int>(m_size); }
    JsonValue operator[](std::int32_t index) const;
    Iterator begin() const;
    Iterator end() const { return Iterator(this, m_size); }
    void Dispose();

private:
    JsonValue At(std::uint32_t index) const;

    std::shared_ptr<Document> m_doc;
    std::uint64_t m_generation = 0;
    std::uint64_t m_begin = 0;
    std::uint32_t m_elementSize = 0;
    std::uint32_t m_size = 0;
    bool m_pooled = false;
};

/// The members of an object by name, in document order.
class JsonObject : public std::enable_shared_from_this<JsonObject> {
public:
    JsonObject& SetPtr(std::shared_ptr<Document> doc, void* ptr);
    int MemberCount() const { return static_cast<int>(m_size); }
    /// The members in document order. Their names are interned for the life
    /// of the process, so the many rows of a table share one text per name.
    const std::vector<std::pair<UniqueString::Instance, JsonValue>>& Members() const { return m_members; }
    /// The member of the map; JsonKeyNotFound when there is none.
    const JsonValue& operator[](const std::string& name) const;
    bool TryGetValue(const std::string& name, JsonValue& value) const;
    bool HasMember(const std::string& name) const;
    void Dispose();

private:
    void CheckDisposed() const;

    void* m_root = nullptr;
    std::shared_ptr<Document> m_doc;
    std::uint64_t m_generation = 0;
    std::uint32_t m_size = 0;
    bool m_pooled = false;
    std::vector<std::pair<UniqueString::Instance, JsonValue>> m_members;
    std::unordered_map<std::string_view, std::size_t> m_index;  ///< views of the interned names
};

}  // namespace Oru
