// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

// Runs the body of an event handler; any exception that escapes it is shown
// in the application's error box (an empty box for one that is not a
// std::exception), so none ever crosses Qt's event loop. Every slot runs
// through it.
void Guarded(const std::function<void()>& body) noexcept;

// A slot that runs `handler` on `object` through Guarded, for connect().
template <class Object>
auto GuardedSlot(Object* object, void (Object::*handler)()) {
    return [object, handler] { Guarded([object, handler] { (object->*handler)(); }); };
}
