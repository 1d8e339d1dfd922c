// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Installation data made in a temporary program folder (command sets, a GBK picture index,
// pictures that tell which file they came from), and message boxes recorded, not shown.

#include "core/MessageSink.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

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
    void show(const QString &text, const QString &title, Icon icon) override
    {
        messages.append({text, title, icon});
        if (whenShown)
            whenShown();
    }
    QStringList texts() const
    {
        QStringList out;
        for (const RecordedMessage &m : messages)
            out << m.text;
        return out;
    }
    QList<RecordedMessage> messages;
    // Looks at the screens while a box is up.
    std::function<void()> whenShown;
};

inline QString sourceCommandSets()
{
    return QStringLiteral(SOURCE_DIR "/data/commandsets");
}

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

// Bytes in one encoding turned into another, with the C library's iconv.
inline QByteArray recode(const QByteArray &bytes, const char *to, const char *from)
{
    iconv_t cd = iconv_open(to, from);
    QByteArray in = bytes;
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

// Text in GBK, as a Chinese editor saves the picture index.
inline QByteArray gbk(const QString &text)
{
    return recode(text.toUtf8(), "GBK", "UTF-8");
}

class ProgramFolderFixture
{
public:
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
    // A file in the user's own folder over the program folder.
    void writeUsers(const QString &name, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(userDir.filePath(name)).path());
        QFile f(userDir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    ProgramFolder folder() const { return ProgramFolder(dir.path(), userDir.path()); }

    QTemporaryDir dir;
    QTemporaryDir userDir; // empty unless a test puts the user's own files there
};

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

// A GIF of the given logical screen whose frames have the given places and sizes, each
// holding a single black pixel of image data: the file stays small whatever the frames say.
inline QByteArray gifWithFrames(QSize screen, const QList<QRect> &frames)
{
    const auto word = [](int value) -> QByteArray {
        return QByteArray(1, char(value & 0xFF)) + QByteArray(1, char((value >> 8) & 0xFF));
    };
    QByteArray gif = "GIF89a" + word(screen.width()) + word(screen.height());
    gif += QByteArray("\xF0\x00\x00", 3);                 // a global table of two colours
    gif += QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6);
    for (const QRect &frame : frames) {
        gif += ',' + word(frame.x()) + word(frame.y()) + word(frame.width()) + word(frame.height()) + '\0';
        // Code size 2: clear (4), colour 0, end (5), three bits each.
        gif += QByteArray("\x02\x02\x44\x01\x00", 5);
    }
    return gif + ';';
}

inline QPair<int, int> pictureTag(const QPixmap &pixmap)
{
    const QColor c = pixmap.toImage().pixelColor(0, 0);
    return {c.red(), c.green() / 20};
}

// File permissions mean nothing to root: a test that needs a file nobody may read runs
// that part as the unprivileged user (when it runs as root), with the fixture folder open
// to others and the file closed to everybody.
class UnreadableFile
{
public:
    UnreadableFile(const ProgramFolderFixture &folder, const QString &name) : m_path(folder.path(name))
    {
        chmod(QFile::encodeName(folder.dir.path()).constData(), 0755);
        for (QString dir = QFileInfo(m_path).path(); dir.startsWith(folder.dir.path()); dir = QFileInfo(dir).path())
            chmod(QFile::encodeName(dir).constData(), 0755);
        chmod(QFile::encodeName(m_path).constData(), 0);
    }
    ~UnreadableFile() { chmod(QFile::encodeName(m_path).constData(), 0644); }

    // While one lives, the process acts as an unprivileged user, for file access and for
    // access() alike (the real user too; the saved one brings root back).
    class AsOthers
    {
    public:
        AsOthers() : m_root(geteuid() == 0)
        {
            if (m_root && setresuid(65534, 65534, 0) != 0)
                qFatal("cannot act as an unprivileged user");
        }
        ~AsOthers()
        {
            if (m_root && setresuid(0, 0, 0) != 0)
                qFatal("cannot become root again");
        }
        AsOthers(const AsOthers &) = delete;
        AsOthers &operator=(const AsOthers &) = delete;

    private:
        bool m_root;
    };

private:
    QString m_path;
};
