#pragma once

// The UI system.
//
//   core/      RectTransform (anchored rectangles), Canvas (overlay, camera and
//              world canvases; the per-frame update and the draw items),
//              CanvasScaler, CanvasGroup, Screen (size and safe area),
//              CameraView (what the UI needs of the renderer's cameras),
//              RectTransformUtility (screen points and rectangles).
//   graphics/  Graphic and its Image, RawImage and Text; Font (FreeType glyph
//              atlas), TextLayout (markup and line breaking), Mask, RectMask2D.
//   events/    EventSystem (pointer events with bubbling), GraphicRaycaster,
//              the handler interfaces, EventTrigger, UIInput (the input the
//              event system reads).
//   widgets/   Selectable, Button, Toggle and ToggleGroup, Slider, InputField,
//              ScrollRect.
//   layout/    LayoutElement, the layout groups, ContentSizeFitter, LayoutRebuilder.
//
// Seams to other modules: the renderer draws Canvas draw items (DrawSources)
// with the shader "shaders/ui.shader" and registers its cameras through
// CameraViews::Register; the window sets Screen::SetSize and SetSafeArea;
// UIInput::Read is where the input system's pointers, text and keys come in.

namespace Engine {

/// Describes the UI types, registers the font loader and hooks the UI into the
/// frame: pointer events in the input phase, canvas updates after LateUpdate.
/// RegisterEngineTypes calls it.
void RegisterGuiTypes();

}  // namespace Engine
