// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Guard.h"

#include <QString>
#include <exception>

#include "Application.h"

void Guarded(const std::function<void()>& body) noexcept {
    try {
        try {
            body();
        } catch (const std::exception& error) {
            TApplication::ShowException(QString::fromUtf8(error.what()));
        } catch (...) {
            TApplication::ShowException(QString());
        }
    } catch (...) {
        // Showing the box itself failed (out of memory): nothing more can be
        // reported, and the event loop must go on.
    }
}
