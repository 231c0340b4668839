#pragma once

#include "ui/input/PointerRelay.h"

/// The core library's pointer relay, the same as EventListener without
/// passing events on.
class DynamicEventHelper : public Oru::PointerRelay<DynamicEventHelper> {
public:
    static void Describe(Engine::TypeBuilder<DynamicEventHelper>& type);
};
