// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PictureLoader.h"

#include "ScenesLog.h"

#include <QCoreApplication>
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
        // A picture still being decoded when the game ends is let finish while the decoders'
        // plugins are still there; those not started are dropped.
        qAddPostRoutine([] {
            threads->clear();
            threads->waitForDone();
        });
        return p;
    }();
    return *threads;
}

// The card as the program's pictures have it (tools/itempics): a white tile, a rounded card
// 3 units in from its edges.
constexpr qreal CardMargin = 3;
constexpr qreal CardCorner = 11;
constexpr qreal PictureInset = 4; // between the card's edge and a picture of another shape
constexpr qreal PictureCorner = 7;
// A small picture grows at most this much, in pixels of the screen a pixel: more only shows
// its pixels.
constexpr qreal MaxGrowth = 3;
// A picture that fills the card loses at most this much of its longer side: a portrait photo
// (3:4) fills it, a landscape one (4:3) is shown whole.
constexpr qreal MaxCrop = 0.2;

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
            // Large enough to cover the card when it fills it, a little of a side cut off.
            const QSize cardPixels = SlotSize * request.scale * 3 / 2;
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
    QPainterPath round;
    round.addRoundedRect(card, CardCorner, CardCorner);

    // Each picture is scaled once and smoothly, to the screen's pixels.
    const auto scaledTo = [&](QSizeF units) {
        return picture.scaled((units * scale).toSize().expandedTo({1, 1}), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QSizeF size = picture.size();
    const qreal cover = std::max(card.width() / size.width(), card.height() / size.height());
    const QRectF room = card.adjusted(PictureInset, PictureInset, -PictureInset, -PictureInset);
    const qreal fit = std::min({room.width() / size.width(), room.height() / size.height(), MaxGrowth / scale});
    p.setClipPath(round);
    if (cover * scale <= MaxGrowth && 1 - std::min(card.width() / size.width(), card.height() / size.height()) / cover <= MaxCrop) {
        // Nearly the card's shape: it fills the card edge to edge, as the program's pictures
        // do, a little of its longer side cut evenly.
        const QSizeF covered = size * cover;
        p.drawImage(QRectF(card.center() - QPointF(covered.width() / 2, covered.height() / 2), covered), scaledTo(covered));
    } else {
        // Another shape (or a small picture): whole in the middle, over a soft, pale copy of
        // itself that fills the card.
        const QImage blurred = picture.scaled(QSize(12, 12), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                   .scaled((size * cover * scale).toSize().expandedTo({1, 1}), Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation);
        const QSizeF covered = size * cover;
        p.drawImage(QRectF(card.center() - QPointF(covered.width() / 2, covered.height() / 2), covered), blurred);
        p.fillRect(card, QColor(255, 255, 255, 140));
        const QSizeF fitted = size * fit;
        const QRectF place(room.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        QPainterPath corners;
        corners.addRoundedRect(place, PictureCorner, PictureCorner);
        p.setClipPath(corners, Qt::IntersectClip);
        p.drawImage(place, scaledTo(fitted));
    }
    p.setClipping(false);
    p.setPen(QPen(QColor(0, 0, 0, 28), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), CardCorner, CardCorner);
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
