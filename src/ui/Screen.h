#pragma once

#include "Design.h"

#include <QHash>
#include <QLabel>
#include <QPointF>
#include <QWidget>

class ImageControl;

// A screen: a borderless full-screen window with a navy back colour that keeps its
// 1024x768 stage centred, built from its design. Subclasses add the load, unload and
// command handlers.
class Screen : public QWidget
{
    Q_OBJECT
public:
    explicit Screen(const design::Screen &design, QWidget *parent = nullptr);

    virtual void Form_Load() {}
    virtual void Form_Unload() {}

    // Centres the stage; the offsets are kept unrounded as well.
    void Form_Resize();
    // Pointer moves over the window margin and over the bare stage.
    void Form_MouseMove();
    void stageMouseMove();

    QWidget *stage() const { return m_stage; }
    QPointF stageOffset() const { return m_stageOffset; }
    ImageControl *image(const QString &name) const { return m_images.value(name); }
    QLabel *label(const QString &name) const { return m_labels.value(name); }
    const design::Screen &design() const { return m_design; }

    // Covers the whole screen, also where no window manager is running.
    void showFullScreenOnScreen();

Q_SIGNALS:
    // The window manager asked to close the window.
    void closeRequested();

protected:
    // A hot area or its highlight was clicked.
    virtual void runCommand(int command) = 0;
    void hotAreaMouseMove(const design::HoverPair &pair);

    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    const design::Screen &m_design;
    QWidget *m_stage;
    QPointF m_stageOffset;
    QHash<QString, ImageControl *> m_images;
    QHash<QString, QLabel *> m_labels;
};
