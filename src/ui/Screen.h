// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CommandTable.h"
#include "Design.h"
#include "ScreenEnvironment.h"

#include <QHash>
#include <QPixmap>
#include <QLabel>
#include <QTransform>
#include <QWidget>

class ImageControl;
class ListeningSign;
class QGraphicsProxyWidget;
class QGraphicsView;

// A screen: a borderless full-screen window that shows its 1024x768 stage as large as it
// fits, centred, built from its design. The stage and its controls keep their design's
// coordinates (stage units); one scale at the stage's edge maps them to the window, and the
// pointer is mapped back through it, so hot areas, highlights and the sign follow any screen.
// Around the stage the background's own edge colours go on to the window's edges. A hot area shows its highlight while the
// pointer is over it; a click on either runs the command of its row. Subclasses add the load
// and unload handlers and the actions of their commands.
class Screen : public QWidget
{
    Q_OBJECT
public:
    using Origin = CommandTable::Origin;

    Screen(design::Screen design, const ScreenEnvironment &environment, QWidget *parent = nullptr);

    virtual void Form_Load() {}
    virtual void Form_Unload() {}

    // Runs every command of the screen whose word is exactly this one.
    bool runCommand(const QString &word, Origin origin) { return m_commands.run(word, origin); }
    const CommandTable &commands() const { return m_commands; }

    // Where the stage goes in a window of this size: the largest uniform scale that fits,
    // centred. Stage units to window coordinates.
    static QTransform stageFit(QSizeF window);
    // Scales and centres the stage in the window.
    void Form_Resize();
    const QTransform &stageTransform() const { return m_stageTransform; }
    qreal stageScale() const { return m_stageTransform.m11(); }
    // A point of the stage where the window shows it.
    QPoint toWindow(QPointF stagePoint) const { return m_stageTransform.map(stagePoint).toPoint(); }
    // Pointer moves over the window margin and over the bare stage.
    void Form_MouseMove();
    void stageMouseMove();

    const QString &name() const { return m_design.name; }
    QWidget *stage() const { return m_stage; }
    // Whether the stage holds its background at the stage's own size: not where a copy at the
    // screen's size stands for it.
    bool stageHoldsBackground() const;
    ImageControl *image(const QString &name) const { return m_images.value(name); }
    QLabel *label(const QString &name) const { return m_labels.value(name); }
    // The mascot that shows the listening, on the speech screens; null elsewhere.
    ListeningSign *listeningSign() const { return m_listeningSign; }
    const design::Screen &design() const { return m_design; }

    // Covers the whole screen, also where no window manager is running; after F11 the
    // screens show in an ordinary window the parent may resize, until F11 again.
    void showFullScreenOnScreen();
    // A screen put away lets go of the copies made for painting it: of its whole window (8 MB
    // at 1920 x 1080, 33 MB at 3840 x 2160) and of its background at the screen's size (6 and
    // 25 MB), which the main menu held behind every scene. Shown again, it makes them anew
    // (a background from its twice as large picture in some 15 ms at 1920 x 1080).
    void letGoOfPaintedCopies();
    static bool inWindow() { return s_inWindow; }

Q_SIGNALS:
    // The window manager asked to close the window.
    void closeRequested();
    // A hot area or highlight was clicked or tapped and ran its row.
    void commandClicked(const QString &word);

protected:
    const ScreenEnvironment &environment() const { return m_environment; }
    Navigation &navigation() const { return m_environment.navigation; }
    // A row of the screen's table: its hot area and highlight, if it has them, run it when
    // clicked, and the hot area shows the highlight.
    void addCommand(const design::Command &command, CommandTable::Action action);
    // A picture the design does not have, on top of the stage (a hot area without a picture).
    ImageControl *addImage(const QString &name, const QRect &rect, const QPixmap &picture, bool visible);
    // A piece of the background, in stage units, with as many pixels as the build drew it
    // with (twice the units where it could), for pictures drawn over it.
    QPixmap backgroundPiece(const QRect &stageRect) const;

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void hotAreaMouseMove(const QString &highlight);

    const design::Screen m_design;
    ScreenEnvironment m_environment;
    int m_backgroundWidth = 0; // of the picture at the stage's size
    QGraphicsView *m_view;
    QGraphicsProxyWidget *m_proxy;
    QWidget *m_stage;
    QTransform m_stageTransform;
    QHash<QString, ImageControl *> m_images;
    QHash<QString, QLabel *> m_labels;
    ListeningSign *m_listeningSign = nullptr;
    CommandTable m_commands;
    static bool s_inWindow;
};
