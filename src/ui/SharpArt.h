// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class QPainter;
class QWidget;

// The screens' artwork drawn sharp at the pixels the screen shows it with. A background shown
// larger than itself is drawn from its picture at twice the size, compiled in, on any screen;
// another picture shown larger is rendered again from its drawing off the screen's thread,
// and until it is there the picture compiled in is drawn, smoothly scaled.
class SharpArt : public QObject
{
    Q_OBJECT
public:
    static SharpArt &instance();
    // The background drawn at twice the stage's size by the build, if there is one.
    static QString twiceAsLargeFile(const QString &name);

    // Draws the picture (a name under :/art/) into target, in the painter's units. Asks for
    // the sharp drawing when the painter maps target to more or fewer pixels than the
    // picture has; updates the widget when it is there.
    void draw(QPainter &painter, const QRectF &target, const QString &name, const QPixmap &picture, QWidget *widget);
    // Draws the drawing kept for the picture at the painter's size, if there is one: then
    // the picture itself is not needed.
    bool drawKept(QPainter &painter, const QRectF &target, const QString &name);
    bool keeps(const QPainter &painter, const QRectF &target, const QString &name) const
    {
        return kept(painter, target, name) != nullptr;
    }

    // Lets go of what is kept for the picture: the screen showing it is put away.
    void forget(const QString &name);

    // The drawings done and under way, for the tests.
    bool isPending() const { return !m_pending.isEmpty(); }
    bool isKept(const QString &name) const;

Q_SIGNALS:
    void drawn(const QString &name);

private:
    using Key = QPair<QString, int>; // name and width in pixels
    void request(const Key &key, QSize pixels);
    const QPixmap *kept(const QPainter &painter, const QRectF &target, const QString &name) const;
    // Keeps a drawing at its size, in place of the same picture at any other size.
    const QPixmap &keep(const Key &key, const QPixmap &drawing);
    // ...and one scaled from a picture, for only the last two screens.
    const QPixmap &keepScaled(const Key &key, const QPixmap &scaled);

    QHash<Key, QPixmap> m_done;
    // The pictures kept scaled from themselves (cheap to scale again), the latest last.
    QStringList m_scaled;
    QSet<Key> m_pending;
    QSet<Key> m_failed;
    QHash<QString, QList<QPointer<QWidget>>> m_waiting;
};
