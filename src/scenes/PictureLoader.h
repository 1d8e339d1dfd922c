// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PictureFile.h"
#include "core/ProgramFolder.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>

#include <memory>

namespace scenes {

// Reads, decodes and fits the nine pictures of an entry on worker threads, so that a large or
// slow picture never holds the screen: each picture comes back on the screen's thread as soon
// as it is ready, made for its slot. A new load drops whatever an earlier one still reads.
class PictureLoader : public QObject
{
    Q_OBJECT
public:
    // One picture as its slot gets it.
    struct Slot
    {
        int number = 0; // of the file, 1 to 9
        QString path; // the file read (the program folder's first name when none is there)
        bool own = false; // from the user's folder
        // Ready for the slot: its devicePixelRatio gives its size in stage units. Null when the
        // picture was refused.
        QImage image;
        QString reason; // why it was refused, for a parent
        bool missing = false;
    };

    // What a load needs from the screen's thread: where the pictures are, what room each slot
    // has for a picture of its own size, and how many pixels a stage unit is on the screen.
    struct Request
    {
        ProgramFolder folder;
        QString relativeFolder; // "999/N"
        QList<QSize> room; // per slot
        int scale = 1; // 1 to 4
    };

    explicit PictureLoader(QObject *parent = nullptr);
    ~PictureLoader() override;

    void load(const Request &request);
    // Whatever is still read is dropped.
    void cancel();
    bool isLoading() const { return m_pending > 0; }

    // A parent's own picture, fitted and centred on a card like the program's pictures, at
    // `scale` pixels a stage unit.
    static QImage card(const QImage &picture, int scale);
    // What a picture of the program folder becomes: its own size while it stays within its
    // room, else fitted to the slot.
    static QImage fittedToSlot(const QImage &picture, QSize room, int scale);

    static constexpr QSize SlotSize{109, 120};

Q_SIGNALS:
    void pictureReady(const scenes::PictureLoader::Slot &slot);
    // All nine, in order of their numbers.
    void finished(const QList<scenes::PictureLoader::Slot> &slots);

private:
    struct Shared;
    void deliver(quint64 generation, const Slot &slot);

    std::shared_ptr<Shared> m_shared;
    quint64 m_generation = 0;
    int m_pending = 0;
    QList<Slot> m_done;
};

} // namespace scenes
