// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CommandTable.h"
#include "Design.h"
#include "ScreenEnvironment.h"

#include <QHash>
#include <QLabel>
#include <QWidget>

class ImageControl;
class ListeningSign;

// A screen: a borderless full-screen window with a navy back colour that keeps its
// 1024x768 stage centred, built from its design. A hot area shows its highlight while the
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

    // Centres the stage.
    void Form_Resize();
    // Pointer moves over the window margin and over the bare stage.
    void Form_MouseMove();
    void stageMouseMove();

    const QString &name() const { return m_design.name; }
    QWidget *stage() const { return m_stage; }
    ImageControl *image(const QString &name) const { return m_images.value(name); }
    QLabel *label(const QString &name) const { return m_labels.value(name); }
    // The mascot that shows the listening, on the speech screens; null elsewhere.
    ListeningSign *listeningSign() const { return m_listeningSign; }
    const design::Screen &design() const { return m_design; }

    // Covers the whole screen, also where no window manager is running.
    void showFullScreenOnScreen();

Q_SIGNALS:
    // The window manager asked to close the window.
    void closeRequested();

protected:
    const ScreenEnvironment &environment() const { return m_environment; }
    Navigation &navigation() const { return m_environment.navigation; }
    // A row of the screen's table: its hot area and highlight, if it has them, run it when
    // clicked, and the hot area shows the highlight.
    void addCommand(const design::Command &command, CommandTable::Action action);
    // A picture the design does not have, on top of the stage (a hot area without a picture).
    ImageControl *addImage(const QString &name, const QRect &rect, const QPixmap &picture, bool visible);
    const QPixmap &background() const { return m_background; }

    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void hotAreaMouseMove(const QString &highlight);

    const design::Screen m_design;
    ScreenEnvironment m_environment;
    QPixmap m_background;
    QWidget *m_stage;
    QHash<QString, ImageControl *> m_images;
    QHash<QString, QLabel *> m_labels;
    ListeningSign *m_listeningSign = nullptr;
    CommandTable m_commands;
};
