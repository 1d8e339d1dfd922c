// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SharpArt.h"

#include "SvgRender.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcArt, "miraduoka.art", QtInfoMsg)

// Scaled copies kept: the main menu's and the screen shown. One more for every screen seen
// held 6 MB each at 1920 x 1080 (25 at 4K) until the game ended; scaling one again from its
// picture takes a few milliseconds.
constexpr qsizetype MostScaledKept = 2;

// Within this of the picture's own size, the picture itself is as sharp as it gets.
constexpr qreal CloseEnough = 0.03;
} // namespace

SharpArt &SharpArt::instance()
{
    // Never destroyed: a drawing still under way when the game ends may report to it.
    static SharpArt *art = new SharpArt;
    return *art;
}

const QPixmap &SharpArt::keep(const Key &key, const QPixmap &drawing)
{
    // The game shows each picture at one size at a time: a window a parent resizes must not
    // leave a full-screen drawing behind for every width it passed through.
    m_done.removeIf([&](const auto &kept) { return kept.key().first == key.first; });
    return *m_done.insert(key, drawing);
}

const QPixmap &SharpArt::keepScaled(const Key &key, const QPixmap &scaled)
{
    m_scaled.removeAll(key.first);
    m_scaled.append(key.first);
    while (m_scaled.size() > MostScaledKept) {
        const QString gone = m_scaled.takeFirst();
        m_done.removeIf([&](const auto &kept) { return kept.key().first == gone; });
    }
    return keep(key, scaled);
}

const QPixmap *SharpArt::kept(const QPainter &painter, const QRectF &target, const QString &name) const
{
    const QSize pixels = painter.deviceTransform().mapRect(target).size().toSize();
    const auto found = m_done.constFind(Key{name, pixels.width()});
    return name.isEmpty() || pixels.isEmpty() || found == m_done.cend() ? nullptr : &*found;
}

bool SharpArt::drawKept(QPainter &painter, const QRectF &target, const QString &name)
{
    const QPixmap *found = kept(painter, target, name);
    if (!found)
        return false;
    // The screen shown again is the last one seen.
    if (const qsizetype at = m_scaled.indexOf(name); at >= 0 && at + 1 < m_scaled.size())
        m_scaled.move(at, m_scaled.size() - 1);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, *found, QRectF(found->rect()));
    return true;
}

void SharpArt::draw(QPainter &painter, const QRectF &target, const QString &name, const QPixmap &picture,
                    QWidget *widget)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF device = painter.deviceTransform().mapRect(target);
    const QSize pixels = device.size().toSize();
    const qreal ratio = picture.isNull() ? 0 : device.width() / picture.width();
    const QPixmap *base = &picture;
    if (!name.isEmpty() && !picture.isNull() && std::abs(ratio - 1) > CloseEnough && !pixels.isEmpty()) {
        const Key key{name, pixels.width()};
        if (drawKept(painter, target, name))
            return;
        // Shown any larger, a background from its picture at twice the size, where the build
        // made one (a 1440 x 900 or 1280 x 800 laptop shows the stage at 1.17 or 1.04).
        if (ratio > 1) {
            const QPixmap &twice = twiceAsLarge(name);
            if (!twice.isNull())
                base = &twice;
        }
        // Made smaller, the picture itself is as sharp as the screen can show. (Drawn again
        // from the drawing instead, each screen's background with its soft shadows took the
        // game to 185-218 MB on a 1280 x 720 or 1024 x 600 screen.) A background is never drawn
        // again, however large the screen: at 3840 x 2160 each took 10-18 s of every core
        // there was, with 100 MB and more besides the drawing (the game at 600 MB, the
        // hearing starved); its twice as large picture, made a little larger still, is soft
        // only from closer than a family sits.
        const bool sharpEnough = ratio < 1 || base != &picture;
        if (sharpEnough) {
            // Scaled once to the screen's pixels, as the painter would, and kept so, instead of
            // the twice as large picture (13 MB a background) scaled again at every paint.
            QPixmap scaled(pixels);
            scaled.fill(Qt::transparent);
            QPainter scaler(&scaled);
            scaler.setRenderHint(QPainter::SmoothPixmapTransform);
            scaler.drawPixmap(QRectF(scaled.rect()), *base, QRectF(base->rect()));
            scaler.end();
            const QPixmap &done = keepScaled(key, scaled);
            m_twice.remove(name);
            painter.drawPixmap(target, done, QRectF(done.rect()));
            return;
        }
        if (!m_pending.contains(key) && !m_failed.contains(key))
            request(key, pixels);
        if (widget && !m_waiting[name].contains(widget))
            m_waiting[name].append(widget);
    }
    if (!base->isNull())
        painter.drawPixmap(target, *base, QRectF(base->rect()));
}

bool SharpArt::isKept(const QString &name) const
{
    return std::any_of(m_done.keyBegin(), m_done.keyEnd(), [&](const Key &key) { return key.first == name; });
}

const QPixmap &SharpArt::twiceAsLarge(const QString &name)
{
    auto found = m_twice.find(name);
    if (found == m_twice.end()) {
        QString file = u":/art/"_s + name;
        file.replace(u".jpg"_s, u"@2x.jpg"_s);
        found = m_twice.insert(name, file.endsWith(u"@2x.jpg") ? QPixmap(file) : QPixmap());
    }
    return *found;
}

void SharpArt::request(const Key &key, QSize pixels)
{
    QFile file(u":/art/"_s + key.first + u".svg"_s);
    if (!file.open(QIODevice::ReadOnly)) {
        m_failed.insert(key);
        return;
    }
    m_pending.insert(key);
    // Drawing a whole screen with its soft shadows takes seconds: it runs at the lowest
    // priority, two at a time, so that it never holds up the game's hearing or its screens.
    // Nobody waits for it: a drawing under way when the game ends is dropped with it.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(2);
        p->setThreadPriority(QThread::LowestPriority);
        return p;
    }();
    pool->start([this, key, pixels, document = file.readAll()] {
        QElapsedTimer clock;
        clock.start();
        const Result<QImage> image = renderSvg(document, std::max(pixels.width(), pixels.height()));
        qCDebug(lcArt, "%s drawn %d pixels wide in %lld ms", qUtf8Printable(key.first), pixels.width(), clock.elapsed());
        QMetaObject::invokeMethod(this, [this, key, image] {
            m_pending.remove(key);
            if (!image) {
                qCWarning(lcArt, "%s is not drawn sharp: %s", qUtf8Printable(key.first), qUtf8Printable(image.problem()));
                m_failed.insert(key);
                return;
            }
            keep(key, QPixmap::fromImage(*image));
            m_twice.remove(key.first); // the stand-in is not needed any more
            for (const QPointer<QWidget> &w : m_waiting.take(key.first)) {
                if (w)
                    w->update();
            }
            Q_EMIT drawn(key.first);
        }, Qt::QueuedConnection);
    });
}
