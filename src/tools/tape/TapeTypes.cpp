/*
 * Lists the constructors and fields of the four tape data structs for the reflection system, under
 * names given as strings, so renaming a member leaves its string as it was.
 */
#include "tools/tape/TapeTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/renderers/MeshRenderer.h"

void TapeSelectInfo::Describe(Engine::TypeBuilder<TapeSelectInfo>& type) {
    type.Constructor().Field("icon", &TapeSelectInfo::icon).Field("shape", &TapeSelectInfo::shape);
}

void ColorInfo::Describe(Engine::TypeBuilder<ColorInfo>& type) {
    type.Constructor()
        .Field("icon", &ColorInfo::icon)
        .Field("bgColor", &ColorInfo::bgColor)
        .Field("iconColor", &ColorInfo::iconColor)
        .Field("transparency", &ColorInfo::transparency);
}

// A newly made value has a null `colorInfo`, since nothing here creates one.
void TapeInfo::Describe(Engine::TypeBuilder<TapeInfo>& type) {
    type.Constructor().Field("index", &TapeInfo::index).Field("colorInfo", &TapeInfo::colorInfo);
}

void RecordInfo::Describe(Engine::TypeBuilder<RecordInfo>& type) {
    type.Constructor()
        .Field("meshRenderer", &RecordInfo::meshRenderer)
        .Field("tapeDir", &RecordInfo::tapeDir);
}
