// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "grid/GridCorner.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

GridCorner::GridCorner(QWidget* parent) : QWidget(parent) {
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
}

void GridCorner::paintEvent(QPaintEvent*) {
    QStyleOptionHeader option;
    option.initFrom(this);
    QStyle::State state = QStyle::State_None;
    if (isEnabled()) state |= QStyle::State_Enabled;
    if (isActiveWindow()) state |= QStyle::State_Active;
    option.state = state;
    option.rect = rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    QPainter painter(this);
    style()->drawControl(QStyle::CE_Header, &option, &painter, this);
}
