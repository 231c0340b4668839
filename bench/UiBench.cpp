#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "engine/gui/core/Canvas.h"
#include "engine/gui/core/CanvasScaler.h"
#include "engine/gui/graphics/Image.h"
#include "engine/gui/graphics/Text.h"
#include "engine/gui/layout/LayoutGroup.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

RectTransform* Rect(Node* parent, const std::string& name, Vector2 size) {
    auto* rect = Node::Create(name, parent)->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    return rect;
}

/// A screen of the widget kit: a background and 20 labelled buttons in a column.
Canvas* BuildScreen() {
    Folio::RegisterAllTypes();
    SceneManager::CreateScene("bench");
    Node* root = Node::Create("Canvas");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    Rect(root, "background", {750, 1334})->GetNode().AddComponent<Image>();
    RectTransform* column = Rect(root, "column", {600, 1200});
    column->GetNode().AddComponent<VerticalLayoutGroup>()->spacing = 10;
    for (int i = 0; i < 20; ++i) {
        RectTransform* button = Rect(&column->GetNode(), "button", {100, 40});
        button->GetNode().AddComponent<Image>();
        RectTransform* label = Rect(&button->GetNode(), "label", {0, 0});
        label->SetAnchors({0, 0}, {1, 1});
        label->GetNode().AddComponent<Text>()->text = i % 2 ? "开始游戏" : "Start the game";
    }
    Canvas::ForceUpdateCanvases();
    return canvas;
}

/// A frame in which nothing on the screen changed: layout and the change check only.
void CanvasUpdateUnchanged(benchmark::State& state) {
    BuildScreen();
    for (auto _ : state) {
        Canvas::ForceUpdateCanvases();
    }
    SceneManager::Shutdown();
}
BENCHMARK(CanvasUpdateUnchanged)->Name("UI/update, 20 buttons, unchanged")->Unit(benchmark::kMicrosecond);

/// A frame in which one button's colour changed: its geometry and every batch are rebuilt.
void CanvasUpdateOneColour(benchmark::State& state) {
    Canvas* canvas = BuildScreen();
    Image* image = canvas->GetNode().Child(1)->Child(5)->GetComponent<Image>();
    float shade = 0;
    for (auto _ : state) {
        shade = shade > 0.5f ? 0.0f : shade + 0.01f;
        image->color = {shade, 0.5f, 0.5f, 1};
        Canvas::ForceUpdateCanvases();
    }
    SceneManager::Shutdown();
}
BENCHMARK(CanvasUpdateOneColour)->Name("UI/update, 20 buttons, one colour")->Unit(benchmark::kMicrosecond);

/// Setting a paragraph of mixed Latin and Chinese text with markup, wrapped.
void TextLayoutParagraph(benchmark::State& state) {
    Folio::RegisterAllTypes();
    TextSettings settings;
    settings.font = Font::Default().get();
    settings.fontSize = 28;
    settings.area = {0, 0, 600, 2000};
    std::string text;
    for (int i = 0; i < 10; ++i) {
        text += "The <color=#c0392b>paper</color> book 纸质的书本 ";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextLayout::Build(text, settings));
    }
}
BENCHMARK(TextLayoutParagraph)->Name("UI/text layout, 300 characters")->Unit(benchmark::kMicrosecond);

}  // namespace
