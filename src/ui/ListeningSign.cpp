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
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

QString listeningNote()
{
    return u"游戏正在听：请孩子对着麦克风说出屏幕上的词语。"_s;
}

QString cannotHearNote()
{
    return u"游戏还听不到声音：没有找到麦克风。接上麦克风后游戏会自动开始听。"_s;
}

QString mousePlayNote()
{
    return u"在此之前，用鼠标点画面上的词也能玩。"_s;
}

QString loadingNote()
{
    return u"游戏正在准备语音识别，马上就能听了。用鼠标点画面上的词也能玩。"_s;
}

constexpr char HeardOnce[] = "miraduokaHeardOnce";

// The speech parts load once per run: the sign waits for them from the first screen on.
const QElapsedTimer &sinceStart()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock;
}

// The face as it shows that the game cannot hear: pale, its colours half gone.
QImage paled(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int a = qAlpha(c);
            const int grey = (qRed(c) * 11 + qGreen(c) * 16 + qBlue(c) * 5) / 32;
            // Towards a light grey, keeping a hint of the yellow.
            const auto mix = [&](int v) { return (v * 35 + (grey * 70 / 100 + a * 30 / 100) * 65) / 100; };
            line[x] = qRgba(mix(qRed(c)), mix(qGreen(c)), mix(qBlue(c)), a);
        }
    }
    return image;
}

// A red "no" over the headset's microphone, where the drawing has it (68, 86 of 100).
void drawCrossedMicrophone(QPainter &p, const QRectF &face)
{
    const qreal k = face.width() / 100;
    const QPointF mic = face.topLeft() + QPointF(70 * k, 84 * k);
    const qreal r = 19 * k;
    p.save();
    p.setBrush(QColor(255, 255, 255, 215));
    p.setPen(QPen(QColor(0xd8, 0x20, 0x20), std::max(2.0, 4.5 * k)));
    p.drawEllipse(mic, r, r);
    const QPointF d(r * 0.7071, r * 0.7071);
    p.drawLine(mic - QPointF(d.x(), -d.y()), mic + QPointF(d.x(), -d.y()));
    // The microphone itself inside, small and dark, so what is crossed out is plain.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x46, 0x4b, 0x52));
    p.drawRoundedRect(QRectF(mic.x() - 3.2 * k, mic.y() - 7 * k, 6.4 * k, 10 * k), 3.2 * k, 3.2 * k);
    p.setPen(QPen(QColor(0x46, 0x4b, 0x52), 1.6 * k, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(mic.x() - 5.5 * k, mic.y() - 5 * k, 11 * k, 10 * k), 200 * 16, 140 * 16);
    p.drawLine(mic + QPointF(0, 5 * k), mic + QPointF(0, 8 * k));
    // The slash again over the microphone.
    p.setPen(QPen(QColor(0xd8, 0x20, 0x20), std::max(2.0, 4.5 * k), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(mic - QPointF(d.x(), -d.y()), mic + QPointF(d.x(), -d.y()));
    p.restore();
}

QFont signFont(int pixels)
{
    QFont font;
    font.setFamilies({u"LXGW WenKai"_s, u"AR PL UKai CN"_s});
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// A soft light behind the face, which lifts it off the meadow; a grown face's light is
// solid enough to hide the painted words it grows over.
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

int lookKey(const mascot::Look &look, bool pale, qreal deviceScale)
{
    return int(std::lround(deviceScale * 8)) * 1000 + int(pale) * 500 + int(look.eyes) * 100 + int(look.mouth) * 10
        + int(std::lround(look.mouthOpen * 4));
}

} // namespace

ListeningSign::ListeningSign(QWidget *stage, speech::SpeechService &service, ParentNotes &notes, const QRect &restingFace)
    : QWidget(stage), m_service(service), m_notes(notes), m_rest(restingFace)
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
    if (m_listening)
        service.setProperty(HeardOnce, true);
    m_deviceNote = service.deviceNote();
    connect(&service, &speech::SpeechService::listeningChanged, this, &ListeningSign::setListening);
    connect(&service, &speech::SpeechService::voiceLevel, this, &ListeningSign::setLevel);
    connect(&service, &speech::SpeechService::deviceNotice, this, &ListeningSign::setDeviceNote);
    connect(&service, &speech::SpeechService::heard, this, [this] { showMoment(Mood::Happy); });
    connect(&service, &speech::SpeechService::heardNothingKnown, this, [this] { showMoment(Mood::Puzzled); });
    // Also when a note goes: the "!" leaves with the last one.
    connect(&notes, &ParentNotes::changed, this, [this] {
        if (isNoteOpen())
            m_noteText->setText(note());
        update();
    });
    sinceStart();
    if (loading()) // the wait ends by itself
        QTimer::singleShot(std::max<qint64>(0, LoadingMs - sinceStart().elapsed()) + 10, this, &ListeningSign::updateAnimation);
    updateAnimation();
}

ListeningSign::~ListeningSign()
{
    closeNote();
}

bool ListeningSign::loading() const
{
    // A recogniser is there, nothing has been said about the microphone yet, and it is early.
    // Once the game has heard, a microphone that goes is no more loading; the service
    // carries that for signs of screens that open later.
    return !m_listening && m_deviceNote.isEmpty() && !m_service.recognizerDescriptions().isEmpty()
        && !m_service.property(HeardOnce).toBool() && sinceStart().elapsed() < LoadingMs;
}

ListeningSign::Mood ListeningSign::mood() const
{
    if (m_momentTimer.isActive())
        return m_moment;
    if (!m_listening)
        return loading() ? Mood::Loading : Mood::CannotHear;
    return m_level >= SpeakingLevel ? Mood::Hearing : Mood::Awake;
}

QString ListeningSign::note() const
{
    QString text = m_listening ? listeningNote()
        : loading()            ? loadingNote()
                               : (m_deviceNote.isEmpty() ? cannotHearNote() : m_deviceNote) + u'\n' + mousePlayNote();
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
    if (listening)
        m_service.setProperty(HeardOnce, true);
    if (!listening)
        m_level = 0;
    if (isNoteOpen())
        m_noteText->setText(note());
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
        m_noteText->setText(this->note());
    updateAnimation();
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
    case Mood::Loading:
    case Mood::CannotHear:
    case Mood::Awake:
        break;
    }
    return 1;
}

void ListeningSign::updateAnimation()
{
    // A sign that cannot hear is one still picture: nothing moves, nothing costs. Quiet
    // breathing needs few pictures a second; growing and the moments more.
    const bool resting = std::abs(m_scale - 1) < 0.01;
    if (mood() == Mood::CannotHear && resting) {
        m_scale = 1;
        m_frames.stop();
    } else {
        const bool quiet = (mood() == Mood::Awake || mood() == Mood::Loading) && resting;
        m_frames.setInterval(quiet ? 1000 / BreathingFramesPerSecond : 1000 / FramesPerSecond);
        if (!m_frames.isActive())
            m_frames.start();
    }
    // Only where the face was and is now, with its light and what it shows beside it.
    const QRectF box = faceBox();
    const QRect now = box.adjusted(-box.width() * 0.5, -box.height() * 0.7, box.width() * 1.0, box.height() * 0.5).toAlignedRect();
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
        scale *= 1 + 0.06 * std::sin(seconds * 2 * std::numbers::pi / 2.5); // breathing
    else if (now == Mood::Happy)
        scale *= 1 + 0.06 * std::abs(std::sin(seconds * 2 * std::numbers::pi * 1.5)); // a little jump of joy
    // Grows from its corner along the bottom to the right, into the meadow of the sign's area
    // and away from the commands above its rest.
    const qreal grown = scale - 1;
    const qreal bottom = std::min(qreal(height() - 2), m_rest.bottom() + 1.0);
    const qreal left = std::clamp(m_rest.left() + std::max(0.0, grown) * m_rest.width() * 2.4, 2.0,
                                  std::max(2.0, width() - m_rest.width() * scale - 2));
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
    case Mood::Loading:
        look.mouth = mascot::Look::Mouth::Wondering;
        break;
    case Mood::CannotHear:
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

const QPixmap &ListeningSign::face(const mascot::Look &look, bool pale, qreal deviceScale)
{
    // Drawn once per look at the largest size in the screen's pixels, then only scaled down:
    // the face is drawn many times a second while the child speaks.
    const int key = lookKey(look, pale, deviceScale);
    auto found = m_faces.find(key);
    if (found == m_faces.end()) {
        const int side = int(std::ceil(m_rest.width() * LargestScale * deviceScale));
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        mascot::drawHeadsetFace(p, QRectF(0, 0, side, side), look);
        p.end();
        QPixmap pixmap = QPixmap::fromImage(pale ? paled(image) : image);
        found = m_faces.insert(key, pixmap);
    }
    return *found;
}

void ListeningSign::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // How many of the screen's pixels a unit of the stage is: the face is drawn that sharp.
    const qreal deviceScale = std::clamp(std::round(p.deviceTransform().m11() * devicePixelRatioF() * 4) / 4, 0.5, 6.0);
    const Mood now = mood();
    const qreal seconds = qreal(m_clock.elapsed()) / 1000;
    const QRectF box = faceBox();
    const qreal size = box.width();
    const QPointF centre = box.center() + QPointF(0, size * 0.04);
    const bool pale = now == Mood::CannotHear;

    drawHalo(p, centre, size * 0.62, size > m_rest.width() * 1.15);
    if (now == Mood::Awake || now == Mood::Hearing) {
        // Listening: a green ring round the face that glows up and down, and a second one
        // that swells out from it; seen from across the room where the eyes are not.
        const qreal beat = 0.5 + 0.5 * std::sin(seconds * 2 * std::numbers::pi / 1.6);
        p.setBrush(Qt::NoBrush);
        const qreal outer = size * (0.53 + 0.08 * beat);
        p.setPen(QPen(QColor(0x40, 0xc0, 0x40, int(200 * (1 - beat))), std::max(3.0, size * 0.05)));
        p.drawEllipse(centre, outer, outer);
        p.setPen(QPen(QColor(0x20, 0x9a + int(0x30 * beat), 0x20), std::max(3.0, size * (0.045 + 0.025 * beat))));
        p.drawEllipse(centre, size * 0.52, size * 0.52);
    }
    const QPixmap &picture = face(look(), pale, deviceScale);
    const QRectF source(QPointF(0, 0), picture.size());
    if (now == Mood::Puzzled) {
        // A puzzled little tilt of the head, to and fro.
        p.save();
        p.translate(centre);
        p.rotate(9 * std::sin(seconds * 2 * std::numbers::pi * 1.2));
        p.translate(-centre);
        p.drawPixmap(box, picture, source);
        p.restore();
    } else {
        p.drawPixmap(box, picture, source);
    }

    switch (now) {
    case Mood::Loading: {
        // Getting ready: a ring of dots going round, the lit one chasing the others.
        const int dots = 10;
        const qreal r = size * 0.62;
        const qreal turn = std::fmod(seconds * 0.9, 1.0);
        p.setPen(QPen(Qt::white, std::max(1.5, size * 0.015)));
        for (int i = 0; i < dots; ++i) {
            const qreal angle = 2 * std::numbers::pi * (qreal(i) / dots + turn);
            const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * r;
            const qreal lit = qreal(i) / (dots - 1);
            p.setBrush(QColor(0xf0, 0x90, 0x20, int(60 + 195 * lit)));
            const qreal dot = size * (0.035 + 0.035 * lit);
            p.drawEllipse(at, dot, dot);
        }
        break;
    }
    case Mood::CannotHear:
        drawCrossedMicrophone(p, box);
        break;
    case Mood::Hearing: {
        // Sound rings beside the head, more of them the louder the voice.
        const int rings = 1 + int(std::min(2.0f, (m_level - SpeakingLevel) / (1 - SpeakingLevel) * 3));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < rings; ++i) {
            const qreal r = std::max(size * 0.6, std::min(size * (0.72 + 0.16 * i), centre.y() - 4));
            p.setPen(QPen(QColor(255, 255, 255, 235 - 55 * i), std::max(3.5, size * 0.05), Qt::SolidLine, Qt::RoundCap));
            // On the side of the face where the sign's area has room.
            const int from = centre.x() + r < width() ? 10 : 100;
            p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), from * 16, 70 * 16);
        }
        break;
    }
    case Mood::Puzzled: {
        // A big question in a speech bubble: say it again?
        const qreal w = std::max(66.0, size * 0.75), h = w * 0.88;
        const QRectF bubble(std::min(box.right() + 4, width() - w - 4), std::max(2.0, box.top() - h * 0.3), w, h);
        QPainterPath shape;
        shape.addRoundedRect(bubble, w * 0.24, w * 0.24);
        QPainterPath tail;
        tail.moveTo(bubble.left() + w * 0.12, bubble.bottom() - h * 0.24);
        tail.lineTo(bubble.left() - w * 0.12, bubble.bottom() + h * 0.12);
        tail.lineTo(bubble.left() + w * 0.33, bubble.bottom() - h * 0.03);
        tail.closeSubpath();
        shape = shape.united(tail);
        p.setPen(QPen(QColor(0x3c, 0x7a, 0x2a), std::max(2.5, w * 0.04)));
        p.setBrush(Qt::white);
        p.drawPath(shape);
        p.setFont(signFont(int(w * 0.7)));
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
        // A box of the stage's own: however many notes there are, it fits the stage and
        // scrolls (by wheel, by its bar, or by dragging the text, as a finger does).
        auto *box = new QScrollArea(stage);
        box->setObjectName(u"ParentNoteBox"_s);
        box->setWidgetResizable(true);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setFrameShape(QFrame::NoFrame);
        box->setStyleSheet(u"QScrollArea#ParentNoteBox { background: #fffbe8; border: 3px solid #3c7a2a;"
                           u" border-radius: 14px; }"
                           u" QScrollBar:vertical { width: 20px; background: #f0ead0; margin: 10px 4px 10px 0; }"
                           u" QScrollBar::handle:vertical { background: #7aa860; border-radius: 5px; min-height: 30px; }"
                           u" QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"_s);
        auto *text = new QLabel;
        text->setObjectName(u"ParentNote"_s);
        text->setWordWrap(true);
        text->setTextFormat(Qt::PlainText);
        text->setFont(signFont(17));
        text->setMargin(12);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setStyleSheet(u"QLabel { background: transparent; color: #3a2a10; }"_s);
        box->setWidget(text);
        box->viewport()->setAutoFillBackground(false);
        m_noteBubble = box;
        m_noteText = text;
    }
    m_noteText->setText(note());
    const int width = 460;
    const int margin = 8;
    m_noteText->setFixedWidth(width - 20);
    const int wanted = m_noteText->heightForWidth(width - 20) + 8;
    const int height = std::min(wanted, stage->height() - 2 * margin);
    m_noteBubble->setFixedSize(width, height);
    // Beside the face, as high as it needs, never off the stage.
    const QRectF face = faceBox();
    const QPoint corner = mapTo(stage, QPoint(int(face.right()) + 10, int(face.top()) + 20));
    const int left = std::clamp(corner.x(), margin, stage->width() - width - margin);
    const int top = std::clamp(corner.y() - height, margin, stage->height() - height - margin);
    m_noteBubble->move(left, top);
    m_noteBubble->show();
    m_noteBubble->raise();
    // Closes on the next click anywhere but in the box itself.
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
    // Dragging the text scrolls it; a finger's touch comes as such a drag.
    const bool press = event->type() == QEvent::MouseButtonPress, move = event->type() == QEvent::MouseMove;
    auto *box = static_cast<QScrollArea *>(m_noteBubble.data());
    if ((press || move) && isNoteOpen() && (watched == m_noteText || watched == box->viewport())) {
        QScrollBar *bar = box->verticalScrollBar();
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (press && mouse->button() == Qt::LeftButton) {
            // Taken here, so that the moves that follow come to the text.
            m_dragFrom = QPointF(mouse->globalPosition().y(), bar->value());
            event->accept();
            return true;
        }
        if (move && (mouse->buttons() & Qt::LeftButton)) {
            // The window's pixels to the box's units: the stage may be shown scaled.
            const qreal k = box->mapFromGlobal(QPointF(0, 1)).y() - box->mapFromGlobal(QPointF(0, 0)).y();
            bar->setValue(int(m_dragFrom.y() - (mouse->globalPosition().y() - m_dragFrom.x()) * k));
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && isNoteOpen()) {
        // Where the press is decides, not who sees it first (the window does, before the
        // stage's controls): a press in the box scrolls it, one on the face is the face's own,
        // and any other closes the note and does what it would do anyway.
        const QPointF global = static_cast<QMouseEvent *>(event)->globalPosition();
        const QPointF inBox = m_noteBubble->mapFromGlobal(global);
        const QPointF onSign = mapFromGlobal(global);
        if (!QRectF(m_noteBubble->rect()).contains(inBox) && !faceBox().adjusted(-8, -8, 8, 8).contains(onSign))
            closeNote();
    }
    return QWidget::eventFilter(watched, event);
}
