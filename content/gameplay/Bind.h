// Binds a button's press, pointer-down or pointer-up to an operation of a component that may be gone
// by the time the press comes; `label` is the press's name in traces and scripts ("Class.Operation").
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace content {

template <class T>
void OnClick(eng::Button* b, const char* label, T* target, std::function<void(T&)> op) {
    eng::Ref<T> ref(target);
    b->AddListener(label, [ref, op] {
        if (T* t = ref.get()) op(*t);
    });
}
template <class T>
void OnDown(eng::Button* b, const char* label, T* target, std::function<void(T&)> op) {
    eng::Ref<T> ref(target);
    b->AddPointerDown(label, [ref, op] {
        if (T* t = ref.get()) op(*t);
    });
}
template <class T>
void OnUp(eng::Button* b, const char* label, T* target, std::function<void(T&)> op) {
    eng::Ref<T> ref(target);
    b->AddPointerUp(label, [ref, op] {
        if (T* t = ref.get()) op(*t);
    });
}

}  // namespace content
