// The glTF library's one definition in the program.
#define TINYGLTF_IMPLEMENTATION
#include "engine/render/content/TinyGltf.h"
