#pragma once

#include "Design.h"
#include "ScreenEnvironment.h"

#include <QHash>
#include <QLabel>
#include <QWidget>

class ImageControl;
class ListeningSign;

// A screen: a borderless full-screen window with a navy back colour that keeps its
// 1024x768 stage centred, built from its design. Subclasses add the load and unload
// handlers and their table of commands.
class Screen : public QWidget
{
    Q_OBJECT
public:
    Screen(const design::Screen &design, const ScreenEnvironment &environment, QWidget *parent = nullptr);

    virtual void Form_Load() {}
    virtual void Form_Unload() {}

    // How a command came: some differ between the word said and the picture clicked.
    enum class Origin { Said, Clicked };
    // Carries out every command of the screen's table whose word is exactly this one.
    virtual void runCommand(const QString &word, Origin origin) = 0;

    // Centres the stage.
    void Form_Resize();
    // Pointer moves over the window margin and over the bare stage.
    void Form_MouseMove();
    void stageMouseMove();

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
    void hotAreaMouseMove(const design::HoverPair &pair);

    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    const design::Screen &m_design;
    ScreenEnvironment m_environment;
    QWidget *m_stage;
    QHash<QString, ImageControl *> m_images;
    QHash<QString, QLabel *> m_labels;
    ListeningSign *m_listeningSign = nullptr;
};
