// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ListeningSign.h"

#include "core/ParentNotes.h"
#include "speech/SpeechService.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

QString listeningNote()
{
    return u"游戏正在听：请孩子对着麦克风说出屏幕上的词语。"_s;
}

QString defaultSleepingNote()
{
    return u"游戏还听不到声音：没有找到麦克风。接上麦克风后游戏会自动开始听。"_s;
}

QString mousePlayNote()
{
    return u"在此之前，用鼠标点画面上的词也能玩。"_s;
}

QFont signFont(int pixels)
{
    QFont font;
    font.setFamilies({u"LXGW WenKai"_s, u"AR PL UKai CN"_s});
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// A soft light behind the face; a grown face's light is solid enough to hide the logo it
// grew from.
void drawHalo(QPainter &p, const QPointF &centre, qreal radius, bool grown)
{
    QRadialGradient halo(centre, radius);
    halo.setColorAt(0, QColor(255, 255, 245, grown ? 255 : 235));
    halo.setColorAt(grown ? 0.75 : 0.8, QColor(255, 255, 235, grown ? 250 : 200));
    halo.setColorAt(1, QColor(255, 255, 235, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, radius, radius);
}

void drawStar(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour)
{
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const qreal angle = std::numbers::pi / 5 * i - std::numbers::pi / 2;
        const qreal r = i % 2 ? radius * 0.45 : radius;
        const QPointF point = centre + QPointF(std::cos(angle) * r, std::sin(angle) * r);
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(0xb0, 0x6c, 0x08), 0.8));
    p.setBrush(colour);
    p.drawPath(star);
}

int lookKey(const mascot::Look &look)
{
    return int(look.eyes) * 100 + int(look.mouth) * 10 + int(std::lround(look.mouthOpen * 4));
}

} // namespace

ListeningSign::ListeningSign(QWidget *stage, speech::SpeechService &service, ParentNotes &notes, const QRect &restingFace)
    : QWidget(stage), m_notes(notes), m_rest(restingFace)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Moves go on to the stage: the sign's empty meadow is the stage's bare ground.
    setMouseTracking(true);
    m_momentTimer.setSingleShot(true);
    m_momentTimer.setInterval(MomentMs);
    connect(&m_momentTimer, &QTimer::timeout, this, [this] { showMoment(Mood::Awake); });
    m_frames.setInterval(1000 / FramesPerSecond);
    connect(&m_frames, &QTimer::timeout, this, &ListeningSign::nextFrame);
    m_clock.start();
    m_hold.setSingleShot(true);
    m_hold.setInterval(HoldMs);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        closeNote();
        Q_EMIT held();
    });

    m_listening = service.isListening();
    m_deviceNote = service.deviceNote();
    connect(&service, &speech::SpeechService::listeningChanged, this, &ListeningSign::setListening);
    connect(&service, &speech::SpeechService::voiceLevel, this, &ListeningSign::setLevel);
    connect(&service, &speech::SpeechService::deviceNotice, this, &ListeningSign::setDeviceNote);
    connect(&service, &speech::SpeechService::heard, this, [this] { showMoment(Mood::Happy); });
    connect(&service, &speech::SpeechService::heardNothingKnown, this, [this] { showMoment(Mood::Puzzled); });
    // Also when a note goes: the "!" leaves with the last one.
    connect(&notes, &ParentNotes::changed, this, [this] {
        if (isNoteOpen())
            m_noteBubble->setText(note());
        update();
    });
    updateAnimation();
}

ListeningSign::~ListeningSign()
{
    closeNote();
}

ListeningSign::Mood ListeningSign::mood() const
{
    if (m_momentTimer.isActive())
        return m_moment;
    if (!m_listening)
        return Mood::Asleep;
    return m_level >= SpeakingLevel ? Mood::Hearing : Mood::Awake;
}

QString ListeningSign::note() const
{
    QString text = m_listening ? listeningNote()
                               : (m_deviceNote.isEmpty() ? defaultSleepingNote() : m_deviceNote) + u'\n' + mousePlayNote();
    if (!m_notes.notes().isEmpty()) {
        text += u"\n\n请家长看一看："_s;
        for (const QString &n : m_notes.notes())
            text += u"\n• "_s + n;
    }
    // Where the parent finds the rest: the week and the family's recordings.
    text += u"\n\n按住小笑脸两秒，或按 Ctrl+P，打开家长页。"_s;
    return text;
}

bool ListeningSign::isNoteOpen() const
{
    return m_noteBubble && m_noteBubble->isVisible();
}

void ListeningSign::setListening(bool listening)
{
    m_listening = listening;
    if (!listening)
        m_level = 0;
    if (isNoteOpen())
        m_noteBubble->setText(note());
    updateAnimation();
}

void ListeningSign::setLevel(float level)
{
    m_level = m_listening ? level : 0;
    updateAnimation();
}

void ListeningSign::showMoment(Mood mood)
{
    if (mood == Mood::Awake) {
        m_momentTimer.stop();
    } else {
        m_moment = mood;
        m_momentStartedMs = m_clock.elapsed();
        m_momentTimer.start();
    }
    updateAnimation();
}

void ListeningSign::setDeviceNote(const QString &note)
{
    m_deviceNote = note;
    if (isNoteOpen())
        m_noteBubble->setText(this->note());
}

qreal ListeningSign::largestScale() const
{
    return std::clamp((height() - 4.0) / m_rest.height(), 1.0, LargestScale);
}

qreal ListeningSign::targetScale() const
{
    // The happy face takes all the room there is; talking and wondering a little less.
    const qreal largest = largestScale();
    switch (mood()) {
    case Mood::Hearing:
        return 1.2 + (largest * 0.9 - 1.2) * std::clamp((m_level - SpeakingLevel) / (1 - SpeakingLevel) * 1.5f, 0.0f, 1.0f);
    case Mood::Happy:
        return largest;
    case Mood::Puzzled:
        return 1 + (largest - 1) * 0.6;
    case Mood::Asleep:
    case Mood::Awake:
        break;
    }
    return 1;
}

void ListeningSign::updateAnimation()
{
    // A sleeping sign at rest is one still picture: nothing moves, nothing costs. Quiet
    // breathing needs few pictures a second; growing and the moments more.
    const bool resting = std::abs(m_scale - 1) < 0.01;
    if (mood() == Mood::Asleep && resting) {
        m_scale = 1;
        m_frames.stop();
    } else {
        m_frames.setInterval(mood() == Mood::Awake && resting ? 1000 / BreathingFramesPerSecond : 1000 / FramesPerSecond);
        if (!m_frames.isActive())
            m_frames.start();
    }
    // Only where the face was and is now, with its light and what it shows beside it.
    const QRectF box = faceBox();
    const QRect now = box.adjusted(-box.width() * 0.2, -box.height() * 0.5, box.width() * 1.3, box.height() * 0.2).toAlignedRect();
    update(m_painted | now);
    m_painted = now;
}

void ListeningSign::nextFrame()
{
    // Grows quickly and settles gently, so a child sees the change at once.
    const qreal target = targetScale();
    m_scale += (target - m_scale) * (target > m_scale ? 0.45 : 0.2);
    updateAnimation();
}

QRectF ListeningSign::faceBox() const
{
    const qreal seconds = qreal(m_clock.elapsed()) / 1000;
    qreal scale = m_scale;
    const Mood now = mood();
    if (now == Mood::Awake)
        scale *= 1 + 0.07 * std::sin(seconds * 2 * std::numbers::pi / 2.5); // breathing
    else if (now == Mood::Happy)
        scale *= 1 + 0.06 * std::abs(std::sin(seconds * 2 * std::numbers::pi * 1.5)); // a little jump of joy
    // Grows from the corner of the logo towards the meadow above and to the right, within the
    // sign's area.
    const qreal grown = scale - 1;
    const qreal bottom = std::min(qreal(height() - 2), m_rest.bottom() + 1 + grown * 16);
    const qreal left = std::max(2.0, m_rest.left() - grown * 6);
    const qreal size = std::min(m_rest.width() * scale, bottom - 2);
    QRectF box(left, bottom - size, size, size);
    if (now == Mood::Hearing) // talking along: a bob with the voice
        box.translate(0, -size * 0.05 * std::abs(std::sin(seconds * 2 * std::numbers::pi * 2.5)));
    return box;
}

mascot::Look ListeningSign::look() const
{
    mascot::Look look;
    switch (mood()) {
    case Mood::Asleep:
        look.eyes = mascot::Look::Eyes::Closed;
        break;
    case Mood::Awake:
        break;
    case Mood::Hearing:
        look.mouth = mascot::Look::Mouth::Talking;
        look.mouthOpen = std::round(std::clamp((m_level - SpeakingLevel) / (1 - SpeakingLevel) * 1.5f, 0.0f, 1.0f) * 4) / 4;
        break;
    case Mood::Puzzled:
        look.mouth = mascot::Look::Mouth::Wondering;
        break;
    case Mood::Happy:
        look.mouth = mascot::Look::Mouth::Grin;
        break;
    }
    return look;
}

const QPixmap &ListeningSign::face(const mascot::Look &look)
{
    // Drawn once per look at the largest size, then only scaled: the face is drawn many times
    // a second while the child speaks.
    const int key = lookKey(look);
    auto found = m_faces.find(key);
    if (found == m_faces.end()) {
        const qreal ratio = devicePixelRatioF();
        const int side = int(std::ceil(m_rest.width() * LargestScale * 1.15 * ratio));
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        mascot::drawHeadsetFace(p, QRectF(0, 0, side, side), look);
        p.end();
        pixmap.setDevicePixelRatio(ratio);
        found = m_faces.insert(key, pixmap);
    }
    return *found;
}

void ListeningSign::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const Mood now = mood();
    const qreal seconds = qreal(m_clock.elapsed()) / 1000;
    const QRectF box = faceBox();
    const qreal size = box.width();
    const QPointF centre = box.center() + QPointF(0, size * 0.04);

    drawHalo(p, centre, size * 0.68, size > m_rest.width() * 1.15);
    if (now == Mood::Puzzled) {
        // A puzzled little tilt of the head, to and fro.
        p.save();
        p.translate(centre);
        p.rotate(9 * std::sin(seconds * 2 * std::numbers::pi * 1.2));
        p.translate(-centre);
        p.drawPixmap(box, face(look()), QRectF(QPointF(0, 0), face(look()).size()));
        p.restore();
    } else {
        p.drawPixmap(box, face(look()), QRectF(QPointF(0, 0), face(look()).size()));
    }

    switch (now) {
    case Mood::Asleep: {
        // "z Z" rising from the sleeper, blue letters with a white rim to stand out on grass.
        QPainterPath letters;
        letters.addText(box.topRight() + QPointF(-4, size * 0.35), signFont(18), u"z"_s);
        letters.addText(box.topRight() + QPointF(8, size * 0.1), signFont(26), u"Z"_s);
        p.setPen(QPen(QColor(255, 255, 255, 230), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(letters);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2a, 0x5a, 0xb8));
        p.drawPath(letters);
        break;
    }
    case Mood::Hearing: {
        // Sound rings beside the head, more of them the louder the voice.
        const int rings = 1 + int(std::min(2.0f, (m_level - SpeakingLevel) / (1 - SpeakingLevel) * 3));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < rings; ++i) {
            const qreal r = size * (0.6 + 0.16 * i);
            p.setPen(QPen(QColor(255, 255, 255, 235 - 55 * i), 3.5, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 10 * 16, 70 * 16);
        }
        break;
    }
    case Mood::Puzzled: {
        // A big question in a speech bubble: say it again?
        const QRectF bubble(std::min(box.right() + 4, width() - 70.0), std::max(0.0, box.top() - 6), 66, 58);
        QPainterPath shape;
        shape.addRoundedRect(bubble, 16, 16);
        QPainterPath tail;
        tail.moveTo(bubble.left() + 8, bubble.bottom() - 14);
        tail.lineTo(bubble.left() - 8, bubble.bottom() + 8);
        tail.lineTo(bubble.left() + 22, bubble.bottom() - 2);
        tail.closeSubpath();
        shape = shape.united(tail);
        p.setPen(QPen(QColor(0x3c, 0x7a, 0x2a), 2.5));
        p.setBrush(Qt::white);
        p.drawPath(shape);
        p.setFont(signFont(46));
        p.setPen(QColor(0xe8, 0x6a, 0x10));
        p.drawText(bubble, Qt::AlignCenter, u"?"_s);
        break;
    }
    case Mood::Happy: {
        // Stars bursting out beside the head, into the free meadow on its right, twinkling.
        const qreal age = qreal(m_clock.elapsed() - m_momentStartedMs) / MomentMs;
        const qreal spread = size * (0.6 + 0.35 * std::min(1.0, age * 4));
        const QColor colours[] = {QColor(0xff, 0xd8, 0x30), QColor(0xff, 0xb0, 0x40), QColor(0xff, 0xe8, 0x70),
                                  QColor(0xff, 0x90, 0x60), QColor(0xff, 0xd0, 0x50)};
        for (int i = 0; i < 5; ++i) {
            const qreal angle = std::numbers::pi * (0.45 - 0.2 * i); // from above right round to below right
            QPointF at = centre + QPointF(std::cos(angle), -std::sin(angle)) * spread;
            const qreal radius = std::max(9.0, size * 0.12) * (1 + 0.25 * std::sin(seconds * 9 + i * 1.7));
            at.setY(std::clamp(at.y(), radius + 2, height() - radius - 2));
            drawStar(p, at, radius, colours[i]);
        }
        break;
    }
    case Mood::Awake:
        break;
    }

    // Something for the parent to read: an orange mark on the face.
    if (!m_notes.notes().isEmpty()) {
        const QPointF mark = box.topRight() + QPointF(-size * 0.12, size * 0.14);
        const qreal r = std::max(8.0, size * 0.12);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(QColor(0xf0, 0x70, 0x10));
        p.drawEllipse(mark, r, r);
        p.setPen(Qt::white);
        p.setFont(signFont(int(r * 1.5)));
        p.drawText(QRectF(mark.x() - r, mark.y() - r, 2 * r, 2 * r), Qt::AlignCenter, u"!"_s);
    }
}

void ListeningSign::mousePressEvent(QMouseEvent *event)
{
    // Only the face itself opens the note; the meadow around it is the stage's.
    const QRectF box = faceBox().adjusted(-8, -8, 8, 8);
    if (!box.contains(event->position())) {
        event->ignore();
        return;
    }
    event->accept();
    m_hold.start();
    if (isNoteOpen())
        closeNote();
    else
        openNote();
}

void ListeningSign::mouseReleaseEvent(QMouseEvent *event)
{
    m_hold.stop();
    QWidget::mouseReleaseEvent(event);
}

void ListeningSign::mouseMoveEvent(QMouseEvent *event)
{
    event->ignore();
}

void ListeningSign::openNote()
{
    QWidget *stage = parentWidget();
    if (!m_noteBubble) {
        m_noteBubble = new QLabel(stage);
        m_noteBubble->setObjectName(u"ParentNote"_s);
        m_noteBubble->setWordWrap(true);
        m_noteBubble->setTextFormat(Qt::PlainText);
        m_noteBubble->setFont(signFont(17));
        m_noteBubble->setMargin(12);
        m_noteBubble->setStyleSheet(u"QLabel { background: #fffbe8; color: #3a2a10; border: 3px solid #3c7a2a;"
                                    u" border-radius: 14px; }"_s);
    }
    m_noteBubble->setText(note());
    const int width = 440;
    m_noteBubble->setFixedWidth(width);
    m_noteBubble->adjustSize();
    const QRectF face = faceBox();
    const QPoint bottomLeft = mapTo(stage, QPoint(int(face.right()) + 10, int(face.top()) + 20));
    m_noteBubble->move(bottomLeft.x(), std::max(4, bottomLeft.y() - m_noteBubble->height()));
    m_noteBubble->show();
    m_noteBubble->raise();
    // Closes on the next click anywhere.
    qApp->installEventFilter(this);
}

void ListeningSign::closeNote()
{
    if (qApp)
        qApp->removeEventFilter(this);
    if (m_noteBubble)
        m_noteBubble->hide();
}

bool ListeningSign::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && watched != this && isNoteOpen()) {
        // The click that closes the note does what it would do anyway.
        closeNote();
    }
    return QWidget::eventFilter(watched, event);
}
