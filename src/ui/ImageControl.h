// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QWidget>

// A lightweight picture on the stage: draws its picture at its top-left corner, is fully
// transparent without one, and still takes the pointer over its whole rectangle. Giving it a
// picture sizes it to the picture's size in stage units (its device pixel ratio says how many
// pixels it has per unit) and keeps its top-left corner; the picture is drawn smoothly scaled
// into that rectangle as the stage is shown.
class ImageControl : public QWidget
{
    Q_OBJECT
public:
    explicit ImageControl(QWidget *stage);

    void setPicture(const QPixmap &picture);
    // The picture is the screens' artwork of this name: it is drawn sharp at any size.
    void setArtName(const QString &name) { m_artName = name; }
    const QPixmap &picture() const { return m_picture; }

    // Only hot areas react to pointer moves; other controls swallow them, so a move over a
    // highlight, the word label or a picture slot changes nothing.
    void setReactsToMoves(bool reacts);

Q_SIGNALS:
    void clicked();
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    QString m_artName;
    bool m_pressed = false;
};
