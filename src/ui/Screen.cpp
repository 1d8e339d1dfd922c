// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Screen.h"

#include "ImageControl.h"
#include "ListeningSign.h"
#include "SharpArt.h"
#include "WordLabel.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace margin {
// A meadow green for a screen without a picture.
QColor fallback()
{
    return QColor(0x7c, 0xc0, 0x5a);
}
} // namespace margin

namespace {

// Read past Qt's picture cache: it would hold on to each screen's background (3 MB) after the
// screen has let it go for its copy at the screen's size.
QPixmap artwork(const QString &name)
{
    return name.isEmpty() ? QPixmap() : QPixmap::fromImage(QImage(u":/art/"_s + name));
}

// The stage: the screen's background picture filling it, drawn sharp at the scale the
// window shows it.
class Stage : public QWidget
{
public:
    Stage(const QString &name, const QPixmap &background)
        : m_name(name), m_background(background), m_missing(background.isNull())
    {
        setFixedSize(design::StageWidth, design::StageHeight);
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    bool holdsPicture() const { return !m_background.isNull(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        SharpArt &art = SharpArt::instance();
        // Where a copy at the screen's size is kept, the picture itself (3 MB a screen) is let
        // go; read again when the screen needs it at another size.
        if (art.drawKept(painter, QRectF(rect()), m_name)) {
            m_background = QPixmap();
            return;
        }
        if (m_background.isNull() && !m_missing) {
            m_background = artwork(m_name);
            m_missing = m_background.isNull();
        }
        if (m_background.isNull()) {
            painter.fillRect(rect(), margin::fallback());
            return;
        }
        art.draw(painter, QRectF(rect()), m_name, m_background, this);
        if (art.keeps(painter, QRectF(rect()), m_name))
            m_background = QPixmap();
    }

private:
    QString m_name;
    QPixmap m_background;
    bool m_missing = false;
};

// The window around the stage: the background's own colours at its edges go on to the
// window's edges, softened, so the meadow seems to continue and no frame shows.
class StageView : public QGraphicsView
{
public:
    StageView(QGraphicsScene *scene, const QPixmap &background, QWidget *parent) : QGraphicsView(scene, parent)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
        viewport()->setMouseTracking(true);
        const QImage art = background.toImage();
        if (!art.isNull()) {
            // Edge strips, blurred along the edge: a band some way deep shrunk to a dozen
            // colours and stretched back, so that a thin thing at the edge (a blade of grass)
            // does not run on as a stripe. Further out they fade into the picture's own mean.
            const int band = art.width() / 20;
            m_left = softStrip(art.copy(0, 0, band, art.height()), Qt::Vertical);
            m_right = softStrip(art.copy(art.width() - band, 0, band, art.height()), Qt::Vertical);
            m_top = softStrip(art.copy(0, 0, art.width(), band), Qt::Horizontal);
            m_bottom = softStrip(art.copy(0, art.height() - band, art.width(), band), Qt::Horizontal);
            m_fill = QColor::fromRgb(art.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(0, 0));
        } else {
            m_fill = margin::fallback();
        }
    }

    void setStage(const QRectF &stage) { m_stageRect = stage; }

protected:
    void drawBackground(QPainter *painter, const QRectF &exposed) override
    {
        painter->fillRect(exposed, m_fill);
        if (m_left.isNull())
            return;
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF all = sceneRect();
        const QRectF &st = m_stageRect;
        // The strips reach a little into the stage's edge so that no seam shows.
        const auto side = [&](const QRectF &area, const QImage &strip, QPointF edge, QPointF out) {
            painter->drawImage(area, strip);
            QLinearGradient fade(edge, out);
            QColor clear = m_fill;
            clear.setAlpha(0);
            fade.setColorAt(0, clear);
            fade.setColorAt(1, m_fill);
            painter->fillRect(area, fade);
        };
        if (st.left() > 0) {
            const qreal y = st.center().y();
            side(QRectF(all.left(), st.top(), st.left() + 1, st.height()), m_left, {st.left(), y}, {all.left(), y});
            side(QRectF(st.right() - 1, st.top(), all.right() - st.right() + 1, st.height()), m_right, {st.right(), y},
                 {all.right(), y});
        }
        if (st.top() > 0) {
            const qreal x = st.center().x();
            side(QRectF(st.left(), all.top(), st.width(), st.top() + 1), m_top, {x, st.top()}, {x, all.top()});
            side(QRectF(st.left(), st.bottom() - 1, st.width(), all.bottom() - st.bottom() + 1), m_bottom,
                 {x, st.bottom()}, {x, all.bottom()});
        }
        painter->restore();
    }

private:
    static QImage softStrip(const QImage &band, Qt::Orientation along)
    {
        const bool vertical = along == Qt::Vertical;
        const QSize few = vertical ? QSize(1, 12) : QSize(16, 1);
        const QSize back = vertical ? QSize(1, band.height()) : QSize(band.width(), 1);
        return band.scaled(few, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .scaled(back, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    QImage m_left, m_right, m_top, m_bottom;
    QColor m_fill;
    QRectF m_stageRect;
};

} // namespace

bool Screen::s_inWindow = false;

Screen::Screen(design::Screen screenDesign, const ScreenEnvironment &environment, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_design(std::move(screenDesign)), m_environment(environment)
{
    setWindowTitle(m_design.title);
    setWindowIcon(mascot::windowIcon());
    setMouseTracking(true);

    const QPixmap background = artwork(m_design.background);
    m_backgroundWidth = background.width();
    auto *scene = new QGraphicsScene(this);
    m_view = new StageView(scene, background, this);
    m_view->viewport()->installEventFilter(this);
    m_stage = new Stage(m_design.background, background);
    m_stage->setObjectName(m_design.stageName);
    m_stage->installEventFilter(this);
    m_proxy = scene->addWidget(m_stage);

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
            image->setArtName(c.picture);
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
            // Where the face rests, given in stage coordinates.
            const Result<QRect> face = design::rectOf(c.extra.value(u"face"));
            const QRect rest = face ? face->translated(-c.rect.topLeft()) : QRect(QPoint(4, 4), QSize(100, 100));
            m_listeningSign = new ListeningSign(m_stage, environment.speech, environment.notes, rest);
            m_listeningSign->setGeometry(c.rect);
            w = m_listeningSign;
            break;
        }
        }
        w->setObjectName(c.name);
        w->setVisible(c.visibleAtLoad);
    }
    // The sign lies under every command: where it grows over one, the command takes the click.
    if (m_listeningSign)
        m_listeningSign->lower();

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

bool Screen::stageHoldsBackground() const
{
    return static_cast<const Stage *>(m_stage)->holdsPicture();
}

QPixmap Screen::backgroundPiece(const QRect &stageRect) const
{
    // Each piece is read on its own from the picture's file (2-4 ms): the twice as large
    // background whole was 13 MB on top of the scene's own while its red words were drawn.
    QImageReader reader(SharpArt::twiceAsLargeFile(m_design.background));
    int factor = 2;
    if (!reader.canRead() || reader.size().width() != 2 * m_backgroundWidth) {
        reader.setFileName(u":/art/"_s + m_design.background);
        factor = 1;
    }
    const QRect wanted(stageRect.topLeft() * factor, stageRect.size() * factor);
    reader.setClipRect(wanted & QRect(QPoint(), reader.size()));
    QPixmap piece = QPixmap::fromImage(reader.read());
    piece.setDevicePixelRatio(factor);
    return piece;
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
    for (ImageControl *picture : {hot, highlight}) {
        connect(picture, &ImageControl::clicked, this, [this, action, word = command.word] {
            Q_EMIT commandClicked(word);
            action(Origin::Clicked);
        });
    }
}

QTransform Screen::stageFit(QSizeF window)
{
    if (window.isEmpty())
        return {};
    const qreal scale = std::min(window.width() / design::StageWidth, window.height() / design::StageHeight);
    const qreal left = (window.width() - design::StageWidth * scale) / 2;
    const qreal top = (window.height() - design::StageHeight * scale) / 2;
    return QTransform(scale, 0, 0, scale, left, top);
}

void Screen::Form_Resize()
{
    m_view->setGeometry(rect());
    m_view->scene()->setSceneRect(QRectF(rect()));
    m_stageTransform = stageFit(size());
    if (m_stageTransform.m11() <= 0)
        return;
    m_proxy->setScale(m_stageTransform.m11());
    m_proxy->setPos(m_stageTransform.dx(), m_stageTransform.dy());
    static_cast<StageView *>(m_view)->setStage(m_stageTransform.mapRect(QRectF(0, 0, design::StageWidth, design::StageHeight)));
    m_view->viewport()->update();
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

void Screen::showEvent(QShowEvent *event)
{
    // The stage is shown from the start inside its view, so a control a screen adds to it after
    // construction would stay hidden where an ordinary window shows it with its parent: it is
    // shown here, unless it was hidden on purpose.
    for (QObject *child : m_stage->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && !w->isWindow() && w->isHidden() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            w->show();
    }
    QWidget::showEvent(event);
}

void Screen::letGoOfPaintedCopies()
{
    SharpArt::instance().forget(m_design.background);
    // The window's own copy goes to nothing: shown again, it is made as large as the window.
    // (The window stays: the screen may be put away from a click on it, whose handling goes
    // on after the click's handler.)
    if (QBackingStore *store = backingStore(); store && isHidden())
        store->resize(QSize(1, 1));
}

void Screen::showFullScreenOnScreen()
{
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s_inWindow) {
        // A window with a frame a parent can move and resize, two thirds of the screen.
        if (windowFlags() & Qt::FramelessWindowHint || isFullScreen()) {
            setWindowFlag(Qt::FramelessWindowHint, false);
            if (s) {
                const QRect area = s->availableGeometry();
                const QSize size = area.size() * 2.0 / 3;
                setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
            }
        }
        showNormal();
    } else {
        setWindowFlag(Qt::FramelessWindowHint, true);
        if (s)
            setGeometry(s->geometry());
        showFullScreen();
    }
    raise();
    activateWindow();
}

void Screen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F11 && !event->isAutoRepeat()) {
        s_inWindow = !s_inWindow;
        showFullScreenOnScreen();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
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
    if (watched == m_view->viewport() && event->type() == QEvent::MouseMove) {
        // The margin around the stage is the window's own ground.
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        if (!m_stageTransform.mapRect(QRectF(0, 0, design::StageWidth, design::StageHeight)).contains(at))
            Form_MouseMove();
    }
    return QWidget::eventFilter(watched, event);
}

void Screen::closeEvent(QCloseEvent *event)
{
    // A window manager's close button: leave the screen as its exit command would.
    event->ignore();
    Q_EMIT closeRequested();
}
