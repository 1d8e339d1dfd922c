// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SharpArt.h"

#include "SvgRender.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcArt, "miraduoka.art", QtInfoMsg)

// Scaled copies kept: two screens' at most (a screen put away forgets its own). One more for
// every screen seen held 6 MB each at 1920 x 1080 (25 at 4K) until the game ended; scaling one
// again from its picture takes a few milliseconds.
constexpr qsizetype MostScaledKept = 2;

// Within this of the picture's own size, the picture itself is as sharp as it gets.
constexpr qreal CloseEnough = 0.03;

// A picture of that size smoothly scaled to pixels, as the painter would, from its rows read a
// band at a time (`rows` gives those of the rectangle asked for); each band comes with a few
// rows of the next, so that the scaling meets no edge and the copy is the same to the pixel
// as one from the whole.
QPixmap scaledInBands(QSize size, int bands, const std::function<QImage(const QRect &)> &rows, QSize pixels)
{
    constexpr int Overlap = 2;
    QPixmap scaled(pixels);
    scaled.fill(Qt::transparent);
    QPainter scaler(&scaled);
    scaler.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal sx = qreal(pixels.width()) / size.width(), sy = qreal(pixels.height()) / size.height();
    for (int band = 0; band < bands; ++band) {
        const int top = size.height() * band / bands, bottom = size.height() * (band + 1) / bands;
        const int from = std::max(0, top - Overlap), to = std::min(size.height(), bottom + Overlap);
        const QImage read = rows(QRect(0, from, size.width(), to - from));
        if (read.isNull())
            return {};
        scaler.setClipRect(QRectF(0, top * sy, pixels.width(), (bottom - top) * sy));
        scaler.drawImage(QRectF(0, from * sy, size.width() * sx, (to - from) * sy), read, QRectF(read.rect()));
    }
    return scaled;
}

// A background's twice as large picture is read a quarter at a time: 3 MB at once, where the
// whole was 13 MB besides the copy made, for 5 ms more.
QPixmap scaledFromFile(const QString &file, QSize pixels)
{
    const QSize size = QImageReader(file).size();
    if (size.isEmpty())
        return {};
    return scaledInBands(size, 4, [&](const QRect &rows) {
        QImageReader reader(file);
        reader.setClipRect(rows);
        QImage read = reader.read();
        if (read.isNull())
            qCWarning(lcArt, "%s is not read: %s", qUtf8Printable(file), qUtf8Printable(reader.errorString()));
        return read;
    }, pixels);
}
} // namespace

QString SharpArt::twiceAsLargeFile(const QString &name)
{
    QString file = u":/art/"_s + name;
    file.replace(u".jpg"_s, u"@2x.jpg"_s);
    return file.endsWith(u"@2x.jpg") && QFile::exists(file) ? file : QString();
}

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
    if (!name.isEmpty() && !picture.isNull() && std::abs(ratio - 1) > CloseEnough && !pixels.isEmpty()) {
        const Key key{name, pixels.width()};
        if (drawKept(painter, target, name))
            return;
        // Shown any larger, a background from its picture at twice the size, where the build
        // made one (a 1440 x 900 or 1280 x 800 laptop shows the stage at 1.17 or 1.04). A
        // background is never drawn again from its drawing, however large the screen: at
        // 3840 x 2160 each took 10-18 s of every core there was, with 100 MB and more besides
        // the drawing (the game at 600 MB, the hearing starved); its twice as large picture,
        // made a little larger still, is soft only from closer than a family sits.
        QPixmap scaled;
        if (const QString twice = ratio > 1 ? twiceAsLargeFile(name) : QString(); !twice.isEmpty())
            scaled = scaledFromFile(twice, pixels);
        // Made smaller, the picture itself is as sharp as the screen can show. (Drawn again
        // from the drawing instead, each screen's background with its soft shadows took the
        // game to 185-218 MB on a 1280 x 720 or 1024 x 600 screen.)
        else if (ratio < 1)
            scaled = scaledInBands(picture.size(), 1, [&](const QRect &) { return picture.toImage(); }, pixels);
        if (!scaled.isNull()) {
            // Scaled once to the screen's pixels, as the painter would, and kept so, instead of
            // scaled again at every paint.
            const QPixmap &done = keepScaled(key, scaled);
            painter.drawPixmap(target, done, QRectF(done.rect()));
            return;
        }
        if (!m_pending.contains(key) && !m_failed.contains(key))
            request(key, pixels);
        if (widget && !m_waiting[name].contains(widget))
            m_waiting[name].append(widget);
    }
    if (!picture.isNull())
        painter.drawPixmap(target, picture, QRectF(picture.rect()));
}

void SharpArt::forget(const QString &name)
{
    m_scaled.removeAll(name);
    m_done.removeIf([&](const auto &kept) { return kept.key().first == name; });
}

bool SharpArt::isKept(const QString &name) const
{
    return std::any_of(m_done.keyBegin(), m_done.keyEnd(), [&](const Key &key) { return key.first == name; });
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
            for (const QPointer<QWidget> &w : m_waiting.take(key.first)) {
                if (w)
                    w->update();
            }
            Q_EMIT drawn(key.first);
        }, Qt::QueuedConnection);
    });
}
