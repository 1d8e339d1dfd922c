#include "ListeningSign.h"

#include "speech/SpeechService.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QToolTip>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// Where the face sits in the sign, over the mascot the artwork paints in the corner.
const QRectF FaceBox(10, 44, 42, 42);

QString listeningNote()
{
    return u"游戏正在听：请孩子对着麦克风说出屏幕上的词语。"_s;
}

QString defaultSleepingNote()
{
    return u"游戏还听不到声音：没有找到麦克风。接上麦克风后游戏会自动开始听；在此之前可以用鼠标玩。"_s;
}

QFont signFont(int pixels)
{
    QFont font;
    font.setFamilies({u"LXGW WenKai"_s, u"AR PL UKai CN"_s});
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

void drawHalo(QPainter &p, const QPointF &centre, qreal radius)
{
    QRadialGradient halo(centre, radius);
    halo.setColorAt(0, QColor(255, 255, 245, 235));
    halo.setColorAt(0.8, QColor(255, 255, 235, 200));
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

} // namespace

ListeningSign::ListeningSign(QWidget *stage, speech::SpeechService &service) : QWidget(stage)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    m_momentTimer.setSingleShot(true);
    m_momentTimer.setInterval(MomentMs);
    connect(&m_momentTimer, &QTimer::timeout, this, [this] { showMoment(Mood::Awake); });
    m_frames.setInterval(1000 / FramesPerSecond);
    connect(&m_frames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_clock.start();

    m_listening = service.isListening();
    m_deviceNote = service.deviceNote();
    connect(&service, &speech::SpeechService::listeningChanged, this, &ListeningSign::setListening);
    connect(&service, &speech::SpeechService::voiceLevel, this, &ListeningSign::setLevel);
    connect(&service, &speech::SpeechService::deviceNotice, this, &ListeningSign::setDeviceNote);
    connect(&service, &speech::SpeechService::heard, this, [this] { showMoment(Mood::Happy); });
    connect(&service, &speech::SpeechService::heardNothingKnown, this, [this] { showMoment(Mood::Puzzled); });
    updateAnimation();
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
    if (m_listening)
        return listeningNote();
    return m_deviceNote.isEmpty() ? defaultSleepingNote() : m_deviceNote;
}

void ListeningSign::setListening(bool listening)
{
    m_listening = listening;
    if (!listening)
        m_level = 0;
    updateAnimation();
}

void ListeningSign::setLevel(float level)
{
    m_level = m_listening ? level : 0;
    update();
}

void ListeningSign::showMoment(Mood mood)
{
    if (mood == Mood::Awake) {
        m_momentTimer.stop();
    } else {
        m_moment = mood;
        m_momentTimer.start();
    }
    updateAnimation();
}

void ListeningSign::setDeviceNote(const QString &note)
{
    m_deviceNote = note;
    if (QToolTip::isVisible() && underMouse())
        showNote();
}

void ListeningSign::updateAnimation()
{
    // A sleeping sign is one still picture: nothing moves, nothing costs.
    if (mood() == Mood::Asleep)
        m_frames.stop();
    else if (!m_frames.isActive())
        m_frames.start();
    update();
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
        look.mouthOpen = std::clamp((m_level - SpeakingLevel) / (1 - SpeakingLevel) * 1.5f, 0.0f, 1.0f);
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

void ListeningSign::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Mood now = mood();
    const qreal seconds = qreal(m_clock.elapsed()) / 1000;
    const QPointF centre = FaceBox.center();

    drawHalo(p, centre, 28.8);
    // Breathing: the face swells and settles every three seconds; talking: it bobs.
    qreal scale = 1;
    QPointF shift;
    if (now == Mood::Awake)
        scale = 1 + 0.03 * std::sin(seconds * 2 * std::numbers::pi / 3);
    else if (now == Mood::Hearing)
        shift = QPointF(0, -1.5 * std::abs(std::sin(seconds * 2 * std::numbers::pi * 2)));
    else if (now == Mood::Happy)
        scale = 1.08;
    p.save();
    p.translate(centre + shift);
    p.scale(scale, scale);
    p.translate(-centre);
    mascot::drawHeadsetFace(p, FaceBox, look());
    p.restore();

    switch (now) {
    case Mood::Asleep: {
        // "z Z" rising from the sleeper, blue letters with a white rim to stand out on grass.
        QPainterPath letters;
        letters.addText(QPointF(40, 42), signFont(15), u"z"_s);
        letters.addText(QPointF(49, 28), signFont(21), u"Z"_s);
        p.setPen(QPen(QColor(255, 255, 255, 230), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(letters);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2a, 0x5a, 0xb8));
        p.drawPath(letters);
        break;
    }
    case Mood::Hearing: {
        // Sound rings over the head, more of them the louder the voice.
        const int rings = 1 + int(std::min(2.0f, (m_level - SpeakingLevel) / (1 - SpeakingLevel) * 3));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < rings; ++i) {
            const qreal r = 25 + 7 * i;
            p.setPen(QPen(QColor(255, 255, 255, 230 - 50 * i), 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 55 * 16, 70 * 16);
        }
        break;
    }
    case Mood::Puzzled: {
        // A question in a speech bubble: say it again?
        const QRectF bubble(30, 2, 36, 32);
        QPainterPath shape;
        shape.addRoundedRect(bubble, 10, 10);
        QPainterPath tail;
        tail.moveTo(38, 28);
        tail.lineTo(34, 42);
        tail.lineTo(48, 30);
        tail.closeSubpath();
        shape = shape.united(tail);
        p.setPen(QPen(QColor(0x3c, 0x7a, 0x2a), 1.6));
        p.setBrush(Qt::white);
        p.drawPath(shape);
        p.setFont(signFont(26));
        p.setPen(QColor(0xe8, 0x6a, 0x10));
        p.drawText(bubble, Qt::AlignCenter, u"?"_s);
        break;
    }
    case Mood::Happy:
        // Little stars over the head.
        drawStar(p, QPointF(12, 26), 6, QColor(0xff, 0xd8, 0x30));
        drawStar(p, QPointF(32, 12), 7.5, QColor(0xff, 0xb0, 0x40));
        drawStar(p, QPointF(53, 24), 5.5, QColor(0xff, 0xe8, 0x70));
        break;
    case Mood::Awake:
        break;
    }
}

bool ListeningSign::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        showNote();
        return true;
    }
    return QWidget::event(event);
}

void ListeningSign::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    showNote();
}

void ListeningSign::showNote()
{
    QToolTip::showText(mapToGlobal(FaceBox.topRight().toPoint()), note(), this);
}
