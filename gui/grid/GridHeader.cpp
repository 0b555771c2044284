// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "grid/GridHeader.h"

#include <QMouseEvent>
#include <QPainter>

GridHeader::GridHeader(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsMovable(false);
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(0);
}

void GridHeader::PaintCell(QPainter* painter, const QRect& rect, const QPalette& colours,
                           const QString& text) {
    if (!rect.isValid()) return;
    painter->save();
    painter->fillRect(rect, colours.button());
    // Raised edge, and the grid line to the next cell.
    painter->setPen(colours.light().color());
    painter->drawLine(rect.topLeft(), rect.topRight() - QPoint(1, 0));
    painter->drawLine(rect.topLeft(), rect.bottomLeft() - QPoint(0, 1));
    painter->setPen(colours.shadow().color());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (!text.isEmpty()) {
        const QRect textArea = TextArea(rect);
        painter->setClipRect(textArea);
        painter->setPen(colours.buttonText().color());
        painter->drawText(textArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    painter->restore();
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QString text = model() != nullptr
                             ? model()->headerData(logicalIndex, orientation()).toString()
                             : QString();
    PaintCell(painter, rect, palette(), text);
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    const int section = logicalIndexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && section != -1) {
        event->accept();
        emit SectionPressed(section, event->modifiers());
        return;
    }
    QHeaderView::mousePressEvent(event);
}
