// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>

// The colours of the plot's curves, the same in both tabs.
inline const QColor kSamplesColour(0x1f, 0x5f, 0xbf);
inline const QColor kQuantizedColour(0xd0, 0x60, 0x10);
inline const QColor kErrorColour(0x20, 0x90, 0x40);
inline const QColor kSaturatedColour(0xd0, 0x20, 0x20);
inline const QColor kGuideColour(0x70, 0x70, 0x70);
