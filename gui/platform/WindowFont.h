// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

// The font of every window and control: the system's sans-serif at 8 points,
// in its semi-condensed width and fully hinted, so that the texts fit the
// designed control sizes (16 binary digits in a grid column of 101 pixels).
inline QFont WindowFont() {
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    font.setStretch(QFont::SemiCondensed);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
