#pragma once

// Shared fixtures of the screen tests: a recording message sink, a text-driven speech
// engine installed as the only recogniser, and a program folder in a temporary directory.

#include "app/MessageSink.h"
#include "app/ProgramFolder.h"
#include "app/ScreenRegistry.h"
#include "app/Screens.h"
#include "speech/SpeechService.h"
#include "speech/TextEngine.h"

#include <QCoreApplication>
#include <QImage>

#include <iconv.h>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

struct RecordedMessage
{
    QString text;
    QString title;
    MessageSink::Icon icon;
};

class RecordingMessages : public MessageSink
{
public:
    RecordingMessages() { MessageSink::install(this); }
    ~RecordingMessages() override { MessageSink::install(nullptr); }
    void show(const QString &text, const QString &title, Icon icon) override
    {
        messages.append({text, title, icon});
    }
    QStringList texts() const
    {
        QStringList out;
        for (const RecordedMessage &m : messages)
            out << m.text;
        return out;
    }
    QList<RecordedMessage> messages;
};

// Installs a text engine under the given description and returns it once made.
class TextSpeech
{
public:
    explicit TextSpeech(const QStringList &descriptions = {u"TextEngine 中文 (Mandarin)"_s})
    {
        speech::SpeechService &service = speech::SpeechService::instance();
        service.reset();
        for (const QString &d : descriptions) {
            service.installRecognizer(d, [this] {
                auto engine = std::make_unique<speech::TextEngine>();
                m_engine = engine.get();
                return engine;
            });
        }
    }
    ~TextSpeech() { speech::SpeechService::instance().reset(); }

    speech::TextEngine *engine()
    {
        speech::SpeechService::instance().engine();
        return m_engine;
    }
    void say(const QString &text)
    {
        if (engine())
            engine()->say(text);
    }

private:
    speech::TextEngine *m_engine = nullptr;
};

inline QString sourceCommandSets()
{
    return QStringLiteral(SOURCE_DIR "/data/commandsets");
}

// A program folder holding copies of the given files (name in folder -> source path), or
// the default command sets when none are given.
class ProgramFolderFixture
{
public:
    ProgramFolderFixture()
    {
        setProgramFolder(dir.path());
    }
    ~ProgramFolderFixture() { setProgramFolder(QString()); }

    void addDefaultCommandSets()
    {
        const QDir src(sourceCommandSets());
        for (const QString &f : src.entryList({u"*.xml"_s}, QDir::Files))
            QFile::copy(src.filePath(f), dir.filePath(f));
    }
    void write(const QString &name, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(dir.filePath(name)).path());
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// A command set of fixed words, as the default files are written.
inline QByteArray commandSet(const QStringList &words)
{
    QString xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GRAMMAR LANGID=\"804\">\n"
                  "<RULE NAME=\"commands\" TOPLEVEL=\"ACTIVE\"><L>"_s;
    for (const QString &w : words)
        xml += u"<P>"_s + w + u"</P>"_s;
    xml += u"</L></RULE>\n</GRAMMAR>\n"_s;
    return xml.toUtf8();
}

// The registry as the game sets it up, with screens at their own size so tests can resize
// them; every test ends with no screen loaded.
class Screens
{
public:
    Screens()
    {
        ScreenRegistry &r = ScreenRegistry::instance();
        r.setFactory(createScreen);
        r.setFullScreen(false);
    }
    ~Screens()
    {
        ScreenRegistry::instance().unloadAll();
        flush();
    }
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    template<typename T = Screen>
    static T *get(ScreenId id)
    {
        return qobject_cast<T *>(ScreenRegistry::instance().find(id));
    }
};

// Everything a screen test needs: recorded message boxes, a program folder with the default
// command sets, the text engine as the only recogniser, and the screen registry.
struct GameFixture
{
    GameFixture() { folder.addDefaultCommandSets(); }
    RecordingMessages boxes;
    ProgramFolderFixture folder;
    TextSpeech speech;
    Screens screens;
};

// Text in GBK, as a Chinese editor saves the picture index.
inline QByteArray gbk(const QString &text)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    QByteArray in = text.toUtf8();
    QByteArray out(in.size() * 2 + 4, '\0');
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

// Pictures k.gif (k = 1..count) in 999/<folder>, each a plain colour whose red channel is
// the folder and green channel k, so a test can tell which file a slot shows.
inline void writePictures(ProgramFolderFixture &folder, int number, int count = 9, QSize size = {109, 120})
{
    QDir().mkpath(folder.path(u"999/%1"_s.arg(number)));
    for (int k = 1; k <= count; ++k) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(number, k * 20, 0));
        // GIF cannot be written by Qt; the scenes read any picture format by content.
        QVERIFY(image.save(folder.path(u"999/%1/%2.gif"_s.arg(number).arg(k)), "PNG"));
    }
}

inline QPair<int, int> pictureTag(const QPixmap &pixmap)
{
    const QColor c = pixmap.toImage().pixelColor(0, 0);
    return {c.red(), c.green() / 20};
}
