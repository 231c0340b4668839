#include "data/json/Json.h"

#include <cstdlib>

#include "data/json/RapidJsonApi.h"

namespace Oru {
namespace {

constexpr const char* kNotObject = "Not Object Type.";
constexpr const char* kNotArray = "Not Array Type.";

/// Takes over a text result of the native side.
std::string TakeText(char* text) {
    std::string copy = text ? text : "";
    std::free(text);
    return copy;
}

void CheckLive(const std::shared_ptr<Document>& doc, std::uint64_t generation) {
    if (!doc || doc->Disposed() || doc->Generation() != generation) {
        throw AlreadyDisposedDocumentError();
    }
}

}  // namespace

// --- DLL

bool DLL::TryGet(void* value, const std::string& name, void*& member) {
    bool isObject = false;
    member = nullptr;
    if (_rapidjson_get_value_by_object(value, name.c_str(), &isObject, &member)) {
        return true;
    }
    member = nullptr;
    if (!isObject) {
        throw JsonInvalidOperation(kNotObject);
    }
    return false;
}

void* DLL::Get(void* value, const std::string& name) {
    void* member = nullptr;
    if (!TryGet(value, name, member)) {
        throw JsonKeyNotFound("no member \"" + name + "\"");
    }
    return member;
}

void* DLL::Get(void* value, std::uint32_t index) {
    bool isArray = false;
    void* element = nullptr;
    if (_rapidjson_get_value_by_array(value, index, &isArray, &element)) {
        return element;
    }
    if (!isArray) {
        throw JsonInvalidOperation(kNotArray);
    }
    throw JsonIndexOutOfRange("no element " + std::to_string(index));
}

// --- Document

Document::~Document() {
    _rapidjson_delete_document(&m_ptr);
}

std::shared_ptr<Document> Document::Adopt(bool parsed, void* handle) {
    if (!parsed) {
        throw DocumentParseError();
    }
    return PoolJson<Document>::Get()->SetPtr(handle);
}

std::shared_ptr<Document> Document::Parse(const std::vector<std::uint8_t>& bytes) {
    void* handle = nullptr;
    bool parsed = _rapidjson_new_document_from_memory_bytes(
        bytes.data(), static_cast<std::uint32_t>(bytes.size()), &handle);
    return Adopt(parsed, handle);
}

std::shared_ptr<Document> Document::Parse(const std::string& text) {
    void* handle = nullptr;
    // Through the byte form, so that a text with a NUL inside is refused rather than cut.
    bool parsed = _rapidjson_new_document_from_memory_bytes(
        reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<std::uint32_t>(text.size()), &handle);
    return Adopt(parsed, handle);
}

std::shared_ptr<Document> Document::ParseFromFile(const std::string& path) {
    void* handle = nullptr;
    bool parsed = _rapidjson_new_document_from_file(path.c_str(), &handle);
    return Adopt(parsed, handle);
}

std::shared_ptr<Document> Document::SetPtr(void* handle) {
    if (m_ptr && m_ptr != handle) {
        _rapidjson_delete_document(&m_ptr);
    }
    m_ptr = handle;
    return shared_from_this();
}

JsonValue Document::Root() const {
    return JsonValue(std::const_pointer_cast<Document>(shared_from_this()), m_ptr);
}

void Document::CheckDisposed() const {
    if (!m_ptr) {
        throw AlreadyDisposedDocumentError();
    }
}

void Document::Dispose() {
    if (!m_ptr) {
        return;
    }
    _rapidjson_delete_document(&m_ptr);
    ++m_generation;
    PoolJson<Document>::Free(shared_from_this());
}

// --- JsonValue

JsonValue::JsonValue(std::shared_ptr<Document> doc, void* ptr)
    : m_doc(std::move(doc)), m_ptr(ptr), m_generation(m_doc ? m_doc->Generation() : 0) {}

void JsonValue::CheckDisposed() const {
    CheckLive(m_doc, m_generation);
}

#define FOLIO_JSON_TEST(method, entry)    \
    bool JsonValue::method() const {      \
        CheckDisposed();                  \
        return _rapidjson_##entry(m_ptr); \
    }
FOLIO_JSON_TEST(IsObject, is_object)
FOLIO_JSON_TEST(IsArray, is_array)
FOLIO_JSON_TEST(IsNumber, is_number)
FOLIO_JSON_TEST(IsInt, is_int)
FOLIO_JSON_TEST(IsUInt, is_uint)
FOLIO_JSON_TEST(IsLong, is_int64)
FOLIO_JSON_TEST(IsULong, is_uint64)
FOLIO_JSON_TEST(IsFloat, is_float)
FOLIO_JSON_TEST(IsDouble, is_double)
FOLIO_JSON_TEST(IsBool, is_bool)
FOLIO_JSON_TEST(IsString, is_string)
#undef FOLIO_JSON_TEST

bool JsonValue::IsNull() const {
    if (!m_ptr) {
        return true;
    }
    CheckDisposed();
    return _rapidjson_is_null(m_ptr);
}

#define FOLIO_JSON_READ(type, method, entry)                     \
    type JsonValue::method() const {                             \
        CheckDisposed();                                         \
        type out{};                                              \
        if (!_rapidjson_##entry(m_ptr, &out)) {                  \
            throw JsonInvalidCast("JSON value is not a " #type); \
        }                                                        \
        return out;                                              \
    }
FOLIO_JSON_READ(std::int32_t, ToInt, get_int)
FOLIO_JSON_READ(std::uint32_t, ToUInt, get_uint)
FOLIO_JSON_READ(std::int64_t, ToLong, get_int64)
FOLIO_JSON_READ(std::uint64_t, ToULong, get_uint64)
FOLIO_JSON_READ(float, ToFloat, get_float)
FOLIO_JSON_READ(double, ToDouble, get_double)
FOLIO_JSON_READ(bool, ToBool, get_bool)
#undef FOLIO_JSON_READ

std::string JsonValue::ToString() const {
    CheckDisposed();
    char* text = nullptr;
    if (!_rapidjson_get_string(m_ptr, &text)) {
        throw JsonInvalidCast("JSON value is not a string");
    }
    return TakeText(text);
}

JsonType JsonValue::GetValueType() const {
    CheckDisposed();
    std::int32_t type = 0;
    if (!_rapidjson_get_type(m_ptr, &type)) {
        throw JsonInvalidCast("JSON value has no type");
    }
    return static_cast<JsonType>(type);
}

JsonValue JsonValue::operator[](const std::string& name) const {
    CheckDisposed();
    return JsonValue(m_doc, DLL::Get(m_ptr, name));
}

JsonValue JsonValue::operator[](std::int32_t index) const {
    if (index < 0) {
        throw JsonIndexOutOfRange("negative index " + std::to_string(index));
    }
    CheckDisposed();
    return JsonValue(m_doc, DLL::Get(m_ptr, static_cast<std::uint32_t>(index)));
}

bool JsonValue::HasMember(const std::string& name) const {
    CheckDisposed();
    void* member = nullptr;
    return DLL::TryGet(m_ptr, name, member);
}

int JsonValue::Size() const {
    CheckDisposed();
    std::uint32_t size = 0;
    return _rapidjson_get_array_size(m_ptr, &size) ? static_cast<int>(size) : 0;
}

std::shared_ptr<JsonObject> JsonValue::GetObject() const {
    CheckDisposed();
    auto object = PoolJson<JsonObject>::Get();
    try {
        object->SetPtr(m_doc, m_ptr);
    } catch (...) {
        object->Dispose();
        throw;
    }
    return object;
}

std::shared_ptr<JsonArray> JsonValue::GetArray() const {
    CheckDisposed();
    auto array = PoolJson<JsonArray>::Get();
    try {
        array->SetPrt(m_doc, m_ptr);
    } catch (...) {
        array->Dispose();
        throw;
    }
    return array;
}

bool JsonValue::TryGetValueByPointer(const std::string& pointer, JsonValue& value) const {
    CheckDisposed();
    bool isValid = false;
    void* found = nullptr;
    bool ok = _rapidjson_get_value_by_pointer(m_ptr, pointer.c_str(),
                                              static_cast<std::uint32_t>(pointer.size()), &isValid, &found);
    if (!isValid) {
        throw InvalidPointerError(pointer);
    }
    value = ok ? JsonValue(m_doc, found) : JsonValue();
    return ok;
}

template <class T, class Test, class Read>
T JsonValue::ByPointer(const std::string& pointer, T fallback, Test test, Read read) const {
    JsonValue value;
    if (TryGetValueByPointer(pointer, value) && (value.*test)()) {
        return (value.*read)();
    }
    return fallback;
}

std::int32_t JsonValue::GetValueByPointer(const std::string& pointer, std::int32_t fallback) const {
    return ByPointer(pointer, fallback, &JsonValue::IsInt, &JsonValue::ToInt);
}
std::uint32_t JsonValue::GetValueByPointer(const std::string& pointer, std::uint32_t fallback) const {
    return ByPointer(pointer, fallback, &JsonValue::IsUInt, &JsonValue::ToUInt);
}
std::int64_t JsonValue::GetValueByPointer(const std::string& pointer, std::int64_t fallback) const {
    return ByPointer(pointer, fallback, &JsonValue::IsLong, &JsonValue::ToLong);
}
std::uint64_t JsonValue::GetValueByPointer(const std::string& pointer, std::uint64_t fallback) const {
    return ByPointer(pointer, fallback, &JsonValue::IsULong, &JsonValue::ToULong);
}
float JsonValue::GetValueByPointer(const std::string& pointer, float fallback) const {
    return ByPointer(pointer, fallback, &JsonValue::IsFloat, &JsonValue::ToFloat);
}
double JsonValue::GetValueByPointer(const std::string& pointer, double fallback) const {
    return ByPointer(pointer, fallback, &JsonValue::IsDouble, &JsonValue::ToDouble);
}
bool JsonValue::GetValueByPointer(const std::string& pointer, bool fallback) const {
    return ByPointer(pointer, fallback, &JsonValue::IsBool, &JsonValue::ToBool);
}
std::string JsonValue::GetValueByPointer(const std::string& pointer, const std::string& fallback) const {
    return ByPointer(pointer, fallback, &JsonValue::IsString, &JsonValue::ToString);
}

// --- JsonArray

JsonArray& JsonArray::SetPrt(std::shared_ptr<Document> doc, void* ptr) {
    CheckLive(doc, doc ? doc->Generation() : 0);
    void* first = nullptr;
    std::uint32_t size = 0;
    std::uint32_t elementSize = 0;
    if (!_rapidjson_get_array_iterator(ptr, &first, &size, &elementSize)) {
        throw JsonInvalidOperation(kNotArray);
    }
    m_pooled = false;
    m_generation = doc->Generation();
    m_doc = std::move(doc);
    m_begin = reinterpret_cast<std::uint64_t>(first);
    m_size = size;
    m_elementSize = elementSize;
    return *this;
}

JsonValue JsonArray::At(std::uint32_t index) const {
    CheckLive(m_doc, m_generation);
    return JsonValue(m_doc,
                     reinterpret_cast<void*>(m_begin + static_cast<std::uint64_t>(index) * m_elementSize));
}

JsonValue JsonArray::operator[](std::int32_t index) const {
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_size) {
        throw JsonIndexOutOfRange("no element " + std::to_string(index));
    }
    return At(static_cast<std::uint32_t>(index));
}

JsonArray::Iterator JsonArray::begin() const {
    CheckLive(m_doc, m_generation);
    return Iterator(this, 0);
}

JsonValue JsonArray::Iterator::operator*() const {
    return m_array->At(m_index);
}

void JsonArray::Dispose() {
    if (m_pooled) {
        return;
    }
    m_pooled = true;
    m_doc.reset();
    m_size = 0;
    PoolJson<JsonArray>::Free(shared_from_this());
}

// --- JsonObject

JsonObject& JsonObject::SetPtr(std::shared_ptr<Document> doc, void* ptr) {
    CheckLive(doc, doc ? doc->Generation() : 0);
    std::uint32_t size = 0;
    if (!_rapidjson_get_object_member_count(ptr, &size)) {
        throw JsonInvalidOperation(kNotObject);
    }
    m_pooled = false;
    m_size = size;
    m_root = ptr;
    m_generation = doc->Generation();
    m_doc = std::move(doc);
    m_members.clear();
    m_index.clear();
    m_members.reserve(size);
    for (std::uint32_t i = 0; i < size; ++i) {
        CheckDisposed();
        char* key = nullptr;
        void* value = nullptr;
        if (!_rapidjson_get_key_value_pair_by_object_index(m_root, i, &key, &value)) {
            throw JsonInvalidOperation(kNotObject);
        }
        UniqueString::Instance name = UniqueString::Intern(TakeText(key), false);
        if (!m_index.emplace(*name, m_members.size()).second) {
            throw JsonDuplicateKey("member \"" + *name + "\" appears twice");
        }
        m_members.emplace_back(std::move(name), JsonValue(m_doc, value));
    }
    return *this;
}

void JsonObject::CheckDisposed() const {
    CheckLive(m_doc, m_generation);
}

const JsonValue& JsonObject::operator[](const std::string& name) const {
    auto found = m_index.find(name);
    if (found == m_index.end()) {
        throw JsonKeyNotFound("no member \"" + name + "\"");
    }
    return m_members[found->second].second;
}

bool JsonObject::TryGetValue(const std::string& name, JsonValue& value) const {
    CheckDisposed();
    void* member = nullptr;
    bool found = DLL::TryGet(m_root, name, member);
    value = found ? JsonValue(m_doc, member) : JsonValue();
    return found;
}

bool JsonObject::HasMember(const std::string& name) const {
    CheckDisposed();
    void* member = nullptr;
    return DLL::TryGet(m_root, name, member);
}

void JsonObject::Dispose() {
    if (m_pooled) {
        return;
    }
    m_pooled = true;
    m_members.clear();
    m_index.clear();
    m_doc.reset();
    PoolJson<JsonObject>::Free(shared_from_this());
}

}  // namespace Oru
