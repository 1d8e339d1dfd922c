// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PictureLoader.h"

#include "ScenesLog.h"

#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;

namespace scenes {

namespace {

// A few threads: enough that nine photos come in a moment, few enough that nine of the
// largest pictures being decoded at once stay within a few hundred megabytes.
QThreadPool &pool()
{
    static QThreadPool *threads = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 4));
        return p;
    }();
    return *threads;
}

// The card as the program's pictures have it (tools/itempics): a white tile, a rounded card
// 3 units in from its edges.
constexpr qreal CardMargin = 3;
constexpr qreal CardCorner = 11;
constexpr qreal PictureInset = 4; // between the card's edge and the picture
constexpr qreal PictureCorner = 7;
// A small picture grows at most this much: more only shows its pixels.
constexpr qreal MaxGrowth = 2;

} // namespace

// What the workers and the loader share: the load that is current, and the loader while it
// lives (under the lock, so a worker never posts to a loader that is being destroyed).
struct PictureLoader::Shared
{
    QMutex lock;
    PictureLoader *loader = nullptr;
    std::atomic<quint64> generation{0};
};

PictureLoader::PictureLoader(QObject *parent) : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->loader = this;
}

PictureLoader::~PictureLoader()
{
    // Pictures not yet started are not read; one being read finishes unseen.
    cancel();
    const QMutexLocker locker(&m_shared->lock);
    m_shared->loader = nullptr;
}

void PictureLoader::cancel()
{
    m_shared->generation = ++m_generation;
    m_pending = 0;
    m_done.clear();
}

void PictureLoader::load(const Request &request)
{
    cancel();
    const quint64 generation = m_generation;
    m_pending = 9;
    for (int k = 1; k <= 9; ++k) {
        const QSize room = request.room.value(k - 1, SlotSize);
        pool().start([shared = m_shared, request, room, k, generation] {
            // A picture of a word said before is not read at all.
            if (shared->generation != generation)
                return;
            Slot slot;
            slot.number = k;
            const QString name = request.relativeFolder + u'/' + QString::number(k);
            slot.path = request.folder.firstOf(
                {name + u".gif"_s, name + u".png"_s, name + u".jpg"_s, name + u".jpeg"_s});
            const QString user = request.folder.userPath();
            slot.own = !user.isEmpty() && slot.path.startsWith(user + u'/');
            const QSize cardPixels = SlotSize * request.scale;
            const PictureFile::Picture picture =
                slot.own ? PictureFile::read(slot.path, cardPixels) : PictureFile::read(slot.path);
            if (shared->generation != generation)
                return;
            slot.reason = picture.reason;
            slot.missing = picture.missing;
            if (!picture.image.isNull())
                slot.image = slot.own ? card(picture.image, request.scale)
                                      : fittedToSlot(picture.image, room, request.scale);
            const QMutexLocker locker(&shared->lock);
            if (PictureLoader *loader = shared->loader) {
                QMetaObject::invokeMethod(
                    loader, [loader, generation, slot] { loader->deliver(generation, slot); }, Qt::QueuedConnection);
            }
        });
    }
}

void PictureLoader::deliver(quint64 generation, const Slot &slot)
{
    if (generation != m_generation || m_pending == 0)
        return;
    m_done << slot;
    Q_EMIT pictureReady(slot);
    if (--m_pending > 0)
        return;
    std::sort(m_done.begin(), m_done.end(), [](const Slot &a, const Slot &b) { return a.number < b.number; });
    const QList<Slot> done = std::exchange(m_done, {});
    Q_EMIT finished(done);
}

QImage PictureLoader::card(const QImage &picture, int scale)
{
    QImage tile(SlotSize * scale, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::white);
    QPainter p(&tile);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    const QRectF card = QRectF(QPointF(0, 0), QSizeF(SlotSize)).adjusted(CardMargin, CardMargin, -CardMargin, -CardMargin);
    p.setPen(QPen(QColor(0xE0, 0xDA, 0xCE), 1));
    p.setBrush(QColor(0xFF, 0xF7, 0xEA));
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), CardCorner, CardCorner);

    // Fitted whole into the card and centred; at the screen's pixels, scaled once and smoothly.
    const QRectF room = card.adjusted(PictureInset, PictureInset, -PictureInset, -PictureInset);
    const qreal fit = std::min({room.width() / picture.width(), room.height() / picture.height(), MaxGrowth});
    const QSizeF size(picture.width() * fit, picture.height() * fit);
    const QRectF place(room.center() - QPointF(size.width() / 2, size.height() / 2), size);
    const QImage scaled = picture.scaled((size * scale).toSize().expandedTo({1, 1}), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
    QPainterPath corners;
    corners.addRoundedRect(place, PictureCorner, PictureCorner);
    p.setClipPath(corners);
    p.drawImage(place, scaled);
    p.end();
    tile.setDevicePixelRatio(scale);
    return tile;
}

QImage PictureLoader::fittedToSlot(const QImage &picture, QSize room, int scale)
{
    // A bigger one would cover the stage's commands.
    if (picture.width() <= room.width() && picture.height() <= room.height())
        return picture;
    QImage fitted = picture.scaled(SlotSize * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(scale);
    return fitted;
}

} // namespace scenes
