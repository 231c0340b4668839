/*
 * Wraps RapidJSON in plain C functions that pass untyped handles. A parse call builds a document
 * on the heap and hands out its root handle; lookups turn that into handles of members and
 * elements, which point into the document and die with it. Failure is a false result, and nothing
 * is remembered between calls.
 */
#include "data/json/RapidJsonApi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <rapidjson/document.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/pointer.h>

namespace {

using Value = rapidjson::Value;
using Document = rapidjson::Document;

/// Iterative parsing: nesting as deep as the text goes costs heap, not stack.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag;

Value* AsValue(void* handle) {
    return static_cast<Value*>(handle);
}

// A document is its root value: the handle of one is the handle of the other.
void* HandleOf(Document* document) {
    // The step to Value comes before the one to void so that AsValue can cast straight back.
    return static_cast<Value*>(document);
}

// Allocates one byte beyond the length for the closing nul; returns null when memory runs out,
// which the callers report as false.
char* CopyText(const char* text, std::size_t length) {
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

// Takes ownership: a failed parse deletes the document and leaves the output untouched, a good one
// becomes the caller's to delete.
bool Adopt(Document* document, void** out) {
    if (document->HasParseError()) {
        delete document;
        return false;
    }
    *out = HandleOf(document);
    return true;
}

// The kind test must precede the read, because RapidJSON's getters assert on a value of the wrong
// kind.
template <class T, class Test, class Read>
bool Get(void* handle, T* out, Test test, Read read) {
    if (!handle || !out || !(AsValue(handle)->*test)()) {
        return false;
    }
    *out = (AsValue(handle)->*read)();
    return true;
}

}  // namespace

extern "C" {

bool _rapidjson_new_document_from_memory_bytes(const std::uint8_t* bytes, std::uint32_t length,
                                               void** document) {
    // A null buffer passes only with length 0, and that empty text then fails in the parser.
    if (!document || (!bytes && length > 0)) {
        return false;
    }
    auto* parsed = new Document();
    parsed->Parse<kParseFlags>(reinterpret_cast<const char*>(bytes), length);
    return Adopt(parsed, document);
}

bool _rapidjson_new_document_from_memory_string(const char* json, void** document) {
    if (!json || !document) {
        return false;
    }
    auto* parsed = new Document();
    parsed->Parse<kParseFlags>(json);
    return Adopt(parsed, document);
}

bool _rapidjson_new_document_from_file(const char* filepath, void** document) {
    if (!filepath || !document) {
        return false;
    }
    std::FILE* file = std::fopen(filepath, "rb");
    if (!file) {
        return false;
    }
    char buffer[64 * 1024];
    // The stream refills the buffer from the file while the parser runs, so the file is closed
    // only after ParseStream returns.
    rapidjson::FileReadStream stream(file, buffer, sizeof buffer);
    auto* parsed = new Document();
    parsed->ParseStream<kParseFlags>(stream);
    std::fclose(file);
    return Adopt(parsed, document);
}

void _rapidjson_delete_document(void** document) {
    if (document && *document) {
        // The cast back to Document lets the destructor release the whole tree, so the handle must
        // be a document's, not a member's. Clearing the caller's variable makes a second call
        // harmless.
        delete static_cast<Document*>(AsValue(*document));
        *document = nullptr;
    }
}

bool _rapidjson_get_value_by_object(void* value, const char* name, bool* isObject, void** member) {
    if (!value || !name || !member || !AsValue(value)->IsObject()) {
        return false;
    }
    // Set to true but never to false, so the caller clears it first; false with the flag set then
    // means the member is missing.
    if (isObject) {
        *isObject = true;
    }
    auto found = AsValue(value)->FindMember(name);
    if (found == AsValue(value)->MemberEnd()) {
        return false;
    }
    *member = &found->value;
    return true;
}

bool _rapidjson_get_object_member_count(void* value, std::uint32_t* size) {
    if (!value || !size || !AsValue(value)->IsObject()) {
        return false;
    }
    *size = AsValue(value)->MemberCount();
    return true;
}

bool _rapidjson_get_key_value_pair_by_object_index(void* value, std::uint32_t index, char** key,
                                                   void** member) {
    if (!value || !key || !member || !AsValue(value)->IsObject() || index >= AsValue(value)->MemberCount()) {
        return false;
    }
    auto& entry = *(AsValue(value)->MemberBegin() + index);
    *key = CopyText(entry.name.GetString(), entry.name.GetStringLength());
    *member = &entry.value;
    // The member handle is already written if copying the key fails, so only the result tells
    // whether the pair is usable.
    return *key != nullptr;
}

bool _rapidjson_get_value_by_array(void* value, std::uint32_t index, bool* isArray, void** element) {
    if (!value || !element || !AsValue(value)->IsArray()) {
        return false;
    }
    if (isArray) {
        *isArray = true;
    }
    // Index 3 in an array of 3 elements answers false with the flag already true.
    if (index >= AsValue(value)->Size()) {
        return false;
    }
    *element = &(*AsValue(value))[index];
    return true;
}

// Element i lies at first plus i times elementSize: with a size of 16, element 3 starts 48 bytes
// in. An empty array succeeds with size 0.
bool _rapidjson_get_array_iterator(void* value, void** first, std::uint32_t* size,
                                   std::uint32_t* elementSize) {
    if (!value || !first || !size || !elementSize || !AsValue(value)->IsArray()) {
        return false;
    }
    *first = AsValue(value)->Begin();
    *size = AsValue(value)->Size();
    *elementSize = sizeof(Value);
    return true;
}

bool _rapidjson_get_array_size(void* value, std::uint32_t* size) {
    if (!value || !size || !AsValue(value)->IsArray()) {
        return false;
    }
    *size = AsValue(value)->Size();
    return true;
}

// The integer reads take only what fits: 3000000000 fails here but passes as uint, and 3.0 fails
// in all four because it is parsed as a double.
bool _rapidjson_get_int(void* value, std::int32_t* out) {
    return Get(value, out, &Value::IsInt, &Value::GetInt);
}

bool _rapidjson_get_uint(void* value, std::uint32_t* out) {
    return Get(value, out, &Value::IsUint, &Value::GetUint);
}

bool _rapidjson_get_int64(void* value, std::int64_t* out) {
    return Get(value, out, &Value::IsInt64, &Value::GetInt64);
}

bool _rapidjson_get_uint64(void* value, std::uint64_t* out) {
    return Get(value, out, &Value::IsUint64, &Value::GetUint64);
}

// Integers pass too, at the cost of precision: 16777217 reads as 16777216.
bool _rapidjson_get_float(void* value, float* out) {
    return Get(value, out, &Value::IsNumber, &Value::GetFloat);
}

bool _rapidjson_get_double(void* value, double* out) {
    return Get(value, out, &Value::IsNumber, &Value::GetDouble);
}

bool _rapidjson_get_string(void* value, char** out) {
    if (!value || !out || !AsValue(value)->IsString()) {
        return false;
    }
    *out = CopyText(AsValue(value)->GetString(), AsValue(value)->GetStringLength());
    return *out != nullptr;
}

bool _rapidjson_get_bool(void* value, bool* out) {
    return Get(value, out, &Value::IsBool, &Value::GetBool);
}

// RapidJSON's codes pass through unchanged, so JsonType must keep the same numbers.
bool _rapidjson_get_type(void* value, std::int32_t* out) {
    if (!value || !out) {
        return false;
    }
    *out = static_cast<std::int32_t>(AsValue(value)->GetType());
    return true;
}

// A null handle answers false to every test, even is_null.
#define FOLIO_JSON_TEST(name, test)             \
    bool _rapidjson_is_##name(void* value) {    \
        return value && AsValue(value)->test(); \
    }
FOLIO_JSON_TEST(array, IsArray)
FOLIO_JSON_TEST(object, IsObject)
FOLIO_JSON_TEST(number, IsNumber)
FOLIO_JSON_TEST(int, IsInt)
FOLIO_JSON_TEST(uint, IsUint)
FOLIO_JSON_TEST(int64, IsInt64)
FOLIO_JSON_TEST(uint64, IsUint64)
FOLIO_JSON_TEST(float, IsFloat)
FOLIO_JSON_TEST(double, IsDouble)
FOLIO_JSON_TEST(string, IsString)
FOLIO_JSON_TEST(bool, IsBool)
FOLIO_JSON_TEST(null, IsNull)
#undef FOLIO_JSON_TEST

bool _rapidjson_get_value_by_pointer(void* value, const char* pointer, std::uint32_t pointerLength,
                                     bool* isValid, void** found) {
    if (!value || !pointer || !found) {
        return false;
    }
    rapidjson::Pointer parsed(pointer, pointerLength);
    if (!parsed.IsValid()) {
        return false;
    }
    if (isValid) {
        *isValid = true;
    }
    // A valid path that leads nowhere gives null, so the call answers false with the flag true; a
    // malformed pointer has already returned with the flag unset.
    Value* target = parsed.Get(*AsValue(value));
    if (!target) {
        return false;
    }
    *found = target;
    return true;
}
}
