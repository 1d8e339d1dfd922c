// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Screen.h"

#include "ImageControl.h"
#include "ListeningSign.h"
#include "WordLabel.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The stage: the screen's background picture at its top-left corner.
class Stage : public QWidget
{
public:
    Stage(const QPixmap &background, QWidget *window) : QWidget(window), m_background(background)
    {
        setFixedSize(design::StageWidth, design::StageHeight);
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 128));
        painter.drawPixmap(0, 0, m_background);
    }

private:
    QPixmap m_background;
};

QPixmap artwork(const QString &name)
{
    return name.isEmpty() ? QPixmap() : QPixmap(u":/art/"_s + name);
}

} // namespace

Screen::Screen(design::Screen screenDesign, const ScreenEnvironment &environment, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_design(std::move(screenDesign)), m_environment(environment)
{
    setWindowTitle(m_design.title);
    setWindowIcon(mascot::windowIcon());
    QPalette navy = palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(navy);
    setAutoFillBackground(true);
    setMouseTracking(true);

    m_background = artwork(m_design.background);
    m_stage = new Stage(m_background, this);
    m_stage->setObjectName(m_design.stageName);
    m_stage->installEventFilter(this);

    // Later controls are stacked above earlier ones, as in the design tables.
    for (const design::Control &c : m_design.controls) {
        QWidget *w = nullptr;
        switch (c.kind) {
        case design::Kind::HiddenList:
            continue; // data only
        case design::Kind::Image:
        case design::Kind::PictureBox: {
            auto *image = new ImageControl(m_stage);
            image->setGeometry(c.rect);
            image->setPicture(artwork(c.picture));
            m_images.insert(c.name, image);
            w = image;
            break;
        }
        case design::Kind::Label: {
            auto *label = new WordLabel(m_stage);
            label->setGeometry(c.rect);
            m_labels.insert(c.name, label);
            w = label;
            break;
        }
        case design::Kind::ListeningSign: {
            // The face rests over the artwork's logo, given in stage coordinates.
            const Result<QRect> logo = design::rectOf(c.extra.value(u"face"));
            const QRect rest = logo ? logo->translated(-c.rect.topLeft()) : QRect(QPoint(0, 0), QSize(56, 56));
            m_listeningSign = new ListeningSign(m_stage, environment.speech, environment.notes, rest);
            m_listeningSign->setGeometry(c.rect);
            w = m_listeningSign;
            break;
        }
        }
        w->setObjectName(c.name);
        w->setVisible(c.visibleAtLoad);
    }

    resize(design::StageWidth, design::StageHeight);
}

ImageControl *Screen::addImage(const QString &name, const QRect &rect, const QPixmap &picture, bool visible)
{
    auto *image = new ImageControl(m_stage);
    image->setObjectName(name);
    image->setGeometry(rect);
    image->setPicture(picture);
    image->setVisible(visible);
    m_images.insert(name, image);
    return image;
}

void Screen::addCommand(const design::Command &command, CommandTable::Action action)
{
    m_commands.add({command.word, command.hotArea, command.highlight, action});
    ImageControl *hot = image(command.hotArea);
    ImageControl *highlight = image(command.highlight);
    if (!hot || !highlight)
        return;
    hot->setReactsToMoves(true);
    connect(hot, &ImageControl::mouseMoved, this, [this, name = command.highlight] { hotAreaMouseMove(name); });
    for (ImageControl *picture : {hot, highlight})
        connect(picture, &ImageControl::clicked, this, [action] { action(Origin::Clicked); });
}

void Screen::Form_Resize()
{
    // Offsets in single precision, as the design's coordinates are; the window position
    // of the stage is the offset rounded down to a whole pixel.
    const float left = (float(width()) - float(m_stage->width())) / 2.0f;
    const float top = (float(height()) - float(m_stage->height())) / 2.0f;
    m_stage->move(int(std::floor(left)), int(std::floor(top)));
}

void Screen::Form_MouseMove()
{
    stageMouseMove();
}

void Screen::stageMouseMove()
{
    for (const CommandTable::Row &row : m_commands.rows()) {
        if (ImageControl *highlight = image(row.highlight))
            highlight->setVisible(false);
    }
}

void Screen::hotAreaMouseMove(const QString &highlight)
{
    image(highlight)->setVisible(true);
    if (!m_design.oneHighlightAtATime)
        return;
    for (const CommandTable::Row &row : m_commands.rows()) {
        if (row.highlight != highlight && !row.highlight.isEmpty())
            image(row.highlight)->setVisible(false);
    }
}

void Screen::showFullScreenOnScreen()
{
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s)
        setGeometry(s->geometry());
    showFullScreen();
    raise();
    activateWindow();
}

void Screen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Screen::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    Form_MouseMove();
}

bool Screen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_stage && event->type() == QEvent::MouseMove) {
        stageMouseMove();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Screen::closeEvent(QCloseEvent *event)
{
    // A window manager's close button: leave the screen as its exit command would.
    event->ignore();
    Q_EMIT closeRequested();
}
