// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ImageControl.h"

#include "SharpArt.h"

#include <QMouseEvent>
#include <QPainter>

ImageControl::ImageControl(QWidget *stage) : QWidget(stage)
{
    setAttribute(Qt::WA_NoMousePropagation);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void ImageControl::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    m_artName.clear();
    if (!picture.isNull())
        resize(picture.deviceIndependentSize().toSize());
    update();
}

void ImageControl::setReactsToMoves(bool reacts)
{
    setMouseTracking(reacts);
}

void ImageControl::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    // The stage may be shown larger or smaller than its units: the picture is scaled
    // smoothly into its rectangle, from all the pixels it has.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_artName.isEmpty())
        SharpArt::instance().draw(painter, QRectF(rect()), m_artName, m_picture, this);
    else
        painter.drawPixmap(QRectF(rect()), m_picture, QRectF(m_picture.rect()));
}

void ImageControl::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}

void ImageControl::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (hasMouseTracking())
        Q_EMIT mouseMoved();
}
