#pragma once

#include <cstdint>

/// The native JSON entry points: a small C layer over the JSON document
/// library. Handles are opaque: a document handle is also the handle of its
/// root value, and a value handle stays valid until its document is deleted.
/// Every entry point but the delete answers true for success. Text results
/// are allocated with malloc; the caller frees them. Not locked: a document is
/// used by one thread at a time.
extern "C" {

bool _rapidjson_new_document_from_memory_bytes(const std::uint8_t* bytes, std::uint32_t length,
                                               void** document);
bool _rapidjson_new_document_from_memory_string(const char* json, void** document);
bool _rapidjson_new_document_from_file(const char* filepath, void** document);
void _rapidjson_delete_document(void** document);

bool _rapidjson_get_value_by_object(void* value, const char* name, bool* isObject, void** member);
bool _rapidjson_get_object_member_count(void* value, std::uint32_t* size);
bool _rapidjson_get_key_value_pair_by_object_index(void* value, std::uint32_t index, char** key,
                                                   void** member);
bool _rapidjson_get_value_by_array(void* value, std::uint32_t index, bool* isArray, void** element);
bool _rapidjson_get_array_iterator(void* value, void** first, std::uint32_t* size,
                                   std::uint32_t* elementSize);
bool _rapidjson_get_array_size(void* value, std::uint32_t* size);

bool _rapidjson_get_int(void* value, std::int32_t* out);
bool _rapidjson_get_uint(void* value, std::uint32_t* out);
bool _rapidjson_get_int64(void* value, std::int64_t* out);
bool _rapidjson_get_uint64(void* value, std::uint64_t* out);
bool _rapidjson_get_float(void* value, float* out);
bool _rapidjson_get_double(void* value, double* out);
bool _rapidjson_get_string(void* value, char** out);
bool _rapidjson_get_bool(void* value, bool* out);
bool _rapidjson_get_type(void* value, std::int32_t* out);

bool _rapidjson_is_array(void* value);
bool _rapidjson_is_object(void* value);
bool _rapidjson_is_number(void* value);
bool _rapidjson_is_int(void* value);
bool _rapidjson_is_uint(void* value);
bool _rapidjson_is_int64(void* value);
bool _rapidjson_is_uint64(void* value);
bool _rapidjson_is_float(void* value);
bool _rapidjson_is_double(void* value);
bool _rapidjson_is_string(void* value);
bool _rapidjson_is_bool(void* value);
bool _rapidjson_is_null(void* value);

bool _rapidjson_get_value_by_pointer(void* value, const char* pointer, std::uint32_t pointerLength,
                                     bool* isValid, void** found);
}
