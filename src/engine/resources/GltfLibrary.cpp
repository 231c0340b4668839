// The one definition of the glTF library in the program.
#define TINYGLTF_IMPLEMENTATION
#include "engine/resources/GltfLibrary.h"
