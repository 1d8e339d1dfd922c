// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrivatePulse.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

PrivatePulse::PrivatePulse() = default;

PrivatePulse::~PrivatePulse()
{
    stop();
}

QString PrivatePulse::serverAddress() const
{
    return u"unix:"_s + m_dir.filePath(u"native"_s);
}

bool PrivatePulse::start(QString *error)
{
    if (!m_dir.isValid()) {
        *error = u"no temporary folder"_s;
        return false;
    }
    const QString socket = m_dir.filePath(u"native"_s);
    QFile::remove(socket);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"PULSE_RUNTIME_PATH", "XDG_RUNTIME_DIR", "HOME", "PULSE_STATE_PATH"})
        env.insert(QString::fromLatin1(name), m_dir.path());
    env.remove(u"PULSE_SERVER"_s);
    m_server.setProcessEnvironment(env);
    // The server goes when we go, even if we crash.
    m_server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.setStandardErrorFile(m_dir.filePath(u"server.log"_s), QIODevice::Append);
    m_server.start(u"pulseaudio"_s,
                   {u"--daemonize=no"_s, u"--exit-idle-time=-1"_s, u"-n"_s, u"--disallow-exit"_s,
                    u"--use-pid-file=no"_s, u"--log-target=stderr"_s,
                    u"--load=module-native-protocol-unix socket=%1 auth-anonymous=1"_s.arg(socket),
                    u"--load=module-null-sink sink_name=feed rate=16000 channels=1"_s});
    if (!m_server.waitForStarted(5000)) {
        *error = u"pulseaudio does not start: "_s + m_server.errorString();
        return false;
    }
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(socket)) {
        if (deadline.hasExpired() || m_server.state() == QProcess::NotRunning) {
            *error = u"pulseaudio did not come up"_s;
            return false;
        }
        QThread::msleep(50);
    }
    m_microphoneModule.clear();
    return true;
}

void PrivatePulse::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.kill();
    m_server.waitForFinished(5000);
    m_microphoneModule.clear();
}

bool PrivatePulse::pactl(const QStringList &arguments, QString *output)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PULSE_SERVER"_s, serverAddress());
    p.setProcessEnvironment(env);
    p.start(u"pactl"_s, arguments);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return true;
}

bool PrivatePulse::plugMicrophone(int rate, int channels)
{
    if (hasMicrophone())
        return true;
    QStringList arguments{u"load-module"_s, u"module-remap-source"_s, u"source_name=mic"_s,
                          u"master=feed.monitor"_s, u"channels=%1"_s.arg(channels), u"rate=%1"_s.arg(rate)};
    if (channels == 2)
        arguments << u"channel_map=front-left,front-right"_s << u"master_channel_map=mono,mono"_s;
    return pactl(arguments, &m_microphoneModule) && !m_microphoneModule.isEmpty();
}

bool PrivatePulse::unplugMicrophone()
{
    const bool ok = hasMicrophone() && pactl({u"unload-module"_s, m_microphoneModule});
    m_microphoneModule.clear();
    return ok;
}

bool PrivatePulse::play(const QString &wavPath)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PULSE_SERVER"_s, serverAddress());
    p.setProcessEnvironment(env);
    p.start(u"paplay"_s, {u"-d"_s, u"feed"_s, wavPath});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
